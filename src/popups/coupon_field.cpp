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
    const CameraView view = camera_view(*cam, screen);
    if (view.pixels_per_unit == 0) return false;
    // The rectangle is the player's: however the device is held, the camera turns so the player sees
    // the world upright, so the rectangle is laid out on the view as the player sees it (on its side,
    // the screen's width and height the other way round) and read along the world's own axes. Across,
    // it is centred; on the popup, which may stand off the view's middle.
    const bool sideways = std::abs(std::abs(view.roll_degrees) - 90) < 45;
    const float vw = sideways ? view.viewport.h : view.viewport.w;
    const float vh = sideways ? view.viewport.w : view.viewport.h;
    const CouponFieldRect r = coupon_field_rect(static_cast<int>(vw), static_cast<int>(vh));
    const float ppu = std::abs(view.pixels_per_unit);
    const float up = -(static_cast<float>(r.y + r.h / 2) - vh * 0.5f) / ppu;
    const float across = face ? face->transform().position().x : view.position.x;
    centre = {across, view.position.y + up};
    size = {static_cast<float>(r.w) / ppu, static_cast<float>(r.h) / ppu};
    float font = static_cast<float>(r.font_size) / ppu;
    // Held sideways the screen is far wider than the popup: the field stays the popup's width (its
    // middle does not move with its size).
    if (max_width > 0 && size.x > max_width) {
        const float k = max_width / size.x;
        size = {size.x * k, size.y * k};
        font *= k;
    }
    if (text) text->text_scale = font;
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
