// Fonts for text styles: a style's font name becomes a file (<assets>/fonts/<name>.ttf first, then the
// system's DejaVu fonts, where "sans" and "sans-bold" are DejaVu Sans and DejaVu Sans Bold), opened once
// per pixel size and kept while in use.
#pragma once

#include <SDL_ttf.h>

#include <list>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "engine/styled_text.h"
#include "platform/sdl/sdl_handles.h"

namespace zel::sdl {

inline constexpr const char* kSystemFontDir = "/usr/share/fonts/truetype/dejavu/";

struct FontChoice {
    std::string path;             // empty when no font file could be found
    bool synthetic_bold = false;  // bold asked for but the file is a regular face
};

class FontCache {
public:
    static constexpr std::size_t kCapacity = 24;

    explicit FontCache(std::string asset_dir);

    // The file for a style's font; a name that resolves to nothing falls back to DejaVu Sans and writes
    // one diagnostic line per name.
    FontChoice resolve(const std::string& font_name, bool bold);

    // The font at `pixel_size` (an em of that many pixels), with outline 0 and the style's bold set;
    // nullptr when no font can be opened. Owned by the cache; valid until the next call.
    TTF_Font* get(const TextStyle& style, int pixel_size);

private:
    std::string asset_dir_;
    std::unordered_map<std::string, FontChoice> choices_;
    std::list<std::string> recent_;  // most recently used first
    std::unordered_map<std::string, std::pair<FontPtr, std::list<std::string>::iterator>> open_;
    std::unordered_set<std::string> reported_;
};

}  // namespace zel::sdl
