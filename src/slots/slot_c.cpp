// The slot controller: bets, spin requests and win transfers.
#include "slots/slot_c.h"

#include <string>

#include "bonus/animar_cartel.h"
#include "bonus/bonus_9.h"
#include "bonus/bonus_hydra.h"
#include "bonus/creador_coins.h"
#include "display/hub_general.h"
#include "display/text_setters.h"
#include "engine/culture.h"
#include "engine/game_object.h"
#include "engine/math.h"
#include "engine/render_components.h"
#include "engine/world.h"
#include "popups/load_cartel.h"
#include "services/comparte.h"
#include "settings/sonidos.h"
#include "slots/rules/machine_catalogue.h"
#include "slots/slot_1.h"
#include "state/balance.h"
#include "state/keys.h"
#include "state/pref_store.h"

namespace zel {
// Carries a spin's stake and win between the stored balance, the reels and the screen. A spin
// request passes the checks in spin(), take_bet() debits the stake, and the reel sequence then
// runs on SLOT; transferir() later credits WIN and plays the banner, coins and sound for its size.
// SPIN_BOO is the shared lock: while it is up, new spins and bet changes are refused. WIN changes
// unit on the way, from bet multiples after a spin to coins after bonnus().
int SLOT_C::machine() const {
    if (SLOT) return SLOT->IDSLOT;
    const PrefStore* store = world().service<PrefStore>();
    const int id = store ? store->get(keys::V0017) : 1;
    // An id the catalogue does not know falls back to machine 1, so the trait lookups get a valid
    // id.
    return valid_machine(id) ? id : 1;
}

void SLOT_C::sonar(int n) {
    if (SONIDO) SONIDO->sonar(n);
}

void SLOT_C::open_store() {
    if (CARTELES) CARTELES->go_CARTELES(1, 0);
}

// Order matters: SPIN_HOLD must be down and listdemon filled before the bet is set, because
// cambiardenom2() returns early on the one and indexes the other.
void SLOT_C::start() {
    SPIN_HOLD = false;
    PrefStore* store = world().service<PrefStore>();
    NIVEL = store ? store->get(keys::V003) : 0;
    listdemon = kBetLadder;
    listXP = kPointWeights;
    num_listdemon = kTopBetIndex;
    const MachineTraits& traits = machine_traits(machine());
    if (traits.lowest_bet_at_opening) {
        IDDENOM = 0;
        cambiardenom(11);
    } else {
        IDDENOM = store ? store->get(keys::V0019) : 0;
        // A change of 0 passes the stored index through change_bet() with the present balance,
        // then refreshes DENOM, the bet box and the paytable.
        cambiardenom(0);
    }
    if (traits.banknote_bonus) {
        if (!BONUS9 && PF_BONUS[1]) {
            GameObject& panel = world().instantiate(*PF_BONUS[1]);
            BONUS9 = panel.get<BONUS_9>();
        }
    }
    show_denom();
    if (SLOT) SLOT->cambiarpremios();
    if (T_WIN) SetNUMBER(*T_WIN, 0, "score", culture_of(world()));
}

void SLOT_C::show_denom() {
    if (T_DENOM) SetNUMBER(*T_DENOM, DENOM, "cash", culture_of(world()));
}

void SLOT_C::cambiardenom(int valor) {
    // The bet is frozen while the banknote bonus runs.
    if (machine_traits(machine()).banknote_bonus && BONUS9 && ENBONUS) return;
    cambiardenom2(valor);
}

void SLOT_C::cambiardenom2(int valor) {
    if (SPIN_BOO || SPIN_HOLD) return;
    PrefStore* store = world().service<PrefStore>();
    const std::int64_t balance = store ? read_balance(*store) : 0;
    const BetChange change = change_bet(IDDENOM, valor, balance);
    if (change.sound >= 0) sonar(change.sound);
    if (WIN > 0) WIN = 0;
    // IDDENOM is the source and DENOM is derived from it, so the two must change together; the
    // index is stored at the end for start() to restore.
    IDDENOM = change.index;
    if (change.open_store) open_store();
    DENOM = listdemon[static_cast<std::size_t>(IDDENOM)];
    show_denom();
    if (SLOT) SLOT->cambiarpremios();
    if (change.max_bet_hint && HUB) HUB->XP_FOR_BETMAX(*change.max_bet_hint);
    if (store) store->set(keys::V0019, IDDENOM);
}

void SLOT_C::cambiarbet() {
    sonar(1);
}

// The boost depends on the key being present, whatever its value. Without a HUB the bet-max factor
// is 1.
float SLOT_C::experiencia(int denom) const {
    const PrefStore* store = world().service<PrefStore>();
    const bool boost = store && store->has(keys::V0013);
    return spin_experience(denom, boost, HUB ? HUB->betmax_r() : 1);
}

// Does not check the balance, so the caller must have done so. The new experience total is stored
// before HUB is told of it.
void SLOT_C::take_bet() {
    WIN = 0;
    PrefStore* store = world().service<PrefStore>();
    if (store) {
        add_to_balance(*store, -static_cast<std::int64_t>(DENOM));
        store->set(keys::V002, store->get(keys::V002) + experiencia(DENOM));
    }
    if (HUB) HUB->ganar_exp();
    if (SLOT) SLOT->cambiarpremios();
    SPIN_BOO = true;
    sonar(13);
}

void SLOT_C::spin() {
    if (SPIN_BOO || !SLOT) return;
    // Free spins skip the balance check and the debit. As take_bet() is not run, the lock has to
    // be raised here.
    if (SLOT->SPINFREE > 0) {
        SPIN_BOO = true;
        start_sequence(desMARCARWIN());
        SLOT->start_sequence(SLOT->girar_spin());
        return;
    }
    const bool banknotes = machine_traits(machine()).banknote_bonus;
    if (banknotes && ENBONUS) return;
    start_sequence(desMARCARWIN());
    PrefStore* store = world().service<PrefStore>();
    const std::int64_t balance = store ? read_balance(*store) : 0;
    // A balance equal to the bet is enough: with 500 coins and a bet of 500 the spin runs and
    // leaves 0.
    if (balance < DENOM) {
        open_store();
    } else {
        take_bet();
        start_sequence(desMARCARWIN());
        SLOT->start_sequence(SLOT->girar_spin());
    }
    if (banknotes && BONUS9) BONUS9->ANIMAR_PANTALLA();
}

// Returns null without a template, and then WIN_TEMP and ANIMAR_CARTEL_C still refer to the
// previous banner.
GameObject* SLOT_C::banner(GameObject* templ, Vec3 at, std::int64_t ganas) {
    if (!templ) return nullptr;
    GameObject& b = world().instantiate(*templ);
    b.transform().set_local_position(at);
    WIN_TEMP = &b;
    auto* animation = b.get<ANIMAR_CARTEL>();
    ANIMAR_CARTEL_C = animation;
    // The banner's figure is 32-bit, so a win of 3,000,000,000 is shown as 2,147,483,647; the
    // amount credited is not affected.
    if (animation) animation->ganas = static_cast<std::int32_t>(std::min<std::int64_t>(ganas, INT32_MAX));
    return &b;
}

void SLOT_C::FREESPINMETHO() {
    const bool own = machine_traits(machine()).own_free_spin_banner;
    GameObject* templ = own ? FREESPIN_maq8 : FREESPIN;
    const Vec3 at = own ? Vec3{0.13f, POSICION_VERTICAL ? 1.76f : -1.15f, -9}
                        : Vec3{0, POSICION_VERTICAL ? 2.0f : -1.15f, -9};
    // The figure passed is the number of free spins, not coins. The result of banner() is tested
    // first so that an earlier banner's animation is not flagged by mistake.
    if (banner(templ, at, SLOT ? SLOT->SPINFREE : 0) && ANIMAR_CARTEL_C) ANIMAR_CARTEL_C->SPINFREE = true;
}

void SLOT_C::Mostrar_respin() {
    banner(RESPIN, {0, altura_cartel, -7}, 0);
}

void SLOT_C::ganas_de_bonus(double win2) {
    WIN = win2;
    start_sequence(transferir());
}

// Counts the win box up in about 40 steps of 0.025: for 200 coins the first figure is 5. The steps
// truncate and the sum can pass 1, hence the clamp and the final write of the rounded total.
Sequence SLOT_C::MARCARWIN(double WIN2) {
    const Culture& c = culture_of(world());
    float a = 0;
    while (a <= 1) {
        a += 0.025f;
        if (T_WIN) SetNUMBERLONG(*T_WIN, static_cast<std::int64_t>(WIN2 * clamp01(a)), "score", c);
        co_await wait(0.01);
    }
    if (T_WIN) SetNUMBERLONG(*T_WIN, round_half_even(WIN2), "score", c);
}

Sequence SLOT_C::desMARCARWIN() {
    co_await wait(1.0);
    if (T_WIN) SetNUMBER(*T_WIN, 0, "score", culture_of(world()));
}

Sequence SLOT_C::bonnus() {
    if (!PF_BONUS[0]) co_return;
    GameObject& b = world().instantiate(*PF_BONUS[0]);
    b.transform().set_local_position({0, 3.5f, 0});
    BONUSTEMP = &b;
    auto* script = b.get<BONUS>();
    BONUS_SCRIPT = script;
    // From here the win is in coins, converted at the current bet.
    if (script) script->cash = coins_for(WIN, DENOM);
    const ObjectRef alive(&b);
    co_await wait(5.0);
    // The bonus object ends the loop by being destroyed, which empties the reference. Its cash is
    // copied on each poll, so WIN keeps the last amount seen.
    while (GameObject* o = alive.get()) {
        if (auto* bonus = o->get<BONUS>()) WIN = static_cast<double>(bonus->cash);
        co_await wait(0.5);
    }
    BONUSTEMP = ObjectRef();
    BONUS_SCRIPT = ComponentRef<BONUS>();
}

// Pays WIN by one of two paths: with BONUS_ set the hydra bonus is played first and WIN comes back
// in coins, otherwise WIN is in bet multiples. In both the balance is credited before the banner
// waits.
Sequence SLOT_C::transferir() {
    PrefStore* store = world().service<PrefStore>();
    const std::optional<FloatKey> maq = keys::machine_wins(machine());
    const auto xp = static_cast<double>(listXP[static_cast<std::size_t>(IDDENOM)]);

    if (SLOT && SLOT->BONUS_) {
        sonar(32);
        banner(REBONUS, {0, altura_cartel, -7}, 0);
        if (CARTELES) {
            CARTELES->go_TORNEO(0, 12);
            CARTELES->go_TORNEO(1, 11);
        }
        co_await bonnus();
        const std::int64_t coins = round_half_even(WIN);
        start_sequence(MARCARWIN(WIN));
        if (store) {
            add_to_balance(*store, coins);
            // Points and machine totals are kept in multiples, so coins are divided by the bet:
            // 5000 coins at a bet of 500 count as 10.
            store->set(keys::V0026, static_cast<float>(store->get(keys::V0026) + WIN / DENOM * xp));
            if (maq) store->set(*maq, static_cast<float>(store->get(*maq) + WIN / DENOM));
        }
        if (HUB) HUB->mostrar_exp();
        if (comparte) comparte->mostrar(coins, POSICION_VERTICAL);
        if (TIRARCOINS) TIRARCOINS->tirarmonedas_SLOT(150, POSICION_VERTICAL);
        sonar(6);
        banner(MEGAWIN, {0, altura_cartel, -7.5f}, coins);
        co_await wait(4.0);
        SLOT->BONUS_ = false;
        // The lock is held until the banner has had its 4 seconds, so no spin can start during the
        // bonus or its payout.
        SPIN_BOO = false;
        WIN = 0;
        co_return;
    }
    if (!(WIN > 0)) co_return;

    // Copied because WIN is a shared field that a bet change or a new spin may reset during the
    // waits below.
    const double multiples = WIN;
    const std::int64_t coins = coins_for(multiples, DENOM);
    start_sequence(MARCARWIN(static_cast<double>(coins)));
    if (store) {
        add_to_balance(*store, coins);
        store->set(keys::V0026, static_cast<float>(store->get(keys::V0026) + multiples * xp));
    }
    if (HUB) HUB->mostrar_exp();
    co_await wait(0.1);
    if (store && maq) store->set(*maq, static_cast<float>(store->get(*maq) + multiples));

    // The tier depends on multiples, not coins, so the same result gets the same show at any bet.
    switch (win_tier(static_cast<float>(multiples))) {
        case WinTier::Mega:
            if (comparte) comparte->mostrar(coins, POSICION_VERTICAL);
            if (TIRARCOINS) TIRARCOINS->tirarmonedas_SLOT(150, POSICION_VERTICAL);
            sonar(6);
            banner(MEGAWIN, {0, altura_cartel, -7.5f}, coins);
            co_await wait(4.0);
            break;
        case WinTier::Big:
            if (TIRARCOINS) TIRARCOINS->tirarmonedas_SLOT(75, POSICION_VERTICAL);
            if (comparte) comparte->mostrar(coins, POSICION_VERTICAL);
            sonar(5);
            banner(BIGWIN, {0, altura_cartel, -7.5f}, coins);
            co_await wait(3.0);
            break;
        case WinTier::Mini:
            sonar(4);
            banner(MINIWIN, {0, altura_cartel - 0.01f, -7.5f}, coins);
            co_await wait(1.0);
            break;
        case WinTier::Small:
            sonar(4);
            break;
    }
    WIN = 0;
}

// Moves the axle within 5 degrees of where it stood, following CURVA: from 90 degrees, a curve
// value of 0.5 gives 92.5. The clamp keeps overshoot in the curve from passing either end. The
// last step is at t of about 0.96, and the wheel rests at the angle set there.
Sequence SLOT_C::rebote(int rueda) {
    if (!SLOT) co_return;
    const float p1 = SLOT->axle(rueda);
    const float p2 = p1 + 5.0f;
    for (float t = 0; t < 1; t += 0.06f) {
        SLOT->set_axle(rueda, p1 + (p2 - p1) * clamp01(CURVA.evaluate(t)));
        co_await wait(0.002);
    }
}

void SLOT_C::inspect(FieldList& out) const {
    out.add("DENOM", DENOM);
    out.add("IDDENOM", IDDENOM);
    out.add("WIN", WIN);
    out.add("SPIN_BOO", SPIN_BOO);
    out.add("SPIN_HOLD", SPIN_HOLD);
    out.add("ENBONUS", ENBONUS);
    out.add("NIVEL", NIVEL);
    out.add("POSICION_VERTICAL", POSICION_VERTICAL);
    out.add("altura_cartel", altura_cartel);
    out.add("num_listdemon", num_listdemon);
}

}  // namespace zel
