// The software-rendered canvas behind headless screenshots.
#include "platform/sdl/offscreen_canvas.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>

#include "engine/log.h"
#include "engine/world.h"

namespace zel::sdl {
namespace {

// Renders draw lists in software into a memory surface, from which pixel and save_png read. create
// builds the surface, then a renderer on it, then the SdlCanvas on that renderer; a failed step
// leaves canvas_ null and the reason in error_. Rendering a world first resizes to its screen
// size, then draws its list. Canvas sides stay within 1 to 16384, and a world size that is not
// finite counts as 1.
int side(float v) {
    if (!std::isfinite(v)) return 1;
    return std::clamp(static_cast<int>(std::lround(v)), 1, 16384);
}

}  // namespace

OffscreenCanvas::OffscreenCanvas(int width, int height, std::shared_ptr<SpriteCatalog> catalog)
    : session_(false),
      catalog_(std::move(catalog)),
      width_(std::clamp(width, 1, 16384)),
      height_(std::clamp(height, 1, 16384)) {
    create();
}

OffscreenCanvas::OffscreenCanvas(int width, int height, const std::string& asset_dir)
    : OffscreenCanvas(width, height, std::make_shared<SpriteCatalog>(asset_dir)) {}

OffscreenCanvas::~OffscreenCanvas() {
    // Textures go before their renderer, the renderer before its surface.
    canvas_.reset();
    renderer_.reset();
}

void OffscreenCanvas::create() {
    // On a rebuild the old canvas and renderer must go before the surface they draw on is
    // replaced.
    canvas_.reset();
    renderer_.reset();
    surface_.reset(SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!surface_) {
        error_ = std::string("no surface: ") + SDL_GetError();
        log_line("offscreen: " + error_);
        return;
    }
    // Makes the picture opaque black even before the first render; a new surface starts with zero
    // alpha.
    SDL_FillRect(surface_.get(), nullptr, SDL_MapRGBA(surface_->format, 0, 0, 0, 255));
    renderer_.reset(SDL_CreateSoftwareRenderer(surface_.get()));
    if (!renderer_) {
        error_ = std::string("no software renderer: ") + SDL_GetError();
        log_line("offscreen: " + error_);
        return;
    }
    canvas_ = std::make_unique<SdlCanvas>(renderer_.get(), catalog_);
    error_.clear();
}

void OffscreenCanvas::resize(int width, int height) {
    width = std::clamp(width, 1, 16384);
    height = std::clamp(height, 1, 16384);
    // The canvas_ test lets a call with the same size try again after a failed create.
    if (width == width_ && height == height_ && canvas_) return;
    width_ = width;
    height_ = height;
    create();
}

void OffscreenCanvas::render(const DrawList& list) {
    if (!canvas_) return;
    // Clip, blend mode and colour persist in the renderer, so whatever the last list left is reset
    // first.
    SDL_RenderSetClipRect(renderer_.get(), nullptr);
    SDL_SetRenderDrawBlendMode(renderer_.get(), SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_.get(), 0, 0, 0, 255);
    SDL_RenderClear(renderer_.get());
    canvas_->draw(list);
    // SDL may queue drawing commands; flushing puts them into the surface before anyone reads its
    // pixels.
    SDL_RenderFlush(renderer_.get());
}

void OffscreenCanvas::render(const World& world) {
    resize(side(world.screen_size().x), side(world.screen_size().y));
    render(build_draw_list(world));
}

Color OffscreenCanvas::pixel(int x, int y) const {
    if (!surface_ || x < 0 || y < 0 || x >= surface_->w || y >= surface_->h) return {0, 0, 0, 0};
    // pitch counts bytes and may include padding, so the row is found in bytes and only then
    // indexed as 32-bit pixels.
    const auto* row =
        static_cast<const Uint8*>(surface_->pixels) + static_cast<std::ptrdiff_t>(y) * surface_->pitch;
    Uint32 p = reinterpret_cast<const Uint32*>(row)[x];
    Uint8 r = 0, g = 0, b = 0, a = 0;
    SDL_GetRGBA(p, surface_->format, &r, &g, &b, &a);
    return {static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f, static_cast<float>(b) / 255.0f,
            static_cast<float>(a) / 255.0f};
}

bool OffscreenCanvas::save_png(const std::string& path) {
    if (!surface_) {
        // Keeps the reason recorded by create, if there is one.
        if (error_.empty()) error_ = "no picture";
        log_line("offscreen: nothing to save to " + path + ": " + error_);
        return false;
    }
    if (IMG_SavePNG(surface_.get(), path.c_str()) != 0) {
        error_ = "cannot write " + path + ": " + IMG_GetError();
        log_line("offscreen: " + error_);
        return false;
    }
    error_.clear();
    return true;
}

bool save_screenshot(const World& world, const std::string& path, std::shared_ptr<SpriteCatalog> catalog) {
    OffscreenCanvas canvas(side(world.screen_size().x), side(world.screen_size().y), std::move(catalog));
    // Needed before saving: save_png looks only at the surface, which can exist without a
    // renderer.
    if (!canvas.ok()) return false;
    canvas.render(world);
    return canvas.save_png(path);
}

}  // namespace zel::sdl
