#include "app/zelvano/screens.h"

namespace zel {

struct OffscreenScreens::Impl {
    std::string assets;
};

OffscreenScreens::OffscreenScreens(std::string assets_dir) : impl_(std::make_unique<Impl>()) {
    impl_->assets = std::move(assets_dir);
}
OffscreenScreens::~OffscreenScreens() = default;

void OffscreenScreens::attach(World&) {}

std::string OffscreenScreens::screenshot(const World&, const std::string&) { return "no renderer yet"; }

}  // namespace zel
