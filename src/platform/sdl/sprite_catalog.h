// The sprite sheets on disk: sheet S is the folder <assets>/sheets/S/ and each of its sprites a file
// <name>.svg or <name>.png. A sprite's native size is its picture's pixel size at 100 pixels per world
// unit. Needs no SDL, so the world can be given sprite sizes before any window exists.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "engine/render_components.h"
#include "engine/sprite_index.h"
#include "engine/world.h"
#include "platform/sdl/image_size.h"

namespace zel::sdl {

inline constexpr float kPixelsPerUnit = 100;
// Larger SVG files are not pictures we drew; they are read no further than this.
inline constexpr std::size_t kMaxSvgBytes = 8u << 20;

struct SpriteFile {
    enum class Format { Svg, Png };
    std::string path;
    Format format = Format::Svg;
    PixelSize native_px;  // the picture's own size in pixels
    Vec2 world_size() const { return {native_px.w / kPixelsPerUnit, native_px.h / kPixelsPerUnit}; }
};

class SpriteCatalog : public SpriteIndex {
public:
    explicit SpriteCatalog(std::string asset_dir);
    // The sheet's sprite names, sorted; nothing (and a diagnostic line, once) for a missing sheet.
    std::optional<std::vector<std::string>> sprites_of(std::string_view sheet) override;
    const std::string& asset_dir() const { return asset_dir_; }

    // The sprite's file, or nullptr when the sheet or the sprite is missing. A sheet's folder is read on
    // its first use; each missing sheet and sprite writes one diagnostic line, the first time only.
    const SpriteFile* find(const SpriteRef& ref);
    // Native size in world units; 1 x 1 for a missing sprite (as a world without metrics assumes).
    Vec2 world_size(const SpriteRef& ref);
    // Writes a diagnostic line once per `key`; later calls with the same key are silent. Shared with the
    // texture cache so a broken file is reported once whoever finds it.
    void report_once(const std::string& key, std::string_view line);

private:
    struct Sheet {
        bool found = false;
        std::unordered_map<std::string, SpriteFile> sprites;
    };
    Sheet& sheet(const std::string& name);
    Sheet load_sheet(const std::string& name);

    std::string asset_dir_;
    std::unordered_map<std::string, Sheet> sheets_;
    std::unordered_set<std::string> reported_;
};

// A function for World::set_sprite_metrics. It shares ownership of the catalog, so the world may
// outlive whoever made it.
World::SpriteMetrics sprite_metrics(std::shared_ptr<SpriteCatalog> catalog);

}  // namespace zel::sdl
