// Sprite pictures as textures of one SDL renderer, in two kinds:
// - a general texture per sprite, for quads turned any way: SVG sprites are rasterised when first
//   drawn, at the size they take on screen (at least their native size, at most kMaxSide pixels a
//   side), and again at a larger size when they are later drawn much larger; PNG sprites are loaded
//   once at their own size;
// - fitted textures, for quads along the screen's axes: the general texture resampled once to exactly
//   the pixel size and quarter turn it is drawn at, so drawing it is a plain copy with the pixels a
//   stretched copy would have had. Kept while used, within kFittedBytes (a sprite that keeps changing
//   size, like a squashed reel symbol, makes one per size and reuses them as the sizes come back);
//   small pictures turned by other angles (spinning coins) get one per rounded angle and size.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render_components.h"
#include "platform/sdl/axis_quad.h"
#include "platform/sdl/rotated_quad.h"
#include "platform/sdl/sdl_handles.h"
#include "platform/sdl/sprite_catalog.h"

namespace zel::sdl {

class SpriteTextures {
public:
    static constexpr int kMaxSide = 2048;
    static constexpr std::size_t kFittedBytes = 64u << 20;

    // `renderer` is borrowed and must outlive this cache (textures are freed in the destructor).
    SpriteTextures(SDL_Renderer* renderer, std::shared_ptr<SpriteCatalog> catalog);

    // The texture to draw `ref` with when one native pixel covers `screen_scale` screen pixels; nullptr
    // when the sprite is missing or its file cannot be decoded (reported once). The pointer stays valid
    // until the next call.
    SDL_Texture* get(const SpriteRef& ref, float screen_scale);

    struct Fitted {
        SDL_Texture* texture = nullptr;
        bool opaque = false;  // every pixel fully opaque: can be copied without blending
        // Every pixel this one opaque colour (a backdrop): can be filled rather than copied.
        std::optional<SDL_Color> solid;
    };
    // The picture made for `quad` (its pixel size and turn) from the general texture for
    // `screen_scale`; nothing when the sprite is missing or cannot be decoded, or the quad is empty.
    // The texture stays valid until the next call.
    std::optional<Fitted> fitted(const SpriteRef& ref, const AxisQuad& quad, float screen_scale);
    // The same for a small picture turned by any angle: resampled to its size, then turned.
    std::optional<Fitted> fitted(const SpriteRef& ref, const RotatedQuad& quad, float screen_scale);
    // Marks the start of a frame: fitted textures unused for a while may go.
    void next_frame() { ++frame_; }

    SpriteCatalog& catalog() { return *catalog_; }
    std::size_t rasterise_count() const { return rasterised_; }  // SVG renders so far (re-renders included)
    std::size_t fitted_count() const { return fitted_.size(); }
    // Pixels held by the textures now, at 4 bytes each.
    std::size_t texture_bytes() const;

private:
    struct Entry {
        TexturePtr texture;
        SurfacePtr pixels;  // the texture's pixels (ARGB8888), the source of resampled fitted sizes
        float scale = 0;    // texture pixels per native pixel
        bool failed = false;
    };
    struct FittedEntry {
        TexturePtr texture;
        bool opaque = false;
        std::optional<SDL_Color> solid;
        std::size_t bytes = 0;
        std::uint64_t used = 0;  // frame of the last use
    };
    SurfacePtr render(const SpriteFile& file, float scale);
    bool load(const SpriteFile& file, float scale, Entry& e);
    Entry* entry(const SpriteRef& ref, float screen_scale);
    SurfacePtr fitted_pixels(const SpriteRef& ref, const AxisQuad& quad, float screen_scale);
    std::optional<Fitted> cached(const std::string& key);
    std::optional<Fitted> keep(std::string key, SurfacePtr pixels, const SpriteFile& file);
    void trim_fitted();

    SDL_Renderer* renderer_;
    std::shared_ptr<SpriteCatalog> catalog_;
    std::unordered_map<std::string, Entry> entries_;
    std::unordered_map<std::string, FittedEntry> fitted_;
    std::size_t fitted_bytes_ = 0;
    std::uint64_t frame_ = 0;
    std::size_t rasterised_ = 0;
};

}  // namespace zel::sdl
