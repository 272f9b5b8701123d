/*
 * Draws the combinations that pay, and the special symbols, beside the prize boxes of each
 * machine's paytable. For one machine id, art_of gives a table of combos, singles and features,
 * and pay_placement tells where a prize box stands. Combos and singles hang on those boxes, while
 * features carry their own coordinates. A Painter then creates the sprites and notes under that
 * machine's group. Each finished group is switched off and its pointer stored in the ORDENPAY, so
 * a change to the machine count has to keep that list, the tables and the placements in step.
 */
#include "scenes/paytable_art.h"

#include <string>
#include <vector>

#include "engine/game_object.h"
#include "engine/render_components.h"
#include "engine/styled_text.h"
#include "slots/cargarmaquina.h"
#include "slots/ordenpay.h"

namespace zel {
namespace {

// In the paytable's frame, at a box scale of 1: a combination's symbols stand left of their box.
constexpr float kIcon = 0.33f;     // a symbol's side
// Wider than a symbol by 0.03, which is the gap left between neighbours.
constexpr float kPitch = 0.36f;    // from one symbol to the next
// With kPitch this sets a whole row: three symbols at scale 1 stand 0.66, 1.02 and 1.38 from the
// box's centre.
constexpr float kFromBox = 0.66f;  // from the box's centre to the nearest symbol
constexpr float kLabel = 0.22f;    // text height of the notes
constexpr const char* kStyles = "cabinet";

// A combination: symbol ids left to right, 0 for a blank; `any` marks a set where any such symbols
// pay; `side` puts it right of the box instead (a second way to the same prize).
struct Combo {
    // The row index given to pay_placement together with the machine id. It may repeat within a
    // machine, as when a second way to the prize is drawn on the other side.
    int box;
    std::vector<int> symbols;
    bool any = false;
    bool side = false;
    const char* label = nullptr;  // a word before the symbols
};

// Feature symbols set apart from the rows (side by side, centred on `at`), with a word under them; a
// negative id is a multiplier symbol.
struct Feature {
    // A 0 draws a dash, as in a Combo. An empty list draws nothing but the label.
    std::vector<int> symbols;
    Vec2 at;
    // A symbol's side, and also the base of the spacing and of the label's drop below `at`.
    float size;
    const char* label = nullptr;
};

// Machine 8 pays four or three of a kind: one symbol per box, beside its two amounts.
struct Single {
    int box;
    int symbol;
};

// Any of the lists may be empty, which simply draws nothing of that kind.
struct MachineArt {
    std::vector<Combo> combos;
    std::vector<Feature> features;
    std::vector<Single> singles;
};

// Which combination each prize row pays, as the machines' rules have them.
MachineArt art_of(int id) {
    switch (id) {
        case 1:
            return {{{0, {6, 5, 4}},
                     {1, {6, 6, 6}},
                     {2, {5, 5, 5}},
                     {3, {4, 4, 4}},
                     {4, {5, 4, 6}, true},
                     {5, {1, 2, 3}},
                     {6, {3, 3, 3}},
                     {7, {2, 2, 2}},
                     {8, {6, 2, 3}, true},
                     {9, {1, 1, 1}},
                     {10, {1, 6, 1}, true},
                     {11, {3, 1, 2}, true}},
                    {},
                    {}};
        case 2:
            // Boxes 7 and 8 appear twice: the second entry of each has `any` false and `side`
            // true, so it lands to the right of the box instead of over the first.
            return {{{0, {7, 7, 7}},
                     {1, {7, 7, 0}},
                     {2, {6, 6, 6}},
                     {3, {5, 5, 5}},
                     {4, {5, 6, 5}, true},
                     {5, {3, 3, 3}},
                     {6, {2, 2, 2}},
                     {7, {1, 1, 1}},
                     {7, {4, 4, 4}, false, true},
                     {8, {1, 3, 5}, true},
                     {8, {4, 4, 0}, false, true},
                     {9, {4, 0, 0}}},
                    {{{7}, {-2.3f, 2.87f}, 1.2f}},
                    {}};
        case 3:
            // The first three rows show the same three symbols, so the word at their outer end is
            // what tells them apart.
            return {{{0, {6, 6, 6}, false, false, "LOW"},
                     {1, {6, 6, 6}, false, false, "TOP"},
                     {2, {6, 6, 6}, false, false, "MID"},
                     {3, {5, 5, 5}},
                     {4, {3, 3, 3}},
                     {5, {2, 2, 2}},
                     {6, {4, 4, 4}},
                     {7, {1, 1, 1}},
                     {8, {1, 2, 3}, true},
                     {9, {4, 4, 0}},
                     {10, {4, 0, 0}}},
                    {{{6}, {-2.05f, 3.72f}, 0.85f}},
                    {}};
        case 4:
            return {{{0, {6, 6, 6}},
                     {1, {5, 5, 5}},
                     {2, {4, 4, 4}},
                     {3, {3, 3, 3}},
                     {4, {2, 2, 2}},
                     {5, {1, 1, 1}},
                     {6, {1, 2, 3}, true}},
                    {{{5}, {-2.2f, 2.85f}, 0.85f},
                     {{6}, {-2.2f, 1.85f}, 0.85f},
                     {{7, 8, 9}, {1.75f, 2.75f}, 0.6f, "MIDDLE REEL"}},
                    {}};
        case 5:
            return {{{0, {6, 6, 6}},
                     {1, {5, 5, 5}},
                     {2, {3, 3, 3}},
                     {3, {2, 2, 2}},
                     {4, {1, 1, 1}},
                     {4, {4, 4, 4}, false, true},
                     {5, {1, 2, 3}, true},
                     {5, {4, 4, 0}, false, true},
                     {6, {4, 0, 0}}},
                    {{{6}, {-2.3f, 2.35f}, 1.2f},
                     {{-1, -2, -3}, {2.55f, 3.2f}, 0.5f},
                     {{-4, -5, -6}, {2.55f, 2.65f}, 0.5f},
                     {{-7, -8, -9}, {2.55f, 2.1f}, 0.5f, "MULTIPLIERS"}},
                    {}};
        case 6:
            return {{{0, {6, 6, 6}},
                     {1, {5, 5, 5}},
                     {2, {4, 4, 4}},
                     {3, {3, 3, 3}},
                     {4, {2, 2, 2}},
                     {5, {6, 6, 0}},
                     {6, {1, 1, 1}},
                     {7, {6, 0, 0}},
                     {8, {1, 2, 3}, true}},
                    {{{6}, {-2.3f, 2.9f}, 1.2f, "9 LINES"}},
                    {}};
        case 7:
            return {
                {{0, {6, 6, 6}},
                 {1, {5, 5, 5}},
                 {2, {4, 4, 4}},
                 {3, {3, 3, 3}},
                 {4, {2, 2, 2}},
                 {5, {1, 1, 1}}},
                {{{1, 7, 1}, {1.75f, 3.45f}, 0.5f, "BONUS GAME"}, {{4, 4, 2}, {1.75f, 2.3f}, 0.5f, "RESPIN"}},
                {}};
        case 8:
            // The box index is not always the symbol less one: boxes 0 to 2 show symbols 1 to 3,
            // box 3 shows symbol 8, and boxes 4 to 7 show the symbol of their own number.
            return {{},
                    {{{10}, {3.05f, 3.45f}, 0.8f, "FREE SPINS"}, {{9}, {3.05f, 1.95f}, 0.8f}},
                    {{0, 1}, {1, 2}, {2, 3}, {3, 8}, {4, 4}, {5, 5}, {6, 6}, {7, 7}}};
        case 9:
            // The last feature has no symbols and size 0: it only places its words, apart from the
            // dash, dash, 7 row before it.
            return {{{0, {6, 6, 6}},
                     {1, {5, 5, 5}},
                     {2, {3, 3, 3}},
                     {3, {2, 2, 2}},
                     {4, {1, 1, 1}},
                     {5, {4, 4, 4}},
                     {6, {1, 2, 3}, true},
                     {7, {4, 4, 0}},
                     {8, {4, 0, 0}}},
                    {{{0, 0, 7}, {0.95f, 3.62f}, 0.4f}, {{}, {1.95f, 3.83f}, 0, "BONUS GAME"}},
                    {}};
        default:
            // An id without a table gets empty art; its group is still created and stored, with
            // nothing in it.
            return {};
    }
}

// Used both as the object's name and as the sprite's name in the sheet: 7 gives "simbolo07", 10
// gives "simbolo10", -3 gives "multi03". The multiplier form has a fixed zero, so it suits -1 to
// -9. Callers turn 0 into a dash before coming here.
std::string symbol_name(int id) {
    if (id < 0) return "multi0" + std::to_string(-id);
    return id < 10 ? "simbolo0" + std::to_string(id) : "simbolo" + std::to_string(id);
}

void fill_styles(StyleTable& t) {
    const Color dark{0.06f, 0.02f, 0.1f, 1};
    TextStyle any;
    any.font = "sans-bold";
    any.bold = true;
    any.color = {1, 1, 1, 1};
    any.outline = dark;
    any.outline_width = 0.12f;
    t.set("any", any);
    // Copied after `any` is complete, so the note keeps its font, boldness and outline colour and
    // changes only the fill and the outline's width.
    TextStyle note = any;
    note.color = {1, 0.86f, 0.35f, 1};
    note.outline_width = 0.1f;
    t.set("note", note);
    TextStyle dash = any;
    dash.color = {1, 1, 1, 0.7f};
    t.set("dash", dash);
    t.set("default", note);
}

// Carries what all the art of one machine shares. It holds references, so it must not outlive the
// world or the group it paints into.
struct Painter {
    World& w;
    GameObject& group;
    std::string sheet;
    int order;

    void icon(int symbol, Vec2 at, float size) {
        GameObject& o = w.create(symbol_name(symbol), &group);
        o.transform().set_local_position({at.x, at.y, 0});
        auto& s = o.add<SpriteRenderer>();
        s.sprite = {sheet, symbol_name(symbol)};
        s.size = {size, size};
        s.order = order;
    }
    // The words share the symbols' draw order but sit 0.01 nearer the camera, which matters for
    // "ANY", laid over its symbols.
    void text(const std::string& style, const std::string& words, Vec2 at, Vec2 box, float height) {
        GameObject& o = w.create("nota", &group);
        o.transform().set_local_position({at.x, at.y, -0.01f});
        auto& t = o.add<TextBox>();
        t.styles = kStyles;
        t.text = "<" + style + ">" + words + "</" + style + ">";
        t.box = box;
        t.text_scale = height;
        t.order = order;
    }
};

// `place.at` must hold a value, since it is read unchecked; build_paytable_art tests it before
// calling.
void paint_combo(Painter& p, const Combo& c, const PayPlacement& place) {
    const Vec2 box = *place.at;
    // Only the vertical scale is used, for offsets and sizes alike, so symbols stay square.
    const float k = place.scale.y;
    const auto n = static_cast<float>(c.symbols.size());
    const float dir = c.side ? 1.0f : -1.0f;
    // Symbol i from the box outwards: the nearest is the last on the left, the first on the right.
    for (std::size_t i = 0; i < c.symbols.size(); ++i) {
        // On the left, three symbols get steps 2, 1, 0, putting the first at 1.38 and the last at
        // 0.66; on the right they get 0, 1, 2. Either way the row reads left to right.
        const float from_box = c.side ? static_cast<float>(i) : n - 1 - static_cast<float>(i);
        const Vec2 at{box.x + dir * k * (kFromBox + kPitch * from_box), box.y};
        if (c.symbols[i] == 0) {
            p.text("dash", "\xE2\x80\x93", at, {kIcon * k, kIcon * k}, kIcon * k);
        } else {
            p.icon(c.symbols[i], at, kIcon * k);
        }
    }
    // The row's centre: for three symbols 0.66 + 0.36 * 2 / 2 = 1.02, exactly the middle one.
    const float mid = box.x + dir * k * (kFromBox + kPitch * (n - 1) / 2);
    if (c.any) p.text("any", "ANY", {mid, box.y}, {kPitch * n * k, kIcon * k}, kLabel * k);
    if (c.label) {
        const float x = box.x + dir * k * (kFromBox + kPitch * n + 0.1f);
        p.text("note", c.label, {x, box.y}, {0.7f * k, kIcon * k}, kLabel * k);
    }
}

}  // namespace

void build_paytable_art(World& world, GameObject& table, ORDENPAY& orden, int order) {
    style_library().fill_once(kStyles, fill_styles);
    for (int id = 1; id <= kMachineCount; ++id) {
        GameObject& group = world.create("PAYART" + std::to_string(id), &table);
        Painter p{world, group, machine_sheet(id, 1), order};
        const MachineArt art = art_of(id);
        for (const Combo& c : art.combos) {
            const auto place = pay_placement(id, c.box);
            // Either the placement or its position may be missing; such a row is skipped without
            // art.
            if (place && place->at) paint_combo(p, c, *place);
        }
        for (const Single& s : art.singles) {
            const auto place = pay_placement(id, s.box);
            if (!place || !place->at) continue;
            const Vec2 box = *place->at;
            // Unlike combos, these offsets and sizes are fixed and ignore the placement's scale.
            // The two notes stand between symbol and box, 0.18 above and below its centre.
            p.icon(s.symbol, {box.x - 1.35f, box.y}, 0.7f);
            p.text("note", "4\xC3\x97", {box.x - 0.78f, box.y + 0.18f}, {0.45f, 0.3f}, 0.27f);
            p.text("note", "3\xC3\x97", {box.x - 0.78f, box.y - 0.18f}, {0.45f, 0.3f}, 0.27f);
        }
        for (const Feature& f : art.features) {
            const auto n = static_cast<float>(f.symbols.size());
            for (std::size_t i = 0; i < f.symbols.size(); ++i) {
                // Centres the row on `at.x`: three symbols of size 0.6 fall at -0.63, 0 and +0.63
                // from it.
                const float x = f.at.x + f.size * 1.05f * (static_cast<float>(i) - (n - 1) / 2);
                if (f.symbols[i] == 0) {
                    p.text("dash", "\xE2\x80\x93", {x, f.at.y}, {f.size, f.size}, f.size);
                } else {
                    p.icon(f.symbols[i], {x, f.at.y}, f.size);
                }
            }
            if (f.label)
                p.text("note", f.label, {f.at.x, f.at.y - f.size * 0.5f - kLabel * 0.6f}, {1.6f, 0.3f},
                       kLabel);
        }
        group.set_active(false);
        // Machine ids start at 1 and the list at 0, so machine 1 goes in slot 0.
        orden.arte[static_cast<std::size_t>(id - 1)] = &group;
    }
}

}  // namespace zel
