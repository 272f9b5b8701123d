/*
 * Dresses the cabinet by writing sprites into numbered picture slots, and turns the sign on
 * machines that have a paylines picture. cargartodo() fills the slots from the machine's own
 * sheets, the two common ones and the upper frame's sheet, then resets the sign. After that
 * CAMBIARPANTALLA() may start cambiarpantalla2(), which swaps the sign under a fading cover.
 * IDSLOT, verpayline and girandopantalla carry the state between them, so cargartodo() has to come
 * first.
 */
#include "slots/cargarmaquina.h"

#include <string>

#include "engine/game_object.h"
#include "engine/math.h"
#include "slots/rules/machine_catalogue.h"
#include "slots/sprite_collection.h"

namespace zel {
namespace {

constexpr const char* kComun01 = "atlas_maquina_comun01";
constexpr const char* kComun02 = "atlas_maquina_comun02";
// The two places differ only in depth, so the sign does not shift on screen when it changes.
constexpr Vec3 kSignBehind{0, 2.401f, 6};
constexpr Vec3 kSignInFront{0, 2.401f, 5.7f};

struct Slot {
    std::size_t slot;
    const char* name;
};

// The pictures every machine takes from the common sheet: the reels' drums and glass, and the four
// control buttons lit, pressed and released (bet down, bet up, max bet, spin).
constexpr Slot kCommon[] = {
    {1, "reel01"},          {2, "reel02"},         {3, "reel01"},          {4, "reel01_reflejo"},
    {5, "reel02_reflejo"},  {6, "reel03_reflejo"}, {9, "btn-on-04"},       {10, "btn-on-03"},
    {11, "btn-on-02"},      {12, "btn-on"},        {13, "btn-pressed-04"}, {14, "btn-pressed-03"},
    {15, "btn-pressed-02"}, {16, "btn-pressed"},   {17, "reel01"},         {18, "reel03_reflejo"},
    {22, "btn-off-04"},     {23, "btn-off-03"},    {24, "btn-off-02"},     {25, "btn-off"},
};

}  // namespace

UpperFrame quemarco(int id) {
    const MachineTraits& t = machine_traits(id);
    const std::string piece = t.upper_frame;
    return {t.upper_frame_sheet, piece + "_sup_right", piece + "_sup_left", piece + "_sup_top"};
}

// The zeros are literal, so both numbers are meant to be single digits: id 8 with n 3 gives
// "atlas_maquina08-03".
std::string machine_sheet(int id, int n) {
    return "atlas_maquina0" + std::to_string(id) + "-0" + std::to_string(n);
}

void CARGARMAQUINA::poner(std::size_t slot, const SpriteRef& sprite) {
    if (slot < s_maq.size() && s_maq[slot]) s_maq[slot]->sprite = sprite;
}

void CARGARMAQUINA::cargartodo(int id) {
    IDSLOT = id;
    const SpriteCollection own1(world(), machine_sheet(id, 1));
    const SpriteCollection own2(world(), machine_sheet(id, 2));
    const SpriteCollection comun01(world(), kComun01);
    const SpriteCollection comun02(world(), kComun02);

    poner(0, own1.GetSprite("marco"));
    for (const Slot& s : kCommon) poner(s.slot, comun01.GetSprite(s.name));
    poner(7, own2.GetSprite("letrero"));
    const MachineTraits& traits = machine_traits(id);
    poner(26, comun02.GetSprite("btn-base-0" + std::to_string(traits.button_base)));

    const UpperFrame frame = quemarco(id);
    const SpriteCollection upper(world(), frame.sheet);
    poner(19, upper.GetSprite(frame.right));
    poner(20, upper.GetSprite(frame.left));
    poner(21, upper.GetSprite(frame.top));

    if (traits.paylines_sign) poner(27, own2.GetSprite("paylines_info"));
    // Set both ways, so these objects disappear again when a machine without the paylines sign is
    // opened.
    for (GameObject* o : maq8) {
        if (o) o->set_active(traits.paylines_sign);
    }

    // A fresh machine opens on its paytable with the cover clear.
    verpayline = false;
    girandopantalla = false;
    if (pantalla_real) pantalla_real->transform().set_local_position(kSignBehind);
    alfa(0);
}

// The clamp matters because the fade steps past both ends, to about 1.02 and -0.03.
void CARGARMAQUINA::alfa(float a) {
    if (pantalla) pantalla->color.a = clamp01(a);
}

void CARGARMAQUINA::CAMBIARPANTALLA() {
    if (!machine_traits(IDSLOT).paylines_sign || girandopantalla) return;
    // Raised before the sequence starts, so a second press cannot begin another turn over the
    // first.
    girandopantalla = true;
    start_sequence(cambiarpantalla2());
}

Sequence CARGARMAQUINA::cambiarpantalla2() {
    float a = 0;
    alfa(a);
    // Covers in 34 steps of 0.03; the way back takes 21 steps of 0.05, so the sign is uncovered
    // faster than it is hidden.
    while (a <= 1) {
        a += 0.03f;
        alfa(a);
        co_await wait(0.005);
    }
    // The picture and depth change while the cover is opaque, which hides the jump. verpayline
    // still tells what was showing, so each branch puts up the other sign, and the flag flips only
    // afterwards.
    if (verpayline) {
        poner(7, SpriteCollection(world(), machine_sheet(IDSLOT, 2)).GetSprite("letrero"));
        if (pantalla_real) pantalla_real->transform().set_local_position(kSignBehind);
    } else {
        poner(7, SpriteCollection(world(), machine_sheet(IDSLOT, 3)).GetSprite("letrero_paylines"));
        if (pantalla_real) pantalla_real->transform().set_local_position(kSignInFront);
    }
    verpayline = !verpayline;
    while (a >= 0) {
        a -= 0.05f;
        alfa(a);
        co_await wait(0.005);
    }
    // Lowered last, so presses are ignored until the cover is clear again.
    girandopantalla = false;
}

void CARGARMAQUINA::inspect(FieldList& out) const {
    out.add("IDSLOT", IDSLOT);
    out.add("verpayline", verpayline);
    out.add("girandopantalla", girandopantalla);
    // Slot 7 is the sign; an empty slot reports an empty string.
    out.add("sign", s_maq[7] ? s_maq[7]->sprite.sheet + "/" + s_maq[7]->sprite.name : std::string());
}

}  // namespace zel
