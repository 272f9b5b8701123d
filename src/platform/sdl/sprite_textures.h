// Sprite pictures as textures of one SDL renderer. SVG sprites are rasterised when first drawn, at the
// size they take on screen (at least their native size, at most kMaxSide pixels a side), and again at a
// larger size when they are later drawn much larger; PNG sprites are loaded once at their own size.
#pragma once

#include <SDL.h>

#include <memory>
#include <string>
#include <unordered_map>

#include "engine/render_components.h"
#include "platform/sdl/sdl_handles.h"
#include "platform/sdl/sprite_catalog.h"

namespace zel::sdl {

class SpriteTextures {
public:
    static constexpr int kMaxSide = 2048;

    // `renderer` is borrowed and must outlive this cache (textures are freed in the destructor).
    SpriteTextures(SDL_Renderer* renderer, std::shared_ptr<SpriteCatalog> catalog);

    // The texture to draw `ref` with when one native pixel covers `screen_scale` screen pixels; nullptr
    // when the sprite is missing or its file cannot be decoded (reported once). The pointer stays valid
    // until the next call.
    SDL_Texture* get(const SpriteRef& ref, float screen_scale);

    SpriteCatalog& catalog() { return *catalog_; }
    std::size_t rasterise_count() const { return rasterised_; }  // SVG renders so far (re-renders included)
    // Pixels held by the textures now, at 4 bytes each.
    std::size_t texture_bytes() const;

private:
    struct Entry {
        TexturePtr texture;
        float scale = 0;  // texture pixels per native pixel
        bool failed = false;
    };
    bool load(const SpriteFile& file, float scale, Entry& e);

    SDL_Renderer* renderer_;
    std::shared_ptr<SpriteCatalog> catalog_;
    std::unordered_map<std::string, Entry> entries_;
    std::size_t rasterised_ = 0;
};

}  // namespace zel::sdl
