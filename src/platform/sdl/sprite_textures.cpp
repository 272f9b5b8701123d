// Sprite texture loading: SVG rasterising at screen size, PNG loading, and pictures fitted to the exact
// pixel size they are drawn at.
#include "platform/sdl/sprite_textures.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>

#include "platform/sdl/sprite_pixels.h"
#include "platform/sdl/surface_blend.h"

namespace zel::sdl {
namespace {

// A sprite is rasterised again only when drawn this much larger than its texture, and then with some
// headroom, so a growing sprite is re-rendered a few times, not every frame.
constexpr float kRegrowFactor = 1.5f;
// A sprite rendered at scale 1 and then drawn at 1.6 is past 1.5, so it is rendered again at 1.6 *
// 1.25 = 2, and next only above 3.
constexpr float kHeadroom = 1.25f;

// Fitted textures unused for this many frames are dropped first when the budget is full.
constexpr std::uint64_t kFittedIdleFrames = 2;

}  // namespace

SpriteTextures::SpriteTextures(SDL_Renderer* renderer, std::shared_ptr<SpriteCatalog> catalog)
    : renderer_(renderer), catalog_(std::move(catalog)) {}

// Gives the file's picture as ARGB8888, or null after reporting the failure once per path. `scale`
// matters to SVG files only; other files are decoded at their own size.
SurfacePtr SpriteTextures::render(const SpriteFile& file, float scale) {
    SurfacePtr surface;
    if (file.format == SpriteFile::Format::Svg) {
        // Rounded up so the picture is not smaller than asked, and at least 1 so a tiny sprite
        // still has a pixel: 33 native pixels at 1.5 give 50.
        int w = std::max(1, static_cast<int>(std::ceil(file.native_px.w * scale)));
        int h = std::max(1, static_cast<int>(std::ceil(file.native_px.h * scale)));
        std::optional<std::string> text = read_file_prefix(file.path, kMaxSvgBytes);
        // The rasteriser draws whatever it could read of a cut-off file; such a file is refused instead.
        if (!text || text->find("</svg>") == std::string::npos) {
            catalog_->report_once("decode:" + file.path,
                                  "sprites: cannot decode " + file.path + ": not a complete SVG");
            return nullptr;
        }
        // The stream reads straight from `text` without copying it, so `text` has to live until
        // the stream is closed. If no stream can be made, `surface` stays empty and the check
        // below reports it.
        if (SDL_RWops* rw = SDL_RWFromConstMem(text->data(), static_cast<int>(text->size()))) {
            surface.reset(IMG_LoadSizedSVG_RW(rw, w, h));
            // The sized SVG loader leaves the stream open, so it is closed here.
            SDL_RWclose(rw);
        }
        ++rasterised_;
    } else {
        surface.reset(IMG_Load(file.path.c_str()));
    }
    if (!surface) {
        catalog_->report_once("decode:" + file.path,
                              "sprites: cannot decode " + file.path + ": " + IMG_GetError());
        return nullptr;
    }
    // The pixel functions used for fitted pictures read 32-bit ARGB words, so each decoded format
    // is brought to that one first.
    surface = to_argb(std::move(surface));
    if (!surface) {
        catalog_->report_once("decode:" + file.path,
                              "sprites: cannot convert " + file.path + ": " + SDL_GetError());
    }
    return surface;
}

// Writes to `e` only after the picture and its texture both exist. A failure therefore leaves `e`
// as it was, which entry() relies on when it tries a larger render.
bool SpriteTextures::load(const SpriteFile& file, float scale, Entry& e) {
    SurfacePtr surface = render(file, scale);
    if (!surface) return false;
    TexturePtr tex(SDL_CreateTextureFromSurface(renderer_, surface.get()));
    if (!tex) {
        catalog_->report_once("texture:" + file.path,
                              "sprites: no texture for " + file.path + ": " + SDL_GetError());
        return false;
    }
    SDL_SetTextureBlendMode(tex.get(), SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(tex.get(), SDL_ScaleModeLinear);
    e.texture = std::move(tex);
    // Kept in memory beside the texture because fitted pictures are resampled from these pixels on
    // the CPU.
    e.pixels = std::move(surface);
    e.scale = scale;
    return true;
}

// Finds the sprite's general texture, loading it on first use and rendering an SVG again when it
// has become too small. Null means the catalogue does not know the sprite or its first load
// failed.
SpriteTextures::Entry* SpriteTextures::entry(const SpriteRef& ref, float screen_scale) {
    // The zero byte keeps the two names apart: sheet "ab" with name "c" must not share a key with
    // sheet "a" and name "bc".
    std::string key = ref.sheet + '\0' + ref.name;
    auto it = entries_.find(key);
    if (it != entries_.end() && it->second.failed) return nullptr;
    const SpriteFile* file = catalog_->find(ref);
    if (!file) return nullptr;

    float side = std::max(file->native_px.w, file->native_px.h);
    // The largest scale that keeps the longer side within kMaxSide: 4 for a side of 512, 0.5 for
    // one of 4096.
    float cap = side > 0 ? static_cast<float>(kMaxSide) / side : 1;
    // Written as a negated comparison so that NaN is caught too, along with zero and negative
    // scales.
    if (!(screen_scale > 0) || !std::isfinite(screen_scale)) screen_scale = 1;

    if (it == entries_.end()) {
        it = entries_.emplace(std::move(key), Entry{}).first;
        Entry& e = it->second;
        // The cap is applied last, so it wins over the minimum of 1 for a sprite whose native size
        // is already beyond kMaxSide.
        float scale =
            file->format == SpriteFile::Format::Svg ? std::min(std::max(screen_scale, 1.0f), cap) : 1;
        // The failed entry stays in the map, so later draws return early instead of reading and
        // decoding the file again each frame.
        if (!load(*file, scale, e)) e.failed = true;
        return e.failed ? nullptr : &e;
    }
    Entry& e = it->second;
    // The test against the cap stops a sprite already at its largest size from being rendered
    // again on every draw.
    if (file->format == SpriteFile::Format::Svg && screen_scale > e.scale * kRegrowFactor && e.scale < cap) {
        // Keep the old texture if the larger render fails.
        Entry bigger;
        // Replacing the entry frees its old texture, so a pointer handed out earlier is no longer
        // valid. With a cap of 4 and a present scale of 2, a request for 3.6 asks for 4.5 and gets
        // 4.
        if (load(*file, std::min(screen_scale * kHeadroom, cap), bigger)) e = std::move(bigger);
    }
    return &e;
}

SDL_Texture* SpriteTextures::get(const SpriteRef& ref, float screen_scale) {
    Entry* e = entry(ref, screen_scale);
    return e ? e->texture.get() : nullptr;
}

SurfacePtr SpriteTextures::fitted_pixels(const SpriteRef& ref, const AxisQuad& q, float screen_scale) {
    // Resampled from the general texture exactly as the renderer would stretch it when drawing, so the
    // picture is the same; only the work is done once instead of every frame.
    Entry* e = entry(ref, screen_scale);
    if (!e) return nullptr;
    SurfacePtr picture = resampled(e->pixels.get(), q.picture_w, q.picture_h);
    // Covers a failed resample as well as an upright picture, which needs no second surface.
    if (!picture || q.turn == QuarterTurn{}) return picture;
    return turned(picture.get(), q.turn);
}

// A hit is stamped with the current frame, which keeps trim_fitted() from dropping a picture still
// in use.
std::optional<SpriteTextures::Fitted> SpriteTextures::cached(const std::string& key) {
    auto it = fitted_.find(key);
    if (it == fitted_.end()) return std::nullopt;
    it->second.used = frame_;
    return Fitted{it->second.texture.get(), it->second.opaque, it->second.solid};
}

// Stores a finished picture under `key`, which the caller must already have looked up with
// cached() and missed: its bytes are added to the total before the insertion. Null pixels store
// nothing, so the next draw tries again.
std::optional<SpriteTextures::Fitted> SpriteTextures::keep(std::string key, SurfacePtr pixels,
                                                           const SpriteFile& file) {
    if (!pixels) return std::nullopt;
    FittedEntry f;
    f.texture = argb_texture(renderer_, pixels.get());
    if (!f.texture) {
        catalog_->report_once("texture:" + file.path,
                              "sprites: no texture for " + file.path + ": " + SDL_GetError());
        return std::nullopt;
    }
    f.opaque = all_opaque(pixels.get());
    // Only an opaque picture may count as solid, because a solid one can be filled without
    // blending.
    if (f.opaque) f.solid = solid_colour(pixels.get());
    f.bytes = static_cast<std::size_t>(pixels->w) * static_cast<std::size_t>(pixels->h) * 4;
    f.used = frame_;
    fitted_bytes_ += f.bytes;
    auto it = fitted_.emplace(std::move(key), std::move(f)).first;
    const Fitted out{it->second.texture.get(), it->second.opaque, it->second.solid};
    // Trimming cannot drop the picture just returned in `out`, since it carries this frame's
    // number.
    if (fitted_bytes_ > kFittedBytes) trim_fitted();
    return out;
}

std::optional<SpriteTextures::Fitted> SpriteTextures::fitted(const SpriteRef& ref, const AxisQuad& q,
                                                             float screen_scale) {
    if (q.rect.w <= 0 || q.rect.h <= 0 || q.rect.w > kMaxSide || q.rect.h > kMaxSide) return std::nullopt;
    // Both kinds of fitted picture share one map. Here the size is followed by ':' and the turn,
    // while the rotated kind puts '@' and the angle after the size, so "120x80:3" and "120x80@3:0"
    // stay apart.
    std::string key = ref.sheet + '\0' + ref.name + '\0' + std::to_string(q.rect.w) + 'x' +
                      std::to_string(q.rect.h) + ':' + std::to_string(q.turn.code());
    if (auto hit = cached(key)) return hit;
    const SpriteFile* file = catalog_->find(ref);
    if (!file) return std::nullopt;
    return keep(std::move(key), fitted_pixels(ref, q, screen_scale), *file);
}

std::optional<SpriteTextures::Fitted> SpriteTextures::fitted(const SpriteRef& ref, const RotatedQuad& q,
                                                             float screen_scale) {
    if (q.rect.w <= 0 || q.rect.h <= 0 || q.rect.w > kMaxSide || q.rect.h > kMaxSide) return std::nullopt;
    // Keyed by the picture's own size and not the box, as the box is only what the turned picture
    // needs. The three flags are packed into one number: mirrored with flip_y gives 4 + 1 = 5.
    std::string key = ref.sheet + '\0' + ref.name + '\0' + std::to_string(q.picture_w) + 'x' +
                      std::to_string(q.picture_h) + '@' + std::to_string(q.angle) + ':' +
                      std::to_string((q.mirrored ? 4 : 0) | (q.flip_x ? 2 : 0) | (q.flip_y ? 1 : 0));
    if (auto hit = cached(key)) return hit;
    const SpriteFile* file = catalog_->find(ref);
    if (!file) return std::nullopt;
    Entry* e = entry(ref, screen_scale);
    if (!e) return std::nullopt;
    // Resampled while upright, then turned by picking nearest pixels, so the smoothing happens
    // once and at the final size.
    SurfacePtr upright = resampled(e->pixels.get(), q.picture_w, q.picture_h);
    return keep(std::move(key), upright ? rotated(upright.get(), q) : nullptr, *file);
}

void SpriteTextures::trim_fitted() {
    // Oldest first, down to three quarters of the budget, never what this frame drew.
    std::vector<std::pair<std::uint64_t, const std::string*>> by_age;
    by_age.reserve(fitted_.size());
    for (const auto& [key, f] : fitted_) by_age.emplace_back(f.used, &key);
    std::sort(by_age.begin(), by_age.end());
    // The names are copied because `by_age` points at keys inside the map, which go away with
    // their entries.
    std::vector<std::string> drop;
    std::size_t bytes = fitted_bytes_;
    for (const auto& [used, key] : by_age) {
        // Entries come oldest first, so once one is too recent the rest are as well. In frame 10
        // one last used in frame 8 may go, while 9 and 10 stay, even if the total remains over the
        // budget. The target is 48 of the 64 MiB, so that not every new picture sets off another
        // trim.
        if (bytes <= kFittedBytes / 4 * 3 || used + kFittedIdleFrames > frame_) break;
        bytes -= fitted_.at(*key).bytes;
        drop.push_back(*key);
    }
    for (const std::string& key : drop) fitted_.erase(key);
    fitted_bytes_ = bytes;
}

std::size_t SpriteTextures::texture_bytes() const {
    std::size_t bytes = fitted_bytes_;
    for (const auto& [key, e] : entries_) {
        int w = 0, h = 0;
        // An entry whose load failed has no texture and adds nothing.
        if (e.texture && SDL_QueryTexture(e.texture.get(), nullptr, nullptr, &w, &h) == 0) {
            bytes += static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4;
        }
    }
    return bytes;
}

}  // namespace zel::sdl
