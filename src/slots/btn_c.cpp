/*
 * Turns pointer presses on the control buttons into slot actions, telling short presses from long
 * ones. On a press, update() has push() note the time and the name under the pointer; the release,
 * or the hold passing kLongPress, then picks c_short() or c_long(). Those act on a button only if
 * the pointer is still over the name kept in CLICEN. SLOTC's SPIN_HOLD flag is shared with the
 * slot and also decides whether the pressed look stays.
 */
#include "slots/btn_c.h"

#include "engine/collider.h"
#include "engine/game_object.h"
#include "engine/world.h"
#include "settings/sonidos.h"
#include "slots/slot_c.h"

namespace zel {
namespace {

// The numbers index the button arrays, so their order must match. PAYLINE gets -1: it is clickable
// but has no pressed look here.
int index_of(const std::string& name) {
    if (name == "SPIN") return 0;
    if (name == "BETMAX") return 1;
    if (name == "BET+") return 2;
    if (name == "BET-") return 3;
    return -1;
}

}  // namespace

void BTN_C::start() {
    start_sequence(encender2());
}

// Lights come on from index 3 down to 0, then 1 to 3 go out together, leaving the spin light on.
Sequence BTN_C::encender2() {
    for (int i : {3, 2, 1, 0}) {
        co_await wait(0.15);
        if (GameObject* l = botones_luz[static_cast<std::size_t>(i)]) l->set_active(true);
    }
    co_await wait(0.15);
    for (int i : {1, 2, 3}) {
        if (GameObject* l = botones_luz[static_cast<std::size_t>(i)]) l->set_active(false);
    }
}

std::string BTN_C::touched() const {
    return world().touched_name();
}

void BTN_C::show(int index, bool pressed) {
    const auto i = static_cast<std::size_t>(index);
    if (botones_NORMAL[i]) botones_NORMAL[i]->set_active(!pressed);
    if (botones[i]) botones[i]->set_active(pressed);
}

void BTN_C::update() {
    const Input& in = world().input();
    const double now = world().clock().time();
    if (in.pointer_down()) {
        push();
        pulsar = true;
    }
    if (in.pointer_up() && pulsar) {
        pulsar = false;
        // The release may arrive in the first frame past the limit, before the check below has
        // run: pressed at 10.0 and released at 10.51 is still long.
        if (now - temps > kLongPress) {
            c_long();
        } else {
            c_short();
        }
    }
    if (pulsar && now - temps > kLongPress) {
        c_long();
        // Ends the press, so the later release does not run c_short(), which would clear SPIN_HOLD
        // again.
        pulsar = false;
    }
}

void BTN_C::push() {
    temps = world().clock().time();
    const std::string name = touched();
    if (name.empty()) return;
    CLICEN = name;
    const int i = index_of(name);
    if (i >= 0) show(i, true);
}

void BTN_C::c_short() {
    const std::string name = touched();
    if (!name.empty() && name == CLICEN) {
        if (name == "SPIN") {
            if (SLOTC) SLOTC->SPIN_HOLD = false;
            if (SONIDO) SONIDO->sonar(3);
            a_spin();
        } else if (name == "PAYLINE") {
            a_payline();
        } else if (name == "BETMAX" || name == "BET+" || name == "BET-") {
            if (SLOTC) SLOTC->SPIN_HOLD = false;
            if (SONIDO) SONIDO->sonar(3);
            a_change(name == "BETMAX" ? 99 : name == "BET+" ? 1 : -1);
        }
    }
    // During auto-spin the looks are left alone, so spin stays pressed.
    if (!SLOTC || !SLOTC->SPIN_HOLD) {
        for (int i = 0; i < 4; ++i) show(i, false);
    }
}

void BTN_C::c_long() {
    for (int i = 1; i < 4; ++i) show(i, false);
    const std::string name = touched();
    if (!name.empty() && name == CLICEN && name == "SPIN") {
        if (SLOTC) SLOTC->SPIN_HOLD = true;
        a_spin();
    } else if (!name.empty()) {
        // Holding a button other than spin counts as a short press.
        c_short();
    } else {
        show(0, false);
        if (SLOTC) SLOTC->SPIN_HOLD = false;
    }
}

void BTN_C::ocultarspin() {
    show(0, false);
}
void BTN_C::a_spin() {
    if (SLOTC) SLOTC->spin();
}
void BTN_C::a_change(int valor) {
    if (SLOTC) SLOTC->cambiardenom(valor);
}
void BTN_C::a_betone() {
    if (SLOTC) SLOTC->cambiarbet();
}
void BTN_C::a_payline() {
    if (CAMBIARPANTALLA) CAMBIARPANTALLA();
}

void BTN_C::inspect(FieldList& out) const {
    out.add("CLICEN", CLICEN);
    out.add("temps", temps);
    out.add("pulsar", pulsar);
}

}  // namespace zel
