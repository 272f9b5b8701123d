// The popup manager's mechanism: the slot and the line of waiting requests, the slides of the popups
// and of the side panels, the Back key, the settings toggles and what comes up with the scene.
#include "popups/load_cartel.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "display/hub_general.h"
#include "display/text_setters.h"
#include "engine/app_quit.h"
#include "engine/log.h"
#include "engine/render_components.h"
#include "engine/world.h"
#include "settings/sonidos.h"
#include "state/keys.h"
#include "state/pref_store.h"
#include "state/start_steps.h"

namespace zel {
namespace {

bool valid_id(int id) {
    return id >= 0 && id < LOAD_CARTEL::kPopups;
}

std::string popup_name(int id) {
    return "popup " + std::to_string(id);
}

void place_x(GameObject& o, float x, float y, float z) {
    o.transform().set_local_position({x, y, z});
}

}  // namespace

// Null when the world holds no PrefStore, so callers here test the result; each call looks the
// service up again rather than keeping a pointer.
PrefStore* LOAD_CARTEL::store() const {
    return world().service<PrefStore>();
}

// Gives null both for an id outside 0..20 and for an id the scene has not wired, so one test
// covers both cases.
GameObject* LOAD_CARTEL::popup(int id) const {
    return valid_id(id) ? CARTELES[static_cast<std::size_t>(id)] : nullptr;
}

void LOAD_CARTEL::sound(int effect) {
    if (SONIDO) SONIDO->sonar(effect);
}

// The slot screen's own answer comes first, then slot_upright. With neither wired the answer is
// true, so a scene without a slot counts as upright.
bool LOAD_CARTEL::portrait() const {
    if (SLOT_C) return SLOT_C.portrait();
    return !slot_upright || slot_upright();
}

// The -1 test matters because cargado is also -1 while the slot is free; without it
// control_live(-1) would be true. During the slide-out cargado still names the popup, so closing_
// is what switches its controls off.
bool LOAD_CARTEL::control_live(int id) const {
    return id != -1 && cargado == id && !closing_;
}

// ---- Opening and closing -------------------------------------------------------------------------

void LOAD_CARTEL::go_CARTELES(int modo, int id) {
    // Recorded before any check, so requests() also lists those that are refused below, dropped as
    // duplicates or left waiting.
    requests_.push_back({PopupRequest::Kind::Cartel, modo, id});
    if (!valid_id(id)) {
        log_line("popups: no " + popup_name(id) + " (ids are 0 to 20); request ignored");
        return;
    }
    if (!popup(id)) {
        log_line("popups: " + popup_name(id) + " is not in this scene; request ignored");
        return;
    }
    if (modo != 0) {
        queue_open(id);
    } else {
        close_now(id);
    }
}

void LOAD_CARTEL::go_CARTELES2(int modo, int id) {
    go_CARTELES(modo, id);
}

// For an opening, the kind and value are stored even if the popup is taken and the request goes no
// further. A close (modo 0) leaves them alone and passes straight to go_CARTELES.
void LOAD_CARTEL::go_CARTELES_3(int modo, int tipo, int valor) {
    if (modo != 0) {
        coupon_kind_ = tipo;
        coupon_value_ = valor;
        // Popup 18 already up or in line keeps what it shows; a paying result waits in the profile
        // and follows that one's collect.
        const bool taken = control_live(kCouponResult) ||
                           std::find(queue_.begin(), queue_.end(), kCouponResult) != queue_.end();
        if (taken) {
            log_line("popups: popup 18 is taken; the coupon result " + std::to_string(tipo) + " waits");
            return;
        }
        // Must be set before go_CARTELES: with a free slot that call reaches LOAD(18) before it
        // returns.
        coupon_asked_ = std::make_pair(tipo, valor);
    }
    go_CARTELES(modo, kCouponResult);
}

// Opens at once or joins the line, and drops duplicates. A popup that is sliding out is no longer
// control_live, so asking for it again is accepted and it comes back up after the slot frees.
void LOAD_CARTEL::queue_open(int id) {
    if (control_live(id) || std::find(queue_.begin(), queue_.end(), id) != queue_.end()) {
        log_line("popups: " + popup_name(id) + " is already up or waiting");
        return;
    }
    // The empty line is required as well as the free slot. Between a popup's slide-out and the
    // next poll the slot is free while others wait, and a newcomer opened then would overtake
    // them.
    if (cargado == -1 && queue_.empty()) {
        open_now(id);
        return;
    }
    queue_.push_back(id);
    // One pump serves the whole line; a running one picks up the new id by itself, and a second
    // would only poll in parallel.
    if (!pump_.running()) pump_ = start_sequence(pump_queue());
}

// Runs as long as something waits, then ends; queue_open starts it again for the next request.
// Each round takes at most one popup off the front, so the order of requests is kept.
Sequence LOAD_CARTEL::pump_queue() {
    while (!queue_.empty()) {
        co_await wait(kQueuePoll);
        // The line is tested again after the wait because close_now may have withdrawn the last
        // waiting id in the meantime, and front() on an empty deque is undefined.
        if (cargado == -1 && !queue_.empty()) {
            const int id = queue_.front();
            queue_.pop_front();
            open_now(id);
        }
    }
}

void LOAD_CARTEL::open_now(int id) {
    GameObject* p = popup(id);
    if (!p) return;
    // The slot is claimed before LOAD and the slide, so a request made while the popup is being
    // filled joins the line instead of opening on top of it.
    cargado = id;
    EN_CARTEL = id;
    closing_ = false;
    LOAD(id);
    sound(7);
    // The previous slide is stopped first, here and in close_now, so that two sequences never move
    // popups and the backdrop at once.
    slide_.stop();
    slide_ = start_sequence(animarcartel(true, id));
    MOVECANVAS = false;
}

// Three cases: a waiting popup is withdrawn, the one holding the slot slides out, and a close for
// another id is ignored. The slot itself is not freed here but at the end of animarcartel.
void LOAD_CARTEL::close_now(int id) {
    const auto waiting = std::find(queue_.begin(), queue_.end(), id);
    if (id != cargado && waiting != queue_.end()) {
        queue_.erase(waiting);  // it never came up: it simply leaves the line
        return;
    }
    if (id != cargado) {
        // A late close (a purchase confirmed after its popup went) must not take down the popup that
        // holds the slot now, nor free the slot under it.
        log_line("popups: " + popup_name(id) + " is not up; close ignored");
        return;
    }
    // A second close during the slide-out would otherwise restart the slide from the centre and
    // play the sound again.
    if (closing_) return;
    closing_ = true;
    MOSTRAR_CUPON = false;
    // Cleared at once, while cargado keeps the id until the slide ends. Back therefore no longer
    // tries to close this popup, yet still finds the slot taken.
    EN_CARTEL = -1;
    if (id == kTwoHourBonus) ads_.stop();
    sound(7);
    slide_.stop();
    slide_ = start_sequence(animarcartel(false, id));
    MOVECANVAS = true;
}

// Moves the popup between x = 7 and x = 0 along the curve, with the backdrop's alpha following t.
// Steps of 0.075 take 14 rounds (t = 0 to 0.975 on the way in), so a slide waits about 0.14 s in
// all.
Sequence LOAD_CARTEL::animarcartel(bool modo, int id) {
    GameObject* p = popup(id);
    if (!p) co_return;
    const PrefStore* s = store();
    const float y = (id == 5 && s && s->get(keys::V_FB) == 0) ? 0.5f : 0.0f;
    auto place = [&](float t) {
        // Clamping keeps x within 0..7 even if the scene's curve overshoots. A curve value of 0.5
        // gives 7 - 7 * 0.5 = 3.5.
        const float c = std::clamp(curva.evaluate(t), 0.0f, 1.0f);
        place_x(*p, kSlideFrom - kSlideFrom * c, y, 0);
    };
    auto blur = [&](float a) {
        if (BLUR_MATERIAL) BLUR_MATERIAL->color.a = a;
    };
    if (modo) {
        // Sized before it is shown, because update only fits the backdrop while it is active and
        // its first frame could otherwise have an old size.
        cover_view();
        if (go_STORE) go_STORE->set_active(true);
        p->set_active(true);
        float t = 0;
        while (t < 1) {
            place(t);
            t += kSlideStep;
            if (t < 1) blur(0.75f * t);
            co_await wait(kSlideWait);
        }
        // The loop's last position is for t = 0.975, just short of the centre, so the exact
        // resting place is set here.
        place_x(*p, 0, y, 0);
    } else {
        float t = 1;
        blur(0.75f);
        while (t > 0) {
            place(t);
            t -= kSlideStep;
            if (t > 0) blur(0.75f * t);
            co_await wait(kSlideWait);
        }
        place_x(*p, kSlideFrom, y, 0);
        p->set_active(false);
        // Hiding the backdrop also removes the faint alpha left by the last step, 0.75 * 0.025. It
        // comes before the slot is freed, so it cannot hide the backdrop of the popup that opens
        // next.
        if (go_STORE) go_STORE->set_active(false);
        cargado = -1;
        closing_ = false;
    }
}

void LOAD_CARTEL::cover_view() {
    // The backdrop rides on the camera; a unit square scaled to what the camera sees, whichever way
    // the screen is turned.
    const Camera* cam = world().main_camera();
    // The scale is local, so it only fits the view when the backdrop is a direct child of the main
    // camera's object; otherwise its size is left as the scene set it.
    if (!go_STORE || !cam || go_STORE->parent() != &cam->object()) return;
    const Vec2 screen = world().screen_size();
    // The camera's size is half the visible height, hence the 2; the extra 2 percent keeps the
    // edges out of sight. Size 5 on a full 1080 x 1920 view gives h = 10.2 and w = 10.2 * 1080 /
    // 1920, about 5.74.
    const float h = 2 * std::abs(cam->size) * 1.02f;
    const float w = screen.y > 0 ? h * (screen.x * cam->viewport.w) / (screen.y * cam->viewport.h) : h;
    go_STORE->transform().set_local_scale({w, h, 1});
}

// ---- Side panels -----------------------------------------------------------------------------------

void LOAD_CARTEL::go_info(int modo, int id) {
    sound(7);
    if (modo != 0) LOAD(id);
    if (id == kLevelPanel) {
        EN_INFO = modo != 0;
        info_slide_.stop();
        info_slide_ = start_sequence(animarinfo(modo != 0));
    } else if (id == kMenu) {
        EN_MENU = modo != 0;
        menu_slide_.stop();
        menu_slide_ = start_sequence(animarmenu(modo != 0));
    } else if (id == 5) {
        // EN_MENU is not touched on this path, so Back does not see a menu shown this way as open.
        if (GameObject* m = popup(kMenu)) m->set_active(modo != 0);
    } else {
        log_line("popups: no side panel " + std::to_string(id));
    }
}

Sequence LOAD_CARTEL::animarinfo(bool modo) {
    GameObject* p = popup(kLevelPanel);
    if (!p) {
        // Set even without a panel: back_key clears exit_info before asking for the slide, and it
        // would otherwise stay false.
        exit_info = true;
        co_return;
    }
    constexpr float kY = 3.774f, kZ = -1.6f, kStep = 0.125f;
    auto place = [&](float t) {
        const float c = std::clamp(curva.evaluate(t), 0.0f, 1.0f);
        // Runs from x = 4, hidden, to 4 - 2.052 = 1.948, shown; these are the same two values the
        // ends of the slide set exactly.
        place_x(*p, 4 - 2.052f * c, kY, kZ);
    };
    if (modo) {
        p->set_active(true);
        for (float t = 0; t < 1; t += kStep) {
            place(t);
            co_await wait(0.02);
        }
        place_x(*p, 1.948f, kY, kZ);
    } else {
        for (float t = 1; t > 0; t -= kStep) {
            place(t);
            co_await wait(0.02);
        }
        place_x(*p, 4, kY, kZ);
        p->set_active(false);
    }
    co_await wait(0.1);
    exit_info = true;
}

Sequence LOAD_CARTEL::animarmenu(bool modo) {
    GameObject* menu = popup(kMenu);
    if (!menu) {
        exit_menu = true;
        co_return;
    }
    auto place_all = [&](float t) {
        for (int k = 0; k < kMenuEntries; ++k) {
            GameObject* e = MENUDIVER[static_cast<std::size_t>(k)];
            if (!e) continue;
            // Each entry trails the one above by 0.5 of t. At t = 2 entry 2 evaluates the curve at
            // 1 and has arrived, entry 3 is halfway at 0.5, and entry 4 is at 0 and still to
            // start.
            const float c = std::clamp(curva.evaluate(t - 0.5f * static_cast<float>(k)), 0.0f, 1.0f);
            e->transform().set_local_position({1.5f * c - 0.5f, -0.45f * static_cast<float>(k + 1), 0});
        }
    };
    // The last entry, k = 6, starts at t = 3 and needs 1 more to arrive, which makes the end 4.
    // More menu entries would need a larger kEnd.
    constexpr float kStep = 0.2f, kEnd = 4;
    if (modo) {
        menu->set_active(true);
        for (float t = 0; t < kEnd; t += kStep) {
            place_all(t);
            co_await wait(0.02);
        }
        place_all(kEnd + 1);  // every entry at x = 1
    } else {
        for (float t = kEnd; t > 0; t -= kStep) {
            place_all(t);
            co_await wait(0.02);
        }
        place_all(-1);  // every entry at x = -0.5
        menu->set_active(false);
    }
    co_await wait(0.2);
    exit_menu = true;
}

void LOAD_CARTEL::PASAR_HORIZONTAL() {
    ++pasar_horizontal_requests_;
    EN_INFO = true;
    GameObject* menu = popup(kMenu);
    // The object is checked as well as the flag, because go_info with id 5 shows the menu without
    // setting EN_MENU.
    if (EN_MENU || (menu && menu->active_self())) go_info(0, kMenu);
    // A stopped slide never reaches the line that sets exit_info, and no new slide replaces it
    // here, so the flag is set by hand. A slide-out left running would also hide the panel shown
    // below.
    info_slide_.stop();
    exit_info = true;
    if (GameObject* p = popup(kLevelPanel)) {
        p->set_active(true);
        load_cartel_3();
    }
    go_TORNEO(1, kTournamentPanel);
    go_TORNEO(0, kTournamentButton);
}

// Acts at once, outside the slot and its line: no slide, no sound and no waiting, though the
// request is recorded like the others.
void LOAD_CARTEL::go_TORNEO(int modo, int id) {
    requests_.push_back({PopupRequest::Kind::Torneo, modo, id});
    if (GameObject* p = popup(id)) p->set_active(modo != 0);
}

// ---- Back ------------------------------------------------------------------------------------------

bool LOAD_CARTEL::closes_by_back(int id) const {
    // The welcome and the privacy notice wait for their own button; the level-up popup pays on its
    // collect, so closing it any other way would lose the coins.
    return id != kWelcome && id != kPrivacy && id != kLevelUp;
}

bool LOAD_CARTEL::back_key() {
    const std::int64_t frame = world().clock().frame_count();
    if (!world().input().back_pressed()) return false;
    // Repeats the first answer for later callers in the same frame. Without this, one press could
    // close a popup and then, on the next call, go on to the panel or the menu.
    if (back_frame_ == frame) return back_answer_;
    back_frame_ = frame;
    back_answer_ = true;

    if (EN_CARTEL != -1 && closes_by_back(EN_CARTEL)) {
        go_CARTELES(0, EN_CARTEL);
        // A close that was carried out has already cleared this. Clearing it here too covers a
        // refused one, which would otherwise take up Back again on the next press.
        EN_CARTEL = -1;
        return true;
    }
    // A popup that ignores Back still holds the screen: the press is spent on it.
    if (cargado != -1) return true;
    // Only an upright slot screen lets Back close the level panel; turned sideways, the panel
    // stays and the press moves on to the menu and the scene.
    if (EN_INFO && SLOT_C && portrait()) {
        // Cleared before go_info, since the slide's sequence is what sets it back to true; the
        // menu below follows the same order.
        exit_info = false;
        go_info(0, kLevelPanel);
        return true;
    }
    if (EN_MENU) {
        exit_menu = false;
        go_info(0, kMenu);
        return true;
    }
    const std::string& scene = world().scene_name();
    // During a spin Back ends the spin hold if the slot offers that, and is spent either way, so
    // it cannot go on to quit the game.
    if (scene == "slot_all" && SLOT_C && SLOT_C.spinning && SLOT_C.spinning()) {
        if (SLOT_C.release_spin_hold) SLOT_C.release_spin_hold();
        return true;
    }
    if (scene == "lobby" || scene == "slot_all") {
        // Leaving mid-spin, mid-bonus or mid-load would lose what is being paid.
        const bool busy = world().scene_load_pending() || (SLOT_C && SLOT_C.busy && SLOT_C.busy());
        if (busy) return true;
        quit_requested_ = true;
        log_line("popups: Back with nothing open: the game ends");
        if (services.quit_app) {
            services.quit_app();
        } else if (AppQuit* app = world().service<AppQuit>()) {
            app->quit();
        }
        return true;
    }
    // In other scenes with nothing open the press is left to the caller, and later calls in this
    // frame must hear the same answer.
    back_answer_ = false;
    return false;
}

// ---- Settings toggles ------------------------------------------------------------------------------

namespace {

// Flips 0 to 1 and 1 to 0, or only reads when valor is 0. The sum is made in 64 bits because
// adding 1 to a stored 2147483647 would overflow a 32-bit int.
std::int32_t toggled(PrefStore& s, const IntKey& key, int valor) {
    if (valor != 0) s.set(key, static_cast<std::int32_t>((std::int64_t{s.get(key)} + 1) % 2));
    return s.get(key);
}

}  // namespace

void LOAD_CARTEL::cambiarsonido(int valor) {
    PrefStore* s = store();
    if (!s) return;
    const bool on = toggled(*s, keys::V0021, valor) == 1;
    if (sonido) sonido->set_active(on);
    if (SONIDO) SONIDO->mutear(!on);
    // The HUD's own sound mark follows the setting too.
    if (GameObject* hud = world().find("HUB_GENERAL")) {
        if (auto* h = hud->get<HUB_GENERAL>()) h->cambiarsonido(0);
    }
}

void LOAD_CARTEL::cambiarvibrate(int valor) {
    PrefStore* s = store();
    if (!s) return;
    const bool on = toggled(*s, keys::V0035, valor) == 1;
    if (VIBRATE) VIBRATE->sprite = VIBRATE_s[on ? 0 : 1];
}

void LOAD_CARTEL::cambiarori(int valor) {
    PrefStore* s = store();
    if (!s) return;
    const bool on = toggled(*s, keys::V0041, valor) == 1;
    if (ORI) ORI->sprite = ORI_s[on ? 0 : 1];
}

void LOAD_CARTEL::sonarcompra() {
    sound(5);
}

// ---- Start and frames ------------------------------------------------------------------------------

void LOAD_CARTEL::start() {
    start_popups();
}

void LOAD_CARTEL::start_popups() {
    // Set before the store check, so the address is ready even when there is no PrefStore; a
    // MARKET other than AMAZON gets URL_GPLAY.
    URL_MARKET = MARKET == "AMAZON" ? URL_AMAZON : URL_GPLAY;
    PrefStore* s = store();
    if (!s) return;
    // The order of these requests is the order on screen: the first takes the slot if it is free,
    // and the later ones come up as it is released.
    if (!s->has(keys::AVISO)) go_CARTELES(1, kPrivacy);
    if (s->get(keys::V0031) > 0) go_CARTELES(1, s->get(keys::V0033) != 0 ? kTournamentPrize : kCouponResult);
    // Passing 0 applies the stored settings to the marks and the sound without flipping them.
    cambiarsonido(0);
    cambiarvibrate(0);
    cambiarori(0);
    refresh_gift_badge();
    if (first_start_invite(*s, world().scene_name())) go_CARTELES(1, kFacebook);
    start_gift_coupon();
}

void LOAD_CARTEL::refresh_gift_badge() {
    const PrefStore* s = store();
    if (!s) return;
    // Widened before subtracting so that extreme stored counts cannot overflow. With 5 received
    // and 3 opened the text reads 2 and the badge shows; with 3 and 3 the text reads 0 and the
    // badge is hidden.
    const std::int64_t unopened = std::int64_t{s->get(keys::GIFT_TOTAL)} - s->get(keys::GIFT_OPEN);
    if (TEXTOS_MENU_GIFT) SetTextos(*TEXTOS_MENU_GIFT, std::to_string(unopened), "CARTEL_SIN");
    if (GIFT_NUMBER) GIFT_NUMBER->set_active(unopened > 0);
}

// Presses are handled before Back, so a popup opened or closed by a touch in this frame is already
// accounted for when back_key looks at the slot.
void LOAD_CARTEL::update() {
    if (go_STORE && go_STORE->active_self()) cover_view();  // the view changes as the screen turns
    click();
    back_key();
}

void LOAD_CARTEL::inspect(FieldList& out) const {
    out.add("cargado", cargado);
    out.add("EN_CARTEL", EN_CARTEL);
    out.add("closing", closing_);
    out.add_list("waiting", queue_);
    out.add("EN_INFO", EN_INFO);
    out.add("EN_MENU", EN_MENU);
    out.add("exit_info", exit_info);
    out.add("exit_menu", exit_menu);
    out.add("MOVECANVAS", MOVECANVAS);
    out.add("PANELES", PANELES);
    out.add("CARTEL_PENDIENTE", CARTEL_PENDIENTE);
    out.add("loadads", loadads);
    out.add("TIMER", sale_countdown_);
    out.add("blur", BLUR_MATERIAL ? BLUR_MATERIAL->color.a : 0.0f);
}

}  // namespace zel
