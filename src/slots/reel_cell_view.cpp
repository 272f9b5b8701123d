#include "slots/reel_cell_view.h"

#include <algorithm>
#include <cmath>

#include "engine/game_object.h"
#include "engine/render_components.h"

namespace zel {

void ReelCellView::update() {
    const Vec3 centre = object().transform().position();
    const float min_cos = std::cos(visible_degrees * 3.14159265f / 180.0f);
    // The right-hand wheels are mirrored copies; their pictures are turned back so they read the right way.
    const bool mirrored = object().transform().lossy_scale().x < 0;
    const std::vector<GameObject*>& children = object().children();
    if (!std::equal(children.begin(), children.end(), cells_.begin(), cells_.end(),
                    [](const GameObject* cell, std::uint64_t id) { return cell->id() == id; })) {
        cells_.clear();
        sprites_.clear();
        for (GameObject* cell : children) {
            cells_.push_back(cell->id());
            sprites_.push_back(cell->get<SpriteRenderer>());
        }
    }
    for (std::size_t i = 0; i < children.size(); ++i) {
        GameObject* cell = children[i];
        // A cell without a picture may be given one later.
        if (!sprites_[i]) sprites_[i] = cell->get<SpriteRenderer>();
        SpriteRenderer* sprite = sprites_[i];
        if (!sprite) continue;
        sprite->flip_x = mirrored;
        const Vec3 d = cell->transform().position() - centre;
        const float len = std::sqrt(d.y * d.y + d.z * d.z);
        // The camera looks along +z, so the front of the wheel is where the cell is nearest (-z).
        const float facing = len > 0 ? -d.z / len : 1.0f;
        if (facing < min_cos) {
            sprite->color.a = 0;
            continue;
        }
        const float shade = 0.45f + 0.55f * facing;
        sprite->color = {shade, shade, shade, 1};
    }
}

}  // namespace zel
