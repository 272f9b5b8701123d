// Text items: cached text pictures drawn through the text box's screen corners.
#include "platform/sdl/text_renderer.h"

#include <algorithm>
#include <cmath>

#include "engine/log.h"
#include "engine/styled_text.h"
#include "platform/sdl/quad.h"

namespace zel::sdl {
namespace {

// Paint sizes snap to steps of about 4.4%, so a text box that grows or shrinks reuses a few pictures
// (stretched by at most 2%) instead of painting a new one every frame.
float snapped_glyph_px(float px) {
    return std::exp2(std::round(std::log2(px) * 16.0f) / 16.0f);
}

Vec2 perpendicular(Vec2 v) {
    return {-v.y, v.x};
}  // turns screen x (right) into screen y (down)
float length(Vec2 v) {
    return std::sqrt(v.x * v.x + v.y * v.y);
}

}  // namespace

TextRenderer::TextRenderer(SDL_Renderer* renderer, std::string asset_dir)
    : renderer_(renderer), fonts_(std::move(asset_dir)), painter_(fonts_) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer_, &info) == 0)
        painter_.set_max_side(std::min(info.max_texture_width, info.max_texture_height));
}

const TextRenderer::Cached& TextRenderer::picture(const TextBox& tb, float glyph_px) {
    const StyleTable* table = style_library().find(tb.styles);
    if (!table) {
        if (missing_tables_.insert(tb.styles).second) {
            log_line("text: no style table '" + tb.styles + "'; using the default table");
        }
        table = &style_library().get(tb.styles);
    }
    std::string key = tb.text;
    key += '\x1f';
    key += tb.styles;
    key += '\x1f' + std::to_string(table->revision()) + '\x1f' + std::to_string(glyph_px) + '\x1f' +
           std::to_string(static_cast<int>(tb.halign)) + '\x1f' + std::to_string(tb.first_visible_char);

    if (auto it = index_.find(key); it != index_.end()) {
        recent_.splice(recent_.begin(), recent_, it->second);
        return it->second->second;
    }

    ++paints_;
    Cached c;
    TextPicture pic = painter_.paint(tb.text, *table, tb.styles, glyph_px, tb.halign, tb.first_visible_char);
    if (pic.surface) {
        c.texture.reset(SDL_CreateTextureFromSurface(renderer_, pic.surface.get()));
        if (c.texture) {
            SDL_SetTextureBlendMode(c.texture.get(), SDL_BLENDMODE_BLEND);
            SDL_SetTextureScaleMode(c.texture.get(), SDL_ScaleModeLinear);
            c.tex_w = static_cast<float>(pic.surface->w);
            c.tex_h = static_cast<float>(pic.surface->h);
            c.bytes = static_cast<std::size_t>(pic.surface->w) * static_cast<std::size_t>(pic.surface->h) * 4;
        } else {
            log_line(std::string("text: no texture for a text picture: ") + SDL_GetError());
        }
        c.origin_x = pic.origin_x;
        c.origin_y = pic.origin_y;
        c.block_w = pic.block_w;
        c.block_h = pic.block_h;
        c.glyph_px = pic.glyph_px;
    }
    recent_.emplace_front(key, std::move(c));
    index_.emplace(std::move(key), recent_.begin());
    bytes_ += recent_.front().second.bytes;
    // The newest entry always stays, even alone over the byte budget: it is about to be drawn.
    while (recent_.size() > 1 && (recent_.size() > kCacheEntries || bytes_ > kCacheBytes)) {
        bytes_ -= recent_.back().second.bytes;
        index_.erase(recent_.back().first);
        recent_.pop_back();
    }
    return recent_.front().second;
}

const TextRenderer::Cached* TextRenderer::place(const DrawItem& item, Vec2 (&out)[4]) {
    if (!item.text || item.text->text.empty()) return nullptr;
    const TextBox& tb = *item.text;
    const float screen_px = tb.text_scale * item.pixels_per_unit;  // glyph height on screen at style size 1
    if (!(screen_px >= 0.5f) || !std::isfinite(screen_px)) return nullptr;
    const Cached& c = picture(tb, std::min(snapped_glyph_px(screen_px), kMaxPaintPx));
    if (!c.texture) return nullptr;

    // Picture pixels to screen: along the box's own axes, scaled from the painted size to the shown one.
    const float per_unit = c.glyph_px / tb.text_scale;  // picture pixels per world unit of the box
    const float wl = tb.box.x * per_unit, hl = tb.box.y * per_unit;
    const float scale = screen_px / c.glyph_px;
    const Vec2 tl = item.corners[3];
    Vec2 ux{scale, 0}, uy{0, scale};
    const bool has_w = std::fabs(wl) > 1e-3f && length(item.corners[2] - tl) > 1e-4f;
    const bool has_h = std::fabs(hl) > 1e-3f && length(item.corners[0] - tl) > 1e-4f;
    if (has_w) ux = (item.corners[2] - tl) * (1 / wl);
    if (has_h) uy = (item.corners[0] - tl) * (1 / hl);
    // A box with no width or height still shows its text, along the axis the other edge gives.
    if (has_w && !has_h) uy = perpendicular(ux) * (scale / length(ux));
    if (has_h && !has_w) ux = perpendicular(uy) * (-scale / length(uy));

    const float bx = tb.halign == HAlign::Left    ? 0
                     : tb.halign == HAlign::Right ? wl - c.block_w
                                                  : (wl - c.block_w) / 2;
    const float by = tb.valign == VAlign::Top      ? 0
                     : tb.valign == VAlign::Bottom ? hl - c.block_h
                                                   : (hl - c.block_h) / 2;
    const float x0 = bx - c.origin_x, y0 = by - c.origin_y, x1 = x0 + c.tex_w, y1 = y0 + c.tex_h;
    auto at = [&](float x, float y) { return tl + ux * x + uy * y; };
    out[0] = at(x0, y1);
    out[1] = at(x1, y1);
    out[2] = at(x1, y0);
    out[3] = at(x0, y0);
    return &c;
}

bool TextRenderer::corners(const DrawItem& item, Vec2 (&out)[4]) {
    return place(item, out) != nullptr;
}

void TextRenderer::draw(const DrawItem& item, const SDL_Rect& clip) {
    Vec2 corners[4];
    const Cached* c = place(item, corners);
    if (!c) return;
    // Text pictures are painted at the nearest of a few glyph sizes, so an upright text is usually shown
    // within a pixel of its picture's own size: copied at that size, not resampled (on a renderer
    // without a GPU a resampled copy costs several times a plain one, and looks the same here).
    if (const std::optional<SDL_Rect> at = upright_copy(corners, c->tex_w, c->tex_h)) {
        const SDL_Color tint = to_sdl_color(item.color);
        SDL_SetTextureColorMod(c->texture.get(), tint.r, tint.g, tint.b);
        SDL_SetTextureAlphaMod(c->texture.get(), tint.a);
        SDL_RenderCopy(renderer_, c->texture.get(), nullptr, &*at);
        return;
    }
    draw_quad(renderer_, c->texture.get(), corners, item.color, false, false, clip);
}

std::optional<SDL_Rect> TextRenderer::upright_copy(const Vec2 (&q)[4], float w, float h) {
    // Corners: bottom-left, bottom-right, top-right, top-left.
    constexpr float kSlant = 0.05f, kNear = 1.5f;
    const bool upright = std::fabs(q[0].y - q[1].y) < kSlant && std::fabs(q[2].y - q[3].y) < kSlant &&
                         std::fabs(q[0].x - q[3].x) < kSlant && std::fabs(q[1].x - q[2].x) < kSlant;
    if (!upright) return std::nullopt;
    const float qw = q[1].x - q[0].x, qh = q[0].y - q[3].y;
    if (std::fabs(qw - w) > kNear || std::fabs(qh - h) > kNear) return std::nullopt;
    const float cx = (q[0].x + q[2].x) / 2, cy = (q[0].y + q[2].y) / 2;
    if (!std::isfinite(cx) || !std::isfinite(cy) || std::fabs(cx) > 1e7f || std::fabs(cy) > 1e7f)
        return std::nullopt;
    const int iw = static_cast<int>(std::lround(w)), ih = static_cast<int>(std::lround(h));
    return SDL_Rect{static_cast<int>(std::lround(cx - w / 2)), static_cast<int>(std::lround(cy - h / 2)), iw,
                    ih};
}

}  // namespace zel::sdl
