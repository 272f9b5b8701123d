// Lays out styled text (runs from parse_styled_text, line breaks, per-style fonts and sizes) and paints
// it with SDL_ttf into one transparent picture: glow, then outline, then the glyphs, each in its style's
// colour. Characters before the first visible one keep their place but are not painted.
#pragma once

#include <string>
#include <string_view>
#include <unordered_set>

#include "engine/render_components.h"
#include "engine/styled_text.h"
#include "platform/sdl/font_cache.h"
#include "platform/sdl/sdl_handles.h"

namespace zel::sdl {

struct TextPicture {
    SurfacePtr surface;  // ARGB8888; null when nothing is visible
    float origin_x = 0;  // where the text block's top-left lies in the surface (room for outline and glow)
    float origin_y = 0;
    float block_w = 0;  // size of the laid-out text in pixels, hidden characters included
    float block_h = 0;
    float glyph_px = 0;  // glyph height at style size 1 it was painted at (less than asked when too big)
};

class TextPainter {
public:
    // A picture larger than this (or than the renderer's texture limit, see set_max_side) is painted
    // smaller and stretched back.
    static constexpr int kMaxSide = 4096;
    static constexpr float kMaxArea = 4.0f * 1024 * 1024;  // pixels

    // `fonts` is borrowed and must outlive the painter.
    explicit TextPainter(FontCache& fonts) : fonts_(fonts) {}
    void set_max_side(int side) { max_side_ = side > 0 && side < kMaxSide ? side : kMaxSide; }

    // Paints `text` with the styles of `table` (named `table_name`, for diagnostics) with glyphs
    // `glyph_px` pixels high at style size 1. Lines are aligned to each other by `halign`. A style
    // the table lacks writes one diagnostic line per table and name.
    TextPicture paint(std::string_view text, const StyleTable& table, std::string_view table_name,
                      float glyph_px, HAlign halign, int first_visible_char);

private:
    struct Piece;
    struct Line;
    struct Layout;
    Layout lay_out(const std::vector<StyledRun>& runs, const StyleTable& table, std::string_view table_name,
                   float glyph_px, HAlign halign);
    void paint_layer(SDL_Surface* dst, const Layout& layout, int layer, int first_visible_char);

    FontCache& fonts_;
    int max_side_ = kMaxSide;
    std::unordered_set<std::string> reported_;
};

}  // namespace zel::sdl
