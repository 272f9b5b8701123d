// The built-in assets folder and the asset name check.
#include "platform/sdl/asset_dir.h"

namespace zel::sdl {

std::string default_asset_dir() {
#ifdef ZELVANO_ASSET_DIR
    return ZELVANO_ASSET_DIR;
#else
    return "assets";
#endif
}

bool is_safe_asset_name(std::string_view name) {
    if (name.empty() || name.front() == '.') return false;
    for (char c : name) {
        if (c == '/' || c == '\\' || static_cast<unsigned char>(c) < 0x20) return false;
    }
    return true;
}

}  // namespace zel::sdl
