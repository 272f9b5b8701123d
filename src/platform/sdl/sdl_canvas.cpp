// Draw list rendering through an SDL renderer.
#include "platform/sdl/sdl_canvas.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "engine/log.h"
#include "platform/sdl/axis_quad.h"
#include "platform/sdl/quad.h"
#include "platform/sdl/rotated_quad.h"

namespace zel::sdl {
namespace {

// Layers are cut into tiles this many pixels a side, each copied with blending only when it needs it.
constexpr int kTile = 32;
// Pictures turned by other angles are made ahead only this small (coins, sparks): a large one turning
// would need a new picture each frame, and costs as much to make as to resample directly.
constexpr int kMaxTurnedArea = 96 * 96;
// Composing a layer costs about two direct draws of its items; one per frame keeps a frame in which
// much settles at once from taking much longer than its neighbours.
constexpr int kComposesPerFrame = 1;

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

// Adds the time from its making to its end to `into`.
class Timed {
public:
    explicit Timed(double& into) : into_(into), start_(std::chrono::steady_clock::now()) {}
    ~Timed() {
        into_ += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start_).count();
    }
    Timed(const Timed&) = delete;
    Timed& operator=(const Timed&) = delete;

private:
    double& into_;
    std::chrono::steady_clock::time_point start_;
};

DrawItem shifted(const DrawItem& item, int dx, int dy) {
    DrawItem out = item;
    const Vec2 d{static_cast<float>(dx), static_cast<float>(dy)};
    for (Vec2& c : out.corners) c = c + d;
    out.clip.x += d.x;
    out.clip.y += d.y;
    return out;
}

}  // namespace

SdlCanvas::SdlCanvas(SDL_Renderer* renderer, std::shared_ptr<SpriteCatalog> catalog)
    : renderer_(renderer),
      catalog_(catalog),
      sprites_(renderer, catalog),
      text_(renderer, catalog->asset_dir()) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer_, &info) == 0)
        targets_ok_ = (info.flags & SDL_RENDERER_TARGETTEXTURE) != 0;
}

void SdlCanvas::copy(const SpriteTextures::Fitted& f, const SDL_Rect& rect, const DrawItem& item) {
    const SDL_Color c = to_sdl_color(item.color);
    SDL_SetTextureColorMod(f.texture, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(f.texture, c.a);
    SDL_SetTextureBlendMode(f.texture, f.opaque && c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_RenderCopy(renderer_, f.texture, nullptr, &rect);
    if (item.sprite->material == "glow") {
        // A lit symbol: the same picture added on top, half strength, so it brightens without going white.
        SDL_SetTextureAlphaMod(f.texture, to_sdl_color({0, 0, 0, item.color.a * 0.5f}).a);
        SDL_SetTextureBlendMode(f.texture, SDL_BLENDMODE_ADD);
        SDL_RenderCopy(renderer_, f.texture, nullptr, &rect);
    }
}

bool SdlCanvas::copy_fitted(const DrawItem& item, const SDL_Rect& clip, float screen_scale) {
    const SpriteRenderer& sr = *item.sprite;
    if (const std::optional<AxisQuad> q =
            axis_quad(item.corners, sr.flip_x, sr.flip_y, SpriteTextures::kMaxSide)) {
        SDL_Rect visible{};
        if (q->rect.w <= 0 || q->rect.h <= 0 || !SDL_IntersectRect(&q->rect, &clip, &visible)) return true;
        const std::optional<SpriteTextures::Fitted> f = sprites_.fitted(sr.sprite, *q, screen_scale);
        if (!f) return false;
        copy(*f, q->rect, item);
        return true;
    }
    if (const std::optional<RotatedQuad> q =
            rotated_quad(item.corners, sr.flip_x, sr.flip_y, kMaxTurnedArea)) {
        SDL_Rect visible{};
        if (!SDL_IntersectRect(&q->rect, &clip, &visible)) return true;
        const std::optional<SpriteTextures::Fitted> f = sprites_.fitted(sr.sprite, *q, screen_scale);
        if (!f) return false;
        copy(*f, q->rect, item);
        return true;
    }
    return false;
}

void SdlCanvas::draw_sprite(const DrawItem& item, const SDL_Rect& clip) {
    const SpriteRenderer& sr = *item.sprite;
    const SpriteFile* file = catalog_->find(sr.sprite);
    if (!file) return;
    // Screen pixels per picture pixel, along the sprite's longer-stretched axis.
    const float sx = distance(item.corners[1], item.corners[0]) / std::max(file->native_px.w, 1.0f);
    const float sy = distance(item.corners[3], item.corners[0]) / std::max(file->native_px.h, 1.0f);
    if (!plain_) {
        double spent = 0;
        bool copied = false;
        {
            Timed timer(spent);
            copied = copy_fitted(item, clip, std::max(sx, sy));
        }
        if (copied) {
            stats_.fitted_ms += spent;
            ++stats_.fitted;
            return;
        }
    }
    Timed timer(stats_.quads_ms);
    ++stats_.quads;
    SDL_Texture* tex = sprites_.get(sr.sprite, std::max(sx, sy));
    if (!tex) return;
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    draw_quad(renderer_, tex, item.corners, item.color, sr.flip_x, sr.flip_y, clip);
    if (sr.material == "glow") {
        SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_ADD);
        Color half = item.color;
        half.a *= 0.5f;
        draw_quad(renderer_, tex, item.corners, half, sr.flip_x, sr.flip_y, clip);
        SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    }
}

void SdlCanvas::draw_clipped(const DrawItem& item, const SDL_Rect& bounds, SDL_Rect& current) {
    const SDL_Rect clip = intersect(pixel_rect(item.clip), bounds);
    if (clip.w <= 0 || clip.h <= 0) return;
    if (!SDL_RectEquals(&clip, &current)) {
        SDL_RenderSetClipRect(renderer_, &clip);
        current = clip;
    }
    draw_item(item, clip);
}

void SdlCanvas::draw_item(const DrawItem& item, const SDL_Rect& clip) {
    if (item.kind == DrawItem::Kind::Sprite && item.sprite) {
        draw_sprite(item, clip);
    } else if (item.kind == DrawItem::Kind::Text && item.text) {
        Timed timer(stats_.text_ms);
        ++stats_.texts;
        text_.draw(item, clip);
    }
}

SDL_Rect SdlCanvas::run_area(const std::vector<DrawItem>& items, std::size_t begin, std::size_t end,
                             const SDL_Rect& viewport) {
    SDL_Rect area{0, 0, 0, 0};
    for (std::size_t k = begin; k < end; ++k) {
        const DrawItem& item = items[k];
        Vec2 c[4];
        if (item.kind == DrawItem::Kind::Text) {
            if (!item.text || !text_.corners(item, c)) continue;
        } else {
            std::copy(std::begin(item.corners), std::end(item.corners), c);
        }
        const auto [x0, y0, x1, y1] = corner_extent(c);
        if (!std::isfinite(x0) || !std::isfinite(x1) || !std::isfinite(y0) || !std::isfinite(y1))
            return viewport;
        // A pixel of margin for edges the rasteriser rounds outwards.
        auto px = [](float v) { return static_cast<int>(std::clamp(v, -1e8f, 1e8f)); };
        const SDL_Rect b{px(std::floor(x0)) - 1, px(std::floor(y0)) - 1, px(std::ceil(x1 - x0)) + 3,
                         px(std::ceil(y1 - y0)) + 3};
        const SDL_Rect visible = intersect(intersect(b, pixel_rect(item.clip)), viewport);
        if (visible.w <= 0 || visible.h <= 0) continue;
        if (area.w <= 0) {
            area = visible;
        } else {
            SDL_UnionRect(&area, &visible, &area);
        }
    }
    return area;
}

bool SdlCanvas::compose(const std::vector<DrawItem>& items, std::size_t begin, std::size_t end,
                        const SDL_Rect& area, const SDL_Color* clear, StaticLayers::Layer& out) {
    out.rect = area;
    if (area.w <= 0 || area.h <= 0) return true;  // nothing to show: an empty layer
    TexturePtr target(
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, area.w, area.h));
    SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
    if (!target || SDL_SetRenderTarget(renderer_, target.get()) != 0) {
        log_line(std::string("canvas: cannot draw into a texture, still parts are drawn every frame: ") +
                 SDL_GetError());
        targets_ok_ = false;
        return false;
    }
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    if (clear) {
        SDL_SetRenderDrawColor(renderer_, clear->r, clear->g, clear->b, 255);
    } else {
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
    }
    SDL_RenderClear(renderer_);
    const SDL_Rect local{0, 0, area.w, area.h};
    SDL_Rect current{};
    for (std::size_t k = begin; k < end; ++k) {
        draw_clipped(shifted(items[k], -area.x, -area.y), local, current);
    }
    out.bytes = static_cast<std::size_t>(area.w) * static_cast<std::size_t>(area.h) * 4;
    if (clear) {
        // Over the clear colour every pixel is opaque: the target itself is the layer, copied whole.
        SDL_SetRenderTarget(renderer_, previous);
        out.texture = std::move(target);
        out.tiles.opaque = {SDL_Rect{0, 0, area.w, area.h}};
        return true;
    }
    SurfacePtr pixels(SDL_CreateRGBSurfaceWithFormat(0, area.w, area.h, 32, SDL_PIXELFORMAT_ARGB8888));
    const bool read = pixels && SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888,
                                                     pixels->pixels, pixels->pitch) == 0;
    SDL_SetRenderTarget(renderer_, previous);
    if (!read) {
        log_line(std::string("canvas: cannot read a texture back, still parts are drawn every frame: ") +
                 SDL_GetError());
        targets_ok_ = false;
        return false;
    }
    // Drawn over nothing, the picture holds colours already multiplied by their alpha.
    unpremultiply(pixels.get());
    out.texture = argb_texture(renderer_, pixels.get());
    if (!out.texture) return false;
    out.tiles = tile_cover(pixels.get(), kTile);
    return true;
}

void SdlCanvas::copy_layer(const StaticLayers::Layer& layer, const SDL_Rect& viewport) {
    Timed timer(stats_.layers_ms);
    ++stats_.layers;
    SDL_RenderSetClipRect(renderer_, &viewport);
    SDL_Texture* t = layer.texture.get();
    if (!t) return;
    auto copy = [&](const std::vector<SDL_Rect>& tiles) {
        for (const SDL_Rect& src : tiles) {
            const SDL_Rect dst{src.x + layer.rect.x, src.y + layer.rect.y, src.w, src.h};
            SDL_RenderCopy(renderer_, t, &src, &dst);
        }
    };
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_NONE);
    copy(layer.tiles.opaque);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    copy(layer.tiles.blended);
}

void SdlCanvas::draw_pass(std::size_t index, const CameraPass& pass, const SDL_Rect& viewport) {
    SDL_RenderSetClipRect(renderer_, &viewport);
    const bool clears = pass.camera && pass.camera->clear;
    const SDL_Color bg = clears ? to_sdl_color(pass.camera->background) : SDL_Color{0, 0, 0, 0};
    bool cleared = !clears;
    auto clear_now = [&] {
        if (cleared) return;
        cleared = true;
        Timed timer(stats_.clear_ms);
        // The screen shows a clear colour opaque whatever its alpha, and so does a screenshot.
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer_, bg.r, bg.g, bg.b, 255);
        SDL_RenderFillRect(renderer_, &viewport);
    };

    StaticLayers::Marks marks;
    if (!plain_ && layered_ && targets_ok_) marks = layers_.mark(index, pass.items);
    const std::size_t n = pass.items.size();
    SDL_Rect current = viewport;
    std::size_t i = 0;
    while (i < n) {
        if (!marks.settled.empty() && marks.settled[i] && targets_ok_) {
            std::size_t j = i;
            while (j < n && marks.settled[j]) ++j;
            if (j - i >= StaticLayers::kMinRun) {
                // The run at the bottom of a clearing camera holds the clear colour too, and is opaque.
                const bool bottom = i == 0 && clears;
                const std::uint64_t context =
                    (static_cast<std::uint64_t>(viewport.x) << 48) ^
                    (static_cast<std::uint64_t>(viewport.y) << 32) ^
                    (static_cast<std::uint64_t>(viewport.w) << 16) ^ static_cast<std::uint64_t>(viewport.h) ^
                    (bottom ? (0x1000000ull | (Uint32{bg.r} << 16) | (Uint32{bg.g} << 8) | bg.b) : 0) *
                        0x9e3779b97f4a7c15ull;
                const std::uint64_t key = StaticLayers::run_key(&marks.keys[i], j - i, context);
                StaticLayers::Layer* layer = layers_.find(key);
                if (!layer && layers_.run_settled(key) && composed_this_frame_ < kComposesPerFrame) {
                    StaticLayers::Layer fresh;
                    ++composed_this_frame_;
                    ++stats_.composed;
                    // The items' own times count as composing.
                    const Stats before = stats_;
                    double spent = 0;
                    bool made = false;
                    {
                        Timed timer(spent);
                        const SDL_Rect area = bottom ? viewport : run_area(pass.items, i, j, viewport);
                        made = compose(pass.items, i, j, area, bottom ? &bg : nullptr, fresh);
                    }
                    const int composed = stats_.composed;
                    stats_ = before;
                    stats_.composed = composed;
                    stats_.compose_ms += spent;
                    if (made) layer = &layers_.store(key, std::move(fresh));
                }
                if (layer) {
                    if (bottom) cleared = true;
                    clear_now();
                    copy_layer(*layer, viewport);
                    current = viewport;
                    i = j;
                    continue;
                }
            }
            clear_now();
            for (; i < j; ++i) draw_clipped(pass.items[i], viewport, current);
            continue;
        }
        clear_now();
        draw_clipped(pass.items[i++], viewport, current);
    }
    clear_now();
}

void SdlCanvas::draw(const DrawList& list) {
    sprites_.next_frame();
    layers_.begin_frame();
    composed_this_frame_ = 0;
    stats_ = {};
    for (std::size_t p = 0; p < list.passes.size(); ++p) {
        const CameraPass& pass = list.passes[p];
        const SDL_Rect viewport = pixel_rect(pass.viewport);
        // SDL reads an empty clip rectangle as "no clipping", so an empty viewport draws nothing at all.
        if (viewport.w <= 0 || viewport.h <= 0) continue;
        draw_pass(p, pass, viewport);
    }
    layers_.end_frame();
    SDL_RenderSetClipRect(renderer_, nullptr);
}

}  // namespace zel::sdl
