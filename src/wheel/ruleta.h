// The bonus wheel's controller (`RULETA`, on the pointer object "RULETA/EJE (1)/MARCADOR/SCRIPT", whose
// trigger the segment pins pass). It loads the 22 prizes for the level and a multiplier, spins the
// turning part frame by frame through a speed profile with one random draw, and pays the segment whose
// pin last met the pointer: the coins at once, with a coin shower, a banner and the prize sound.
//
// A spin starts from a ticket ("V004", SPIN), from a bought spin (buffo, after the store confirmed it)
// or from the share reward (FACEBOOK_OK). The wheel is busy from the moment a spin is accepted until
// 0.25 s after it paid: SPIN does nothing then, and a bought or shared spin that arrives meanwhile is
// kept owed in the profile ("RULETA_PENDIENTE") and played as soon as the wheel is free - on this visit
// or, when the player has left, on the next one. Whoever writes that list (the purchase controller does)
// gets its spins played the same way. Leaving (EXIT or Back while idle) fades out and loads
// "slot_all"; from then on SPIN, EXIT and Back are ignored.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "engine/component.h"
#include "engine/curve.h"
#include "engine/field_list.h"
#include "engine/game_object.h"
#include "engine/sequence.h"

namespace zel {

class ANIMAR_CARTEL;
class Collider;
class CREADOR_COINS;
class HUB_GENERAL;
class LOAD_CARTEL;
class PrefStore;
class SONIDOS;
class SpriteRenderer;
class TextBox;

class RULETA : public ComponentOf<RULETA>, public Inspectable {
public:
    static constexpr int kSegments = 22;
    // The popup that offers a bought or shared spin once the tickets are gone.
    static constexpr int kSpinOfferPopup = 5;

    void start() override;
    void update() override;
    void on_trigger_enter(Collider& other) override;
    void inspect(FieldList& out) const override;

    // Loads the prizes and the segment labels for a multiplier of the level's table.
    void cargarruleta(int multiplo);
    // The input of a frame: a press on SPIN spins, on EXIT leaves while idle; Back leaves while idle.
    void clic();
    // A ticket spin.
    void a_spin();
    // A bought or shared spin at `multiplo`, without a ticket: now when the wheel is free, else as soon
    // as it is (kept owed in the profile until it starts).
    void buffo(int multiplo);
    // A spin without a ticket at the prizes loaded now, for scene controls.
    void a_spin2();
    // The share of the wheel succeeded: the share reward, once until it is offered again.
    void FACEBOOK_OK();
    // Credits the segment that won.
    void ganas();
    void fadeopen();
    void fadeclose();

    // True from the moment a spin is accepted until 0.25 s after it paid.
    bool busy() const { return girando; }
    bool leaving() const { return saliendo_; }
    // The wheel's turn from rest in degrees (counterclockwise positive, so a spin makes it negative).
    float angle() const { return angle_; }
    int spins_paid() const { return spins_paid_; }
    // Frames the last spin's turning took (from its first turn to its last) and the paid segment.
    int last_spin_frames() const { return last_spin_frames_; }
    // The cruise rate the last spin drew.
    float last_rate() const { return last_rate_; }
    int last_segment() const { return last_segment_; }
    std::int64_t last_prize() const { return last_prize_; }

    // Scene data and references, wired by the scene.
    AnimationCurve curva;  // the centre's pulse when SPIN is pressed, on 0..1
    GameObject* centro_r = nullptr;
    SpriteRenderer* FADE = nullptr;
    ::zel::HUB_GENERAL* HUB_GENERAL = nullptr;
    CREADOR_COINS* TIRARCOINS = nullptr;
    LOAD_CARTEL* CARTEL_L = nullptr;
    SONIDOS* SONIDO = nullptr;
    GameObject* MINIWIN = nullptr;  // banner template
    GameObject* Ruleta_movil = nullptr;
    TextBox* tx_ticket = nullptr;
    std::array<TextBox*, kSegments> TR{};
    // Where a copy of the banner stands.
    Vec3 banner_position{0, 2.5f, -7};

    // State.
    bool girando = false;
    ObjectRef WIN_TEMP;
    ComponentRef<ANIMAR_CARTEL> ANIMAR_CARTEL_C;
    std::string posicion;  // name of the last segment pin that met the pointer during this spin
    std::array<std::string, kSegments> puntos;
    float multi = 1;
    float velocidad = 0;  // degrees turned in the last frame of the slow-down, read by the flapper

private:
    PrefStore* store() const;
    void sonar(int n);
    void show_tickets();
    void refresh_hud();
    // Starts the oldest owed spin when the wheel is free and the player is staying.
    bool start_owed_spin();
    void begin_spin();
    int winning_segment();
    void turn_by(float degrees);
    Sequence ticket_spin();
    Sequence Girar_ruleta();
    Sequence fade_in();
    Sequence fade_out();

    std::int64_t multi_ = 1;
    float angle_ = 0;
    bool started_ = false;
    bool faded_in_ = false;
    bool saliendo_ = false;
    int spins_paid_ = 0;
    int last_spin_frames_ = 0;
    float last_rate_ = 0;
    int last_segment_ = -1;
    std::int64_t last_prize_ = 0;
};

}  // namespace zel
