#include "services/sandbox_services.h"

namespace zel {

void SandboxPush::enviarnotificacionAsync(const std::string& name, std::int64_t seconds) {
    log_.add("push " + name + " " + std::to_string(seconds));
}

bool SandboxAds::ShowAd() {
    const bool accepted = loaded_ && mode_ != Mode::Refuses;
    log_.add(std::string("ad show ") + (accepted ? "accepted" : loaded_ ? "refused" : "none loaded"));
    if (accepted) loaded_ = false;
    return accepted;
}

void SandboxAds::LoadAd() {
    log_.add("ad load");
    loaded_ = mode_ != Mode::Empty;
}

void SandboxAds::set_mode(Mode m) {
    mode_ = m;
    loaded_ = m != Mode::Empty;
}

}  // namespace zel
