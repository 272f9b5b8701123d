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
// A picture's making goes on in each frame until this much time is spent on it (at least one item or
// band), and the rest waits for the next frame; its items are drawn directly meanwhile.
constexpr double kComposeBudgetMs = 1.5;
constexpr int kComposeRows = 2 * kTile;  // rows read back at a time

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
    if (f.solid && item.sprite->material != "glow") {
        // One colour (a backdrop): a filled rectangle blends the same pixels as the copy, without
        // reading the picture. The tint scales it as a texture's colour modulation does.
        const auto tinted = [](Uint8 v, Uint8 mod) { return static_cast<Uint8>(unsigned{v} * mod / 255u); };
        SDL_SetRenderDrawColor(renderer_, tinted(f.solid->r, c.r), tinted(f.solid->g, c.g),
                               tinted(f.solid->b, c.b), c.a);
        SDL_SetRenderDrawBlendMode(renderer_, c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_RenderFillRect(renderer_, &rect);
        return;
    }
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

bool SdlCanvas::compose_failed(const char* what) {
    log_line(std::string("canvas: cannot ") + what +
             ", still parts are drawn every frame: " + SDL_GetError());
    targets_ok_ = false;
    composing_.reset();
    return false;
}

bool SdlCanvas::compose_step(const std::vector<DrawItem>& items, std::size_t begin, std::size_t end,
                             std::uint64_t key, const SDL_Rect& area, const SDL_Color* clear) {
    const auto started = std::chrono::steady_clock::now();
    const auto out_of_time = [&] {
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started)
                   .count() >= kComposeBudgetMs;
    };
    SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
    if (!composing_ || composing_->key != key) {
        composing_.emplace();
        Composing& c = *composing_;
        c.key = key;
        c.opaque = clear != nullptr;
        c.layer.rect = area;
        c.layer.bytes =
            static_cast<std::size_t>(std::max(0, area.w)) * static_cast<std::size_t>(std::max(0, area.h)) * 4;
        if (area.w <= 0 || area.h <= 0) return true;  // nothing to show: an empty layer
        c.target.reset(
            SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, area.w, area.h));
        if (!c.target || SDL_SetRenderTarget(renderer_, c.target.get()) != 0)
            return compose_failed("draw into a texture");
        SDL_RenderSetClipRect(renderer_, nullptr);
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        if (clear) {
            SDL_SetRenderDrawColor(renderer_, clear->r, clear->g, clear->b, 255);
        } else {
            SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
        }
        SDL_RenderClear(renderer_);
        SDL_SetRenderTarget(renderer_, previous);
    }
    Composing& c = *composing_;
    c.frame = frame_;
    const SDL_Rect rect = c.layer.rect;
    if (rect.w <= 0 || rect.h <= 0) return true;
    if (SDL_SetRenderTarget(renderer_, c.target.get()) != 0) return compose_failed("draw into a texture");
    const std::size_t n = end - begin;
    if (c.drawn < n) {
        const SDL_Rect local{0, 0, rect.w, rect.h};
        SDL_Rect current{};
        do {
            draw_clipped(shifted(items[begin + c.drawn], -rect.x, -rect.y), local, current);
            ++c.drawn;
        } while (c.drawn < n && !out_of_time());
    }
    if (c.drawn < n || (!c.opaque && out_of_time())) {
        SDL_SetRenderTarget(renderer_, previous);
        return false;
    }
    if (c.opaque) {
        // Over the clear colour every pixel is opaque: the target itself is the layer, copied whole.
        SDL_SetRenderTarget(renderer_, previous);
        c.layer.texture = std::move(c.target);
        c.layer.tiles.opaque = {SDL_Rect{0, 0, rect.w, rect.h}};
        return true;
    }
    // Drawn over nothing: read back into the layer's own texture (on a software renderer a texture's
    // pixels are where it is drawn from, so nothing is copied twice), a band of rows at a time. Bands
    // are whole tile rows, so the tiles come out as from the whole picture.
    if (!c.layer.texture) {
        c.layer.texture.reset(SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                                SDL_TEXTUREACCESS_STREAMING, rect.w, rect.h));
        if (!c.layer.texture) {
            SDL_SetRenderTarget(renderer_, previous);
            return compose_failed("make a texture");
        }
    }
    while (c.rows < rect.h) {
        const SDL_Rect band{0, c.rows, rect.w, std::min(kComposeRows, rect.h - c.rows)};
        void* texels = nullptr;
        int pitch = 0;
        if (SDL_LockTexture(c.layer.texture.get(), &band, &texels, &pitch) != 0) {
            SDL_SetRenderTarget(renderer_, previous);
            return compose_failed("write a texture");
        }
        const bool read =
            SDL_RenderReadPixels(renderer_, &band, SDL_PIXELFORMAT_ARGB8888, texels, pitch) == 0;
        SurfacePtr pixels(read ? SDL_CreateRGBSurfaceWithFormatFrom(texels, band.w, band.h, 32, pitch,
                                                                    SDL_PIXELFORMAT_ARGB8888)
                               : nullptr);
        if (pixels) {
            // Drawn over nothing, the picture holds colours already multiplied by their alpha.
            unpremultiply(pixels.get());
            const TileCover tiles = tile_cover(pixels.get(), kTile);
            for (auto [from, to] : {std::pair{&tiles.opaque, &c.layer.tiles.opaque},
                                    std::pair{&tiles.blended, &c.layer.tiles.blended}}) {
                for (SDL_Rect r : *from) {
                    r.y += band.y;
                    to->push_back(r);
                }
            }
        }
        SDL_UnlockTexture(c.layer.texture.get());
        if (!pixels) {
            SDL_SetRenderTarget(renderer_, previous);
            return compose_failed("read a texture back");
        }
        c.rows += band.h;
        if (out_of_time()) break;
    }
    SDL_SetRenderTarget(renderer_, previous);
    if (c.rows < rect.h) return false;
    c.target.reset();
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
    // What a run's picture depends on beside its items: the viewport, and for the run at the bottom of a
    // clearing camera the clear colour it holds (it is opaque).
    const auto context = [&](bool bottom) {
        return (static_cast<std::uint64_t>(viewport.x) << 48) ^
               (static_cast<std::uint64_t>(viewport.y) << 32) ^
               (static_cast<std::uint64_t>(viewport.w) << 16) ^ static_cast<std::uint64_t>(viewport.h) ^
               (bottom ? (0x1000000ull | (Uint32{bg.r} << 16) | (Uint32{bg.g} << 8) | bg.b) : 0) *
                   0x9e3779b97f4a7c15ull;
    };
    const auto show = [&](const StaticLayers::Layer& layer, bool bottom) {
        if (bottom) cleared = true;
        clear_now();
        copy_layer(layer, viewport);
    };
    SDL_Rect current = viewport;
    std::size_t i = 0;
    while (i < n) {
        if (marks.settled.empty() || !marks.settled[i] || !targets_ok_) {
            clear_now();
            draw_clipped(pass.items[i++], viewport, current);
            continue;
        }
        std::size_t j = i;
        while (j < n && marks.settled[j]) ++j;
        // The still stretch [i, j): kept pictures where they fit, the parts between them as runs of
        // their own (drawn item by item until their picture is made).
        for (std::size_t k = i; k < j;) {
            const bool bottom = k == 0 && clears;
            if (const StaticLayers::Layer* layer = layers_.longest_at(marks.keys, k, j, context(bottom))) {
                show(*layer, bottom);
                current = viewport;
                k += layer->count;
                continue;
            }
            std::size_t m = k + 1;
            while (m < j && !layers_.longest_at(marks.keys, m, j, context(false))) ++m;
            if (m - k >= StaticLayers::kMinRun) {
                const std::uint64_t key = StaticLayers::run_key(&marks.keys[k], m - k, context(bottom));
                const bool mine = composing_ && composing_->key == key;
                if (layers_.run_settled(key) && (mine || !composing_) &&
                    composed_this_frame_ < kComposesPerFrame) {
                    ++composed_this_frame_;
                    // The items' own times count as composing.
                    const Stats before = stats_;
                    double spent = 0;
                    bool made = false;
                    {
                        Timed timer(spent);
                        const SDL_Rect area =
                            mine ? composing_->layer.rect
                                 : (bottom ? viewport : run_area(pass.items, k, m, viewport));
                        made = compose_step(pass.items, k, m, key, area, bottom ? &bg : nullptr);
                    }
                    const int composed = stats_.composed + (made ? 1 : 0);
                    stats_ = before;
                    stats_.composed = composed;
                    stats_.compose_ms += spent;
                    if (made) {
                        StaticLayers::Layer fresh = std::move(composing_->layer);
                        composing_.reset();
                        fresh.first = marks.keys[k];
                        fresh.count = m - k;
                        show(layers_.store(key, std::move(fresh)), bottom);
                        current = viewport;
                        k = m;
                        continue;
                    }
                }
            }
            clear_now();
            for (; k < m; ++k) draw_clipped(pass.items[k], viewport, current);
        }
        i = j;
    }
    clear_now();
}

void SdlCanvas::draw(const DrawList& list) {
    sprites_.next_frame();
    layers_.begin_frame();
    ++frame_;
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
    // A picture whose run was not drawn this frame has changed or gone.
    if (composing_ && composing_->frame != frame_) composing_.reset();
    SDL_RenderSetClipRect(renderer_, nullptr);
}

}  // namespace zel::sdl
