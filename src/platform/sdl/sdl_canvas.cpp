// Draw list rendering through an SDL renderer.
#include "platform/sdl/sdl_canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/sdl/quad.h"

namespace zel::sdl {
namespace {

// Whole pixels covered by a rectangle, edges rounded to the nearest pixel boundary.
SDL_Rect pixel_rect(const ScreenRect& r) {
    auto edge = [](float v) { return static_cast<int>(std::lround(std::clamp(v, -1e8f, 1e8f))); };
    int x0 = edge(r.x), y0 = edge(r.y), x1 = edge(r.x + r.w), y1 = edge(r.y + r.h);
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

SDL_Rect intersect(const SDL_Rect& a, const SDL_Rect& b) {
    SDL_Rect out{};
    if (!SDL_IntersectRect(&a, &b, &out)) return {0, 0, 0, 0};
    return out;
}

float distance(Vec2 a, Vec2 b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

}  // namespace

SdlCanvas::SdlCanvas(SDL_Renderer* renderer, std::shared_ptr<SpriteCatalog> catalog)
    : renderer_(renderer),
      catalog_(catalog),
      sprites_(renderer, catalog),
      text_(renderer, catalog->asset_dir()) {}

void SdlCanvas::draw_sprite(const DrawItem& item, const SDL_Rect& clip) {
    const SpriteRenderer& sr = *item.sprite;
    const SpriteFile* file = catalog_->find(sr.sprite);
    if (!file) return;
    // Screen pixels per picture pixel, along the sprite's longer-stretched axis.
    const float sx = distance(item.corners[1], item.corners[0]) / std::max(file->native_px.w, 1.0f);
    const float sy = distance(item.corners[3], item.corners[0]) / std::max(file->native_px.h, 1.0f);
    SDL_Texture* tex = sprites_.get(sr.sprite, std::max(sx, sy));
    if (!tex) return;
    draw_quad(renderer_, tex, item.corners, item.color, sr.flip_x, sr.flip_y, clip);
    if (sr.material == "glow") {
        // A lit symbol: the same picture added on top, half strength, so it brightens without going white.
        SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_ADD);
        Color half = item.color;
        half.a *= 0.5f;
        draw_quad(renderer_, tex, item.corners, half, sr.flip_x, sr.flip_y, clip);
        SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    }
}

void SdlCanvas::draw(const DrawList& list) {
    for (const CameraPass& pass : list.passes) {
        const SDL_Rect viewport = pixel_rect(pass.viewport);
        // SDL reads an empty clip rectangle as "no clipping", so an empty viewport draws nothing at all.
        if (viewport.w <= 0 || viewport.h <= 0) continue;
        SDL_RenderSetClipRect(renderer_, &viewport);
        if (pass.camera && pass.camera->clear) {
            const SDL_Color bg = to_sdl_color(pass.camera->background);
            // The screen shows a clear colour opaque whatever its alpha, and so does a screenshot.
            SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
            SDL_SetRenderDrawColor(renderer_, bg.r, bg.g, bg.b, 255);
            SDL_RenderFillRect(renderer_, &viewport);
        }
        SDL_Rect current = viewport;
        for (const DrawItem& item : pass.items) {
            const SDL_Rect clip = intersect(pixel_rect(item.clip), viewport);
            if (clip.w <= 0 || clip.h <= 0) continue;
            if (!SDL_RectEquals(&clip, &current)) {
                SDL_RenderSetClipRect(renderer_, &clip);
                current = clip;
            }
            if (item.kind == DrawItem::Kind::Sprite && item.sprite) {
                draw_sprite(item, clip);
            } else if (item.kind == DrawItem::Kind::Text && item.text) {
                text_.draw(item, clip);
            }
        }
    }
    SDL_RenderSetClipRect(renderer_, nullptr);
}

}  // namespace zel::sdl
