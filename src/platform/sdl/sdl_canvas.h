// Turns a DrawList into pixels on an SDL renderer: for each camera pass, its viewport is the clip,
// cleared to the camera's background when it asks, then each item in order - sprites as pictures
// through their four screen corners (tint and alpha as colour modulation, flips as texture
// coordinates), text boxes through the text renderer. Works on any renderer, the software one included.
//
// On a renderer without a GPU every resampled pixel costs, so the common cases take shortcuts that
// keep the picture: a sprite along the screen's axes (upright, flipped or a quarter turn) is copied
// from a picture made at exactly its pixel size, opaque pictures without blending, and so is a small
// sprite turned by any angle (from a picture turned ahead, at a rounded angle); and runs of items
// that stay the same from frame to frame are drawn once into a picture of their own (StaticLayers) and
// copied. set_plain(true) turns the shortcuts off: every item a textured quad, resampled;
// set_layered(false) turns off only the still layers.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <optional>

#include "engine/draw_list.h"
#include "platform/sdl/sprite_catalog.h"
#include "platform/sdl/sprite_textures.h"
#include "platform/sdl/static_layers.h"
#include "platform/sdl/text_renderer.h"

namespace zel::sdl {

class SdlCanvas {
public:
    // `renderer` is borrowed and must outlive the canvas, which owns the textures it makes for it.
    SdlCanvas(SDL_Renderer* renderer, std::shared_ptr<SpriteCatalog> catalog);

    // Draws the passes into the renderer's current target, whose pixels are the list's screen pixels.
    // What no camera covers is left as it was; nothing is presented.
    void draw(const DrawList& list);

    void set_plain(bool plain) { plain_ = plain; }
    bool plain() const { return plain_; }
    void set_layered(bool layered) { layered_ = layered; }
    // Drops the kept layers, for a renderer that lost what its target textures held (SDL sends
    // SDL_RENDER_TARGETS_RESET or SDL_RENDER_DEVICE_RESET).
    void forget_layers() {
        layers_.clear();
        composing_.reset();
    }

    // Where the last draw spent its time, for benchmarks and profiling.
    struct Stats {
        double compose_ms = 0;  // drawing runs into new layers
        double layers_ms = 0;   // copying kept layers
        double fitted_ms = 0;   // axis-aligned sprites, their pictures made when new included
        double quads_ms = 0;    // other sprites, resampled
        double text_ms = 0;
        double clear_ms = 0;
        int composed = 0, layers = 0, fitted = 0, quads = 0, texts = 0;
    };
    const Stats& stats() const { return stats_; }

    SpriteTextures& sprites() { return sprites_; }
    TextRenderer& text() { return text_; }
    const StaticLayers& layers() const { return layers_; }
    const std::shared_ptr<SpriteCatalog>& catalog() const { return catalog_; }

private:
    void draw_pass(std::size_t index, const CameraPass& pass, const SDL_Rect& viewport);
    // One item, its clip already set on the renderer.
    void draw_item(const DrawItem& item, const SDL_Rect& clip);
    // One item clipped to its own clip inside `bounds`; `current` is the clip last set on the renderer,
    // so a run of items sharing a clip sets it once.
    void draw_clipped(const DrawItem& item, const SDL_Rect& bounds, SDL_Rect& current);
    void draw_sprite(const DrawItem& item, const SDL_Rect& clip);
    bool copy_fitted(const DrawItem& item, const SDL_Rect& clip, float screen_scale);
    void copy(const SpriteTextures::Fitted& f, const SDL_Rect& rect, const DrawItem& item);
    // The screen area items [begin, end) can touch.
    SDL_Rect run_area(const std::vector<DrawItem>& items, std::size_t begin, std::size_t end,
                      const SDL_Rect& viewport);
    // Goes on making the picture of items [begin, end), the run `key`, over `area` (over `clear` when
    // given, else over nothing), or starts it: a slice of the work per frame, so that a large run
    // settling does not make one frame much longer than its neighbours. True once the picture is made
    // (it is then in composing_->layer); false while it needs more frames, or when the renderer cannot
    // draw into textures.
    bool compose_step(const std::vector<DrawItem>& items, std::size_t begin, std::size_t end,
                      std::uint64_t key, const SDL_Rect& area, const SDL_Color* clear);
    bool compose_failed(const char* what);
    void copy_layer(const StaticLayers::Layer& layer, const SDL_Rect& viewport);

    SDL_Renderer* renderer_;
    std::shared_ptr<SpriteCatalog> catalog_;
    SpriteTextures sprites_;
    TextRenderer text_;
    StaticLayers layers_;
    bool plain_ = false;
    bool layered_ = true;
    bool targets_ok_ = true;  // the renderer draws into textures
    int composed_this_frame_ = 0;
    Stats stats_;
    // The picture being made: its items are drawn into `target`, then (over nothing) read back a band
    // of rows at a time into the layer's own texture.
    struct Composing {
        std::uint64_t key = 0;
        std::uint64_t frame = 0;  // the last frame it went on
        bool opaque = false;      // drawn over a clear colour: the target is the picture
        std::size_t drawn = 0;    // items drawn so far
        int rows = 0;             // rows read back so far
        TexturePtr target;
        StaticLayers::Layer layer;
    };
    std::optional<Composing> composing_;
    std::uint64_t frame_ = 0;
};

}  // namespace zel::sdl
