#include "slots/ordenpay.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/game_object.h"
#include "engine/render_components.h"
#include "slots/premios_slot.h"

namespace zel {
namespace {

constexpr int kBoxes = 12;

// Machine 8's values stand in two lines (four of a kind over three of a kind) in rows far apart: its
// boxes keep the proportions 0.09 : 0.1 (a tenth narrower than tall, so the longer amounts keep inside
// their column) at the size of machine 7's boxes, so that the two lines fill their row.
constexpr Vec3 kMaq8Scale{1.26f, 1.4f, 1.0f};

PayPlacement at(float x, float y, float degrees = 0, Vec3 scale = {1, 1, 1}) {
    return {Vec2{x, y}, degrees, scale};
}

// A column of boxes 0..last at x, from y0 down by `step`; box 0 turned 9 degrees, as the top prize is.
std::optional<PayPlacement> column(int k, int last, float y0, float step, Vec3 scale = {1, 1, 1}) {
    if (k > last) return std::nullopt;
    return at(0, y0 - step * static_cast<float>(k), k == 0 ? 9.0f : 0.0f, scale);
}

struct Bounds {
    float x0 = std::numeric_limits<float>::max(), y0 = std::numeric_limits<float>::max();
    float x1 = std::numeric_limits<float>::lowest(), y1 = std::numeric_limits<float>::lowest();
    bool empty() const { return x0 > x1; }
    void add(Vec2 centre, Vec2 half) {
        x0 = std::min(x0, centre.x - half.x);
        x1 = std::max(x1, centre.x + half.x);
        y0 = std::min(y0, centre.y - half.y);
        y1 = std::max(y1, centre.y + half.y);
    }
};

// What an object and its children draw, in the frame `offset` + `scale` * local (turns are ignored:
// the art stands upright and the turned boxes are small).
void add_drawn(const GameObject& o, Vec2 offset, Vec2 scale, Bounds& b) {
    if (!o.active_self()) return;
    const Transform& t = o.transform();
    const Vec2 here{offset.x + scale.x * t.local_position().x, offset.y + scale.y * t.local_position().y};
    const Vec2 s{scale.x * t.local_scale().x, scale.y * t.local_scale().y};
    if (const auto* sr = o.get<SpriteRenderer>(); sr && !sr->sprite.empty()) {
        b.add(here, {std::abs(s.x * sr->size.x) / 2, std::abs(s.y * sr->size.y) / 2});
    }
    if (const auto* tb = o.get<TextBox>())
        b.add(here, {std::abs(s.x * tb->box.x) / 2, std::abs(s.y * tb->box.y) / 2});
    for (const GameObject* ch : o.children()) add_drawn(*ch, here, s, b);
}

}  // namespace

std::optional<PayPlacement> pay_placement(int id, int k) {
    if (k < 0 || k >= kBoxes) return std::nullopt;
    const auto f = static_cast<float>(k);
    switch (id) {
        case 1:
            if (k < 6) return at(-0.51f, 3.245f - 0.375f * f, k == 0 ? 9.0f : 0.0f);
            return at(1.74f, 3.245f - 0.375f * (f - 6));
        case 2:
            return column(k, 9, 4.5f, 0.3635f);
        case 3: {
            static constexpr float kLines[3] = {4.165f, 3.274f, 3.725f};
            if (k < 3) return at(0.8f, kLines[k]);
            if (k < 7) return at(-0.517f, 2.68f - 0.405f * (f - 3));
            if (k < 11) return at(1.72f, 2.68f - 0.405f * (f - 7));
            return std::nullopt;
        }
        case 4:
            return column(k, 9, 3.35f, 0.34f);
        case 5:
            return column(k, 9, 3.435f, 0.365f);
        case 6:
            return column(k, 9, 4.19f, 0.37f);
        case 7:
            return column(k, 9, 4.06f, 0.55f, {1.4f, 1.4f, 1.4f});
        case 8: {
            static constexpr float kRows[4] = {1.43f, 2.23f, 3.055f, 3.87f};
            if (k > 9) return std::nullopt;
            PayPlacement p{std::nullopt, 0, kMaq8Scale};
            if (k < 8) p.at = Vec2{k < 4 ? 1.9f : -0.59f, kRows[k % 4]};
            return p;
        }
        case 9: {
            static constexpr float kRows[4] = {3.022f, 2.691f, 2.363f, 2.038f};
            if (k == 0) return at(-1.051f, 3.622f, 8.0f, {1.2f, 1.2f, 1.2f});
            if (k < 5) return at(-0.602f, kRows[k - 1]);
            if (k < 9) return at(1.585f, kRows[k - 5]);
            return std::nullopt;
        }
        default:
            return std::nullopt;
    }
}

void ORDENPAY::ordenarpay(int id) {
    IDSLOT = id;
    for (int k = 0; k < static_cast<int>(pay.size()); ++k) {
        GameObject* box = pay[static_cast<std::size_t>(k)];
        if (!box) continue;
        Transform& t = box->transform();
        const std::optional<PayPlacement> p = pay_placement(id, k);
        if (!p) continue;
        if (p->at) t.set_local_position({p->at->x, p->at->y, 0});
        t.set_local_euler({0, 0, p->degrees});
        t.set_local_scale(p->scale);
    }
    for (std::size_t m = 0; m < arte.size(); ++m) {
        if (arte[m]) arte[m]->set_active(static_cast<int>(m) + 1 == id);
    }
    const int rows = premios ? premios->N_premios : kBoxes;
    encajar(rows);
}

// Scales the table about the glass centre so that the open machine's boxes in use and its art fill the
// glass: the machines' tables differ a lot in rows and width, and one size for all would leave the
// short ones small.
void ORDENPAY::encajar(int rows) {
    if (!tabla) return;
    Bounds b;
    for (int k = 0; k < rows && k < static_cast<int>(pay.size()); ++k) {
        const GameObject* box = pay[static_cast<std::size_t>(k)];
        const std::optional<PayPlacement> p = pay_placement(IDSLOT, k);
        if (!box || !p || !p->at) continue;
        const auto* tb = box->get<TextBox>();
        const Vec2 size = tb ? tb->box : Vec2{};
        b.add(*p->at, {std::abs(size.x * p->scale.x) / 2, std::abs(size.y * p->scale.y) / 2});
    }
    if (valid_machine(IDSLOT)) {
        if (const GameObject* art = arte[static_cast<std::size_t>(IDSLOT - 1)])
            add_drawn(*art, {0, 0}, {1, 1}, b);
    }
    Vidrio glass = vidrio;
    if (valid_machine(IDSLOT)) {
        if (const auto& own = vidrio_maquina[static_cast<std::size_t>(IDSLOT - 1)]) glass = *own;
    }
    escala = escala_max;
    Vec2 middle{0, 0};
    if (!b.empty()) {
        const float w = b.x1 - b.x0, h = b.y1 - b.y0;
        if (w > 0) escala = std::min(escala, glass.medida.x / w);
        if (h > 0) escala = std::min(escala, glass.medida.y / h);
        middle = {(b.x0 + b.x1) / 2, (b.y0 + b.y1) / 2};
    }
    Transform& t = tabla->transform();
    t.set_local_scale({escala, escala, 1});
    t.set_local_position(
        {glass.centro.x - escala * middle.x, glass.centro.y - escala * middle.y, glass.centro.z});
}

void ORDENPAY::inspect(FieldList& out) const {
    out.add("IDSLOT", IDSLOT);
    out.add("escala", escala);
    out.add("pay", pay.size());
}

}  // namespace zel
