/*
 * Runs the lobby: the row of machine previews and their locks, two timed collections, the ways out
 * to other scenes, tournament banners and taps. awake settles the stored state and the display
 * order, and start then draws from them. COMPROBAR_FECHA takes the server's date from the store
 * and starts a one-second tick, CRONOMETRO, which advances that clock and the countdowns;
 * collections are refused until the clock is known. A tap travels from C_Down through C_Up to
 * C_short, which picks the action. Once leaving_ is set, further exits and collections are
 * refused.
 */
#include "lobby/lobby_general_slot.h"

#include <algorithm>
#include <cmath>

#include "bonus/creador_coins.h"
#include "display/hub_general.h"
#include "engine/collider.h"
#include "engine/culture.h"
#include "engine/draw_list.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/render_components.h"
#include "engine/wall_clock.h"
#include "engine/world.h"
#include "lobby/rules/lobby_rules.h"
#include "lobby/scroll_strip.h"
#include "lobby/slot_all_view.h"
#include "popups/load_cartel.h"
#include "services/push_reminders.h"
#include "services/rewarded_ads.h"
#include "settings/idioma.h"
#include "settings/sonidos.h"
#include "state/balance.h"
#include "state/keys.h"
#include "state/pref_store.h"
#include "state/start_steps.h"

namespace zel {
namespace {

constexpr const char* kSlotScene = "slot_all";
constexpr const char* kWheelScene = "ruleta";
constexpr int kSoundTicket = 20;
constexpr int kSoundCoins = 17;
// Fifteen days in seconds, used when a share date has to be rebuilt.
constexpr std::int64_t kShareWait = 15 * 86400;

std::string neon(const std::string& s) {
    return "<neon_yellow>" + s + "</neon_yellow>";
}

}  // namespace

PrefStore* LOBBY_GENERAL_SLOT::store() const {
    return world().service<PrefStore>();
}

void LOBBY_GENERAL_SLOT::awake() {
    // In awake, before any start: the other controllers read what this seeds.
    PrefStore* s = store();
    if (!s) return;
    const WallClock* clock = world().service<WallClock>();
    const DateTime now = clock ? clock->now() : DateTime{};
    // Asked before run_lobby_start is handed the store, so nothing it writes can change the
    // answer.
    first_launch_ = !s->has(keys::V003);
    run_lobby_start(*s, {kInstalledVersion, true, lobby_start_dates(now, culture_of(world()))});
    N_MAQUINAS = 1;
    if (!first_launch_) {
        update_display_order();
        NIVEL = s->get(keys::V003);
    } else {
        // A first launch takes the default places as ranks directly; orden_ is indexed by machine
        // number, from 1.
        for (int k = 1; k <= kMachines; ++k)
            orden_[static_cast<std::size_t>(k)] = lobby::kDefaultPlaces[k - 1];
    }
}

void LOBBY_GENERAL_SLOT::start() {
    // On a first launch awake leaves NIVEL unread, so it is read here, before refresh_locks
    // depends on it.
    if (PrefStore* s = store()) NIVEL = s->get(keys::V003);
    lay_out_previews();
    refresh_locks();
    refresh_tickets();
    if (FADE) fadeopen();
    if (first_launch_ && LOAD_CARTEL) LOAD_CARTEL->go_CARTELES(1, kPopupWelcome);
}

void LOBBY_GENERAL_SLOT::update() {
    const Input& in = world().input();
    // Press is handled before release, so a tap that starts and ends within one frame still
    // counts.
    if (in.pointer_down()) C_Down();
    if (in.pointer_up()) C_Up();
    // The level can rise while the lobby is up (a level-up reward); the locks follow it.
    if (PrefStore* s = store(); s && s->get(keys::V003) != NIVEL) {
        NIVEL = s->get(keys::V003);
        refresh_locks();
    }
}

// --- Display order --------------------------------------------------------------------------------

void LOBBY_GENERAL_SLOT::update_display_order() {
    PrefStore* s = store();
    if (!s) return;
    auto read = [&] {
        lobby::Places p{};
        for (std::size_t k = 0; k < p.size(); ++k) p[k] = s->get(keys::kLobbyPlaces[k]);
        return p;
    };
    auto write = [&](const lobby::Places& p) {
        for (std::size_t k = 0; k < p.size(); ++k) s->set(keys::kLobbyPlaces[k], p[k]);
    };
    if (!s->has(keys::kLobbyPlaces[0])) write(lobby::kDefaultPlaces);
    lobby::Places places = read();
    // V0024 names a machine waiting to be moved to the front. It is erased once the new order is
    // stored, so the move is applied a single time.
    if (s->has(keys::V0024)) {
        const lobby::Reordered r = lobby::move_to_front(places, s->get(keys::V0024));
        if (r.reset) log_line("lobby: the stored machine order was damaged; back to the default order");
        places = r.places;
        write(places);
        s->erase(keys::V0024);
    }
    const lobby::Places ranked = lobby::ranks(places);
    for (std::size_t k = 0; k < ranked.size(); ++k) orden_[k + 1] = ranked[k];
}

// Gives the rank a place value would have: one more than the number of stored places below it.
// With two smaller places the result is 3, and equal values share a rank. Without a store it is 1.
int LOBBY_GENERAL_SLOT::MaxPos(int value) const {
    const PrefStore* s = store();
    if (!s) return 1;
    int smaller = 0;
    for (const auto& key : keys::kLobbyPlaces) smaller += s->get(key) < value ? 1 : 0;
    return 1 + smaller;
}

void LOBBY_GENERAL_SLOT::lay_out_previews() {
    for (int k = 1; k <= kMachines; ++k) {
        GameObject* p = Previazoom[static_cast<std::size_t>(k - 1)];
        if (!p) continue;
        // The clamp keeps a rank outside the row from putting a preview off the strip.
        const int rank = std::clamp(orden_[static_cast<std::size_t>(k)], 1, kMachines);
        Vec3 at = p->transform().local_position();
        // Previews stand 3.4 apart starting at 0.1, so rank 1 is at 0.1 and rank 3 at 6.9.
        at.x = static_cast<float>(rank - 1) * 3.4f + 0.1f;
        p->transform().set_local_position(at);
    }
}

void LOBBY_GENERAL_SLOT::refresh_locks() {
    for (int k = 1; k <= kMachines; ++k) {
        const auto i = static_cast<std::size_t>(k - 1);
        // A machine without a lock object is skipped whole, its level text included.
        if (!block[i]) continue;
        // The lock is shown exactly when the machine is not open at NIVEL, the same test
        // cargar_slot makes before letting the player in.
        block[i]->set_active(!lobby::machine_open(k, NIVEL));
        if (tx_level[i]) {
            tx_level[i]->text = "<CARTEL_AMARILLO>" + texto(16) + " " +
                                std::to_string(lobby::unlock_level(k)) + "</CARTEL_AMARILLO>";
        }
    }
}

void LOBBY_GENERAL_SLOT::refresh_tickets() {
    if (!T_TICKETS) return;
    const PrefStore* s = store();
    T_TICKETS->text = neon("x" + std::to_string(s ? s->get(keys::V004) : 0));
}

// --- Server clock ---------------------------------------------------------------------------------

std::optional<DateTime> LOBBY_GENERAL_SLOT::read_end(const StringKey& key) const {
    const PrefStore* s = store();
    if (!s) return std::nullopt;
    const std::string text = s->get(key);
    auto t = read_date_text(culture_of(world()), text);
    if (!t) log_line("lobby: the date under " + std::string(key.name()) + " ('" + text + "') cannot be read");
    return t;
}

// Formats with the same culture that read_end parses with; the two must stay matched or stored
// dates stop reading back.
void LOBBY_GENERAL_SLOT::write_date(const StringKey& key, DateTime t) const {
    if (PrefStore* s = store()) s->set(key, culture_of(world()).format_date_time(t));
}

// Returns the seconds until the stored end, negative once it has passed. With a wait of 3600, an
// end 10 seconds ago gives -10, while one 5000 seconds ahead is rewritten to 3600 ahead and gives
// 3600. Callers make sure HORASERVIDOR is set first.
std::int64_t LOBBY_GENERAL_SLOT::seconds_left(const StringKey& end_key, std::int64_t wait, const char* what) {
    const DateTime now = HORASERVIDOR.value_or(DateTime{});
    const auto end = read_end(end_key);
    // A countdown that runs is never handed out early: an end that does not read restarts it, and a
    // server clock that moved back never makes it longer than one whole wait.
    if (!end || end->seconds_since(now) > wait) {
        if (end)
            log_line(std::string("lobby: the ") + what + " wait ended beyond a whole wait; cut to one");
        else
            log_line(std::string("lobby: the ") + what + " wait starts again from now");
        write_date(end_key, now.plus_seconds(wait));
        return wait;
    }
    return end->seconds_since(now);
}

// totalsegundos keeps the sign, while the three parts are taken from a value floored at zero. For
// example, 3725 gives 1 hour, 2 minutes and 5 seconds, and -4 gives all zeros.
void LOBBY_GENERAL_SLOT::split(std::int64_t s) {
    totalsegundos = s;
    const std::int64_t c = std::max<std::int64_t>(s, 0);
    horas = static_cast<int>(c / 3600);
    minutos = static_cast<int>(c / 60 % 60);
    segundos = static_cast<int>(c % 60);
}

void LOBBY_GENERAL_SLOT::show_ticket_ready() {
    if (T_24H) T_24H->text = neon("<neon_icono>B</neon_icono>\n" + texto(2));
}

void LOBBY_GENERAL_SLOT::show_bonus_ready() {
    if (!T_1H) return;
    const PrefStore* s = store();
    // The amount comes from bonus_basic, the rule cobrar_basic pays by, so the label and the
    // payment follow the same level.
    const int level = s ? s->get(keys::V003) : 0;
    T_1H->text =
        neon("<neon_icono>A</neon_icono>\n" + texto(3) + "\n@" + std::to_string(lobby::bonus_basic(level)));
}

void LOBBY_GENERAL_SLOT::show_ticket_running(std::int64_t s) {
    split(s);
    if (T_24H) T_24H->text = neon(texto(5) + " " + lobby::clock_text(s));
}

void LOBBY_GENERAL_SLOT::show_bonus_running(std::int64_t s) {
    split(s);
    if (T_1H) T_1H->text = neon(texto(4) + " " + lobby::clock_text(s));
}

// Sets the clock from the date stored under HOY, repairs missing or unreadable dates, releases
// waits that have ended and restarts the tick. If the server date does not read, it returns before
// touching anything, and a tick already running goes on.
void LOBBY_GENERAL_SLOT::COMPROBAR_FECHA() {
    PrefStore* s = store();
    if (!s) return;
    const std::string hoy = s->get(keys::HOY);
    const auto server = read_date_text(culture_of(world()), hoy);
    if (!server) {
        log_line("lobby: the server date '" + hoy + "' cannot be read; the clock stays as it was");
        return;
    }
    HORASERVIDOR = *server;
    fechaatual = *server;

    // The share-and-spin offer comes back once its date has passed.
    const std::string share = s->get(keys::V_FB_DATE);
    if (share.empty()) {
        // With no date stored, the offer's date becomes now; a later server date then counts as
        // past it.
        write_date(keys::V_FB_DATE, *server);
    } else if (auto until = read_date_text(culture_of(world()), share)) {
        if (*until < *server) s->set(keys::V_FB, 0);
    } else {
        log_line("lobby: the share offer's date ('" + share + "') cannot be read; it starts again from now");
        // If the offer is in use, a full fifteen days start again, so damaged text cannot bring it
        // back early. Otherwise now is enough.
        write_date(keys::V_FB_DATE, s->get(keys::V_FB) != 0 ? server->plus_seconds(kShareWait) : *server);
    }

    if (!s->has(keys::V007)) {
        write_date(keys::V007, *server);
        // Only when missing: an update clears the ticket's date, not a running bonus wait.
        if (!s->has(keys::V0016)) write_date(keys::V0016, *server);
    }

    if (s->get(keys::V008) != 0) {
        // Strictly below zero: a wait with exactly 0 seconds left is still running, and the tick
        // ends it a second later.
        if (seconds_left(keys::V007, lobby::kTicketWait, "ticket") < 0) {
            show_ticket_ready();
            s->set(keys::V008, 0);
            s->set(keys::V0037, 0);
        }
    } else {
        show_ticket_ready();
    }
    if (s->get(keys::V0009) != 0) {
        if (seconds_left(keys::V0016, lobby::kBonusWait, "bonus") < 0) {
            show_bonus_ready();
            s->set(keys::V0009, 0);
        }
    } else {
        show_bonus_ready();
    }
    // Comes last, so the tick starts from the new clock and from dates already repaired.
    restart_tick();
}

void LOBBY_GENERAL_SLOT::restart_tick() {
    // Without the cancel, a second COMPROBAR_FECHA would leave two tickers, and the clock would
    // gain two seconds each second.
    tick_.cancel();
    tick_ = invoke_repeating([this] { CRONOMETRO(); }, 0, 1.0);
}

// One second of lobby time: moves the clock on, redraws or ends the two waits, steps the
// tournament countdown and refreshes the ticket count. The collecting methods also call it
// directly, so their new countdown appears without waiting for the ticker.
void LOBBY_GENERAL_SLOT::CRONOMETRO() {
    PrefStore* s = store();
    if (!s || !HORASERVIDOR) return;
    // Between server dates the clock is carried forward by this addition alone.
    HORASERVIDOR = HORASERVIDOR->plus_seconds(1);
    fechaatual = *HORASERVIDOR;
    if (s->get(keys::V008) == 1) {
        const std::int64_t left = seconds_left(keys::V007, lobby::kTicketWait, "ticket");
        if (left < 0) {
            show_ticket_ready();
            s->set(keys::V008, 0);
        } else {
            show_ticket_running(left);
        }
    }
    if (s->get(keys::V0009) == 1) {
        const std::int64_t left = seconds_left(keys::V0016, lobby::kBonusWait, "bonus");
        show_bonus_running(left);
        // When the wait is over, the ready text replaces the running text just written.
        if (left < 0) {
            show_bonus_ready();
            s->set(keys::V0009, 0);
        }
    }
    // The countdown steps only while the next-tournament banner is active. TORNEO_minutos is in
    // seconds here, and at zero the text becomes GO.
    if (TIME_TORNEO && TORNEO_NEXT && TORNEO_NEXT->active_self()) {
        if (TORNEO_minutos <= 0) {
            TIME_TORNEO->text = neon("GO");
        } else {
            TIME_TORNEO->text = neon(lobby::clock_text(TORNEO_minutos));
            --TORNEO_minutos;
        }
    }
    refresh_tickets();
}

// --- Collections ----------------------------------------------------------------------------------

bool LOBBY_GENERAL_SLOT::can_collect(const char* what) const {
    if (leaving_) return false;
    if (!HORASERVIDOR) {
        log_line(std::string("lobby: ") + what + " refused: the server's clock is not known yet");
        return false;
    }
    return true;
}

void LOBBY_GENERAL_SLOT::cobrar_24h() {
    PrefStore* s = store();
    if (!s || s->get(keys::V008) != 0 || !can_collect("ticket")) return;
    if (SONIDO) SONIDO->sonar(kSoundTicket);
    // Tested before the ticket is added, so the hub is told only when the count goes up from zero.
    if (s->get(keys::V004) == 0 && HUB_GENERAL) HUB_GENERAL->mostrarruleta(true);
    s->set(keys::V008, 1);
    s->add_saturating(keys::V004, 1);
    const DateTime end = HORASERVIDOR->plus_seconds(lobby::kTicketWait);
    // The new end must be stored before CRONOMETRO runs; with V008 set and the old end still in
    // place, the tick could find the wait over and release the ticket again.
    write_date(keys::V007, end);
    if (auto* push = world().service<PushReminders>())
        push->enviarnotificacionAsync("TICKET", end.seconds_since(fechaatual));
    CRONOMETRO();
}

// Pays nothing itself: it opens the popup, and the payment comes from cobrar_basic or cobrar_full.
void LOBBY_GENERAL_SLOT::cobrar_1h() {
    PrefStore* s = store();
    if (!s || s->get(keys::V0009) != 0 || !can_collect("bonus")) return;
    if (popup_on_screen() == kPopupBonus) return;  // already open: one opening, one collection
    if (LOAD_CARTEL) LOAD_CARTEL->go_CARTELES(1, kPopupBonus);
}

// Pays the coins and starts the next wait, for both the basic and the doubled amount. Callers must
// have checked the store, V0009 and can_collect, because the store and the clock are dereferenced
// without a test.
void LOBBY_GENERAL_SLOT::collect_bonus(std::int64_t coins) {
    PrefStore* s = store();
    if (TIRARCOINS) TIRARCOINS->TIRARMONEDAS(60, &object(), 0.65f);
    if (auto* push = world().service<PushReminders>())
        push->enviarnotificacionAsync("BONUS", lobby::kBonusWait);
    s->set(keys::V0009, 1);
    if (SONIDO) SONIDO->sonar(kSoundCoins);
    add_to_balance(*s, coins);
    // Written before CRONOMETRO for the same reason as the ticket's end: an old date could release
    // the bonus at once.
    write_date(keys::V0016, HORASERVIDOR->plus_seconds(lobby::kBonusWait));
    CRONOMETRO();
}

void LOBBY_GENERAL_SLOT::cobrar_basic() {
    PrefStore* s = store();
    // Repeats the checks of cobrar_1h, since the state may have changed while the popup was open.
    // A second tap finds V0009 set and pays nothing.
    if (!s || s->get(keys::V0009) != 0 || !can_collect("bonus")) return;
    collect_bonus(lobby::bonus_basic(s->get(keys::V003)));
    if (LOAD_CARTEL) LOAD_CARTEL->go_CARTELES(0, kPopupBonus);
}

void LOBBY_GENERAL_SLOT::cobrar_full() {
    PrefStore* s = store();
    if (!s || s->get(keys::V0009) != 0 || !can_collect("bonus")) return;
    RewardedAds* ads = world().service<RewardedAds>();
    // The doubled amount is for a video watched to its end: it is paid when the view ends so, and a
    // skipped, failed or missing video pays nothing and leaves the popup, so the player can still take
    // the basic amount.
    const ObjectRef self(&object());
    // The && chain stops at the first failure, so a missing service, no ready ad and a refused
    // ShowAd all end in the same fallback.
    const bool shown = ads && ads->ad_ready() && ads->ShowAd([self](VideoEnd how) {
        GameObject* o = self.get();
        LOBBY_GENERAL_SLOT* lobby = o ? o->get<LOBBY_GENERAL_SLOT>() : nullptr;
        if (lobby) lobby->video_ended(how);
    });
    if (!shown) {
        log_line("lobby: no video could be shown; the doubled bonus waits for one");
        if (ads) ads->LoadAd();
        if (LOAD_CARTEL) LOAD_CARTEL->comprobarads();  // the popup counts down to the next video
    }
}

void LOBBY_GENERAL_SLOT::video_ended(VideoEnd how) {
    PrefStore* s = store();
    if (how != VideoEnd::Watched) {
        log_line(how == VideoEnd::Skipped ? "lobby: the video was skipped; no doubled bonus"
                                          : "lobby: the video did not play; no doubled bonus");
        return;
    }
    // Collected meanwhile (the basic amount) or the clock lost: nothing more to pay.
    if (!s || s->get(keys::V0009) != 0 || !can_collect("bonus")) return;
    collect_bonus(lobby::bonus_doubled(s->get(keys::V003)));
    if (LOAD_CARTEL) LOAD_CARTEL->go_CARTELES(0, kPopupBonus);
    // Asks for the next video now that this one has been used.
    if (RewardedAds* ads = world().service<RewardedAds>()) ads->LoadAd();
}

// --- Moving around --------------------------------------------------------------------------------

bool LOBBY_GENERAL_SLOT::request_scene(const std::string& name) {
    last_scene_request_ = name;
    // Set ahead of the load because a success may destroy this object; a failure sets it back.
    last_scene_accepted_ = true;
    // Outside a frame the load happens at once and takes this object with it: nothing here may be
    // touched once it succeeded.
    World& w = world();
    if (w.load_scene(name)) return true;
    last_scene_accepted_ = false;
    log_line("lobby: there is no scene '" + name + "' to go to");
    return false;
}

// Gives -1 when no popup is up; a lobby without a popup loader counts as having none.
int LOBBY_GENERAL_SLOT::popup_on_screen() const {
    return LOAD_CARTEL ? LOAD_CARTEL->cargado : -1;
}

void LOBBY_GENERAL_SLOT::open_locked_popup() {
    if (!LOAD_CARTEL) return;
    // The popup reads this to show its locked-machine texts.
    LOAD_CARTEL->LEVEL_UP_BLOCK = true;
    LOAD_CARTEL->go_CARTELES(1, kPopupLocked);
}

// Places the camera for a zoom amount c between 0 and 1. At 0, y is 1 and the size 5; at 1, y is
// 1.55 and the size 2.6. A nonzero DEV_POS stores the size negated.
void LOBBY_GENERAL_SLOT::set_camera(float x, float c) {
    if (!Camara) return;
    Vec3 p = Camara->transform().local_position();
    p.x = x;
    p.y = 1 + 0.55f * c;
    Camara->transform().set_local_position(p);
    if (auto* cam = Camara->get<Camera>()) {
        const PrefStore* s = store();
        const float size = 5 - 2.4f * c;
        cam->size = s && s->get(keys::DEV_POS) != 0 ? -size : size;
    }
}

// id_zoom picks the preview to zoom into and idslots the machine to open. The range check on
// id_zoom also protects the array index in zoom_into.
void LOBBY_GENERAL_SLOT::cargar_slot(int id_zoom, int idslots) {
    if (leaving_ || id_zoom < 1 || id_zoom > kMachines) return;
    if (!lobby::machine_open(idslots, NIVEL)) {
        open_locked_popup();
        return;
    }
    // Set before the animation starts, so taps during the zoom cannot begin a second exit or a
    // collection.
    leaving_ = true;
    if (SCROLL) SCROLL->horizontal = false;
    if (LOAD_CARTEL) {
        LOAD_CARTEL->go_info(0, 3);
        LOAD_CARTEL->go_info(0, 5);
    }
    if (TORNEO_NEXT) TORNEO_NEXT->set_active(false);
    if (OPEN_ALL) OPEN_ALL->set_active(false);
    // The lambda captures nothing and takes its values as parameters, which are copied into the
    // coroutine. Captures would live in the temporary lambda, gone once this statement ends, while
    // the sequence is still waiting.
    start_sequence([](LOBBY_GENERAL_SLOT* self, int zoom, int id) -> Sequence {
        co_await self->zoom_into(zoom);
        // The machine and the face are stored before the request, because nothing of the lobby may
        // be touched after a successful load.
        if (PrefStore* s = self->store()) s->set(keys::V0017, id);
        set_slot_all_face(self->world(), SlotAllView::Face::Machine);
        self->request_scene(kSlotScene);
    }(this, id_zoom, idslots));
}

Sequence LOBBY_GENERAL_SLOT::zoom_into(int machine) {
    GameObject* preview = Previazoom[static_cast<std::size_t>(machine - 1)];
    float t = 0;
    while (t <= 1) {
        co_await wait(0.01);
        // t passes 1 on the last of 34 steps, at about 1.02; clamp01 keeps the curve's result in
        // range.
        t += 0.03f;
        const float c = clamp01(curva.evaluate(t));
        const float x = Camara ? Camara->transform().position().x : 0;
        const float target = preview ? preview->transform().position().x : x;
        // x is read afresh each step, so the camera closes a share c of the distance still left,
        // not of the original one: with 10 left and c at 0.5 it moves 5.
        set_camera(x + (target - x) * c, c);
    }
}

void LOBBY_GENERAL_SLOT::cargar_slot2(int /*id_zoom*/, int idslots) {
    // scroll_to uses Content without a check and idslots as an index, so both are tested here.
    if (idslots < 1 || idslots > kMachines || !Content) return;
    if (SCROLL) SCROLL->horizontal = false;
    start_sequence(scroll_to(idslots));
}

Sequence LOBBY_GENERAL_SLOT::scroll_to(int idslots) {
    const float start = Content->transform().local_position().x;
    const float target = SCROLL ? SCROLL->offset_of_place(orden_[static_cast<std::size_t>(idslots)]) : start;
    float t = 0;
    while (t <= 1) {
        co_await wait(0.01);
        t += 0.02f;
        Vec3 p = Content->transform().local_position();
        // Unlike the zoom, this blends from a fixed start, so the strip's place depends only on t.
        // Dragging stays off until the end, or it would compete with these writes.
        p.x = start + (target - start) * clamp01(curva.evaluate(t));
        Content->transform().set_local_position(p);
    }
    if (SCROLL) SCROLL->horizontal = true;
}

void LOBBY_GENERAL_SLOT::deszoom_slot(int /*id_zoom*/) {
    if (SCROLL) SCROLL->horizontal = false;
    start_sequence(zoom_out());
}

Sequence LOBBY_GENERAL_SLOT::zoom_out() {
    // Runs the curve backwards from 0.97, reusing the opening zoom's shape while x stays where it
    // is.
    for (float t = 0.97f; t >= 0; t -= 0.03f) {
        const float x = Camara ? Camara->transform().local_position().x : 0;
        set_camera(x, clamp01(curva.evaluate(t)));
        co_await wait(0.01);
    }
    if (SCROLL) SCROLL->horizontal = true;
}

void LOBBY_GENERAL_SLOT::cargar_ruleta() {
    if (leaving_) return;
    // machine_busy may be unset, so it is tested before it is called; unset counts as not busy.
    if (machine_busy && machine_busy()) {
        log_line("lobby: the machine is busy; the wheel waits");
        return;
    }
    leaving_ = true;
    if (SCROLL) SCROLL->horizontal = false;
    // The opening fade may still be running, and the two would pull the same alpha in opposite
    // directions.
    fade_.stop();
    fade_ = start_sequence(fade_to_wheel());
}

Sequence LOBBY_GENERAL_SLOT::fade_to_wheel() {
    float a = 0.05f;
    // Without a FADE the loop is skipped and the scene is requested straight away; otherwise alpha
    // climbs by 0.05 a step until it reaches 1.
    while (FADE) {
        FADE->object().set_active(true);
        FADE->color.a = a;
        if (a >= 1) break;
        co_await wait(0.01);
        a += 0.05f;
    }
    if (!request_scene(kWheelScene)) {
        // Nowhere to go: come back into the lobby.
        leaving_ = false;
        if (SCROLL) SCROLL->horizontal = true;
        if (FADE) fadeopen();
    }
}

void LOBBY_GENERAL_SLOT::fadeopen() {
    if (!FADE) return;
    fade_.stop();
    FADE->object().set_active(true);
    fade_ = start_sequence(fade_in());
}

// Relies on fadeopen having checked FADE. The final zero is written explicitly, since repeated
// subtraction of 0.05 need not land on it.
Sequence LOBBY_GENERAL_SLOT::fade_in() {
    float a = 0.95f;
    while (a > 0) {
        FADE->color.a = a;
        co_await wait(0.01);
        a -= 0.05f;
    }
    FADE->color.a = 0;
    FADE->object().set_active(false);
}

void LOBBY_GENERAL_SLOT::ir_lobby() {
    if (leaving_) return;
    if (machine_busy && machine_busy()) {
        log_line("lobby: the machine is busy; the lobby waits until it is done");
        return;
    }
    leaving_ = true;
    // The lobby and the machine share the scene slot_all; the face set here decides which one it
    // shows, so it must come before the request.
    set_slot_all_face(world(), SlotAllView::Face::Lobby);
    request_scene(kSlotScene);
}

// --- Tournament announcements ---------------------------------------------------------------------

void LOBBY_GENERAL_SLOT::M_NEXT_TORNEO(int /*id*/, const std::string& Titulo, int /*multi*/, int minutes) {
    // Holds seconds despite its name: 5 minutes become 300, and negative input becomes 0.
    TORNEO_minutos = static_cast<std::int64_t>(std::max(minutes, 0)) * 60;
    if (TITULO_TORNEO) {
        TITULO_TORNEO->text =
            "<neon_yellow>NEXT TOURNAMENT</neon_yellow><neon_red>\n" + Titulo + "</neon_red>";
    }
    if (TORNEO_NOW) TORNEO_NOW->set_active(false);
    // A banner already showing gets just its new title and time; the slide is for one that is
    // hidden.
    if (TORNEO_NEXT && !TORNEO_NEXT->active_self() && object().active_in_hierarchy()) {
        // Slides x from -5 to 0 when the curve ends at 1, keeping the banner's present height.
        start_sequence(slide_banner(TORNEO_NEXT, -5, 5, TORNEO_NEXT->transform().local_position().y));
    }
}

void LOBBY_GENERAL_SLOT::M_NOW_TORNEO(int /*multi*/, const std::string& Titulo) {
    if (TORNEO_NEXT) TORNEO_NEXT->set_active(false);
    if (TORNEO_NOW) TORNEO_NOW->set_active(true);
    if (TITULO_TORNEO_NOW) {
        TITULO_TORNEO_NOW->text =
            "<neon_yellow>RUNNING TOURNAMENT</neon_yellow><neon_red>\n" + Titulo + "</neon_red>";
    }
}

Sequence LOBBY_GENERAL_SLOT::slide_banner(GameObject* banner, float x0, float dx, float y) {
    co_await wait(1.0);
    banner->set_active(true);
    for (float t = 0; t < 1;) {
        // The cap makes the last step evaluate the curve at exactly 1.
        t = std::min(t + 0.05f, 1.0f);
        const float c = clamp01(curva.evaluate(t));
        banner->transform().set_local_position({x0 + dx * c, y, 0});
        co_await wait(0.02);
    }
}

void LOBBY_GENERAL_SLOT::ADD_PF_WIN() {
    if (PF_WIN_COIN) world().instantiate(*PF_WIN_COIN).transform().set_local_position({0, 1, 0});
}

// --- Touch ----------------------------------------------------------------------------------------

void LOBBY_GENERAL_SLOT::C_Down() {
    temps = world().clock().time();
    const Camera* cam = world().main_camera();
    if (!cam) return;
    press_point_ = camera_view(*cam, world().screen_size()).to_world(world().input().pointer_position());
    const Collider2D* hit = world().raycast_2d(press_point_);
    press_name_ = hit ? hit->object().name() : std::string();
    pressed_ = true;
}

void LOBBY_GENERAL_SLOT::C_Up() {
    if (!pressed_) return;
    pressed_ = false;
    // The press was a popup control's: the release is not the lobby's.
    if (LOAD_CARTEL && LOAD_CARTEL->PANELES) {
        // Cleared as it is consumed, so it swallows one release and the next tap reaches the
        // lobby.
        LOAD_CARTEL->PANELES = false;
        return;
    }
    const Camera* cam = world().main_camera();
    if (!cam) return;
    const Vec2 at = camera_view(*cam, world().screen_size()).to_world(world().input().pointer_position());
    const Collider2D* hit = world().raycast_2d(at);
    const std::string name = hit ? hit->object().name() : std::string();
    // A tap is a press and a release on the same control that did not drag the strip.
    if (name.empty() || name != press_name_ || std::fabs(at.x - press_point_.x) >= 0.1f) return;
    C_short(name);
}

void LOBBY_GENERAL_SLOT::C_short(const std::string& name) {
    const int popup = popup_on_screen();
    // Tested before the popup check below, because these two controls belong to the bonus popup
    // and would be blocked by it.
    if (name == "COLLECT_BASIC" || name == "COLLECT_ADS") {
        if (!LOAD_CARTEL || !LOAD_CARTEL->control_live(kPopupBonus)) return;
        if (name == "COLLECT_BASIC")
            cobrar_basic();
        else
            cobrar_full();
        return;
    }
    // Behind a popup the lobby takes no taps.
    if (popup != -1) return;
    // Matches exactly "previa_" and one digit from 1 to 9, so "previa_3" opens machine 3. A digit
    // above kMachines is turned away by cargar_slot.
    if (name.size() == 8 && name.rfind("previa_", 0) == 0 && name[7] >= '1' && name[7] <= '9') {
        const int k = name[7] - '0';
        cargar_slot(k, k);
    } else if (name == "24H") {
        cobrar_24h();
    } else if (name == "1H") {
        cobrar_1h();
    } else if (name == "irarueda") {
        cargar_ruleta();
    } else if (name == "BLOCK") {
        open_locked_popup();
    } else if (name == "IR_LOBBY") {
        ir_lobby();
    }
}

void LOBBY_GENERAL_SLOT::inspect(FieldList& out) const {
    const Culture& culture = culture_of(world());
    out.add("clock", HORASERVIDOR ? culture.format_date_time(*HORASERVIDOR) : std::string("unknown"));
    out.add("NIVEL", NIVEL);
    out.add("leaving", leaving_);
    out.add("scene_request", last_scene_request_.empty() ? std::string("none") : last_scene_request_);
    out.add("scene_accepted", last_scene_accepted_);
    std::array<int, kMachines> order{};
    // Shifts the ranks from machine numbers, which start at 1, to a list that starts at 0.
    for (std::size_t k = 0; k < order.size(); ++k) order[k] = orden_[k + 1];
    out.add_list("orden", order);
    std::array<bool, kMachines> locked{};
    for (int k = 1; k <= kMachines; ++k)
        locked[static_cast<std::size_t>(k - 1)] = !lobby::machine_open(k, NIVEL);
    out.add_list("locked", locked);
    out.add("TORNEO_minutos", TORNEO_minutos);
}

}  // namespace zel
