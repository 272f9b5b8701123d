// Font file resolution and the cache of open fonts.
#include "platform/sdl/font_cache.h"

#include <filesystem>
#include <system_error>

#include "engine/log.h"
#include "platform/sdl/asset_dir.h"

namespace zel::sdl {
namespace {

// Turns a style's font name into a file path, then into an open font at one pixel size. get asks
// resolve for the path and opens the file only when that path and size are not already open.
// Choices are remembered, fallbacks and failures included, so a font file added later goes
// unnoticed by the same cache. open_ and recent_ change together: each open font holds an iterator
// to its own entry in the recency list.
bool file_exists(const std::string& p) {
    std::error_code ec;
    return std::filesystem::is_regular_file(p, ec);
}

}  // namespace

FontCache::FontCache(std::string asset_dir) : asset_dir_(std::move(asset_dir)) {}

FontChoice FontCache::resolve(const std::string& font_name, bool bold) {
    std::string key = font_name + (bold ? "\n1" : "\n0");
    if (auto it = choices_.find(key); it != choices_.end()) return it->second;

    const std::string sys = kSystemFontDir;
    FontChoice choice;
    if (is_safe_asset_name(font_name)) {
        std::string own = asset_dir_ + "/fonts/" + font_name + ".ttf";
        if (file_exists(own)) {
            choice = {own, bold};
        } else if (font_name == "sans" || font_name == "sans-bold") {
            // "sans-bold" picks the bold file even when bold is not asked for; synthetic bold
            // stays off because the face is already bold.
            bool b = bold || font_name == "sans-bold";
            choice = {sys + (b ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf"), false};
        } else if (file_exists(sys + font_name + ".ttf")) {
            choice = {sys + font_name + ".ttf", bold};
        }
    }
    // Also reached by a name that failed the safety check, since it leaves the path empty.
    if (choice.path.empty() || !file_exists(choice.path)) {
        std::string fallback = sys + (bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf");
        if (reported_.insert(key).second) {
            log_line("text: no font '" + font_name + "' in " + asset_dir_ + "/fonts or " + sys +
                     (file_exists(fallback) ? "; using DejaVu Sans"
                                            : "; no fallback font either, text not drawn"));
        }
        choice = file_exists(fallback) ? FontChoice{fallback, false} : FontChoice{};
    }
    choices_.emplace(std::move(key), choice);
    return choice;
}

TTF_Font* FontCache::get(const TextStyle& style, int pixel_size) {
    FontChoice choice = resolve(style.font, style.bold);
    if (choice.path.empty() || pixel_size <= 0) return nullptr;
    std::string key = choice.path + '\n' + std::to_string(pixel_size);

    TTF_Font* font = nullptr;
    if (auto it = open_.find(key); it != open_.end()) {
        // splice moves the list node without copying it, so the iterator stored in open_ stays
        // valid.
        recent_.splice(recent_.begin(), recent_, it->second.second);
        font = it->second.first.get();
    } else {
        FontPtr f(TTF_OpenFont(choice.path.c_str(), pixel_size));
        if (!f) {
            if (reported_.insert("open:" + choice.path).second) {
                log_line("text: cannot open font " + choice.path + ": " + TTF_GetError());
            }
            return nullptr;
        }
        font = f.get();
        recent_.push_front(key);
        open_.emplace(key, std::make_pair(std::move(f), recent_.begin()));
        while (open_.size() > kCapacity) {
            // The map entry goes first because its key is read from the list node. The new font is
            // at the front, so it is not the one closed.
            open_.erase(recent_.back());
            recent_.pop_back();
        }
    }
    // The key leaves out bold, so a regular and a synthetic bold style can share one handle; the
    // style is therefore set on every call.
    TTF_SetFontOutline(font, 0);
    TTF_SetFontStyle(font, choice.synthetic_bold ? TTF_STYLE_BOLD : TTF_STYLE_NORMAL);
    return font;
}

}  // namespace zel::sdl
