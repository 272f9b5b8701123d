// The heads-up display (on the object "HUB_GENERAL"): the coin balance, the level and experience bar,
// the experience-doubling badge with its countdown, the sale badge with its countdown, the wheel button
// and the sound indicator. It owns the level rule - the only place where gathered experience becomes
// levels - and reads everything it shows from the player's store; it never credits coins.
//
// Timing: from start, CRONOMETRO runs every second (wheel button, boost and sale countdowns), each time
// just after the wall clock passes a whole second so a countdown is never a second behind, and
// CRONOMETRO_01 every tenth of a second (one balance, level and bar refresh each). Refreshes overlap:
// each is a sequence of its own, and a pulse of the coin counter lasts 40 frames while a new refresh
// starts every 0.1 s.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/component.h"
#include "engine/curve.h"
#include "engine/date_time.h"
#include "engine/field_list.h"
#include "engine/sequence.h"

namespace zel {

class GameObject;
class HudPopups;
class PrefStore;
class SparkEmitter;
class SpriteRenderer;
class TextBox;

class HUB_GENERAL : public ComponentOf<HUB_GENERAL>, public Inspectable {
public:
    void start() override;
    void inspect(FieldList& out) const override;

    // Slides the wheel button in (true) or out (false). A new slide replaces one still running. The
    // button's object is switched off once it is out, so a hidden button takes no touches.
    void mostrarruleta(bool bol);
    void mostrarruleta2() { mostrarruleta(true); }
    // Slides the HUD's own object down into place.
    void mostrarhub();
    // One refresh of the balance, level and bar, as a sequence of its own.
    void ACLTUALIZARMARCADOR();
    // The one-second tick: wheel button, boost countdown, sale countdown.
    void CRONOMETRO();
    // The tenth-of-a-second tick: starts one refresh.
    void CRONOMETRO_01() { ACLTUALIZARMARCADOR(); }
    // Max-bet doubling on or off (while on, a spin earns twice the experience); while a bought boost
    // runs the badge's look is left to the one-second tick.
    void XP_FOR_BETMAX(bool mostrar);
    int betmax_r() const { return betmax ? 2 : 1; }
    // The spark burst of a paid spin: four times, 0.2 s apart, two sparks.
    void ganar_exp();
    // The level rule, then the bar and the level caption. Before the HUD has started (and read the
    // level) it does nothing: the first refresh runs it.
    void mostrar_exp();
    // With a non-zero valor flips the sound setting "V0021"; then shows `sonido` exactly when it is on.
    void cambiarsonido(int valor);

    int exp_gains() const { return exp_gains_; }
    int exp_refreshes() const { return exp_refreshes_; }

    // Scene data and references (wired by the scene).
    AnimationCurve curva;       // slides, evaluated on 0..1 and clamped to 0..1
    AnimationCurve curva_cash;  // the coin counter's scale pulse on 0..1
    std::string material1;      // the x2 badge while experience doubling is on
    std::string material2;      // ... and off
    GameObject* SALE = nullptr;
    GameObject* RULETA = nullptr;
    GameObject* sonido = nullptr;
    GameObject* T_CASH_go = nullptr;
    SpriteRenderer* storex2 = nullptr;
    SpriteRenderer* barrax2 = nullptr;
    TextBox* T_XPX2 = nullptr;
    TextBox* T_OFERTA = nullptr;
    TextBox* T_OFERTATIME = nullptr;
    TextBox* T_STOREBUY = nullptr;
    TextBox* T_STOREBUYCOINS = nullptr;
    TextBox* T_CASH = nullptr;
    TextBox* T_LEVEL = nullptr;
    HudPopups* LOAD_CARTEL = nullptr;  // the popup manager
    GameObject* BARRA = nullptr;
    SparkEmitter* particulas = nullptr;
    // The scene's neon font has no coin glyph: when set, the "@" that opens the coin counter keeps its
    // place but is not drawn, and a coin picture placed by the scene shows through.
    bool hide_coin_glyph = false;

    // State.
    bool betmax = false;
    bool RULETA_ARRIBA = false;
    std::int32_t totalsegundos = 0, segundos = 0, minutos = 0, horas = 0;
    std::int64_t ULTIMOCASH = 0;
    std::int64_t ULTIMOCASH_TEMP = 0;
    DateTime fechaatual;
    std::int64_t cuentaatras = 0;  // seconds left of the countdown being worked out
    std::int32_t NIVEL = 0;

private:
    PrefStore* store() const;
    // The balance as the counter reads it: 0 when absent or broken (one diagnostic per broken text).
    std::int64_t balance();
    bool boost_running() const;
    // CRONOMETRO, then the next tick in the first frame after the wall clock's next whole second.
    void one_second_tick();
    // Splits cuentaatras into the countdown fields and returns "HH:MM:SS".
    std::string split_countdown();
    void look_doubling_on();
    void look_doubling_off();
    Sequence slide_hud();
    Sequence slide_wheel(bool in);
    Sequence refresh();
    Sequence spark_burst();

    bool started_ = false;
    bool last_tick_on_second_ = false;  // the last one-second tick read the wall clock on a whole second
    SequenceHandle wheel_slide_;
    // What was last reported as broken, so a value read every tick is reported once.
    std::string bad_balance_;
    std::string bad_boost_date_;
    std::string bad_sale_date_;
    std::optional<std::int32_t> level_without_next_;
    int exp_gains_ = 0;
    int exp_refreshes_ = 0;
};

// The countdown split of `seconds` (whole, cut toward zero): hours, minutes and seconds, each with at
// least two digits ("-01" below zero); hours above 99 take more.
std::string countdown_text(std::int64_t hours, std::int64_t minutes, std::int64_t seconds);

}  // namespace zel
