/*
 * Lets a run without a window measure and draw sprites. One sprite catalogue is loaded up front
 * and serves both the world's picture sizes and the canvas that draws screenshots. The canvas is
 * built at the first screenshot and then reused.
 */
#include "app/zelvano/screens.h"

#include "platform/sdl/asset_dir.h"
#include "platform/sdl/offscreen_canvas.h"
#include "platform/sdl/sprite_catalog.h"

namespace zel {

struct OffscreenScreens::Impl {
    std::shared_ptr<sdl::SpriteCatalog> catalog;
    std::unique_ptr<sdl::OffscreenCanvas> canvas;  // made on the first screenshot, kept for the next ones
};

OffscreenScreens::OffscreenScreens(std::string assets_dir) : impl_(std::make_unique<Impl>()) {
    if (assets_dir.empty()) assets_dir = sdl::default_asset_dir();
    impl_->catalog = std::make_shared<sdl::SpriteCatalog>(std::move(assets_dir));
}
// Defined here because the unique_ptr needs the complete Impl to delete it, and the header only
// declares that type.
OffscreenScreens::~OffscreenScreens() = default;

void OffscreenScreens::attach(World& world) {
    world.set_sprite_metrics(sdl::sprite_metrics(impl_->catalog));
    // The world receives a bare pointer while impl_ keeps its share of the catalogue, so this
    // object must outlive the world's use of the index.
    world.set_service<SpriteIndex>(impl_->catalog.get());
}

std::string OffscreenScreens::screenshot(const World& world, const std::string& path) {
    if (!impl_->canvas) impl_->canvas = std::make_unique<sdl::OffscreenCanvas>(1, 1, impl_->catalog);
    // Empty text means success to the caller, so a failure that gives no reason needs words of its
    // own.
    if (!impl_->canvas->ok())
        return impl_->canvas->last_error().empty() ? "no renderer" : impl_->canvas->last_error();
    impl_->canvas->render(world);
    if (!impl_->canvas->save_png(path)) return impl_->canvas->last_error();
    return {};
}

}  // namespace zel
