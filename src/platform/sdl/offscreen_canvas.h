// Drawing without a window: a DrawList rendered by SDL's software renderer into a memory surface, read
// back pixel by pixel or saved as a PNG. Starts no SDL video subsystem, so it runs with no display, no
// X server and no GPU - for headless runs, screenshots and tests.
#pragma once

#include <SDL.h>

#include <memory>
#include <string>

#include "engine/draw_list.h"
#include "platform/sdl/asset_dir.h"
#include "platform/sdl/sdl_canvas.h"
#include "platform/sdl/sdl_handles.h"
#include "platform/sdl/sdl_init.h"
#include "platform/sdl/sprite_catalog.h"

namespace zel {
class World;
}

namespace zel::sdl {

class OffscreenCanvas {
public:
    // A canvas of width x height pixels (at least 1 x 1). The catalog may be shared with the world's
    // sprite metrics.
    OffscreenCanvas(int width, int height, std::shared_ptr<SpriteCatalog> catalog);
    OffscreenCanvas(int width, int height, const std::string& asset_dir = default_asset_dir());
    ~OffscreenCanvas();
    OffscreenCanvas(const OffscreenCanvas&) = delete;
    OffscreenCanvas& operator=(const OffscreenCanvas&) = delete;

    // False when SDL could not make the surface or renderer (a diagnostic line was written); then
    // render does nothing and save_png fails.
    bool ok() const { return canvas_ != nullptr; }
    int width() const { return width_; }
    int height() const { return height_; }

    // Changes the size; the picture is cleared and cached textures are made again as needed.
    void resize(int width, int height);

    // Clears to opaque black and draws the list. A list built for another screen size is drawn as it
    // stands (its pixels are this canvas's pixels).
    void render(const DrawList& list);
    // Resizes to the world's screen size, then renders its draw list.
    void render(const World& world);

    // The colour of one pixel of the last render; transparent black outside the canvas.
    Color pixel(int x, int y) const;
    // Writes the picture as a PNG; false (with a diagnostic line) when the file cannot be written.
    bool save_png(const std::string& path);
    // Why the canvas could not be made or the last save failed; empty after a success.
    const std::string& last_error() const { return error_; }

    SDL_Surface* surface() const { return surface_.get(); }
    SdlCanvas* canvas() { return canvas_.get(); }
    const std::shared_ptr<SpriteCatalog>& catalog() const { return catalog_; }

private:
    void create();

    SdlSession session_;  // first member: outlives the fonts and textures below
    std::shared_ptr<SpriteCatalog> catalog_;
    int width_, height_;
    SurfacePtr surface_;
    RendererPtr renderer_;
    std::unique_ptr<SdlCanvas> canvas_;
    std::string error_;
};

// One picture of the world at its screen size, saved as a PNG. False (with a diagnostic line) when it
// could not be drawn or written.
bool save_screenshot(const World& world, const std::string& path, std::shared_ptr<SpriteCatalog> catalog);

}  // namespace zel::sdl
