// The slot controller (on the object "SLOTS"): the bet ladder and the current bet, the debit and
// experience of each paid spin, spin requests, the transfer of a win into the balance with its tier,
// the free-spin and respin banners, and the hand-offs to and from the bonus games.
#pragma once

#include <array>
#include <cstdint>

#include "bonus/bonus_payout.h"
#include "engine/component.h"
#include "engine/curve.h"
#include "engine/field_list.h"
#include "engine/game_object.h"
#include "engine/math.h"
#include "slots/rules/bet_ladder.h"

namespace zel {

class SLOT_1;
class BONUS;
class BONUS_9;
class ANIMAR_CARTEL;
class HUB_GENERAL;
class LOAD_CARTEL;
class COMPARTE;
class CREADOR_COINS;
class SONIDOS;
class TextBox;
class Camera;

class SLOT_C : public ComponentOf<SLOT_C>, public Inspectable, public BonusPayout {
public:
    void inspect(FieldList& out) const override;
    void start() override;

    // A spin request (the spin button, or auto-spin at the end of a spin).
    void spin();
    // Changes the bet: 1 up, -1 down, 99 the highest the balance covers, 11 the lowest, 0 refresh only.
    void cambiardenom(int valor);
    void cambiarbet();
    // Experience earned by a spin at bet `denom`.
    float experiencia(int denom) const;
    void FREESPINMETHO();
    void Mostrar_respin();
    // The banknote offer bonus pays `win2` bet multiples.
    void ganas_de_bonus(double win2) override;
    void set_bonus_running(bool on) override { ENBONUS = on; }
    bool bonus_running() const override { return ENBONUS; }
    // The win transfer, started by the evaluation with WIN in bet multiples.
    Sequence transferir();
    // The bounce of wheel `rueda` after it snapped.
    Sequence rebote(int rueda);
    // Moves the camera and the screen's panels to the landscape (true) or portrait layout; `ocultar`
    // false hides the tournament and information panels at once instead of moving them.
    void HORIZONTAL(bool ahorizontal, bool ocultar);

    bool POSICION_VERTICAL = true;
    float altura_cartel = 2.5f;
    std::array<GameObject*, 2> PF_BONUS{};  // hydra bonus, banknote offer bonus
    ObjectRef BONUSTEMP;               // the hydra bonus while it runs; empty once it has destroyed itself
    ComponentRef<BONUS> BONUS_SCRIPT;  // its game logic, likewise
    SLOT_1* SLOT = nullptr;
    ComponentRef<BONUS_9> BONUS9;  // machine 9's banknote panel, made at start
    GameObject* BIGWIN = nullptr;
    GameObject* MEGAWIN = nullptr;
    GameObject* MINIWIN = nullptr;
    GameObject* FREESPIN = nullptr;
    GameObject* FREESPIN_maq8 = nullptr;
    GameObject* RESPIN = nullptr;
    GameObject* REBONUS = nullptr;
    // The last banner made and its animation; banners remove themselves, so these empty when it goes.
    ObjectRef WIN_TEMP;
    ComponentRef<ANIMAR_CARTEL> ANIMAR_CARTEL_C;
    bool ENBONUS = false;
    bool SPIN_HOLD = false;
    bool SPIN_BOO = false;
    int NIVEL = 0;
    int DENOM = kBetLadder[0];
    int IDDENOM = 0;
    // The win being transferred: bet multiples after a spin, coins after a hydra bonus. Held as a
    // double so large coin amounts stay exact.
    double WIN = 0;
    std::array<int, 17> listdemon{};
    std::array<int, 17> listXP{};
    int num_listdemon = kTopBetIndex;
    AnimationCurve CURVA;

    // The elements the orientation layout moves.
    GameObject* FADE = nullptr;
    GameObject* carteleslobby = nullptr;
    GameObject* torneo_float = nullptr;
    GameObject* INFO = nullptr;
    GameObject* MARCADOR = nullptr;
    GameObject* screen_camara = nullptr;
    Camera* screen_camara_camera = nullptr;
    bool girandopantalla = false;

    TextBox* T_DENOM = nullptr;  // the bet box
    TextBox* T_WIN = nullptr;    // the win box
    HUB_GENERAL* HUB = nullptr;
    LOAD_CARTEL* CARTELES = nullptr;
    COMPARTE* comparte = nullptr;
    CREADOR_COINS* TIRARCOINS = nullptr;
    SONIDOS* SONIDO = nullptr;

private:
    void cambiardenom2(int valor);
    void take_bet();
    void show_denom();
    void open_store();
    void sonar(int n);
    int machine() const;
    GameObject* banner(GameObject* templ, Vec3 at, std::int64_t ganas);
    Sequence MARCARWIN(double WIN2);
    Sequence desMARCARWIN();
    Sequence bonnus();
};

}  // namespace zel
