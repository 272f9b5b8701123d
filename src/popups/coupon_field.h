// The coupon popup's code field (on the object "txb_cupon"): drawn while the popup manager's
// `MOSTRAR_CUPON` is set, in a rectangle fixed in screen pixels (the coupon rules place it); a tap on
// it gives it the focus, a tap anywhere else takes the focus away, and while it has the focus what the
// player types becomes the manager's `txb_cupon`, upper-cased and limited to a code's characters.
// Empty and without the focus it shows "ENTER CODE HERE".
#pragma once

#include "engine/component.h"
#include "engine/field_list.h"
#include "engine/render_components.h"

namespace zel {

class LOAD_CARTEL;
class Collider2D;
class GameObject;

class CouponField : public ComponentOf<CouponField>, public Inspectable {
public:
    void update() override;
    void inspect(FieldList& out) const override;

    bool focused() const { return focused_; }
    void set_focus(bool on) { focused_ = on; }

    LOAD_CARTEL* owner = nullptr;
    SpriteRenderer* frame = nullptr;  // the field's box
    TextBox* text = nullptr;
    Collider2D* area = nullptr;
    // The popup's face, kept this far (world units) below the field's middle wherever the screen puts
    // the field, so the popup's title, hint and button sit around it.
    GameObject* face = nullptr;
    float face_below = 0;
    // The widest the field is drawn, in world units (0: as wide as the screen makes it).
    float max_width = 0;

private:
    // Where the field's middle is in the world now; false when there is no camera to tell.
    bool field_centre(Vec2& centre, Vec2& size) const;
    void place(Vec2 centre, Vec2 size);
    bool focused_ = false;
};

}  // namespace zel
