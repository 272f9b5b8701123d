// Sprite texture loading: SVG rasterising at screen size and PNG loading.
#include "platform/sdl/sprite_textures.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>

namespace zel::sdl {
namespace {

// A sprite is rasterised again only when drawn this much larger than its texture, and then with some
// headroom, so a growing sprite is re-rendered a few times, not every frame.
constexpr float kRegrowFactor = 1.5f;
constexpr float kHeadroom = 1.25f;

}  // namespace

SpriteTextures::SpriteTextures(SDL_Renderer* renderer, std::shared_ptr<SpriteCatalog> catalog)
    : renderer_(renderer), catalog_(std::move(catalog)) {}

bool SpriteTextures::load(const SpriteFile& file, float scale, Entry& e) {
    SurfacePtr surface;
    if (file.format == SpriteFile::Format::Svg) {
        int w = std::max(1, static_cast<int>(std::ceil(file.native_px.w * scale)));
        int h = std::max(1, static_cast<int>(std::ceil(file.native_px.h * scale)));
        std::optional<std::string> text = read_file_prefix(file.path, kMaxSvgBytes);
        // The rasteriser draws whatever it could read of a cut-off file; such a file is refused instead.
        if (!text || text->find("</svg>") == std::string::npos) {
            catalog_->report_once("decode:" + file.path,
                                  "sprites: cannot decode " + file.path + ": not a complete SVG");
            return false;
        }
        if (SDL_RWops* rw = SDL_RWFromConstMem(text->data(), static_cast<int>(text->size()))) {
            surface.reset(IMG_LoadSizedSVG_RW(rw, w, h));
            SDL_RWclose(rw);
        }
        ++rasterised_;
    } else {
        surface.reset(IMG_Load(file.path.c_str()));
    }
    if (!surface) {
        catalog_->report_once("decode:" + file.path,
                              "sprites: cannot decode " + file.path + ": " + IMG_GetError());
        return false;
    }
    TexturePtr tex(SDL_CreateTextureFromSurface(renderer_, surface.get()));
    if (!tex) {
        catalog_->report_once("texture:" + file.path,
                              "sprites: no texture for " + file.path + ": " + SDL_GetError());
        return false;
    }
    SDL_SetTextureBlendMode(tex.get(), SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(tex.get(), SDL_ScaleModeLinear);
    e.texture = std::move(tex);
    e.scale = scale;
    return true;
}

SDL_Texture* SpriteTextures::get(const SpriteRef& ref, float screen_scale) {
    std::string key = ref.sheet + '\0' + ref.name;
    auto it = entries_.find(key);
    if (it != entries_.end() && it->second.failed) return nullptr;
    const SpriteFile* file = catalog_->find(ref);
    if (!file) return nullptr;

    float side = std::max(file->native_px.w, file->native_px.h);
    float cap = side > 0 ? static_cast<float>(kMaxSide) / side : 1;
    if (!(screen_scale > 0) || !std::isfinite(screen_scale)) screen_scale = 1;

    if (it == entries_.end()) {
        it = entries_.emplace(std::move(key), Entry{}).first;
        Entry& e = it->second;
        float scale =
            file->format == SpriteFile::Format::Svg ? std::min(std::max(screen_scale, 1.0f), cap) : 1;
        if (!load(*file, scale, e)) e.failed = true;
        return e.texture.get();
    }
    Entry& e = it->second;
    if (file->format == SpriteFile::Format::Svg && screen_scale > e.scale * kRegrowFactor && e.scale < cap) {
        // Keep the old texture if the larger render fails.
        Entry bigger;
        if (load(*file, std::min(screen_scale * kHeadroom, cap), bigger)) e = std::move(bigger);
    }
    return e.texture.get();
}

std::size_t SpriteTextures::texture_bytes() const {
    std::size_t bytes = 0;
    for (const auto& [key, e] : entries_) {
        int w = 0, h = 0;
        if (e.texture && SDL_QueryTexture(e.texture.get(), nullptr, nullptr, &w, &h) == 0) {
            bytes += static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4;
        }
    }
    return bytes;
}

}  // namespace zel::sdl
