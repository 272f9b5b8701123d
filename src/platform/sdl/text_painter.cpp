// Styled text layout and painting with SDL_ttf.
#include "platform/sdl/text_painter.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/log.h"
#include "platform/sdl/surface_blend.h"

namespace zel::sdl {
namespace {

enum Layer { kGlow, kOutline, kFill };

// The width is a share of the glyph size: 0.05 at 32 px gives 1.6, rounded to 2. A visible outline
// gets at least 1 pixel and at most `px`. The negated comparisons also turn NaN into "no outline".
int outline_px(const TextStyle& s, int px) {
    if (!(s.outline.a > 0) || !(s.outline_width > 0)) return 0;
    return std::clamp(static_cast<int>(std::lround(s.outline_width * static_cast<float>(px))), 1, px);
}

int glow_px(const TextStyle& s, int px) {
    if (!(s.glow.a > 0) || !(s.glow_width > 0)) return 0;
    return std::clamp(static_cast<int>(std::lround(s.glow_width * static_cast<float>(px))), 1, px);
}

int text_width(TTF_Font* f, const std::string& s) {
    int w = 0, h = 0;
    if (s.empty() || TTF_SizeUTF8(f, s.c_str(), &w, &h) != 0) return 0;
    return w;
}

}  // namespace

// A run of text in one style on one line. `style` points at what the style table returned, so the
// table must stay alive and unchanged while the layout is in use.
struct TextPainter::Piece {
    const TextStyle* style = nullptr;
    int px = 0;
    std::string text;
    std::size_t first_char = 0;  // visible-character index of its first code point
    float x = 0, y = 0;          // top-left within the block
    int w = 0, ascent = 0;
};

struct TextPainter::Line {
    std::vector<Piece> pieces;
    float x = 0, y = 0, w = 0, h = 0;
    int ascent = 0;
};

struct TextPainter::Layout {
    std::vector<Line> lines;
    float w = 0, h = 0;
    int pad = 0;  // room around the block for outlines and glows
};

TextPainter::Layout TextPainter::lay_out(const std::vector<StyledRun>& runs, const StyleTable& table,
                                         std::string_view table_name, float glyph_px, HAlign halign) {
    Layout layout;
    layout.lines.emplace_back();
    std::size_t chars = 0;
    // Looks up a style and logs a missing name once for the painter's life. The set insert
    // succeeds only the first time a table and name pair is seen, so repainting does not repeat
    // the line.
    auto style_of = [&](const std::string& name) -> const TextStyle& {
        if (!name.empty() && !table.find(name) &&
            reported_.insert(std::string(table_name) + '\n' + name).second) {
            log_line("text: style table '" + std::string(table_name) + "' has no style '" + name + "'");
        }
        return table.get(name);
    };
    // Returns 0 for sizes under one pixel, which callers treat as "draw nothing". The cap is
    // applied before rounding, so a huge size cannot overflow the int.
    auto size_px = [&](const TextStyle& s) {
        float px = glyph_px * s.size;
        return px >= 1 ? static_cast<int>(std::lround(std::min(px, static_cast<float>(max_side_)))) : 0;
    };
    // Height of a line with no text: that of the style in force where it ends.
    auto empty_line_height = [&](Line& line, const TextStyle& s) {
        int px = size_px(s);
        if (TTF_Font* f = px ? fonts_.get(s, px) : nullptr) {
            line.h = static_cast<float>(TTF_FontLineSkip(f));
            line.ascent = TTF_FontAscent(f);
        }
    };

    for (const StyledRun& run : runs) {
        if (run.line_break) {
            if (layout.lines.back().pieces.empty())
                empty_line_height(layout.lines.back(), style_of(run.style));
            layout.lines.emplace_back();
            continue;
        }
        const std::size_t n = count_code_points(run.text);
        Piece p;
        p.style = &style_of(run.style);
        p.px = size_px(*p.style);
        // Numbered before the font check, so a run that takes no room still uses up its character
        // indices and later pieces stay in step with the first visible character.
        p.first_char = chars;
        chars += n;
        TTF_Font* f = p.px ? fonts_.get(*p.style, p.px) : nullptr;
        if (!f) continue;  // too small to see, or no font: takes no room
        p.text = p.style->drawn_text(run.text);
        p.w = text_width(f, p.text);
        p.ascent = TTF_FontAscent(f);
        Line& line = layout.lines.back();
        p.x = line.w;
        line.w += static_cast<float>(p.w);
        line.h = std::max(line.h, static_cast<float>(TTF_FontLineSkip(f)));
        line.ascent = std::max(line.ascent, p.ascent);
        // The margin is shared by the whole block, so it takes the largest need of any piece.
        layout.pad = std::max({layout.pad, outline_px(*p.style, p.px), glow_px(*p.style, p.px) * 2});
        line.pieces.push_back(std::move(p));
    }
    if (layout.lines.back().pieces.empty() && layout.lines.size() > 1) {
        // A trailing line break starts a line that holds nothing; it still takes its height.
        empty_line_height(layout.lines.back(), table.get(runs.empty() ? std::string{} : runs.back().style));
    }

    // The block width must be known before a line can be centred or set to the right, hence a pass
    // of its own.
    for (const Line& line : layout.lines) layout.w = std::max(layout.w, line.w);
    float y = 0;
    for (Line& line : layout.lines) {
        line.y = y;
        y += line.h;
        line.x = halign == HAlign::Left    ? 0
                 : halign == HAlign::Right ? layout.w - line.w
                                           : (layout.w - line.w) / 2;
        // Puts the pieces of a line on one baseline. With ascents of 30 and 20 the line's ascent
        // is 30, so the pieces start at y = 0 and y = 10.
        for (Piece& p : line.pieces) p.y = static_cast<float>(line.ascent - p.ascent);
    }
    layout.h = y;
    layout.pad += 1;
    return layout;
}

void TextPainter::paint_layer(SDL_Surface* dst, const Layout& layout, int layer, int first_visible_char) {
    const std::size_t first = first_visible_char > 0 ? static_cast<std::size_t>(first_visible_char) : 0;
    const SDL_Color white{255, 255, 255, 255};
    for (const Line& line : layout.lines) {
        for (const Piece& p : line.pieces) {
            const TextStyle& s = *p.style;
            const int spread = layer == kGlow      ? glow_px(s, p.px)
                               : layer == kOutline ? outline_px(s, p.px)
                                                   : 0;
            if (layer != kFill && spread == 0) continue;
            const Color tint = layer == kGlow ? s.glow : layer == kOutline ? s.outline : s.color;
            if (!(tint.a > 0)) continue;
            const std::size_t n = count_code_points(p.text);
            // The piece is wholly hidden. With first_char 5 and 4 characters, a first visible
            // index of 9 skips it, while 7 cuts off its first two characters below.
            if (first >= p.first_char + n) continue;

            TTF_Font* f = fonts_.get(s, p.px);  // resets the outline
            if (!f) continue;
            std::string shown = p.text;
            int skip_w = 0;
            if (first > p.first_char) {
                std::size_t cut = code_point_offset(p.text, first - p.first_char);
                // The hidden part is measured so that the visible rest keeps its place. This has
                // to happen while the font's outline is 0, before the spread is set.
                skip_w = text_width(f, p.text.substr(0, cut));
                shown = p.text.substr(cut);
            }
            if (shown.empty()) continue;
            TTF_SetFontOutline(f, spread);
            // Rendered in white so that blend_over can give it the exact tint of the layer.
            SurfacePtr glyphs = to_argb(SurfacePtr(TTF_RenderUTF8_Blended(f, shown.c_str(), white)));
            // The font comes from the shared cache, so the outline is cleared before any early
            // exit; otherwise later measurements could include it.
            TTF_SetFontOutline(f, 0);
            if (!glyphs) continue;
            if (layer == kGlow) blur_alpha(glyphs.get(), std::max(1, spread / 2));
            // An outlined rendering grows by `spread` on each side, so it is moved back by that
            // much to stay centred on the plain glyphs. With pad 5, piece x 10 and spread 2 it is
            // drawn at 13.
            const int x = static_cast<int>(std::lround(static_cast<float>(layout.pad) + line.x + p.x)) +
                          skip_w - spread;
            const int y =
                static_cast<int>(std::lround(static_cast<float>(layout.pad) + line.y + p.y)) - spread;
            blend_over(dst, glyphs.get(), x, y, tint);
        }
    }
}

TextPicture TextPainter::paint(std::string_view text, const StyleTable& table, std::string_view table_name,
                               float glyph_px, HAlign halign, int first_visible_char) {
    TextPicture pic;
    if (!(glyph_px >= 1) || !std::isfinite(glyph_px)) return pic;
    const std::vector<StyledRun> runs = parse_styled_text(text);
    // With every visible character hidden, the empty picture is returned before any layout work.
    if (count_visible_chars(runs) <= static_cast<std::size_t>(std::max(first_visible_char, 0))) return pic;

    // A text too large for one picture is painted smaller; the caller stretches it back.
    Layout layout;
    // Shrinks at most twice: the third layout is either accepted or given up.
    for (int attempt = 0; attempt < 3; ++attempt) {
        layout = lay_out(runs, table, table_name, glyph_px, halign);
        const float pad2 = 2.0f * static_cast<float>(layout.pad);
        // How many times too large the picture is, as a linear factor. Area grows with the square
        // of the scale, hence the root. At 8192 x 1000 with a side limit of 4096, the side gives 2
        // and the area about 1.4, so 2 counts.
        const float over =
            std::max(std::max(layout.w + pad2, layout.h + pad2) / static_cast<float>(max_side_),
                     std::sqrt((layout.w + pad2) * (layout.h + pad2) / kMaxArea));
        if (over <= 1) break;
        // The extra 0.9 leaves slack, because font sizes are rounded and the margin does not
        // shrink exactly in step. A factor of 2 scales the glyphs by 0.45.
        glyph_px *= 0.9f / over;
        if (glyph_px < 1 || attempt == 2) {
            // Keyed by the first 40 bytes, so texts that begin alike share one log line.
            if (reported_.insert("size\n" + std::string(text.substr(0, 40))).second) {
                log_line("text: too large to draw: \"" + std::string(text.substr(0, 40)) + "...\"");
            }
            return pic;
        }
    }
    // Happens when no run got a font or a visible size.
    if (layout.w <= 0 || layout.h <= 0) return pic;

    const int w = static_cast<int>(std::ceil(layout.w)) + 2 * layout.pad;
    const int h = static_cast<int>(std::ceil(layout.h)) + 2 * layout.pad;
    SurfacePtr surface = make_argb_surface(w, h);
    if (!surface) return pic;
    // Each layer is finished for the whole block before the next begins, so the glow or outline of
    // one piece cannot cover the glyphs of its neighbour.
    for (int layer : {kGlow, kOutline, kFill}) paint_layer(surface.get(), layout, layer, first_visible_char);

    pic.surface = std::move(surface);
    pic.origin_x = pic.origin_y = static_cast<float>(layout.pad);
    pic.block_w = layout.w;
    pic.block_h = layout.h;
    // The size after any shrinking, which the caller needs to stretch the picture back.
    pic.glyph_px = glyph_px;
    return pic;
}

}  // namespace zel::sdl
