// The sprites of one named sheet, found by name. Built from the sheet's contents when the backend can
// list them; a name the sheet lacks is reported once and gives no picture.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/render_components.h"

namespace zel {

class World;

class SpriteCollection {
public:
    SpriteCollection() = default;
    // Reads the sheet's sprite names through the world's sprite index, when it has one.
    SpriteCollection(World& world, std::string sheet);

    const std::string& sheet() const { return sheet_; }
    // The sprite called `name`; an empty reference (and one diagnostic line) when the sheet lacks it.
    SpriteRef GetSprite(std::string_view name) const;
    // False when the backend could list the sheet and it is not there.
    bool found() const { return found_; }

private:
    std::string sheet_;
    bool listed_ = false;  // names_ is the sheet's contents; otherwise every name is taken on trust
    bool found_ = true;
    std::vector<std::string> names_;
};

}  // namespace zel
