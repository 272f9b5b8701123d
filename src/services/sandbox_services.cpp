#include "services/sandbox_services.h"

namespace zel {

void SandboxPush::enviarnotificacionAsync(const std::string& name, std::int64_t seconds) {
    log_.add("push " + name + " " + std::to_string(seconds));
}

}  // namespace zel
