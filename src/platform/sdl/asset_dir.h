// Where the game's pictures and fonts live, and the check that keeps names from scene data inside it.
#pragma once

#include <string>
#include <string_view>

namespace zel::sdl {

// The assets folder built into this program (the source tree's assets/), or "assets" when none was set.
std::string default_asset_dir();

// True for a name usable as one path step under the assets folder: not empty, no '/' or '\\', not
// starting with '.', no control characters.
bool is_safe_asset_name(std::string_view name);

}  // namespace zel::sdl
