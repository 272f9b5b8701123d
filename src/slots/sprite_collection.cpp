/*
 * Resolves sprite names against a sheet's listing taken once at construction. Without a sprite
 * index, listed_ stays false and names pass unchecked.
 */
#include "slots/sprite_collection.h"

#include <algorithm>

#include "engine/log.h"
#include "engine/sprite_index.h"
#include "engine/world.h"

namespace zel {

SpriteCollection::SpriteCollection(World& world, std::string sheet) : sheet_(std::move(sheet)) {
    SpriteIndex* index = world.service<SpriteIndex>();
    if (!index) return;
    listed_ = true;
    if (auto names = index->sprites_of(sheet_)) {
        names_ = std::move(*names);
    } else {
        found_ = false;
        log_line("sprites: no sheet '" + sheet_ + "'");
    }
}

SpriteRef SpriteCollection::GetSprite(std::string_view name) const {
    // The binary search needs names_ in ascending order, as sprites_of delivered it. A missing
    // sheet was logged at construction, so its names fail silently.
    if (listed_ && !std::binary_search(names_.begin(), names_.end(), name)) {
        if (found_) log_line("sprites: sheet '" + sheet_ + "' has no sprite '" + std::string(name) + "'");
        return {};
    }
    return {sheet_, std::string(name)};
}

}  // namespace zel
