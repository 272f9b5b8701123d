// The popup manager's touch dispatch: a press on a popup control is recognised by the touched object's
// name. The general controls (the close mark, the menu, the level panel, the settings, the tournament)
// act whenever they are hit; a popup's own controls only while that popup holds the slot and is not
// sliding out, and each of them closes its popup, so it acts once per opening.
#include <algorithm>
#include <string>

#include "engine/app_quit.h"
#include "engine/collider.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/world.h"
#include "popups/control_owner.h"
#include "popups/load_cartel.h"
#include "popups/rules/popup_rules.h"
#include "settings/sonidos.h"
#include "state/balance.h"
#include "state/keys.h"
#include "state/pref_store.h"

namespace zel {
namespace {

// The popups whose own closing control is just a close.
constexpr ControlOwner kClosers[] = {{"EXIT_OFERTA", 1},  {"EXIT_X2", 2},       {"EXIT_ruleta", 5},
                                     {"SALIR_OFERT", 14}, {"EXIT_VALORAR", 16}, {"EXIT_CUPON", 19},
                                     {"NEWMAQ_LATER", 7}, {"MSG_BOTON_1", 10},  {"MSG_BOTON_2", 10}};

// Every control that belongs to one popup, with that popup.
constexpr ControlOwner kOwned[] = {{"LEVEL_COLLECT", 6},  {"NEWMAQ_NOW", 7},       {"FB_LOGIN", 8},
                                   {"FB_EXIT", 8},        {"COLLECT_T", 9},        {"TORNEO_S_F", 9},
                                   {"TORNEO_C_F", 9},     {"WELCOME_COLLECT", 15}, {"ACEPTARPOLITICAS", 20},
                                   {"LEERPOLITICAS", 20}, {"LEERTERMINOS", 20}};

}  // namespace

void LOAD_CARTEL::click() {
    const Input& in = world().input();
    if (!in.pointer_down()) return;
    Collider2D* hit = world().raycast_screen(in.pointer_position());
    if (!hit) return;
    PANELES = true;
    dispatch(hit->object().name());
}

bool LOAD_CARTEL::menu_may_close(int id) const {
    // The menu and the level panel never take down a popup that waits for its own button.
    return id != kWelcome && id != kPrivacy && id != kLevelUp;
}

void LOAD_CARTEL::dispatch(const std::string& name) {
    PrefStore* s = store();
    auto open = [this](int id) { go_CARTELES(1, id); };
    if (name == "go_STORE") return;  // the backdrop: the press is the popup's, and does nothing
    if (name == "EXIT_C") {
        if (EN_CARTEL != -1 && closes_by_back(EN_CARTEL)) {
            go_CARTELES(0, EN_CARTEL);
            EN_CARTEL = -1;
        }
    } else if (name == "MENU") {
        if (!exit_menu || (cargado != -1 && !menu_may_close(cargado))) return;
        if (cargado != -1) go_CARTELES(0, cargado);
        exit_menu = false;
        go_info(1, kMenu);
    } else if (name == "EXIT_menu") {
        if (!exit_menu) return;
        exit_menu = false;
        go_info(0, kMenu);
    } else if (name == "INFO_NIVEL") {
        if (!portrait() || !exit_info || (cargado != -1 && !menu_may_close(cargado))) return;
        if (cargado != -1) go_CARTELES(0, cargado);
        exit_info = false;
        go_info(1, kLevelPanel);
    } else if (name == "EXIT_NIVEL") {
        if (!portrait() || !exit_info) return;
        exit_info = false;
        go_info(0, kLevelPanel);
    } else if (name == "SONIDO") {
        cambiarsonido(1);
    } else if (name == "VIBRATE") {
        cambiarvibrate(1);
    } else if (name == "ORI") {
        cambiarori(1);
    } else if (name == "BOTTON_TORNEO") {
        if (s && s->get(keys::MANTENIMIENTO) == 0) {
            go_TORNEO(0, kTournamentButton);
            go_TORNEO(1, kTournamentPanel);
        }
    } else if (name == "FLOAT_TORNEO") {
        if ((SLOT_C || slot_upright) && portrait()) {
            go_TORNEO(0, kTournamentPanel);
            go_TORNEO(1, kTournamentButton);
        }
    } else if (name == "EXIT") {
        if (world().scene_name() == "lobby") {
            quit_requested_ = true;
            if (services.quit_app) {
                services.quit_app();
            } else if (AppQuit* app = world().service<AppQuit>()) {
                app->quit();
            }
        } else if (world().scene_name() == "slot_all" && SLOT_C && SLOT_C.release_spin_hold) {
            SLOT_C.release_spin_hold();
        }
    } else if (name == "FACE") {
        if (s && !s->has(keys::EMAIL_FACEBOOK)) open(kFacebook);
    } else if (name == "GIFT") {
        close_menu_for_popup();
        if (s && s->get(keys::V0010) == 1) {
            open(kGifts);
        } else {
            CARTEL_PENDIENTE = kGifts;
            open(kFacebook);
        }
    } else if (name == "EMAIL") {
        close_menu_for_popup();
        POSVALOR() = 1;  // straight to the suggestion page
        open(kRateUs);
    } else if (name == "URL_FACE" || name == "URL_TWIT") {
        if (services.open_url) services.open_url(name == "URL_FACE" ? URL_FACE : URL_TWIT);
    } else if (name == "COMPARTE_LOGRO") {
        if (s && s->get(keys::V0010) == 1) {
            if (services.share_last_win) services.share_last_win();
        } else {
            CARTEL_PENDIENTE = 99;
            open(kFacebook);
        }
    } else if (store_control(name)) {
        // the store's openers and buy buttons
    } else if (!gift_coupon_control(name) && !popup_control(name)) {
        PANELES = false;
    }
}

// A popup's own control; false when the name is not one. A control of a popup that is not up (or is
// leaving) is still the popup's press, and does nothing.
bool LOAD_CARTEL::popup_control(const std::string& name) {
    if (const int closes = owner_of(name, kClosers); closes != -1) {
        if (control_live(closes)) go_CARTELES(0, closes);
        return true;
    }
    const int owner = owner_of(name, kOwned);
    if (owner == -1) return false;
    PrefStore* s = store();
    if (!control_live(owner) || !s) return true;

    const std::int64_t level = s->get(keys::V003);
    if (name == "LEVEL_COLLECT") {
        go_CARTELES(0, kLevelUp);
        sound(17);
        add_to_balance(*s, level_up_reward(level));
        maquinanew();
    } else if (name == "NEWMAQ_NOW") {
        go_CARTELES(0, kNewMachine);
        s->set(keys::V0017, machine_for_level(level, s->get(keys::V0017)));
        world().load_scene("slot_all");
    } else if (name == "FB_LOGIN") {
        if (s->get(keys::V0010) != 1 && services.facebook_login) services.facebook_login();
        go_CARTELES(0, kFacebook);
        after_facebook_login();
    } else if (name == "FB_EXIT") {
        // The held half of a tournament prize stays owed: the Facebook login pays it, going on as a
        // guest does not.
        if (s->get(keys::V0010) == 1 && services.facebook_logout) services.facebook_logout();
        go_CARTELES(0, kFacebook);
    } else if (name == "COLLECT_T" || name == "TORNEO_S_F" || name == "TORNEO_C_F") {
        go_CARTELES(0, kTournamentPrize);
        sound(17);
        const PrizeChoice choice = name == "COLLECT_T"    ? PrizeChoice::Collect
                                   : name == "TORNEO_S_F" ? PrizeChoice::WithoutFacebook
                                                          : PrizeChoice::WithFacebook;
        const PrizeCollection paid = collect_prize(s->get(keys::V0031), choice);
        add_to_balance(*s, paid.coins);
        if (choice == PrizeChoice::WithFacebook) s->set(keys::V0032, paid.held);
        s->set(keys::V0031, 0);
        if (choice == PrizeChoice::WithFacebook) {
            go_CARTELES(1, kFacebook);
        } else if (s->get(keys::V0015) == 0) {
            POSVALOR() = 0;
            go_CARTELES(1, kRateUs);
        }
    } else if (name == "WELCOME_COLLECT") {
        write_balance(*s, 1000);
        sound(17);
        go_CARTELES(0, kWelcome);
    } else if (name == "ACEPTARPOLITICAS") {
        s->set(keys::AVISO, true);
        go_CARTELES(0, kPrivacy);
    } else if (name == "LEERPOLITICAS" || name == "LEERTERMINOS") {
        if (services.open_url) services.open_url(name == "LEERPOLITICAS" ? URL_POLITICAS : URL_TERMINOS);
    }
    return true;
}

void LOAD_CARTEL::after_facebook_login() {
    const int pending = CARTEL_PENDIENTE;
    CARTEL_PENDIENTE = -1;
    if (pending == 98) {
        if (services.share_spin) services.share_spin();
    } else if (pending == 99) {
        if (services.share_last_win) services.share_last_win();
    } else {
        gifts_opener_.stop();
        gifts_opener_ = start_sequence(gifts_opener());
    }
}

Sequence LOAD_CARTEL::gifts_opener() {
    for (int test = 0; test < 5; ++test) {
        co_await wait(0.5);
        const PrefStore* s = store();
        if (s && s->get(keys::V0010) == 1) break;
    }
    go_CARTELES(1, kGifts);
}

void LOAD_CARTEL::maquinanew() {
    invoke(
        [this] {
            const PrefStore* s = store();
            if (!s) return;
            const std::int64_t level = s->get(keys::V003);
            if (!unlock_picture(level)) return;
            unlock_level_ = static_cast<int>(level);
            go_CARTELES(1, kNewMachine);
        },
        0.75);
}

}  // namespace zel
