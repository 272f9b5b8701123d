// Sprite sheet folders: finding sprite files and reading their native sizes.
#include "platform/sdl/sprite_catalog.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "engine/log.h"
#include "platform/sdl/asset_dir.h"

namespace zel::sdl {
SpriteCatalog::SpriteCatalog(std::string asset_dir) : asset_dir_(std::move(asset_dir)) {}

void SpriteCatalog::report_once(const std::string& key, std::string_view line) {
    // insert tells whether the key is new, so only its first use logs; prefixes such as "sheet:"
    // and "size:" keep the kinds of report apart.
    if (reported_.insert(key).second) log_line(line);
}

SpriteCatalog::Sheet SpriteCatalog::load_sheet(const std::string& name) {
    namespace fs = std::filesystem;
    Sheet sheet;
    fs::path dir = fs::path(asset_dir_) / "sheets" / name;
    std::error_code ec;
    if (!is_safe_asset_name(name) || !fs::is_directory(dir, ec)) {
        report_once("sheet:" + name,
                    "sprites: no sprite sheet '" + name + "' (looked for " + dir.string() + ")");
        return sheet;
    }
    sheet.found = true;
    // With the error_code overloads a failed read ends the loop instead of throwing; the sprites
    // read before it stay in the sheet, which still counts as found.
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path& p = it->path();
        std::string ext = p.extension().string();
        bool svg = ext == ".svg", png = ext == ".png";
        if (!svg && !png) continue;
        std::string sprite = p.stem().string();
        auto existing = sheet.sprites.find(sprite);
        // An SVG beside a PNG of the same name wins: it stays sharp at any size.
        if (existing != sheet.sprites.end() && existing->second.format == SpriteFile::Format::Svg) continue;

        SpriteFile file;
        file.path = p.string();
        file.format = svg ? SpriteFile::Format::Svg : SpriteFile::Format::Png;
        // A PNG holds its width and height in bytes 16 to 23, so 64 bytes are enough; an SVG is
        // text and is read up to the limit.
        std::optional<std::string> bytes = read_file_prefix(file.path, svg ? kMaxSvgBytes : 64);
        std::optional<PixelSize> size;
        if (bytes) size = svg ? svg_pixel_size(*bytes) : png_pixel_size(*bytes);
        if (!size) {
            report_once("size:" + file.path,
                        "sprites: cannot read the size of " + file.path + "; taken as 100 x 100 px");
            // 100 px at 100 px per unit gives 1 x 1 world units, the same size a missing sprite
            // gets.
            size = PixelSize{kPixelsPerUnit, kPixelsPerUnit};
        }
        file.native_px = *size;
        // Folder order is unspecified: an SVG met after its PNG replaces it here, and one met
        // before it was kept by the check above.
        sheet.sprites.insert_or_assign(std::move(sprite), std::move(file));
    }
    if (ec)
        report_once("sheet:" + name,
                    "sprites: cannot read sprite sheet folder " + dir.string() + ": " + ec.message());
    return sheet;
}

SpriteCatalog::Sheet& SpriteCatalog::sheet(const std::string& name) {
    auto it = sheets_.find(name);
    // A missing sheet is stored too, so the disk is asked once per name and files added later are
    // not seen. Entries are never erased and a rehash does not move them, so the references and
    // pointers handed out last as long as the catalog.
    if (it == sheets_.end()) it = sheets_.emplace(name, load_sheet(name)).first;
    return it->second;
}

const SpriteFile* SpriteCatalog::find(const SpriteRef& ref) {
    if (ref.empty()) return nullptr;
    Sheet& s = sheet(ref.sheet);
    if (!s.found) return nullptr;
    auto it = s.sprites.find(ref.name);
    if (it == s.sprites.end()) {
        report_once("sprite:" + ref.sheet + "/" + ref.name,
                    "sprites: sheet '" + ref.sheet + "' has no sprite '" + ref.name + "'");
        return nullptr;
    }
    return &it->second;
}

std::optional<std::vector<std::string>> SpriteCatalog::sprites_of(std::string_view sheet_name) {
    Sheet& s = sheet(std::string(sheet_name));
    if (!s.found) return std::nullopt;
    std::vector<std::string> names;
    names.reserve(s.sprites.size());
    for (const auto& [name, file] : s.sprites) names.push_back(name);
    // The map has no fixed order, so sorting makes the list the same on each call.
    std::sort(names.begin(), names.end());
    return names;
}

Vec2 SpriteCatalog::world_size(const SpriteRef& ref) {
    const SpriteFile* f = find(ref);
    // A picture of 250 x 50 px, for example, measures 2.5 x 0.5 units.
    return f ? f->world_size() : Vec2{1, 1};
}

World::SpriteMetrics sprite_metrics(std::shared_ptr<SpriteCatalog> catalog) {
    return [catalog = std::move(catalog)](const SpriteRef& ref) { return catalog->world_size(ref); };
}

}  // namespace zel::sdl
