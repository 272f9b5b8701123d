// What sprite sheets hold, for game code that must check a picture exists before it uses it. A
// backend that knows the sheets installs one as a world service; without it every name is taken on
// trust.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zel {

class SpriteIndex {
public:
    virtual ~SpriteIndex() = default;
    // The sprite names of a sheet in a stable order (sorted by name); nothing when there is no such sheet.
    virtual std::optional<std::vector<std::string>> sprites_of(std::string_view sheet) = 0;
};

}  // namespace zel
