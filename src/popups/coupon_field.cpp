#include "popups/coupon_field.h"

#include <cmath>

#include "engine/collider.h"
#include "engine/draw_list.h"
#include "engine/game_object.h"
#include "engine/world.h"
#include "popups/load_cartel.h"
#include "popups/rules/gift_coupon_rules.h"

namespace zel {

bool CouponField::field_centre(Vec2& centre, Vec2& size) const {
    const Camera* cam = world().main_camera();
    const Vec2 screen = world().screen_size();
    if (!cam || screen.x <= 0 || screen.y <= 0) return false;
    const CouponFieldRect r = coupon_field_rect(static_cast<int>(screen.x), static_cast<int>(screen.y));
    const CameraView view = camera_view(*cam, screen);
    const float ppu = std::abs(view.pixels_per_unit);
    if (ppu <= 0) return false;
    centre = view.to_world({static_cast<float>(r.x + r.w / 2), static_cast<float>(r.y + r.h / 2)});
    size = {static_cast<float>(r.w) / ppu, static_cast<float>(r.h) / ppu};
    if (text) text->text_scale = static_cast<float>(r.font_size) / ppu;
    return true;
}

void CouponField::place(Vec2 centre, Vec2 size) {
    Transform& t = object().transform();
    t.set_position({centre.x, centre.y, t.position().z});
    if (frame) frame->size = size;
    if (area) area->size = size;
    if (text) text->box = {size.x * 0.9f, size.y * 0.8f};
}

void CouponField::update() {
    Vec2 centre{}, size{};
    const bool placed = field_centre(centre, size);
    if (placed && face) {
        // Only up and down: across, the face slides in and out with its popup.
        Transform& f = face->transform();
        const Vec3 at = f.position();
        f.set_position({at.x, centre.y - face_below, at.z});
    }
    const bool shown = owner && owner->MOSTRAR_CUPON;
    if (frame) frame->color.a = shown ? 1.0f : 0.0f;
    if (area) area->enabled = shown;
    if (!shown) {
        focused_ = false;
        if (text) text->text.clear();
        return;
    }
    if (placed) place(centre, size);
    Input& in = world().input();
    if (in.pointer_down()) {
        const Collider2D* hit = world().raycast_screen(in.pointer_position());
        focused_ = hit && hit == area;
    }
    if (focused_) {
        in.request_text_input();
        if (!in.typed_text().empty())
            owner->txb_cupon = coupon_field_after(owner->txb_cupon, in.typed_text());
    }
    if (!text) return;
    if (owner->txb_cupon.empty() && !focused_) {
        text->text = "<CARTEL_APAGADO>" + std::string(kCouponPlaceholder) + "</CARTEL_APAGADO>";
    } else {
        // A caret while it types, blinking twice a second.
        const bool caret = focused_ && std::fmod(world().clock().unscaled_time(), 1.0) < 0.5;
        text->text = "<CARTEL_BLANCO>" + owner->txb_cupon + (caret ? "_" : "") + "</CARTEL_BLANCO>";
    }
}

void CouponField::inspect(FieldList& out) const {
    out.add("focused", focused_);
}

}  // namespace zel
