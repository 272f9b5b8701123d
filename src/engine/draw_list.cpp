/*
 * Turns the scene into screen quads, camera by camera. build_draw_list gets a CameraView for each
 * camera, walks the world's objects, projects the rectangle of each visible sprite or text box
 * through the object's world matrix and that view, drops what misses the viewport and sorts the
 * rest into drawing order. World y points up and screen y points down, so the flip is made both in
 * the viewport and in the point mappings. The items point at the world's own components, so a list
 * must not outlive them.
 */
#include "engine/draw_list.h"

#include <algorithm>
#include <cmath>

#include "engine/world.h"

namespace zel {

// Counts per pass, so a sprite seen by two cameras counts twice.
std::size_t DrawList::item_count() const {
    std::size_t n = 0;
    for (const auto& p : passes) n += p.items.size();
    return n;
}

CameraView camera_view(const Camera& cam, Vec2 screen) {
    CameraView v;
    // The camera's viewport is in fractions of the screen, measured from the bottom. With y 0 and
    // h 0.5 on a 1080-pixel screen the top edge lands at 540, the lower half.
    v.viewport = {cam.viewport.x * screen.x, screen.y - (cam.viewport.y + cam.viewport.h) * screen.y,
                  cam.viewport.w * screen.x, cam.viewport.h * screen.y};
    // Only an exact zero is replaced, to keep the division finite; a negative size passes through
    // and turns the picture over. Size is half the visible height: 5 in a 1000-pixel viewport
    // gives 100 pixels per unit.
    float size = cam.size == 0 ? 1e-6f : cam.size;
    v.pixels_per_unit = v.viewport.h / (2 * size);
    v.position = cam.object().transform().position();
    float roll = cam.object().transform().rotation().to_euler().z;
    // Folds the upper half of the turn to negative angles: 350 becomes -10.
    v.roll_degrees = roll > 180 ? roll - 360 : roll;
    return v;
}

Vec2 CameraView::to_screen(Vec3 world) const {
    float dx = world.x - position.x, dy = world.y - position.y;
    // The world turns opposite to the camera's roll; to_world uses the positive angle to undo it,
    // so change both together.
    float r = -roll_degrees * kDegToRad;
    float c = std::cos(r), s = std::sin(r);
    float vx = dx * c - dy * s, vy = dx * s + dy * c;
    return {viewport.x + viewport.w * 0.5f + vx * pixels_per_unit,
            viewport.y + viewport.h * 0.5f - vy * pixels_per_unit};
}

Vec2 CameraView::to_world(Vec2 screen) const {
    float vx = (screen.x - viewport.x - viewport.w * 0.5f) / pixels_per_unit;
    float vy = -(screen.y - viewport.y - viewport.h * 0.5f) / pixels_per_unit;
    float r = roll_degrees * kDegToRad;
    float c = std::cos(r), s = std::sin(r);
    return {position.x + vx * c - vy * s, position.y + vx * s + vy * c};
}

bool CameraView::contains(Vec2 p) const {
    // The right and bottom edges are excluded, so viewports side by side do not both claim a point
    // on their shared edge.
    return p.x >= viewport.x && p.x < viewport.x + viewport.w && p.y >= viewport.y &&
           p.y < viewport.y + viewport.h;
}

CornerExtent corner_extent(const Vec2 (&c)[4]) {
    CornerExtent e{c[0].x, c[0].y, c[0].x, c[0].y};
    for (const Vec2& p : c) {
        e.x0 = std::min(e.x0, p.x);
        e.x1 = std::max(e.x1, p.x);
        e.y0 = std::min(e.y0, p.y);
        e.y1 = std::max(e.y1, p.y);
    }
    return e;
}

namespace {

// Carries the sort keys beside the item, since DrawItem does not keep them.
struct Pending {
    DrawItem item;
    int order;
    float z;
    std::uint64_t seq;
};

ScreenRect bounds(const Vec2 (&c)[4]) {
    const CornerExtent e = corner_extent(c);
    return {e.x0, e.y0, e.x1 - e.x0, e.y1 - e.y0};
}

bool intersects(const ScreenRect& a, const ScreenRect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

ScreenRect intersection(const ScreenRect& a, const ScreenRect& b) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    // Rectangles that do not overlap give zero width or height, not a negative one.
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

void project(const CameraView& v, const Affine& m, float x0, float y0, float x1, float y1, Vec2 (&out)[4]) {
    out[0] = v.to_screen(m.point({x0, y0, 0}));
    out[1] = v.to_screen(m.point({x1, y0, 0}));
    out[2] = v.to_screen(m.point({x1, y1, 0}));
    out[3] = v.to_screen(m.point({x0, y1, 0}));
}

}  // namespace

DrawList build_draw_list(const World& world) {
    DrawList list;
    list.screen_size = world.screen_size();
    for (const Camera* cam : world.cameras()) {
        CameraPass pass;
        pass.camera = cam;
        CameraView view = camera_view(*cam, list.screen_size);
        pass.viewport = view.viewport;
        std::vector<Pending> pending;
        std::uint64_t seq = 0;
        for (GameObject* o : world.objects()) {
            // The layer range is checked before the shift below, which is undefined for a negative
            // count or one of 32 and up.
            if (!o->active_in_hierarchy() || o->layer < 0 || o->layer > 31) continue;
            if (!(cam->layer_mask & (1u << o->layer))) continue;
            // The matrix is worked out at the first component that needs it and shared by the
            // object's others.
            Affine m;
            bool have_m = false;
            for (const auto& c : o->components()) {
                if (!c->enabled) continue;
                DrawItem it;
                int order = 0;
                if (auto* sr = dynamic_cast<const SpriteRenderer*>(c.get())) {
                    if (sr->sprite.empty() || sr->color.a <= 0) continue;
                    if (!have_m) m = o->transform().world_matrix(), have_m = true;
                    // The sprite's own size is used only when both sides are zero.
                    Vec2 s = (sr->size.x == 0 && sr->size.y == 0) ? world.sprite_size(sr->sprite) : sr->size;
                    // The pivot is a fraction of the size: with width 2, pivot 0.5 spans -1 to 1
                    // and pivot 0 spans 0 to 2.
                    project(view, m, -sr->pivot.x * s.x, -sr->pivot.y * s.y, (1 - sr->pivot.x) * s.x,
                            (1 - sr->pivot.y) * s.y, it.corners);
                    it.kind = DrawItem::Kind::Sprite;
                    it.sprite = sr;
                    it.color = sr->color;
                    order = sr->order;
                } else if (auto* tb = dynamic_cast<const TextBox*>(c.get())) {
                    if (tb->text.empty() || tb->color.a <= 0) continue;
                    if (!have_m) m = o->transform().world_matrix(), have_m = true;
                    project(view, m, -tb->box.x / 2, -tb->box.y / 2, tb->box.x / 2, tb->box.y / 2,
                            it.corners);
                    it.kind = DrawItem::Kind::Text;
                    it.text = tb;
                    it.color = tb->color;
                    order = tb->order;
                } else {
                    continue;
                }
                ScreenRect b = bounds(it.corners);
                if (!intersects(b, pass.viewport)) continue;
                it.pixels_per_unit =
                    std::fabs(view.pixels_per_unit) * std::sqrt(m.cy.x * m.cy.x + m.cy.y * m.cy.y);
                // For a rotated text this clips to the upright rectangle around its corners, not
                // to the tilted box itself.
                it.clip = (it.text && it.text->clip) ? intersection(pass.viewport, b) : pass.viewport;
                pending.push_back({it, order, m.t.z, seq++});
            }
        }
        // Lower order first; at equal order the farther (larger z) first; then creation order.
        std::stable_sort(pending.begin(), pending.end(), [](const Pending& a, const Pending& b) {
            if (a.order != b.order) return a.order < b.order;
            if (a.z != b.z) return a.z > b.z;
            // The sequence number is unique within a pass, so no two items tie and the order is
            // fully determined.
            return a.seq < b.seq;
        });
        pass.items.reserve(pending.size());
        for (auto& p : pending) pass.items.push_back(p.item);
        list.passes.push_back(std::move(pass));
    }
    return list;
}

}  // namespace zel
