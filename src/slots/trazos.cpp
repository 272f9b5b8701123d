/*
 * Draws paylines by switching box and connector objects on and off, and lights symbols by swapping
 * sprite materials. mostrarlines records the line count that mostrar_lines later consults, then
 * either lays out the four-wheel objects or tours the lines. The winning-line sequences cycle
 * through a colon-separated list, starting a glow for each line they visit, until salir is set
 * from outside. A glow reaches its symbol through the row sensor for that reel and box.
 */
#include "slots/trazos.h"

#include <charconv>

#include "engine/game_object.h"
#include "engine/render_components.h"
#include "slots/rules/machine_catalogue.h"
#include "slots/rules/paylines.h"
#include "slots/slot_line.h"

namespace zel {
namespace {

// The whole text must be a number: "7" gives 7, while "7a" and an empty field give the fallback.
// Callers pass -1 so that a bad field becomes an index that is out of range.
int to_int(std::string_view s, int fallback = 0) {
    int v = fallback;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    return (ec == std::errc{} && end == s.data() + s.size()) ? v : fallback;
}

// An index outside the array gives null, which show ignores, so one bad field leaves the rest of
// the line drawn.
template <class Array>
GameObject* at(const Array& a, int i) {
    return (i >= 0 && i < static_cast<int>(a.size())) ? a[static_cast<std::size_t>(i)] : nullptr;
}

}  // namespace

// Empty fields are kept: "0:2" gives "0" and "2", "0:" gives "0" and an empty string. Only an
// empty text gives an empty list.
std::vector<std::string> split_colon(std::string_view text) {
    std::vector<std::string> out;
    if (text.empty()) return out;
    std::size_t start = 0;
    while (true) {
        const std::size_t p = text.find(':', start);
        out.emplace_back(
            text.substr(start, p == std::string_view::npos ? std::string_view::npos : p - start));
        if (p == std::string_view::npos) break;
        start = p + 1;
    }
    return out;
}

void TRAZOS::show(GameObject* o, bool boo, float alpha) {
    if (!o) return;
    o->set_active(boo);
    if (!boo) return;
    if (auto* s = o->get<SpriteRenderer>()) {
        // The colour is applied on showing only; alpha scales the line colour's own alpha, so 0.5
        // halves it.
        s->color = line_color;
        s->color.a = line_color.a * alpha;
    }
}

void TRAZOS::mostrarline(std::string_view code, Color color, bool boo) {
    const std::vector<std::string> f = split_colon(code);
    if (f.size() < 5) return;
    // Must come before the show calls, which read line_color.
    if (boo) line_color = color;
    show(at(BOX[0], to_int(f[0], -1)), boo);
    show(at(Column[0], to_int(f[1], -1)), boo);
    show(at(BOX[1], to_int(f[2], -1)), boo);
    show(at(Column[1], to_int(f[3], -1)), boo);
    show(at(BOX[2], to_int(f[4], -1)), boo);
}

void TRAZOS::mostrarline_maq8(std::string_view code, std::string_view num, bool boo) {
    const std::vector<std::string> x = split_colon(code);
    if (x.size() < 4) return;
    // Cells are numbered on across the reels, three to a reel, so each reel's offset is taken off:
    // "0:4:8:9" becomes rows 0, 1, 2 and 0.
    const int r0 = to_int(x[0], -1), r1 = to_int(x[1], -1) - 3, r2 = to_int(x[2], -1) - 6,
              r3 = to_int(x[3], -1) - 9;
    if (boo) line_color = COLORES[0];
    const float last = num == "4" ? 1.0f : 0.5f;
    show(at(BOX[0], r0), boo);
    show(at(Column[0], machine8_connector(r0, r1)), boo);
    show(at(BOX[1], r1), boo);
    show(at(Column[1], machine8_connector(r1, r2)), boo);
    show(at(BOX[2], r2), boo);
    show(at(Column[2], machine8_connector(r2, r3)), boo, last);
    show(at(BOX[3], r3), boo, last);
}

Sequence TRAZOS::glow(std::vector<std::pair<int, int>> reel_box, double seconds) {
    // The renderers are collected before the wait because a sensor may point at another cell by
    // the time it ends; the same pictures that were lit must get the normal material back.
    std::vector<SpriteRenderer*> pictures;
    for (const auto& [reel, box] : reel_box) {
        // Drops boxes that could not be parsed, which arrive as -1.
        if (reel < 0 || reel > 3 || box < 0 || box > 2) continue;
        SLOT_LINE* line = SYMBOL[static_cast<std::size_t>(reel)][static_cast<std::size_t>(box)];
        if (line && line->posicion_s) pictures.push_back(line->posicion_s);
    }
    for (SpriteRenderer* p : pictures) p->material = LUZMATERIAL;
    co_await wait(seconds);
    for (SpriteRenderer* p : pictures) p->material = NORMALMATERIAL;
}

Sequence TRAZOS::cambiarcolor(std::string code) {
    const std::vector<std::string> f = split_colon(code);
    if (f.size() < 5) co_return;
    // Built apart from the co_await: g++ 12 cannot keep a braced list alive across a suspension.
    std::vector<std::pair<int, int>> cells{
        {0, to_int(f[0], -1)}, {1, to_int(f[2], -1)}, {2, to_int(f[4], -1)}};
    co_await glow(std::move(cells), 1.0);
}

Sequence TRAZOS::cambiarcolormaq8(std::string code, std::string num) {
    const std::vector<std::string> x = split_colon(code);
    if (x.size() < 4) co_return;
    std::vector<std::pair<int, int>> cells;
    const int reels = num == "4" ? 4 : 3;
    for (int i = 0; i < reels; ++i) {
        const int c = to_int(x[static_cast<std::size_t>(i)], -1);
        // Boxes run against the cell order. On reel 1, cell 3 is box 2, cell 4 is box 1 and cell 5
        // is box 0.
        const int box = c == 3 * i ? 2 : c == 3 * i + 2 ? 0 : 1;
        cells.emplace_back(i, box);
    }
    co_await glow(std::move(cells), 1.0);
}

void TRAZOS::mostrarlines(int max, int idslot) {
    // Stored even when a single line ends the call here, since mostrar_lines uses it to choose
    // between glow alone and glow with a drawn line.
    mylineasreal = max;
    if (max == 1) return;
    if (machine_traits(idslot).four_wheel_lines) {
        ORDENARTRAZOS();
    } else {
        start_sequence(test_lines(max));
    }
}

Sequence TRAZOS::test_lines(int max) {
    co_await wait(0.35);
    // The second limit keeps b inside the nine entries of COLORES.
    for (int b = 0; b < max && b < 9; ++b) {
        const std::string code(three_reel_code(b));
        mostrarline(code, COLORES[static_cast<std::size_t>(b)], true);
        co_await wait(0.35);
        mostrarline(code, COLORES[static_cast<std::size_t>(b)], false);
    }
}

Sequence TRAZOS::mostrar_lines(std::string misganadas) {
    // Clears a stop request left by an earlier round, which would otherwise end this one after its
    // first line.
    salir = false;
    splitganadas = split_colon(misganadas);
    // An empty list must not reach the loop, which indexes it and takes a remainder by its size.
    if (splitganadas.empty()) co_return;
    std::size_t a = 0;
    while (true) {
        const int line = to_int(splitganadas[a], -1);
        if (line < 0 || line >= 9) co_return;
        const std::string code(three_reel_code(line));
        if (mylineasreal == 1) {
            start_sequence(cambiarcolor(code));
            co_await wait(1.0);
        } else {
            const Color color = COLORES[a % COLORES.size()];
            // Started alongside rather than awaited, so the glow and the drawn line share the same
            // second.
            start_sequence(cambiarcolor(code));
            mostrarline(code, color, true);
            co_await wait(1.0);
            mostrarline(code, color, false);
        }
        a = (a + 1) % splitganadas.size();
        // Checked after the line is hidden, so a stop takes effect at the end of the current
        // second and leaves no line on screen.
        if (salir) co_return;
    }
}

Sequence TRAZOS::mostrar_maq8(std::string misganadas, std::string miscomb) {
    if (misganadas.empty()) {
        co_await wait(0.01);
        co_return;
    }
    salir = false;
    splitganadas = split_colon(misganadas);
    splitcomb = split_colon(miscomb);
    std::size_t a = 0;
    while (true) {
        const int line = to_int(splitganadas[a], -1);
        if (line < 0 || line >= kMaxLines) co_return;
        const std::string code(machine8_code(line));
        // A line without a matching count is treated as three symbols, which dims its last
        // connector and box and leaves the fourth reel without a glow.
        const std::string num = a < splitcomb.size() ? splitcomb[a] : "3";
        mostrarline_maq8(code, num, true);
        start_sequence(cambiarcolormaq8(code, num));
        co_await wait(1.0);
        mostrarline_maq8(code, num, false);
        a = (a + 1) % splitganadas.size();
        if (salir) co_return;
    }
}

Sequence TRAZOS::cambiarcolor2(int valor) {
    // Each pair is a reel and a box, box 1 being the middle row. An unknown valor leaves the list
    // empty, and the sequence still lasts 1.3 seconds.
    std::vector<std::pair<int, int>> held;
    switch (valor) {
        case 0:
            held = {{1, 1}, {2, 1}};
            break;
        case 1:
            held = {{0, 1}, {2, 1}};
            break;
        case 2:
            held = {{0, 1}, {1, 1}};
            break;
        case 3:
            held = {{1, 1}};
            break;
        default:
            break;
    }
    co_await glow(std::move(held), 1.3);
}

Sequence TRAZOS::cambiarcolor4() {
    std::vector<std::pair<int, int>> cell{{2, 1}};
    co_await glow(std::move(cell), 1.5);
}

void TRAZOS::ORDENARTRAZOS() {
    const float box_x[4] = {-1.85f, -0.6f, 0.625f, 1.86f};
    // ALL_BOX can have any length, so the loop also stops at the four positions given.
    for (std::size_t i = 0; i < ALL_BOX.size() && i < 4; ++i) {
        if (!ALL_BOX[i]) continue;
        ALL_BOX[i]->transform().set_local_position({box_x[i], 0, 0});
        ALL_BOX[i]->transform().set_local_scale({0.9f, -0.9f, 0.9f});
    }
    const float col_x[3] = {-1.228f, 0.015f, 1.248f};
    for (std::size_t i = 0; i < ALL_COL.size(); ++i) {
        if (!ALL_COL[i]) continue;
        ALL_COL[i]->transform().set_local_position({col_x[i], 0, 0});
        ALL_COL[i]->transform().set_local_scale({0.4f, 1, 1});
    }
}

void TRAZOS::inspect(FieldList& out) const {
    out.add("mylineasreal", mylineasreal);
    out.add("salir", salir);
    out.add_list("splitganadas", splitganadas);
    out.add_list("splitcomb", splitcomb);
}

}  // namespace zel
