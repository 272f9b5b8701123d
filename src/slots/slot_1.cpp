// The reel set: opening a machine, the spin sequence, the wheels' turn and stop, and reel colours.
#include "slots/slot_1.h"

#include <cmath>
#include <string>

#include "display/text_setters.h"
#include "engine/culture.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/math.h"
#include "engine/random.h"
#include "engine/world.h"
#include "services/comparte.h"
#include "settings/sonidos.h"
#include "settings/vibracion.h"
#include "slots/cargarmaquina.h"
#include "slots/creator_slots.h"
#include "slots/frecuencia_slot.h"
#include "slots/ordenpay.h"
#include "slots/premios_slot.h"
#include "slots/rules/bet_ladder.h"
#include "slots/rules/machine_catalogue.h"
#include "slots/rules/spin_start.h"
#include "slots/rules/stop_modes.h"
#include "slots/slot_c.h"
#include "slots/slot_line.h"
#include "slots/slot_loadsymbol.h"
#include "slots/trazos.h"
#include "state/balance.h"
#include "state/keys.h"
#include "state/pref_store.h"

namespace zel {
namespace {

// Maps an angle to 0 up to but not including 360. fmod keeps the sign, so -10 stays -10 and
// becomes 350. A tiny negative such as -1e-9 rounds to exactly 360 after the addition, which the
// last check turns into 0, so the snapping in giro_rueda can rely on the range.
float wrap_degrees(float a) {
    a = std::fmod(a, 360.0f);
    if (a < 0) a += 360.0f;
    return a >= 360.0f ? 0.0f : a;
}

// Where each row's window sits on the wheel, in degrees from the front: row 0 above, row 2 below.
constexpr float kRowAngle[3] = {22.5f, 0.0f, -22.5f};

}  // namespace

// Settles the machine first, since the loading, layout and paytable calls below take IDSLOT. A
// stored id outside 1 to 9 becomes machine 1 and is written back, so the stored value is valid
// afterwards. cambiarpremios comes after cargarpremios because it prints the prizes held by
// premios.
void SLOT_1::start() {
    PrefStore* store = world().service<PrefStore>();
    if (store) {
        const int stored = store->get(keys::V0017);
        IDSLOT = valid_machine(stored) ? stored : 1;
        store->set(keys::V0017, IDSLOT);
        store->set(keys::V0024, IDSLOT);
        if (store->get(keys::V0026) > 5) store->set(keys::V0026, 5.0f);
    }
    if (cargar) cargar->cargartodo(IDSLOT);
    if (premios) premios->cargarpremios(IDSLOT);
    if (frecuencia) frecuencia->cargarsymbol(IDSLOT);
    N_SLOTS = machine_info(IDSLOT).reels;
    if (ordenpay) ordenpay->ordenarpay(IDSLOT);
    if (creator) creator->moverSlot(IDSLOT);
    cambiarpremios();
    if (trazos && frecuencia) trazos->mostrarlines(frecuencia->MYLINES, IDSLOT);
}

// axle_ holds the wheel's angle, and the transform is only written from it. Turn wheels through
// this method, because giro_rueda and apply_forced_cells work from the stored angle and would miss
// a rotation set directly. A wheel without an object still keeps its angle.
void SLOT_1::set_axle(int reel, float degrees) {
    const auto r = static_cast<std::size_t>(reel);
    axle_[r] = wrap_degrees(degrees);
    if (rueda[r]) rueda[r]->transform().set_local_rotation(Quat::euler({axle_[r], 0, 0}));
}

// A missing line object reads as 0, the same value as a blank cell.
SlotWindow SLOT_1::window() const {
    SlotWindow w{};
    for (std::size_t i = 0; i < SLOT_L.size(); ++i) w[i] = SLOT_L[i] ? SLOT_L[i]->posicion : 0;
    return w;
}

// Prints the prizes in coins at the current denomination, so the result depends on both IDSLOT and
// SLOTC->DENOM. The loop stops at the smaller of the prize count and the number of boxes.
void SLOT_1::cambiarpremios() {
    if (!premios || !SLOTC) return;
    const Culture& c = culture_of(world());
    for (int k = 0; k < premios->N_premios && k < static_cast<int>(pay.size()); ++k) {
        TextBox* box = pay[static_cast<std::size_t>(k)];
        if (!box) continue;
        const double prize = premios->premios[static_cast<std::size_t>(k)];
        const PaytableStyle look = machine_traits(IDSLOT).paytable_style;
        if (look == PaytableStyle::FourOverThree) {
            // One stored prize fills two figures here: 20 coins print as 100 and 20.
            const auto whole = static_cast<std::int32_t>(coins_for(prize, SLOTC->DENOM));
            Setpaytextmaq8(*box, whole * 5, whole, c);
            continue;
        }
        const char* style = "paytableON";
        if (look == PaytableStyle::AllRed) {
            style = "CARTEL_ROJO";
        } else if (look == PaytableStyle::TopThreeOn) {
            style = k <= 2 ? "paytableON" : "CARTEL_ROJO";
        } else if (k == 0) {
            style = "CARTEL_ROJO";
        }
        Setpaytext(*box, whole_coins_for(prize, SLOTC->DENOM), style);
    }
}

// Arms a respin for the next spin. SPINFREE is assigned, not added to, because respin_pending
// requires exactly 1 along with a RESPIN of 0 to 3. A free-spin count above 1 would be lost.
void SLOT_1::respin(int valor) {
    if (trazos) trazos->start_sequence(trazos->cambiarcolor2(valor));
    SPINFREE = 1;
    RESPIN = valor;
    if (PrefStore* store = world().service<PrefStore>()) store->set(keys::V0014, 1);
}

// Adds free spins, or takes them when valor is negative; only a gain plays the sound. The new
// count is stored at once, and boo decides whether SLOTC is told.
void SLOT_1::cambiarspin(int valor, bool boo) {
    if (valor > 0 && SONIDO) SONIDO->sonar(machine_traits(IDSLOT).free_spin_sound);
    SPINFREE += valor;
    if (PrefStore* store = world().service<PrefStore>()) store->set(keys::V0014, SPINFREE);
    if (boo && SLOTC) SLOTC->FREESPINMETHO();
}

Sequence SLOT_1::girar_spin() {
    if (comparte) comparte->ocultar();
    co_await girar_spin2();
}

// Must run before any giro_rueda starts, since clearing stop is what lets the wheels turn. Without
// a store or SLOTC the balance and level count as 0, which stop_threshold turns into 12.
void SLOT_1::draw_stop_modes() {
    stop = {};
    hueco[3] = false;
    PrefStore* store = world().service<PrefStore>();
    const std::int64_t balance = store ? read_balance(*store) : 0;
    const int level = SLOTC ? SLOTC->NIVEL : 0;
    // The zel:: qualifier is needed because this method hides the free function of the same name.
    const StopModes modes = zel::draw_stop_modes(IDSLOT, balance, level, world().random());
    // Only symbol wheels stop between symbols; a multiplier wheel keeps the mode cleared above.
    const int symbol_reels = machine_info(IDSLOT).symbol_reels();
    for (int r = 0; r < symbol_reels && r < kMaxReels; ++r)
        hueco[static_cast<std::size_t>(r)] = modes.hueco[static_cast<std::size_t>(r)];
    inthuerco = modes.threshold;
    if (T_Debug && store) {
        const std::string id = std::to_string(IDSLOT);
        const std::optional<IntKey> spin_key = keys::spin_count(IDSLOT);
        const std::optional<FloatKey> wins_key = keys::machine_wins(IDSLOT);
        const int spins = spin_key ? store->get(*spin_key) : 0;
        const float won = wins_key ? store->get(*wins_key) : 0.0f;
        const double ratio = spins != 0 ? static_cast<double>(won) / spins : 0.0;
        const std::string ratio_text = culture_of(world()).plain(ratio);
        SetTextos(*T_Debug,
                  "ID:" + id + " SPIN [" + std::to_string(spins) + "] - RAKE [" + ratio_text + "%]\n",
                  "neon_red");
    }
}

bool SLOT_1::turns(int r) const {
    return wheel_turns(IDSLOT, SPINFREE, RESPIN, r);
}

// Only raises the flag. The wheel's own giro_rueda sees it on its next pass and does the snapping.
void SLOT_1::stop_wheel(int r) {
    vibrar(world(), 20);
    stop[static_cast<std::size_t>(r)] = true;
    if (SONIDO) SONIDO->sonar(12);
}

// Runs one whole spin: draw the stop modes, start the wheels, stop them from left to right, then
// evaluate the window. girando blocks a second run while one is under way, so an overlapping call
// returns without effect.
Sequence SLOT_1::girar_spin2() {
    if (girando) co_return;
    girando = true;
    vibrar(world(), 50);
    // Kept from before cambiarspin can lower SPINFREE below, so the evaluation gets the count the
    // spin started with.
    freeold = SPINFREE;
    if (botones_luz) botones_luz->set_active(false);
    if (trazos) trazos->salir = true;
    PrefStore* store = world().service<PrefStore>();
    // Free spins and respins both have SPINFREE above 0, so neither adds to the machine's spin
    // count.
    if (SPINFREE == 0 && store) {
        if (std::optional<IntKey> spins = keys::spin_count(IDSLOT)) store->add_saturating(*spins, 1);
    }

    if (RESPIN == -1) {
        if (SONIDO) SONIDO->sonarSPIN(IDSLOT);
    } else {
        if (SONIDO) SONIDO->sonar(RESPIN == 3 ? 30 : 31);
        if (SLOTC) SLOTC->Mostrar_respin();
        co_await wait(0.5);
    }

    draw_stop_modes();
    // A forced window serves one spin. It moves from forced_ to forcing_, and the explicit reset
    // is needed because a moved-from optional still holds a value. The random modes are drawn
    // anyway, then overridden: a middle cell of 0 means the wheel stops between symbols, so 4,0,2
    // sets hueco and 0,5,0 clears it.
    forcing_.reset();
    if (forced_) {
        forcing_ = std::move(forced_);
        forced_.reset();
        for (int r = 0; r < N_SLOTS; ++r)
            hueco[static_cast<std::size_t>(r)] = (*forcing_)[static_cast<std::size_t>(3 * r + 1)] == 0;
    }

    const MachineInfo& info = machine_info(IDSLOT);
    // Remembered here because RESPIN returns to -1 inside the stopping loop.
    const bool respin_spin = respin_pending(IDSLOT, SPINFREE, RESPIN);
    for (int r = 0; r < N_SLOTS; ++r) {
        REEL_COLOR(r, SPINFREE > 0);
        // The answer is stored because turns() depends on SPINFREE and RESPIN, which change during
        // the spin. With RESPIN 0, clearing it after wheel 0 stops would make turns(2) true, and
        // the held wheel 2 would be stopped as well.
        turning_[static_cast<std::size_t>(r)] = turns(r);
        if (turning_[static_cast<std::size_t>(r)]) start_sequence(giro_rueda(r));
    }
    // Comes after the colouring loop, so the last free spin still shows the free-spin colours
    // although SPINFREE drops from 1 to 0 here.
    if (const int taken = free_spins_taken_at_start(IDSLOT, SPINFREE)) cambiarspin(-taken, false);

    co_await wait(1.2);

    for (int r = 0; r < N_SLOTS; ++r) {
        if (!turning_[static_cast<std::size_t>(r)]) continue;
        // Awaited before stop_wheel, so the multiplier wheel keeps turning until the suspense has
        // finished.
        if (info.is_multiplier_reel(r) && info.traits.suspense == Suspense::BeforeMultiplierWheel && premios)
            co_await premios->ESBONUS(IDSLOT, r);
        stop_wheel(r);
        if (respin_spin) {
            // A respin of both outer wheels keeps RESPIN through wheel 0 and clears it at wheel 2;
            // a single-wheel respin clears it at its only stop. Either way it is -1 before the
            // evaluation runs.
            if (RESPIN == 3 && r == 0) {
                co_await wait(0.5);
            } else if (RESPIN == 3) {
                RESPIN = -1;
                co_await wait(0.5);
            } else {
                RESPIN = -1;
            }
        } else {
            co_await wait(0.5);
        }
    }

    // Gives the last wheel's giro_rueda time to see its stop flag, snap and write forced cells.
    // Reading the window or clearing forcing_ sooner could miss them.
    co_await wait(0.15);
    last_window_ = window();
    spun_ = true;
    forcing_.reset();
    win = premios ? premios->comprobarpremioREAL(IDSLOT, freeold) : false;

    co_await wait(0.15);
    // WINC sets the pause: 4 or more waits two seconds, 1 to 3 waits one, and 0 adds nothing.
    if (WINC > 3) {
        co_await wait(2.0);
    } else if (WINC > 0) {
        co_await wait(1.0);
    }

    WINC = 0;
    if (!BONUS_) {
        if (SPINFREE > 0) {
            if (win) co_await wait(0.25);
            girando = false;
            start_sequence(girar_spin());
        } else if (SLOTC) {
            SLOTC->SPIN_BOO = false;
        }
    }
    girando = false;
    if (SLOTC) {
        SLOTC->cambiardenom(0);
        if (SLOTC->SPIN_HOLD) {
            SLOTC->spin();
        } else if (botones_luz) {
            botones_luz->set_active(true);
        }
    } else if (botones_luz) {
        botones_luz->set_active(true);
    }
}

// Turns one wheel backwards 10 degrees per pass until stop_wheel raises its flag, then snaps it to
// a resting angle. It runs beside girar_spin2, and the two meet only through shared members such
// as stop, hueco and forcing_.
Sequence SLOT_1::giro_rueda(int r) {
    const auto i = static_cast<std::size_t>(r);
    while (!stop[i]) {
        set_axle(r, axle_[i] - 10.0f);
        if (ruedabase[i]) {
            Vec3 v = ruedabase[i]->transform().local_position();
            v.x = -0.045f;
            ruedabase[i]->transform().set_local_position(v);
        }
        co_await wait(0.001);
    }
    const float a = axle_[i];
    float p = 0;
    // Rests between symbols lie at 22.5 plus multiples of 45, and the highest one not above the
    // angle wins: 100 gives 67.5. Below 22.5 none qualifies, so 10 moves forward to 22.5.
    if (hueco[i]) {
        p = 22.5f;
        for (int k = 0; k < 8; ++k) {
            const float candidate = 22.5f + 45.0f * static_cast<float>(k);
            if (candidate <= a) p = candidate;
        }
    } else {
        // Rests on a symbol are multiples of 45, rounded down: 100 gives 90.
        p = 45.0f * std::floor(a / 45.0f);
    }
    set_axle(r, p);
    // Follows the snap because the cells to overwrite are worked out from the final angle.
    if (forcing_) apply_forced_cells(r);
    if (SLOTC) SLOTC->start_sequence(SLOTC->rebote(r));
    // A machine whose suspense leads up to its multiplier wheel plays it from the spin sequence instead.
    if (machine_traits(IDSLOT).suspense != Suspense::BeforeMultiplierWheel && premios)
        premios->start_sequence(premios->ESBONUS(IDSLOT, r));
}

// Writes the forced symbols into the wheel cells that face the window. Needs forcing_ set and the
// wheel at rest. Held wheels never get here, so they keep their symbols whatever the forced window
// says.
void SLOT_1::apply_forced_cells(int r) {
    SLOT_LOADSYMBOL* loader = loaders[static_cast<std::size_t>(r)];
    if (!loader) return;
    for (int row = 0; row < 3; ++row) {
        const int value = (*forcing_)[static_cast<std::size_t>(3 * r + row)];
        // A blank has no cell to write. On a wheel resting at 90, row 0 would come out at -1.5
        // steps, halfway between two cells.
        if (value == 0) continue;
        const float steps = (kRowAngle[row] - axle(r)) / 45.0f;
        // The second modulo is needed because % keeps the sign. At 67.5 degrees row 0 gives -1, so
        // cell 7, and row 2 gives -2, so cell 6.
        const int k = ((static_cast<int>(std::lround(steps)) % 8) + 8) % 8;
        loader->set_cell(k, value);
    }
    refresh_rows(r);
}

void SLOT_1::refresh_rows(int r) {
    for (int row = 0; row < 3; ++row) {
        if (SLOT_LINE* line = SLOT_L[static_cast<std::size_t>(3 * r + row)]) line->refresh();
    }
}

// Arms a window for the next spin and returns an empty string, or returns the reason for refusing
// and leaves any earlier armed window in place. It checks size, symbol range and stop shape, but
// not weights or the machine's stop modes, so it accepts windows that unreachable_window rejects.
std::string SLOT_1::force_window(const std::vector<int>& cells) {
    if (cells.size() != static_cast<std::size_t>(3 * N_SLOTS)) {
        return "expected " + std::to_string(3 * N_SLOTS) + " cells for machine " + std::to_string(IDSLOT);
    }
    const MachineInfo& info = machine_info(IDSLOT);
    for (int r = 0; r < N_SLOTS; ++r) {
        const bool multi = info.is_multiplier_reel(r);
        const int top = multi ? info.n_multi : info.n_symbol;
        const int a = cells[static_cast<std::size_t>(3 * r)];
        const int b = cells[static_cast<std::size_t>(3 * r + 1)];
        const int c = cells[static_cast<std::size_t>(3 * r + 2)];
        for (int v : {a, b, c}) {
            if (v < 0 || v > top) return "reel " + std::to_string(r + 1) + ": no symbol " + std::to_string(v);
        }
        const bool on_symbol = a == 0 && b != 0 && c == 0;
        // A multiplier wheel may only stop on a symbol, so the a,0,b shape is refused there.
        const bool between = a != 0 && b == 0 && c != 0 && !multi;
        if (!on_symbol && !between) {
            return "reel " + std::to_string(r + 1) + " must show one symbol in the middle row (0,s,0)" +
                   (multi ? "" : " or two symbols in the outer rows (a,0,b)");
        }
    }
    forced_ = cells;
    return {};
}

void SLOT_1::REEL_COLOR(int reel, bool color2) {
    const std::string scheme = color2 ? machine_traits(IDSLOT).free_spin_scheme : "base";
    const auto i = static_cast<std::size_t>(reel);
    // Called for every wheel on every spin; without this check a run of free spins would restart
    // the fade each time.
    if (oldcolor[i] == scheme) return;
    oldcolor[i] = scheme;
    if (scheme == "rojo") {
        start_sequence(
            recolorerar(reel, {1, 0.5372549f, 0.5372549f, 1}, {1, 0.77254903f, 0.77254903f, 1}, 1, 2));
    } else if (scheme == "morado") {
        start_sequence(
            recolorerar(reel, {0.79607844f, 0.22745098f, 1, 1}, {0.9019608f, 0.74509805f, 1, 1}, 1, 2));
    } else {
        start_sequence(recolorerar(reel, {1, 1, 1, 1}, {1, 0.87058824f, 0.72156864f, 1}, 0, 0));
    }
}

// Fades from the colours found at the start. The reflection changes material at once, the base
// only after the fade, together with its sprite.
Sequence SLOT_1::recolorerar(int reel, Color front, Color back, int m, int s) {
    const auto i = static_cast<std::size_t>(reel);
    SpriteRenderer* f = REEL_REFLEJO[i];
    SpriteRenderer* b = REEL_BASE[i];
    const Color f0 = f ? f->color : Color{};
    const Color b0 = b ? b->color : Color{};
    if (f) f->material = materialreel[static_cast<std::size_t>(m)];
    float a = 0;
    // The loop ends only once a has passed 1, so its last pass clamps t to 1 and lands exactly on
    // the target colours despite rounding in the 0.05 steps.
    while (a <= 1) {
        a += 0.05f;
        const float t = clamp01(a);
        if (f) f->color = lerp(f0, front, t);
        if (b) b->color = lerp(b0, back, t);
        co_await wait(0.01);
    }
    if (b) {
        b->material = materialreel[static_cast<std::size_t>(m)];
        // The first and last wheels take sprite s and inner ones s + 1: with s = 2, that is 2
        // outside and 3 inside. An index past the list keeps the old sprite.
        const bool outer = reel == 0 || reel == N_SLOTS - 1;
        const auto sprite = static_cast<std::size_t>(outer ? s : s + 1);
        if (sprite < spritereel.size()) b->sprite = spritereel[sprite];
    }
}

// Reports live spin state only; an armed forced window and the turning_ flags are not listed.
void SLOT_1::inspect(FieldList& out) const {
    out.add("IDSLOT", IDSLOT);
    out.add("N_SLOTS", N_SLOTS);
    out.add("girando", girando);
    out.add("SPINFREE", SPINFREE);
    out.add("RESPIN", RESPIN);
    out.add("freeold", freeold);
    out.add("BONUS_", BONUS_);
    out.add("WINC", WINC);
    out.add("win", win);
    out.add("inthuerco", inthuerco);
    out.add_list("hueco", hueco);
    out.add_list("stop", stop);
    out.add_list("oldcolor", oldcolor);
    out.add_list("axle", axle_);
}

}  // namespace zel
