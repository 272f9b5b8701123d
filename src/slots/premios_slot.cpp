/*
 * Scores the stopped wheels through the shared rules and passes the outcome to whichever screen
 * components are linked. comprobarpremioREAL evaluates the window once, keeps the result in last_,
 * then acts on what the rules ask for (respins, free spins, bonuses) before it reports a win to
 * the line drawing, the controller and the reel set. ESBONUS works separately while the wheels
 * stop; its calls share numbersonido, so each spin has to start them from wheel 0.
 */
#include "slots/premios_slot.h"

#include <algorithm>
#include <span>

#include "bonus/bonus_9.h"
#include "engine/game_object.h"
#include "engine/world.h"
#include "settings/sonidos.h"
#include "slots/rules/evaluation_hand_off.h"
#include "slots/rules/machine_catalogue.h"
#include "slots/slot_1.h"
#include "slots/slot_c.h"
#include "slots/trazos.h"

namespace zel {

void PREMIOS_SLOT::cargarpremios(int id) {
    // Cleared first so that rows of a machine with a longer table do not linger behind N_premios,
    // which is capped at the array's 14 places.
    premios = {};
    const auto rows = prize_rows(id);
    N_premios = static_cast<int>(std::min(rows.size(), premios.size()));
    std::copy_n(rows.begin(), N_premios, premios.begin());
    bet_apuesta = machine_traits(id).bet_apuesta;
}

void PREMIOS_SLOT::sonar(int n) {
    if (SONIDO) SONIDO->sonar(n);
}
void PREMIOS_SLOT::sonar_pitch(int n, int k) {
    if (SONIDO) SONIDO->sonar_pitch(n, k);
}

bool PREMIOS_SLOT::comprobarpremioREAL(int id, int freeold) {
    if (!SLOT) return false;
    const MachineTraits& traits = machine_traits(id);
    last_ = evaluate(id, SLOT->window(), SLOT->SPINFREE, freeold);
    const Evaluation& e = last_;
    ganas = e.ganas;
    if (traits.scatters) {
        numcomb = e.numcomb;
        bonus = e.scatters;
    }

    // What the rules ask of the reel set, before the win is reported.
    const FreeSpinGrant grant = free_spin_grant(id, e);
    // From here to the win test the steps also run for a spin that pays nothing, since such a spin
    // can still end or start a respin. SPINFREE is cleared first so that this cannot wipe anything
    // the next calls set up.
    if (e.end_respin) SLOT->SPINFREE = 0;
    if (!grant.with_win && grant.count != 0) SLOT->cambiarspin(grant.count, grant.banner);
    if (e.respin >= 0) SLOT->respin(e.respin);
    if (e.hydra_bonus) {
        SLOT->SPINFREE = 0;
        SLOT->BONUS_ = true;
    }
    if (e.banknote_bonus) {
        sonar(49);
        if (trazos) trazos->start_sequence(trazos->cambiarcolor4());
        if (!BONUS9) {
            if (GameObject* o = world().find("bonus_9(Clone)")) BONUS9 = o->get<BONUS_9>();
        }
        if (BONUS9 && SLOTC) BONUS9->ANIMAR_BONUS_PASO_1(SLOTC->DENOM);
    }
    if (!e.win) return false;

    if (trazos) {
        if (traits.four_wheel_lines) {
            trazos->start_sequence(trazos->mostrar_maq8(e.lines, e.counts));
        } else {
            trazos->start_sequence(trazos->mostrar_lines(e.lines));
        }
    }
    if (SLOTC) SLOTC->WIN = e.total;
    SLOT->WINC = e.total;
    // A grant tied to a win is passed on after WINC holds the total, and only when positive; the
    // earlier call also lets a negative count through.
    if (grant.with_win && grant.count > 0) SLOT->cambiarspin(grant.count, grant.banner);
    if (SLOTC) SLOTC->start_sequence(SLOTC->transferir());
    return true;
}

Sequence PREMIOS_SLOT::ESBONUS(int idslot, int reels) {
    // Restarted at the first wheel, so the pitch climbs with the scatters heard within one spin.
    if (reels == 0) numbersonido = 0;
    if (!SLOT) co_return;
    // Read when needed: a wheel's row sensors see its cells only after the frame it stopped in.
    const auto cell = [this](int reel, int row) {
        return SLOT->window()[static_cast<std::size_t>(3 * reel + row)];
    };
    const Suspense suspense = machine_traits(idslot).suspense;
    if (suspense == Suspense::WildOnMiddleRow) {
        co_await wait(0.2);
        if (reels <= 2) {
            const int s = cell(reels, 1);
            if (s >= 6) {
                sonar_pitch(45, 1);
            } else if (s == 5) {
                sonar_pitch(45, 0);
            }
        }
    } else if (suspense == Suspense::Scatters) {
        co_await wait(0.2);
        const int a = cell(reels, 0), b = cell(reels, 1), c = cell(reels, 2);
        if (a == 9 || b == 9 || c == 9) sonar(46);
        if (reels <= 2) {
            // The top and middle cells share one sound; the bottom cell follows 0.2 later, so two
            // scatters on one wheel are heard one after the other.
            if (a == 10 || b == 10) {
                sonar_pitch(38, numbersonido);
                ++numbersonido;
                co_await wait(0.2);
            }
            if (c == 10) {
                sonar_pitch(38, numbersonido);
                ++numbersonido;
            }
        } else {
            // On the last wheel a lone first scatter stays silent, as a single one wins nothing.
            // With numbersonido 0, a 10 on top and another at the bottom play pitches 0 and 1.
            if ((a == 10 || b == 10) && (numbersonido > 0 || c == 10)) {
                sonar_pitch(38, numbersonido);
                ++numbersonido;
                co_await wait(0.2);
            }
            if (c == 10 && numbersonido > 0) sonar_pitch(38, numbersonido);
        }
    } else if (suspense == Suspense::BeforeMultiplierWheel) {
        // Reads the first three wheels whatever `reels` is, so all three must have stopped by now.
        const int pauses = machine5_suspense_pauses(cell(0, 1), cell(1, 1), cell(2, 1));
        for (int i = 0; i < pauses; ++i) {
            sonar(47);
            co_await wait(1.5);
        }
    }
}

void PREMIOS_SLOT::inspect(FieldList& out) const {
    out.add("N_premios", N_premios);
    out.add_list("premios", std::span<const float>(premios.data(), static_cast<std::size_t>(N_premios)));
    out.add_list("ganas", ganas);
    out.add_list("numcomb", numcomb);
    out.add("bonus", bonus);
    out.add("numbersonido", numbersonido);
    out.add("bet_apuesta", bet_apuesta);
}

}  // namespace zel
