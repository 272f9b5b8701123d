// How a wheel's cells look as they turn: a cell is drawn only on the front of the wheel and darkens
// towards the top and bottom edges, so the flat pictures read as a turning drum; on a mirrored wheel
// the pictures are turned back to read the right way round.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/component.h"

namespace zel {

class SpriteRenderer;

class ReelCellView : public ComponentOf<ReelCellView> {
public:
    void update() override;
    // Cells further than this from the front (in degrees) are not drawn.
    float visible_degrees = 62;

private:
    // The cells' pictures, found once: good while the children are these (by id, which no other object
    // ever takes; a copy finds its own).
    std::vector<std::uint64_t> cells_;
    std::vector<SpriteRenderer*> sprites_;
};

}  // namespace zel
