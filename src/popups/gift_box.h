// The gift box of the gift popup (`ANIME_GIFT`): closed while it waits, shaking open as a gift is
// opened, and open showing the gift's value. Its one parameter "STATE" picks which (0, 1, 2).
#pragma once

#include <array>

#include "engine/component.h"
#include "engine/field_list.h"
#include "engine/render_components.h"

namespace zel {

class GiftBox : public ComponentOf<GiftBox>, public Inspectable {
public:
    void update() override;
    void inspect(FieldList& out) const override;
    void set_state(int state);
    int state() const { return STATE; }

    int STATE = 0;  // 0 closed, 1 opening, 2 open
    SpriteRenderer* picture = nullptr;
    std::array<SpriteRef, 3> pictures{};  // closed, opening, open
    Vec3 rest_scale{1, 1, 1};

private:
    double state_since_ = 0;
};

}  // namespace zel
