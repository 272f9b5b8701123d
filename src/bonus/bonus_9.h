// Machine 9's banknote panel ("bonus_9(Clone)"): an LED screen over ten banknotes. Its screen zooms on
// every spin; on the bonus symbol it shuffles the banknotes and makes up to four offers, each a handful
// of banknotes whose multipliers add up; the player takes one with OK or asks for the next with NEXT,
// and the fourth is taken without asking. The slot controller pays the taken offer times the bet.
#pragma once

#include <array>
#include <string>

#include "bonus/bonus_payout.h"
#include "bonus/rules/banknote_offer.h"
#include "engine/component.h"
#include "engine/field_list.h"
#include "engine/render_components.h"

namespace zel {

class SONIDOS;
class ORIENTACION;
class TextBox;

class BONUS_9 : public ComponentOf<BONUS_9>, public Inspectable {
public:
    void start() override;
    void update() override;
    void remap(const CloneMap& map) override;
    void inspect(FieldList& out) const override;

    // The screen zoom of a spin.
    void ANIMAR_PANTALLA();
    // Runs the whole bonus at the denomination `demon_e`.
    void ANIMAR_BONUS_PASO_1(int demon_e);
    // A touch on the panel (OK, NEXT, or the pay-table switch).
    void click(const std::string& name);
    // Fades the banknotes out or back in.
    void CAMBIAR();

    std::array<GameObject*, 10> billetes_GO{};
    std::array<GameObject*, 2> botones_GO{};  // OK, NEXT
    std::array<SpriteRef, 14> S_LED{};        // the LED screen pictures
    bool STOP = false;
    int DEMON = 0;
    TextBox* TX_CURRENT = nullptr;
    TextBox* TX_LEFT = nullptr;
    TextBox* TX_FINAL = nullptr;
    BonusPayout* SLOTC = nullptr;  // the slot controller, found on "SLOTS"
    SONIDOS* SONIDO = nullptr;     // found on "SONIDO"
    bool ESPERANDO = false;
    int OFERTA = 0;
    int multi_bet = 0;
    int multi_num = 0;
    int TIRADA = 0;
    int loop_clip = -1;     // the loop sonido_b plays: 0 while drawing, 1 while deciding, -1 none
    float MAT_dolares = 1;  // the banknotes' alpha
    bool CAMBIANDO = false;
    bool DOLARES = true;
    GameObject* PANTALLA_LED_GO = nullptr;
    GameObject* ANIMA_DOLAR = nullptr;
    SpriteRenderer* PANTALLA_LED = nullptr;
    SpriteRenderer* PANTALLA_LED_R = nullptr;
    SpriteRenderer* PANTALLA_LED_L = nullptr;
    std::array<int, 10> multiplicador = kBanknoteMultiplier;
    std::array<int, 10> int_rand = kDrawThreshold;
    std::array<int, 10> int_orden = kDrawOrder;
    BanknoteOffer offer;  // the offer on screen
    bool locked_orientation = false;

private:
    Sequence zoom(int m);
    Sequence PASO_1();
    Sequence PASO_2();
    Sequence PASO_3(int k);
    Sequence PASO_4();
    Sequence PASO_5();
    Sequence INTERCALAR(int a, int b, int c);
    Sequence shuffle(int rounds, double frame_time);
    Sequence closing_pass(double frame_time, double last_frame_time);
    Sequence fade();
    void picture(int n);
    void side_lights(int n);  // -1 clears them
    void show_buttons(bool on);
    void show_note(int i, bool on);
    void show_all_notes(bool on);
    void set_alpha(float a);
    void led_text(TextBox* box, std::int64_t amount);
    void sonar(int n);
    void set_bloqueo(bool on);
};

}  // namespace zel
