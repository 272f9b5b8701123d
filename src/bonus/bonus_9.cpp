// The banknote panel: screen zoom, the opening shuffle, the offers, the player's choice and the pay.
#include "bonus/bonus_9.h"

#include <string>
#include <vector>

#include "bonus/short_amount.h"
#include "display/text_setters.h"
#include "engine/collider.h"
#include "engine/culture.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/world.h"
#include "settings/orientacion.h"
#include "settings/sonidos.h"
#include "state/keys.h"
#include "state/pref_store.h"

namespace zel {
namespace {

// One frame of the banknote shuffle: which banknotes it hides and shows.
struct ShuffleStep {
    std::vector<int> hide, show;
};
// Played in a loop: a full round leaves 0, 6 and 3 showing, and the first two frames of the next
// round are the ones that hide them. Changing a frame means checking that each note shown is
// hidden again later.
const std::array<ShuffleStep, 7> kShuffle{{
    {{6, 0}, {}},
    {{3}, {8}},
    {{}, {5}},
    {{8}, {2, 7}},
    {{5, 7}, {4, 9}},
    {{2, 4, 9}, {0, 1, 6}},
    {{1}, {3}},
}};
// The closing pass: one frame each.
const std::array<std::vector<int>, 6> kClosing{{{8}, {5}, {2, 7}, {4, 9}, {0, 1, 6}, {3}}};

// Pitch of the reveal sound by the banknote's multiplier.
float reveal_pitch(int multiplier) {
    switch (multiplier) {
        case 2:
            return 1.05f;
        case 3:
            return 1.0f;
        case 5:
            return 0.95f;
        case 10:
            return 0.9f;
        case 25:
            return 0.85f;
        default:
            return 0.8f;
    }
}

}  // namespace

void BONUS_9::start() {
    multiplicador = kBanknoteMultiplier;
    int_rand = kDrawThreshold;
    int_orden = kDrawOrder;
    picture(12);
    if (GameObject* o = world().find("SLOTS")) SLOTC = o->get<BonusPayout>();
    if (GameObject* o = world().find("SONIDO")) SONIDO = o->get<SONIDOS>();
    set_alpha(1);
}

void BONUS_9::remap(const CloneMap& map) {
    for (GameObject*& o : billetes_GO) o = remapped(o, map);
    for (GameObject*& o : botones_GO) o = remapped(o, map);
    PANTALLA_LED_GO = remapped(PANTALLA_LED_GO, map);
    ANIMA_DOLAR = remapped(ANIMA_DOLAR, map);
    PANTALLA_LED = remapped(PANTALLA_LED, map);
    PANTALLA_LED_R = remapped(PANTALLA_LED_R, map);
    PANTALLA_LED_L = remapped(PANTALLA_LED_L, map);
    TX_CURRENT = remapped(TX_CURRENT, map);
    TX_LEFT = remapped(TX_LEFT, map);
    TX_FINAL = remapped(TX_FINAL, map);
}

void BONUS_9::sonar(int n) {
    if (SONIDO) SONIDO->sonar(n);
}

// An index outside S_LED leaves the present picture on, whereas side_lights() clears its lights
// for one.
void BONUS_9::picture(int n) {
    if (PANTALLA_LED && n >= 0 && n < static_cast<int>(S_LED.size()))
        PANTALLA_LED->sprite = S_LED[static_cast<std::size_t>(n)];
}

void BONUS_9::side_lights(int n) {
    const SpriteRef pic =
        (n >= 0 && n < static_cast<int>(S_LED.size())) ? S_LED[static_cast<std::size_t>(n)] : SpriteRef{};
    if (PANTALLA_LED_R) PANTALLA_LED_R->sprite = pic;
    if (PANTALLA_LED_L) PANTALLA_LED_L->sprite = pic;
}

void BONUS_9::show_buttons(bool on) {
    for (GameObject* b : botones_GO) {
        if (b) b->set_active(on);
    }
}

void BONUS_9::show_note(int i, bool on) {
    if (i >= 0 && i < 10 && billetes_GO[static_cast<std::size_t>(i)])
        billetes_GO[static_cast<std::size_t>(i)]->set_active(on);
}

void BONUS_9::show_all_notes(bool on) {
    for (int i = 0; i < 10; ++i) show_note(i, on);
}

void BONUS_9::set_alpha(float a) {
    MAT_dolares = a;
    // The panel's backing fades with the banknotes, so the machine's paytable behind it shows.
    if (auto* backing = object().get<SpriteRenderer>()) backing->color.a = a;
    for (GameObject* note : billetes_GO) {
        if (!note) continue;
        if (auto* s = note->get<SpriteRenderer>()) s->color.a = a;
    }
}

void BONUS_9::led_text(TextBox* box, std::int64_t amount) {
    if (box) SetTextos(*box, short_amount(amount, culture_of(world())), "led9");
}

void BONUS_9::set_bloqueo(bool on) {
    locked_orientation = on;
    hold_rotation(world(), on);
}

void BONUS_9::ANIMAR_PANTALLA() {
    ++TIRADA;
    start_sequence(zoom(TIRADA));
}

// `m` is the spin this zoom belongs to. A newer spin raises TIRADA, which ends the older loop
// early and also keeps the older zoom from putting picture 12 over the newer one after its 3 s
// wait. Undisturbed, `a` climbs from 0.35 to 0.998 in 37 steps.
Sequence BONUS_9::zoom(int m) {
    picture(1);
    float a = 0.35f;
    while (TIRADA == m && a <= 1) {
        if (PANTALLA_LED_GO)
            PANTALLA_LED_GO->transform().set_local_scale({0.8858579f * a, 0.8858579f * a, 0.4027007f});
        co_await wait(0.01);
        a += 0.018f;
    }
    co_await wait(3.0);
    if (TIRADA == m) picture(12);
}

Sequence BONUS_9::INTERCALAR(int a, int b, int c) {
    for (int i = 0; i < c; ++i) {
        picture(a);
        co_await wait(0.2);
        picture(b);
        co_await wait(0.2);
    }
}

Sequence BONUS_9::shuffle(int rounds, double frame_time) {
    for (int r = 0; r < rounds; ++r) {
        for (const ShuffleStep& step : kShuffle) {
            for (int i : step.hide) show_note(i, false);
            for (int i : step.show) show_note(i, true);
            co_await wait(frame_time);
        }
    }
}

Sequence BONUS_9::closing_pass(double frame_time, double last_frame_time) {
    for (std::size_t f = 0; f < kClosing.size(); ++f) {
        for (int i : kClosing[f]) show_note(i, true);
        co_await wait(f + 1 == kClosing.size() ? last_frame_time : frame_time);
    }
}

void BONUS_9::ANIMAR_BONUS_PASO_1(int demon_e) {
    DEMON = demon_e;
    start_sequence(PASO_1());
}

// Runs the opening up to the first offer. The notes are faded back in first if the pay-table
// switch had faded them out, since the shuffle only turns them on and off and leaves their alpha
// alone.
Sequence BONUS_9::PASO_1() {
    if (!DOLARES) co_await fade();
    if (SONIDO) SONIDO->mutear(true);
    set_bloqueo(true);
    // While this is on, click() ignores BOTON_PAYT, so that button cannot fade the notes away
    // during the bonus.
    if (SLOTC) SLOTC->set_bonus_running(true);
    co_await wait(1.4);
    if (ANIMA_DOLAR) ANIMA_DOLAR->set_active(true);
    // Not awaited: the screen flicker takes 6 x 0.4 = 2.4 s beside the shuffle's 8 x 7 x 0.05 =
    // 2.8 s, so it is over before PASO_2 sets its own pictures. A longer flicker or fewer rounds
    // would mix the two.
    start_sequence(INTERCALAR(0, 13, 6));
    log_line("PASO 1");
    show_all_notes(false);
    co_await shuffle(8, 0.05);
    for (int i : {6, 0, 3}) show_note(i, false);
    co_await wait(0.05);
    co_await closing_pass(0.05, 0.05);
    co_await PASO_2();
}

Sequence BONUS_9::PASO_2() {
    log_line("PASO 2");
    show_all_notes(true);
    co_await wait(0.1);
    if (ANIMA_DOLAR) ANIMA_DOLAR->set_active(false);
    for (int i = 0; i < 5; ++i) {
        log_line("PASO 2/" + std::to_string(i));
        picture(2);
        co_await wait(0.15);
        picture(3);
        co_await wait(0.15);
    }
    OFERTA = 0;
    sonar(50);
    start_sequence(PASO_3(0));
}

// Presents offer `k`, 0 to 3. From the second offer on, the closing pass first fills the panel
// again. That and the short wait take 0.33 s, longer than the 0.25 s the previous PASO_4 may need
// to notice STOP and tidy up, so its cleanup does not reset the loop_clip set here.
Sequence BONUS_9::PASO_3(int k) {
    OFERTA = k;
    log_line("PASO 3");
    if (k > 0) {
        sonar(50);
        show_buttons(false);
        side_lights(-1);
        co_await wait(0.03);
        co_await closing_pass(0.03, 0.15);
    }
    show_all_notes(false);
    picture(4 + k);
    sonar(52);
    const PrefStore* store = world().service<PrefStore>();
    const bool sound_on = store && store->get(keys::V0021) == 1;
    loop_clip = sound_on ? 0 : -1;
    co_await wait(1.0);

    // Must not come earlier: NEXT raised STOP to end the previous PASO_4, whose loop looks at it
    // up to 0.25 s later. Clearing it before then would leave two waiting loops running.
    STOP = false;
    multi_num = 3 - k;
    offer = draw_banknote_offer(world().random());
    multi_bet = offer.multi_bet;
    for (int i = 0; i < 10; ++i) {
        if (!offer.taken[static_cast<std::size_t>(i)]) continue;
        if (SONIDO) SONIDO->sonar_pitch_id_vol(51, reveal_pitch(multiplicador[static_cast<std::size_t>(i)]));
        show_note(i, true);
        co_await wait(0.75);
    }
    co_await wait(0.25);
    loop_clip = -1;
    sonar(55);
    co_await wait(0.4);
    co_await PASO_4();
}

Sequence BONUS_9::PASO_4() {
    // The fourth offer is final, so it goes straight to the pay without opening the buttons. This
    // also keeps NEXT from raising OFERTA above 3.
    if (OFERTA >= 3) {
        co_await PASO_5();
        co_return;
    }
    const PrefStore* store = world().service<PrefStore>();
    if (store && store->get(keys::V0021) == 1) loop_clip = 1;
    picture(8);
    led_text(TX_LEFT, multi_num);
    // Widened before multiplying, so the product is worked out in 64 bits.
    led_text(TX_CURRENT, static_cast<std::int64_t>(multi_bet) * DEMON);
    co_await wait(1.0);
    ESPERANDO = true;
    int c = 0;
    // Blinks the buttons with no time limit until click() raises STOP. After seven rounds, 3.5 s,
    // the amounts give way to picture 10 and the side lights blink too, lit while the buttons are
    // off.
    while (!STOP) {
        show_buttons(false);
        if (c >= 7) side_lights(9);
        co_await wait(0.25);
        // A choice made in the dark half ends here, before the buttons come back on.
        if (STOP) break;
        show_buttons(true);
        if (c >= 6) side_lights(-1);
        co_await wait(0.25);
        ++c;
        if (c == 7) {
            picture(10);
            if (TX_LEFT) TX_LEFT->text.clear();
            if (TX_CURRENT) TX_CURRENT->text.clear();
        }
    }
    loop_clip = -1;
    if (TX_LEFT) TX_LEFT->text.clear();
    if (TX_CURRENT) TX_CURRENT->text.clear();
    show_buttons(false);
    side_lights(-1);
}

// Shows the taken offer and pays it. DEMON scales only the figure on the screen; the controller is
// given the bare multiplier sum, so with a sum of 12 and DEMON 5 the screen amount is 60 and the
// controller gets 12. The running flag drops only after the payout call.
Sequence BONUS_9::PASO_5() {
    picture(11);
    sonar(54);
    if (SONIDO) SONIDO->mutear(false);
    led_text(TX_FINAL, static_cast<std::int64_t>(multi_bet) * DEMON);
    co_await wait(4.0);
    set_bloqueo(false);
    if (SLOTC) SLOTC->ganas_de_bonus(multi_bet);
    if (TX_FINAL) TX_FINAL->text.clear();
    if (SLOTC) SLOTC->set_bonus_running(false);
    show_all_notes(true);
    picture(1);
}

void BONUS_9::update() {
    if (!world().input().pointer_down()) return;
    if (const std::string name = world().touched_name(); !name.empty()) click(name);
}

// Clearing ESPERANDO at once makes the first choice the only one for an offer: a second touch
// finds it false until the next PASO_4 is ready.
void BONUS_9::click(const std::string& name) {
    if (name == "BOTON_OK" && ESPERANDO) {
        ESPERANDO = false;
        STOP = true;
        start_sequence(PASO_5());
        log_line("BOTON_OK");
    } else if (name == "BOTON_NEXT" && ESPERANDO) {
        ESPERANDO = false;
        STOP = true;
        ++OFERTA;
        start_sequence(PASO_3(OFERTA));
        log_line("BOTON_NEXT");
    } else if (name == "BOTON_PAYT" && SLOTC && !SLOTC->bonus_running()) {
        CAMBIAR();
    }
}

void BONUS_9::CAMBIAR() {
    if (CAMBIANDO) return;
    start_sequence(fade());
}

Sequence BONUS_9::fade() {
    CAMBIANDO = true;
    if (DOLARES) {
        // The last step lands at about 0.028, so the exact end value is set after the loop; fading
        // in stops at about 0.972 and is finished the same way.
        for (float a = 1; a >= 0; a -= 0.036f) {
            set_alpha(a);
            co_await wait(0.005);
        }
        set_alpha(0);
        DOLARES = false;
    } else {
        for (float a = 0; a <= 1; a += 0.036f) {
            set_alpha(a);
            co_await wait(0.005);
        }
        set_alpha(1);
        DOLARES = true;
    }
    CAMBIANDO = false;
}

void BONUS_9::inspect(FieldList& out) const {
    out.add("ENBONUS", SLOTC ? SLOTC->bonus_running() : false);
    out.add("DEMON", DEMON);
    out.add("OFERTA", OFERTA);
    out.add("multi_bet", multi_bet);
    out.add("multi_num", multi_num);
    out.add("ESPERANDO", ESPERANDO);
    out.add("STOP", STOP);
    out.add("TIRADA", TIRADA);
    out.add("DOLARES", DOLARES);
    out.add_list("taken", offer.taken);
}

}  // namespace zel
