#include "display/hub_general.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <variant>

#include "display/hud_popups.h"
#include "display/level_table.h"
#include "display/spark_emitter.h"
#include "display/text_setters.h"
#include "engine/culture.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/render_components.h"
#include "engine/wall_clock.h"
#include "engine/world.h"
#include "state/balance.h"
#include "state/keys.h"
#include "state/pref_store.h"

namespace zel {
namespace {

constexpr const char* kYellow = "neon_yellow";
constexpr const char* kRed = "neon_red";

// Bar-frame tints while experience doubling is on and off.
constexpr Color kTintDoubling{0.95f, 0.30f, 0.37f, 0.64f};
constexpr Color kTintPlain{0.95f, 0.95f, 0.50f, 0.64f};

// Slides and the coin pulse take 40 steps of 0.025 on the curve (t = 0 .. 0.975), one per frame. The
// steps are counted, not summed, so float drift never adds or drops a step.
constexpr int kSteps = 40;
constexpr float kStep = 0.025f;

// Wider than a phone's 9:16 is drawn as it is; a taller screen gets a 9:16 band across its middle.
constexpr float kTallestAspect = 0.56f;
constexpr float kDesignAspect = 0.5625f;

std::string at_least_two_digits(std::int64_t v) {
    const std::uint64_t size = v < 0 ? 0 - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
    std::string digits = std::to_string(size);
    if (digits.size() < 2) digits.insert(0, "0");
    return (v < 0 ? "-" : "") + digits;
}

std::int32_t to_i32(std::int64_t v) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

// The one-second tick runs this long after the wall clock's whole second, so that a frame that lands
// on the second itself (and reads it a hair early) is not the one that shows the new countdown.
constexpr double kPastTheSecond = 0.001;

// Whole seconds from now to `end`, cut toward zero: 2.6 s left shows 2, 0.5 s past still shows 0.
std::int64_t whole_seconds_left(const WallClock& clock, DateTime end) {
    return static_cast<std::int64_t>(std::trunc(seconds_until(clock, end)));
}

void set_world_y(GameObject& o, float y) {
    Vec3 p = o.transform().position();
    p.y = y;
    o.transform().set_position(p);
}

}  // namespace

std::string countdown_text(std::int64_t hours, std::int64_t minutes, std::int64_t seconds) {
    return at_least_two_digits(hours) + ":" + at_least_two_digits(minutes) + ":" +
           at_least_two_digits(seconds);
}

PrefStore* HUB_GENERAL::store() const {
    return world().service<PrefStore>();
}

std::int64_t HUB_GENERAL::balance() {
    const PrefStore* s = store();
    const PrefValue* v = s ? s->find(keys::V1000.name()) : nullptr;
    if (!v) return 0;
    const std::string* text = std::get_if<std::string>(v);
    if (text) {
        if (std::optional<std::int64_t> n = parse_int64(*text)) {
            bad_balance_.clear();
            return *n;
        }
    }
    // Read ten times a second: tell about a broken balance once, not at every refresh.
    const std::string what = text ? *text : "\x1f" + std::string(type_name(pref_type(*v)));
    if (what != bad_balance_) {
        bad_balance_ = what;
        (void)read_balance(*s);  // writes the diagnostic line
    }
    return 0;
}

bool HUB_GENERAL::boost_running() const {
    const PrefStore* s = store();
    return s && s->has(keys::V0013) && !s->get(keys::V0013).empty();
}

std::string HUB_GENERAL::split_countdown() {
    const std::int64_t s = cuentaatras;
    const std::int64_t h = s / 3600;
    const std::int64_t m = s / 60 - h * 60;
    const std::int64_t sec = s % 60;
    totalsegundos = to_i32(s);
    horas = to_i32(h);
    minutos = to_i32(m);
    segundos = to_i32(sec);
    return countdown_text(h, m, sec);
}

void HUB_GENERAL::start() {
    // A screen taller than 9:16 shows the game in a 9:16 band across its middle.
    const Vec2 screen = world().screen_size();
    if (screen.x > 0 && screen.y > 0 && screen.x / screen.y < kTallestAspect) {
        GameObject* cam_object = world().find("Main Camera");
        if (Camera* cam = cam_object ? cam_object->get<Camera>() : nullptr) {
            const float a = screen.x / screen.y / kDesignAspect;
            cam->viewport = {0, (1 - a) / 2, 1, a};
        }
    }
    // Keeping the screen awake while the game runs is the platform's business (the window backend and
    // the phone's activity), not the HUD's.

    PrefStore* s = store();
    ULTIMOCASH = s && s->has(keys::V1000) ? balance() : 0;
    NIVEL = s ? s->get(keys::V003) : 0;
    started_ = true;

    if (T_OFERTA) SetTextos(*T_OFERTA, "SALE", kYellow);
    if (T_STOREBUY) SetTextos(*T_STOREBUY, "BUY", kYellow);
    if (T_STOREBUYCOINS) SetTextos(*T_STOREBUYCOINS, "COINS", kYellow);

    // Both first run in this frame's resume phase, after the slides below have started.
    invoke([this] { one_second_tick(); }, 0);
    invoke_repeating([this] { CRONOMETRO_01(); }, 0, 0.1);

    mostrarhub();
    if (s && s->get(keys::V004) > 0) mostrarruleta(true);
    ACLTUALIZARMARCADOR();
    cambiarsonido(0);
}

void HUB_GENERAL::inspect(FieldList& out) const {
    out.add("NIVEL", NIVEL);
    out.add("ULTIMOCASH", ULTIMOCASH);
    out.add("betmax", betmax);
    out.add("RULETA_ARRIBA", RULETA_ARRIBA);
    out.add("horas", horas);
    out.add("minutos", minutos);
    out.add("segundos", segundos);
    out.add("exp_gains", exp_gains_);
}

// ---- Slides ----

Sequence HUB_GENERAL::slide_hud() {
    for (int k = 0; k < kSteps; ++k) {
        const float c = clamp01(curva.evaluate(kStep * static_cast<float>(k)));
        set_world_y(object(), 2 - 2 * c);
        co_await wait(0.001);
    }
}

Sequence HUB_GENERAL::slide_wheel(bool in) {
    for (int k = 0; k < kSteps; ++k) {
        const float c = clamp01(curva.evaluate(kStep * static_cast<float>(k)));
        if (RULETA) set_world_y(*RULETA, in ? 2 * c - 2 : -2 * c);
        co_await wait(0.001);
    }
    if (!in && RULETA) RULETA->set_active(false);
}

void HUB_GENERAL::mostrarhub() {
    if (!object().active_in_hierarchy()) return;
    start_sequence(slide_hud());
}

void HUB_GENERAL::mostrarruleta(bool bol) {
    RULETA_ARRIBA = bol;
    wheel_slide_.stop();
    if (!RULETA) return;
    if (bol) RULETA->set_active(true);
    if (!object().active_in_hierarchy()) {
        // Nothing animates on a hidden HUD: the button simply is where the slide would leave it.
        set_world_y(*RULETA, bol ? 2 * clamp01(curva.evaluate(kStep * (kSteps - 1))) - 2 : -2.0f);
        if (!bol) RULETA->set_active(false);
        return;
    }
    wheel_slide_ = start_sequence(slide_wheel(bol));
}

// ---- Refresh ----

void HUB_GENERAL::ACLTUALIZARMARCADOR() {
    if (!object().active_in_hierarchy()) return;
    start_sequence(refresh());
}

Sequence HUB_GENERAL::refresh() {
    co_await wait(0.01);
    const std::int64_t now = balance();
    if (ULTIMOCASH != now) {
        ULTIMOCASH_TEMP = ULTIMOCASH;
        ULTIMOCASH = now;
        const bool rose = ULTIMOCASH_TEMP < ULTIMOCASH;
        for (int k = 0; k < kSteps; ++k) {
            if (rose && T_CASH_go) {
                const float scale = curva_cash.evaluate(kStep * static_cast<float>(k));
                Vec3 v = T_CASH_go->transform().local_scale();
                v.x = v.y = scale;
                T_CASH_go->transform().set_local_scale(v);
            }
            co_await wait(0.01);
        }
    }
    if (T_CASH) {
        SetTEXTOMASNUMBER2(*T_CASH, balance(), kYellow, culture_of(world()));
        if (hide_coin_glyph) T_CASH->first_visible_char = 1;
    }
    if (T_CASH_go) T_CASH_go->transform().set_local_scale({1, 1, 1});
    if (T_LEVEL) {
        const PrefStore* s = store();
        SetTextos(*T_LEVEL, "LEVEL " + std::to_string(s ? s->get(keys::V003) : 0), kYellow);
    }
    co_await wait(0.1);
    mostrar_exp();
}

// ---- Level rule ----

void HUB_GENERAL::mostrar_exp() {
    ++exp_refreshes_;
    PrefStore* s = store();
    if (!started_ || !s) return;

    // In a double: the requirements of the top levels are beyond what a float holds exactly.
    double xp = s->get(keys::V002);
    bool gained = false;
    std::optional<double> need = experience_for_next_level(NIVEL);
    while (need && xp >= *need) {
        xp -= *need;
        ++NIVEL;
        gained = true;
        need = experience_for_next_level(NIVEL);
    }
    if (gained) {
        s->set(keys::V002, static_cast<float>(xp));
        s->set(keys::V003, NIVEL);
        if (LOAD_CARTEL) LOAD_CARTEL->go_CARTELES2(1, 6);
        log_line("EL NIVEL ACTUAL ES: " + std::to_string(NIVEL));
    }
    if (!need && level_without_next_ != NIVEL) {
        level_without_next_ = NIVEL;
        log_line("HUD: level " + std::to_string(NIVEL) +
                 " has no next level in the level table; experience " + "is kept but raises no level");
    }

    if (BARRA) {
        // At the top of the table the bar stays full; below the table (a broken level) it stays empty.
        float progress = need ? clamp01(static_cast<float>(xp / *need)) : (NIVEL >= 0 ? 1.0f : 0.0f);
        if (!std::isfinite(progress)) progress = 0;
        {
            Vec3 v = BARRA->transform().local_scale();
            v.x = progress;
            BARRA->transform().set_local_scale(v);
        }
    }
    if (T_LEVEL) SetTextos(*T_LEVEL, "LEVEL " + std::to_string(s->get(keys::V003)), kYellow);
    if (LOAD_CARTEL) LOAD_CARTEL->load_cartel_3();
}

// ---- Experience doubling and sparks ----

void HUB_GENERAL::look_doubling_on() {
    if (barrax2) barrax2->color = kTintDoubling;
    if (storex2) storex2->material = material1;
}

void HUB_GENERAL::look_doubling_off() {
    if (barrax2) barrax2->color = kTintPlain;
    if (storex2) storex2->material = material2;
}

void HUB_GENERAL::XP_FOR_BETMAX(bool mostrar) {
    betmax = mostrar;
    if (boost_running()) return;  // the one-second tick shows the boost
    if (mostrar) {
        look_doubling_on();
        if (T_XPX2) SetTextos(*T_XPX2, "X2", kRed);
    } else {
        look_doubling_off();
        if (T_XPX2) SetTextos(*T_XPX2, "", kYellow);
    }
}

void HUB_GENERAL::ganar_exp() {
    ++exp_gains_;
    if (!particulas || !object().active_in_hierarchy()) return;
    start_sequence(spark_burst());
}

Sequence HUB_GENERAL::spark_burst() {
    for (int i = 0; i < 4; ++i) {
        co_await wait(0.2);
        if (particulas) particulas->emit(2);
    }
}

// ---- One-second tick ----

void HUB_GENERAL::one_second_tick() {
    CRONOMETRO();
    // A countdown to a stored date changes its text just after the wall clock passes a whole second. A
    // tick a plain second after the last one would keep a phase of its own and show each value up to a
    // second too long; this one comes in the first frame after the clock's next whole second. Run on a
    // whole second itself, its text holds for that instant only, so the next comes in the next frame -
    // unless the last tick was on a whole second too: that clock knows no fractions, and gets a plain
    // second.
    const WallClock* clock = world().service<WallClock>();
    const double fraction = clock ? clock->second_fraction() : 0;
    double delay = 1.0;
    if (clock && fraction > 0) {
        delay = 1.0 - fraction + kPastTheSecond;
    } else if (clock && !last_tick_on_second_) {
        delay = kPastTheSecond;
    }
    last_tick_on_second_ = clock && fraction <= 0;
    invoke([this] { one_second_tick(); }, delay);
}

void HUB_GENERAL::CRONOMETRO() {
    PrefStore* s = store();
    if (!s) return;
    if (s->get(keys::V004) > 0 && !RULETA_ARRIBA) mostrarruleta(true);

    // Without a wall clock no time passes: the countdowns neither run nor run out.
    const WallClock* clock = world().service<WallClock>();
    if (clock) fechaatual = clock->now();
    const Culture& culture = culture_of(world());
    auto end_of = [&](const StringKey& key, std::string& reported) -> std::optional<DateTime> {
        if (!clock) return std::nullopt;
        const std::string text = s->get(key);
        std::optional<DateTime> end = culture.parse_date_time(text);
        if (!end && text != reported) {
            reported = text;
            log_line("HUD: \"" + std::string(key.name()) + "\" holds \"" + text.substr(0, 40) +
                     "\", not a date; its countdown is not shown");
        }
        return end;
    };

    if (boost_running()) {
        look_doubling_on();
        if (std::optional<DateTime> end = end_of(keys::V0013, bad_boost_date_)) {
            cuentaatras = whole_seconds_left(*clock, *end);
            const std::string text = split_countdown() + (betmax ? "\nX4" : "\nX2");
            if (T_XPX2) SetTextos(*T_XPX2, text, kRed);
            if (cuentaatras < 0) {
                look_doubling_off();
                s->erase(keys::V0013);
                if (T_XPX2) SetTextos(*T_XPX2, "", kRed);
            }
        }
    }

    if (s->get(keys::V0020) != 1) {
        if (SALE) SALE->set_active(false);
        return;
    }
    if (SALE) SALE->set_active(true);
    std::optional<DateTime> end = end_of(keys::V0006, bad_sale_date_);
    if (!end) return;
    cuentaatras = whole_seconds_left(*clock, *end);
    const std::string text = split_countdown();
    if (T_OFERTATIME) SetTextos(*T_OFERTATIME, text, kYellow);
    if (LOAD_CARTEL) LOAD_CARTEL->TIMER(at_least_two_digits(minutos) + ":" + at_least_two_digits(segundos));
    if (cuentaatras < 0) {
        s->set(keys::V0020, 0);
        if (T_OFERTA) SetTextos(*T_OFERTA, "SALE", kYellow);
    }
}

// ---- Sound ----

void HUB_GENERAL::cambiarsonido(int valor) {
    PrefStore* s = store();
    if (!s) return;
    // Wide enough that a restored INT32_MAX flips like any other odd value instead of overflowing.
    if (valor != 0)
        s->set(keys::V0021, static_cast<std::int32_t>((std::int64_t{s->get(keys::V0021)} + 1) % 2));
    if (sonido) sonido->set_active(s->get(keys::V0021) == 1);
}

}  // namespace zel
