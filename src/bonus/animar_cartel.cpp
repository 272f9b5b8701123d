/*
 * Runs a win banner's life: it counts the amount up, can wait out the free spins, then may destroy
 * its object. start() sets scale and speed and begins a 0.01 s tick, in which anima2() advances
 * CURVA_f and returns true while it wants more ticks. With SPINFREE set and RESPIN clear, the tick
 * gives way to a 0.25 s watch, where spinner() shows the stored count of spins left; end_watch()
 * then restarts the tick for the final step.
 */
#include "bonus/animar_cartel.h"

#include <algorithm>
#include <string>

#include "bonus/banner_animation.h"
#include "engine/culture.h"
#include "engine/game_object.h"
#include "engine/math.h"
#include "engine/render_components.h"
#include "engine/world.h"
#include "slots/rules/machine_catalogue.h"
#include "state/keys.h"
#include "state/pref_store.h"

namespace zel {
namespace {}  // namespace

std::string ANIMAR_CARTEL::amount_text(std::int64_t amount, int machine, const Culture& culture) {
    if (machine_traits(machine).own_free_spin_banner)
        return "<CARTEL_BORDEBLANCO>" + std::to_string(amount) + "</CARTEL_BORDEBLANCO>";
    return "<win>" + culture.grouped(amount) + "</win>";
}

// Sized by the plain digits, not counting separators that amount_text() may add: 9999 has 4 and
// gets 0.07, 10000 has 5 and gets 0.055, and 9 or more get 0.035.
float ANIMAR_CARTEL::amount_scale(std::int64_t amount) {
    const std::size_t chars = std::to_string(amount).size();
    if (chars <= 4) return 0.07f;
    if (chars <= 6) return 0.055f;
    if (chars <= 8) return 0.04f;
    return 0.035f;
}

void ANIMAR_CARTEL::remap(const CloneMap& map) {
    tx_win = remapped(tx_win, map);
    fondo = remapped(fondo, map);
}

void ANIMAR_CARTEL::start() {
    Transform& t = object().transform();
    const float y = t.local_position().y;
    if (y == -0.75f) t.set_local_scale({0.75f, 0.75f, 0.75f});
    if (y == -1.15f) t.set_local_scale({0.7f, 0.7f, 0.7f});
    if (RESPIN) set_speed(1.5f);
    if (BONUS_) {
        start_sequence(fondo2());
        set_speed(1.5f);
    }
    start_tick();
}

void ANIMAR_CARTEL::destruir() {
    world().destroy(object());
}

void ANIMAR_CARTEL::set_speed(float speed) {
    if (auto* anim = object().get<BannerAnimation>()) anim->speed = speed;
}

void ANIMAR_CARTEL::show(std::int64_t amount) {
    if (!tx_win) return;
    tx_win->text = amount_text(amount, maquina, culture_of(world()));
    if (!machine_traits(maquina).own_free_spin_banner) tx_win->text_scale = amount_scale(amount);
}

void ANIMAR_CARTEL::start_tick() {
    tick_.cancel();
    // The first tick at once, then every 0.01 s (several in one frame when a frame is longer).
    if (!anima2()) return;
    tick_ = invoke_repeating(
        [this] {
            if (!anima2()) tick_.cancel();
        },
        0.01, 0.01);
}

bool ANIMAR_CARTEL::anima2() {
    if (CURVA_f <= 1) {
        CURVA_f += 0.01f;
        if (RESPIN) {
            CURVA_f += 0.02f;
        } else if (tx_win) {
            // CURVA_f can step past 1 on the last tick, so the clamp makes the count end on ganas
            // itself: at 0.25 a win of 200 shows 50, at 1.01 it shows 200.
            show(round_half_even(static_cast<double>(std::min(CURVA_f, 1.0f)) * ganas));
        }
        return true;
    }
    if (SPINFREE) {
        if (RESPIN) {
            SPINFREE = false;
        } else {
            set_speed(0);
            start_watch();
            // Must not fall through: with no spins left, start_watch() may already have run the
            // whole ending, and otherwise the banner would be destroyed before its watch is over.
            return false;
        }
    }
    if (destruiranima) destruir();
    return false;
}

void ANIMAR_CARTEL::start_watch() {
    watch_.cancel();
    // Set before the first check, as spinner() may reach end_watch() and clear it within the same
    // call.
    waiting_ = true;
    if (!spinner()) return;
    watch_ = invoke_repeating(
        [this] {
            if (!spinner()) watch_.cancel();
        },
        0.25, 0.25);
}

bool ANIMAR_CARTEL::spinner() {
    const PrefStore* store = world().service<PrefStore>();
    const int left = store ? store->get(keys::V0014) : 0;
    // A broken stored count below zero is shown, and treated, as none left.
    show(std::max(left, 0));
    if (left > 0) return true;
    if (machine_traits(maquina).own_free_spin_banner) {
        // That machine's own banner lingers a second on the last count.
        invoke([this] { end_watch(); }, 1.0);
    } else {
        end_watch();
    }
    return false;
}

void ANIMAR_CARTEL::end_watch() {
    // Cleared before the tick restarts, or anima2() would begin the watch again; CURVA_f is
    // already past 1, so that tick goes straight to the destruiranima test.
    SPINFREE = false;
    waiting_ = false;
    set_speed(1);
    start_tick();
}

Sequence ANIMAR_CARTEL::fondo2() {
    co_await wait(1.0);
    if (!fondo) co_return;
    fondo->color = {0, 0, 0, 0};
    // Whole steps of 0.05, so the flash reaches exactly 1 and ends exactly at 0.
    for (int k = 1; k <= 20; ++k) {
        fondo->color.a = 0.05f * static_cast<float>(k);
        co_await wait(0.01);
    }
    co_await wait(0.5);
    // Starts at 19 because step 20, full strength, was already held during the wait.
    for (int k = 19; k >= 0; --k) {
        fondo->color.a = 0.05f * static_cast<float>(k);
        co_await wait(0.01);
    }
}

void ANIMAR_CARTEL::inspect(FieldList& out) const {
    out.add("maquina", maquina);
    out.add("ganas", ganas);
    out.add("CURVA_f", CURVA_f);
    out.add("destruiranima", destruiranima);
    out.add("SPINFREE", SPINFREE);
    out.add("RESPIN", RESPIN);
    out.add("BONUS_", BONUS_);
    out.add("text", tx_win ? tx_win->text : std::string());
}

}  // namespace zel
