/*
 * Runs the bonus wheel from input to payout. Ticket presses, purchases and share rewards meet in
 * begin_spin, which starts the coroutine that turns the wheel, pays the segment and then looks for
 * the next owed spin. The girando flag is the lock they share: it goes up when a spin is accepted
 * and comes down after the payout, while saliendo_ shuts input once the fade-out begins. Prizes
 * are paid from multi_, so cargarruleta must have loaded the table before the spin that uses it.
 * Pins passing the trigger write posicion, which the payout reads after the wheel has stopped.
 */
#include "wheel/ruleta.h"

#include <algorithm>
#include <charconv>
#include <string>

#include "bonus/animar_cartel.h"
#include "bonus/creador_coins.h"
#include "display/hub_general.h"
#include "display/text_setters.h"
#include "engine/collider.h"
#include "engine/log.h"
#include "engine/render_components.h"
#include "engine/world.h"
#include "popups/load_cartel.h"
#include "settings/sonidos.h"
#include "state/balance.h"
#include "state/keys.h"
#include "state/pref_store.h"
#include "wheel/rules/spin_plan.h"
#include "wheel/rules/wheel_geometry.h"
#include "wheel/rules/wheel_prizes.h"
#include "wheel/wheel_rewards.h"

namespace zel {
namespace {

constexpr const char* kLobbyScene = "slot_all";
constexpr int kSoundSpin = 3, kSoundPrize = 6;

std::string float_text(float f) {
    char buf[32];
    auto [p, ec] = std::to_chars(buf, buf + sizeof buf, f);
    return ec == std::errc() ? std::string(buf, p) : "0";
}

// The segment a pin's name gives: "0" to "21", nothing else.
int segment_of(const std::string& name) {
    int i = -1;
    auto [end, ec] = std::from_chars(name.data(), name.data() + name.size(), i);
    // A number followed by other characters is refused as a whole, so "7b" gives -1 and not 7.
    if (name.empty() || ec != std::errc{} || end != name.data() + name.size()) return -1;
    return i >= 0 && i < wheel::kSegments ? i : -1;
}

}  // namespace

PrefStore* RULETA::store() const {
    return world().service<PrefStore>();
}

void RULETA::sonar(int n) {
    if (SONIDO) SONIDO->sonar(n);
}

void RULETA::start() {
    started_ = true;
    fadeopen();
    show_tickets();
    cargarruleta(1);
}

void RULETA::update() {
    // Input goes first, so a SPIN press or a departure in this frame takes effect before an owed
    // spin can claim the wheel.
    clic();
    // The purchase controller writes a confirmed spin straight into the owed list; an idle wheel plays it.
    if (!girando && !saliendo_ && faded_in_) start_owed_spin();
}

void RULETA::show_tickets() {
    const PrefStore* s = store();
    if (!tx_ticket || !s) return;
    SetTextos(*tx_ticket, "<coin>C</coin> " + std::to_string(s->get(keys::V004)), "CARTEL_AMARILLO");
}

void RULETA::refresh_hud() {
    if (HUB_GENERAL) HUB_GENERAL->ACLTUALIZARMARCADOR();
}

void RULETA::cargarruleta(int multiplo) {
    const PrefStore* s = store();
    const std::int32_t level = s ? s->get(keys::V003) : 1;
    if (level < 1) log_line("wheel: level " + std::to_string(level) + " is read as 1 for the prizes");
    multi_ = wheel::prize_multi(level, multiplo);
    // Payouts and labels use the integer multi_; a float cannot hold every whole number above
    // 16,777,216, so the public copy may be rounded.
    multi = static_cast<float>(multi_);
    log_line("multi" + std::to_string(multi_));
    for (int i = 0; i < kSegments; ++i) {
        const auto k = static_cast<std::size_t>(i);
        const std::int64_t p = wheel::segment_prize(i, multi_);
        puntos[k] = std::to_string(p);
        if (TR[k]) SetTextos(*TR[k], wheel::label_text(p), i == 0 ? "ruleta_rojo" : "ruleta_blanco");
    }
}

void RULETA::clic() {
    const Input& in = world().input();
    const bool idle = !girando && !saliendo_;
    if (in.back_pressed() && idle) {
        // A popup on screen takes the Back key for itself.
        if (!CARTEL_L || CARTEL_L->EN_CARTEL == -1) fadeclose();
    }
    // The presses below test the flags afresh instead of using idle, because Back may have begun
    // the departure earlier in this same call.
    if (!in.pointer_down()) return;
    const std::string touched = world().touched_name();
    if (touched == "SPIN") {
        a_spin();
    } else if (touched == "EXIT" && !girando && !saliendo_) {
        fadeclose();
    }
}

void RULETA::a_spin() {
    if (girando || saliendo_) return;
    const PrefStore* s = store();
    if (!s || s->get(keys::V004) <= 0) return;
    // Busy from this moment: a second press during the centre's pulse must not start a second spin.
    girando = true;
    start_sequence(ticket_spin());
}

Sequence RULETA::ticket_spin() {
    // The pulse plays before the ticket is spent, scaling the centre's x and y by the curve and
    // leaving its z alone.
    for (float t = 0; t < 1;) {
        t += 0.05f;
        if (centro_r) {
            const float k = curva.evaluate(t);
            Vec3 scale = centro_r->transform().local_scale();
            scale.x = k;
            scale.y = k;
            centro_r->transform().set_local_scale(scale);
        }
        co_await wait(0.01);
    }
    sonar(kSoundSpin);
    PrefStore* s = store();
    // A missing store counts as zero tickets, so the early return below also covers the uses of s
    // after it. The count is read again here because the one a_spin checked is older than the
    // pulse.
    const std::int32_t tickets = s ? s->get(keys::V004) : 0;
    if (tickets <= 0) {
        // The tickets went (a server restore) while the centre pulsed: no ticket, no spin.
        log_line("wheel: no ticket left to spend; the spin is not played");
        girando = false;
        co_return;
    }
    // The ticket is spent before the first turn, so leaving the scene in mid-spin does not give it
    // back.
    s->set(keys::V004, tickets - 1);
    show_tickets();
    if (tickets - 1 == 0 && HUB_GENERAL) HUB_GENERAL->mostrarruleta(false);
    refresh_hud();
    begin_spin();
}

void RULETA::buffo(int multiplo) {
    PrefStore* s = store();
    if (!s) return;
    // Kept owed until its spin starts, so a spin paid for survives a busy wheel, the player leaving and
    // the game closing.
    ::zel::owe_spin(*s, multiplo);
    // The spin that starts here may be an older owed one; the new multiplier then stays in the
    // list for a later turn.
    if (!start_owed_spin()) log_line("wheel: a spin at " + std::to_string(multiplo) + " waits for the wheel");
}

bool RULETA::start_owed_spin() {
    // These checks come before the take, so a wheel that is busy, leaving or still fading in
    // leaves the owed list untouched.
    if (girando || saliendo_ || !started_ || !faded_in_) return false;
    PrefStore* s = store();
    if (!s) return false;
    const int m = take_owed_spin(*s);
    if (m == 0) return false;
    // The table must be loaded before the spin begins, so that the labels on the turning wheel and
    // the payout use the same multiplier.
    cargarruleta(m);
    if (CARTEL_L) CARTEL_L->go_CARTELES(0, kSpinOfferPopup);
    begin_spin();
    return true;
}

void RULETA::a_spin2() {
    if (girando || saliendo_) return;
    begin_spin();
}

void RULETA::FACEBOOK_OK() {
    // A refusal ends here with no spin. Otherwise the spin goes through buffo, so it waits its
    // turn if the wheel is busy.
    if (!take_share_reward(world())) return;
    refresh_hud();
    buffo(wheel::kShareMultiplier);
}

void RULETA::begin_spin() {
    girando = true;
    // A pin from an earlier spin must never name this one's prize.
    posicion.clear();
    start_sequence(Girar_ruleta());
}

void RULETA::turn_by(float degrees) {
    // Plan turns are clockwise and the angle counts counterclockwise, hence the subtraction.
    // Wrapping keeps the angle in [-180, 180): from -179, a turn of 3 gives 178.
    angle_ = wheel::wrap_degrees(angle_ - degrees);
    if (Ruleta_movil) Ruleta_movil->transform().set_local_euler({0, 0, angle_});
}

Sequence RULETA::Girar_ruleta() {
    velocidad = 3;
    // This one draw decides how far the wheel turns. A draw of 2,000 gives a rate of 0.04, hence a
    // cruise of about 75 frames between roughly 100 of speeding up and 150 of slowing down.
    const float r = wheel::cruise_rate(world().random().range_float(wheel::kDrawMin, wheel::kDrawMax));
    log_line("rand:" + float_text(r));
    last_rate_ = r;
    const wheel::SpinPlan plan = wheel::spin_plan(r);
    const std::int64_t first_frame = world().clock().frame_count();
    for (std::size_t k = 0; k < plan.turns.size(); ++k) {
        turn_by(plan.turns[k]);
        velocidad = plan.speed_at(k);
        co_await wait(0.001);
    }
    last_spin_frames_ = static_cast<int>(world().clock().frame_count() - first_frame);
    // The wheel stays busy through this pause, so a pin that meets the pointer late can still set
    // posicion before ganas reads it.
    co_await wait(0.75);
    ganas();
    co_await wait(0.25);
    // The lock must drop before the next line, since start_owed_spin refuses a busy wheel. If it
    // does start a spin, that spin's own coroutine takes over and this one ends.
    girando = false;
    if (start_owed_spin()) co_return;
    const PrefStore* s = store();
    if (s && s->get(keys::V004) > 0) co_return;
    // With the lock already down, SPIN or a purchase can start a spin during this wait, which is
    // why the state is read again before the offer is shown.
    co_await wait(1.5);
    // Only when nothing else started meanwhile and the player is still here.
    s = store();
    if (girando || saliendo_ || (s && s->get(keys::V004) > 0)) co_return;
    if (CARTEL_L) CARTEL_L->go_CARTELES(1, kSpinOfferPopup);
}

void RULETA::on_trigger_enter(Collider& other) {
    // Each new pin overwrites the last, so the name left when the wheel stops is the winner.
    // Contacts while the wheel is idle are ignored.
    if (girando && other.object().tag == "pivote") posicion = other.object().name();
}

int RULETA::winning_segment() {
    // The pin's name decides when it is a valid segment; the angle is the fallback. At -33
    // degrees, 33 / 16.36 is about 2.02, which rounds to segment 2.
    const int from_pin = segment_of(posicion);
    if (from_pin >= 0) return from_pin;
    const int from_angle = wheel::segment_under_pointer(angle_);
    log_line("wheel: no segment pin named the prize ('" + posicion + "'); paying segment " +
             std::to_string(from_angle) + " under the pointer");
    return from_angle;
}

void RULETA::ganas() {
    const int segment = winning_segment();
    const std::int64_t p = wheel::segment_prize(segment, multi_);
    // The coin shower is given the base value, at most 250, and not the prize, which grows with
    // level and multiplier.
    if (TIRARCOINS) TIRARCOINS->RULETAmonedas(wheel::base_value(segment));
    if (PrefStore* s = store()) add_to_balance(*s, p);
    sonar(kSoundPrize);
    if (MINIWIN) {
        GameObject& b = world().instantiate(*MINIWIN);
        b.transform().set_local_position(banner_position);
        WIN_TEMP = &b;
        ANIMAR_CARTEL_C = b.get<ANIMAR_CARTEL>();
        // The banner's number is 32-bit and is capped at its maximum, while the balance above was
        // credited with the full 64-bit prize.
        if (ANIMAR_CARTEL* a = ANIMAR_CARTEL_C.get())
            a->ganas = static_cast<std::int32_t>(std::min<std::int64_t>(p, INT32_MAX));
    }
    refresh_hud();
    ++spins_paid_;
    last_segment_ = segment;
    last_prize_ = p;
    log_line("wheel: segment " + std::to_string(segment) + " pays " + std::to_string(p));
}

void RULETA::fadeopen() {
    log_line("fadeopen");
    start_sequence(fade_in());
}

Sequence RULETA::fade_in() {
    float alpha = 0.95f;
    if (FADE) FADE->color.a = alpha;
    while (alpha > 0) {
        co_await wait(0.01);
        alpha -= 0.05f;
        if (FADE) FADE->color.a = std::max(alpha, 0.0f);
    }
    // Owed spins are held back until this flag is set, so they do not start behind the fade. One
    // left from an earlier visit is tried at once.
    faded_in_ = true;
    start_owed_spin();
}

void RULETA::fadeclose() {
    if (saliendo_) return;
    // Set before the fade starts, so that a second call returns early and no new spin is accepted
    // while the screen darkens.
    saliendo_ = true;
    log_line("fadeclose");
    start_sequence(fade_out());
}

Sequence RULETA::fade_out() {
    float alpha = 0.05f;
    if (FADE) FADE->color.a = alpha;
    while (alpha < 1) {
        co_await wait(0.01);
        alpha += 0.05f;
        if (FADE) FADE->color.a = std::min(alpha, 1.0f);
    }
    if (!world().load_scene(kLobbyScene)) log_line("wheel: no scene 'slot_all' to go back to");
}

void RULETA::inspect(FieldList& out) const {
    const PrefStore* s = store();
    out.add("girando", girando);
    out.add("saliendo", saliendo_);
    out.add("V004", s ? s->get(keys::V004) : 0);
    out.add("multi", multi_);
    out.add("posicion", posicion.empty() ? std::string("-") : posicion);
    out.add("velocidad", float_text(velocidad));
    out.add("angle", float_text(angle_));
    // Worked out from the angle alone, so it can be compared with last_segment, which normally
    // comes from a pin.
    out.add("under_pointer", wheel::segment_under_pointer(angle_));
    const std::string owed = s ? s->get(keys::RULETA_PENDIENTE) : std::string();
    out.add("owed", owed.empty() ? std::string("-") : owed);
    out.add("spins", spins_paid_);
    out.add("last_segment", last_segment_);
    out.add("last_prize", last_prize_);
    out.add("last_spin_frames", last_spin_frames_);
    out.add("last_rate", float_text(last_rate_));
}

}  // namespace zel
