// The lobby of "slot_all" (on the object "LOBBY_GENERAL"): the strip of machine previews with their
// locks, the 24-hour wheel ticket and the 2-hour coin bonus counted down on the server's clock, the
// way into the wheel and the way back from a machine. The game-server client finds it by its object's
// name and hands it the server's date (COMPROBAR_FECHA) and the tournament announcements.
//
// The controller is in "slot_all" whichever face of it is up (slot_all_view.h): with the lobby up it
// has its previews, labels and fade; with a machine up those are absent and it keeps only the clock,
// the start-up bookkeeping and the taps shared with the slot screen ("irarueda", "IR_LOBBY").
//
// Timed rewards are only handed out against a server date received in this scene's life, and each
// collection checks its own running flag, so neither a tap before the date arrives nor a second tap
// can collect twice.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "engine/component.h"
#include "engine/curve.h"
#include "engine/date_time.h"
#include "engine/field_list.h"
#include "engine/math.h"
#include "engine/sequence.h"
#include "services/rewarded_ads.h"
#include "state/pref_key.h"

namespace zel {

class CREADOR_COINS;
class GameObject;
class HUB_GENERAL;
class LOAD_CARTEL;
class PrefStore;
class ScrollStrip;
class SONIDOS;
class SpriteRenderer;
class TextBox;

class LOBBY_GENERAL_SLOT : public ComponentOf<LOBBY_GENERAL_SLOT>, public Inspectable {
public:
    static constexpr float kInstalledVersion = 1.0f;
    static constexpr int kMachines = 9;
    // Popups this lobby opens.
    static constexpr int kPopupLocked = 2;
    static constexpr int kPopupBonus = 13;
    static constexpr int kPopupWelcome = 15;

    void awake() override;
    void start() override;
    void update() override;
    void inspect(FieldList& out) const override;

    // The server's date has arrived in "HOY": both rewards are checked against it and the one-second
    // tick (re)starts. A date that cannot be read changes nothing.
    void COMPROBAR_FECHA();
    // The one-second tick: the server clock moves on a second and the labels follow.
    void CRONOMETRO();
    // Collections (taps on "24H", "1H", and popup 13's "COLLECT_BASIC" / "COLLECT_ADS").
    void cobrar_24h();
    void cobrar_1h();
    void cobrar_basic();
    void cobrar_full();
    // How the video of a doubled bonus ended; only one watched to its end pays.
    void video_ended(VideoEnd how);
    // Zooms into machine `id_zoom`'s preview, then reloads "slot_all" on machine `idslots`. A locked
    // machine opens the locked-machine popup instead.
    void cargar_slot(int id_zoom, int idslots);
    // Scrolls the strip so machine `idslots` is in view.
    void cargar_slot2(int id_zoom, int idslots);
    void deszoom_slot(int id_zoom);
    // Fades to black and loads the wheel's scene "ruleta".
    void cargar_ruleta();
    void fadeopen();
    // Back from a machine to the lobby (the slot screen's lobby button); refused while the machine is
    // busy (a spin, a bonus game) so nothing in play is lost.
    void ir_lobby();
    // Tournament announcements from the game server: the next one in `minutos` minutes, or one running.
    void M_NEXT_TORNEO(int id, const std::string& Titulo, int multi, int minutes);
    void M_NOW_TORNEO(int multi, const std::string& Titulo);
    // The strip rank of a stored place among the nine stored places.
    int MaxPos(int value) const;
    // Touch handling: press, release, and the tap the release may be.
    void C_Down();
    void C_Up();
    void C_short(const std::string& name);
    void C_long() {}
    void ADD_PF_WIN();

    // The server clock is known (a date arrived since this scene came up).
    bool clock_known() const { return HORASERVIDOR.has_value(); }
    bool leaving() const { return leaving_; }
    // The scene load the lobby last asked for ("slot_all", "ruleta"), and whether the world took it.
    const std::string& last_scene_request() const { return last_scene_request_; }
    bool last_scene_accepted() const { return last_scene_accepted_; }

    // Scene data and references (wired by the scene; any may be absent).
    ScrollStrip* SCROLL = nullptr;
    GameObject* Content = nullptr;
    std::array<GameObject*, kMachines> Previazoom{};  // element k - 1 is machine k's preview
    GameObject* Camara = nullptr;
    SpriteRenderer* FADE = nullptr;
    AnimationCurve curva;
    GameObject* OPEN_ALL = nullptr;
    GameObject* TORNEO_NEXT = nullptr;
    GameObject* TORNEO_NOW = nullptr;
    TextBox* T_24H = nullptr;
    TextBox* T_1H = nullptr;
    TextBox* TITULO_TORNEO = nullptr;
    TextBox* TITULO_TORNEO_NOW = nullptr;
    TextBox* TIME_TORNEO = nullptr;
    TextBox* T_TICKETS = nullptr;                // the wheel entry's ticket count
    std::array<GameObject*, kMachines> block{};  // machine k's lock overlay (none for machine 4)
    std::array<TextBox*, kMachines> tx_level{};  // the level written on it
    GameObject* PF_WIN_COIN = nullptr;
    ::zel::HUB_GENERAL* HUB_GENERAL = nullptr;
    ::zel::LOAD_CARTEL* LOAD_CARTEL = nullptr;
    CREADOR_COINS* TIRARCOINS = nullptr;
    SONIDOS* SONIDO = nullptr;
    // Whether the machine on screen is in the middle of something a scene change would lose; set by
    // the scene wiring of the slot screen.
    std::function<bool()> machine_busy;

    // State.
    int NIVEL = 0;
    int N_MAQUINAS = 1;
    std::optional<DateTime> HORASERVIDOR;  // the server clock; none until a date arrives
    DateTime fechaatual;
    std::int64_t totalsegundos = 0;
    int horas = 0, minutos = 0, segundos = 0;
    std::int64_t TORNEO_minutos = 0;  // seconds, whatever the name says
    double temps = 0;

private:
    PrefStore* store() const;
    // The end date under `key`, or nothing (with a diagnostic) when it cannot be read.
    std::optional<DateTime> read_end(const StringKey& key) const;
    void write_date(const StringKey& key, DateTime t) const;
    // Seconds left of a running countdown; an end that cannot be read, or lies further away than a
    // whole wait, is put at a whole wait from the server clock.
    std::int64_t seconds_left(const StringKey& end_key, std::int64_t wait, const char* what);
    void split(std::int64_t s);
    void show_ticket_ready();
    void show_bonus_ready();
    void show_ticket_running(std::int64_t s);
    void show_bonus_running(std::int64_t s);
    void restart_tick();
    void collect_bonus(std::int64_t coins);
    // Refuses a collection (with a diagnostic) while the server clock is unknown or the lobby leaves.
    bool can_collect(const char* what) const;
    void refresh_locks();
    void refresh_tickets();
    void update_display_order();
    void lay_out_previews();
    bool request_scene(const std::string& name);
    // The popup holding the popup manager's slot (sliding in, shown or sliding out), or -1.
    int popup_on_screen() const;
    void open_locked_popup();
    void set_camera(float x, float c);
    Sequence zoom_into(int machine);
    Sequence scroll_to(int idslots);
    Sequence zoom_out();
    Sequence fade_to_wheel();
    Sequence fade_in();
    Sequence slide_banner(GameObject* banner, float x0, float dx, float y);

    bool first_launch_ = false;
    bool leaving_ = false;
    bool pressed_ = false;
    std::string press_name_;
    Vec2 press_point_{};
    InvokeHandle tick_;
    SequenceHandle fade_;
    std::string last_scene_request_;
    bool last_scene_accepted_ = false;
    std::array<int, 10> orden_{};  // element k: machine k's strip rank
};

}  // namespace zel
