// Draws the text items of a draw list: each text box is painted once into a texture (kept in a small
// most-recently-used cache keyed by text, style table, size, alignment and first visible character, so a
// still HUD is not painted again every frame) and drawn as a quad through the box's screen corners, so
// it turns and flips with its object and the camera; upright at about its own size, as a plain copy.
#pragma once

#include <SDL.h>

#include <list>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "engine/draw_list.h"
#include "platform/sdl/font_cache.h"
#include "platform/sdl/sdl_handles.h"
#include "platform/sdl/text_painter.h"

namespace zel::sdl {

class TextRenderer {
public:
    static constexpr std::size_t kCacheEntries = 64;
    static constexpr std::size_t kCacheBytes = 32u << 20;
    static constexpr float kMaxPaintPx =
        256;  // glyphs larger on screen are painted at this size and stretched

    // `renderer` is borrowed and must outlive this object (its textures are freed in the destructor).
    TextRenderer(SDL_Renderer* renderer, std::string asset_dir);

    // Draws one Kind::Text item, tinted by its colour; the caller has set the renderer's clip to `clip`.
    void draw(const DrawItem& item, const SDL_Rect& clip);
    // The screen corners (as for draw_quad) the item's picture is drawn through, which may reach past
    // its box; false when it draws nothing. Paints the picture if it is not cached yet.
    bool corners(const DrawItem& item, Vec2 (&out)[4]);

    std::size_t paint_count() const { return paints_; }  // pictures painted so far (cache misses)

private:
    struct Cached {
        TexturePtr texture;  // null when nothing is visible
        float tex_w = 0, tex_h = 0, origin_x = 0, origin_y = 0, block_w = 0, block_h = 0, glyph_px = 0;
        std::size_t bytes = 0;
    };
    using Recent = std::list<std::pair<std::string, Cached>>;
    const Cached& picture(const TextBox& tb, float glyph_px);
    const Cached* place(const DrawItem& item, Vec2 (&out)[4]);
    // Where to copy a w x h picture whose corners are `q`, when they make an upright rectangle within a
    // pixel and a half of that size: centred on it, whole pixels.
    static std::optional<SDL_Rect> upright_copy(const Vec2 (&q)[4], float w, float h);

    SDL_Renderer* renderer_;
    FontCache fonts_;
    TextPainter painter_;
    Recent recent_;  // most recently used first
    std::unordered_map<std::string, Recent::iterator> index_;
    std::unordered_set<std::string> missing_tables_;
    std::size_t bytes_ = 0;
    std::size_t paints_ = 0;
};

}  // namespace zel::sdl
