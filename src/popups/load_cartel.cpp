#include "popups/load_cartel.h"

#include <string>

#include "engine/collider.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/world.h"
#include "settings/sonidos.h"
#include "state/balance.h"
#include "state/keys.h"
#include "state/pref_store.h"

namespace zel {

void LOAD_CARTEL::go_CARTELES(int modo, int id) {
    requests_.push_back({PopupRequest::Kind::Cartel, modo, id});
    log_line("popup " + std::to_string(id) + (modo == 1 ? " open" : " close") + " requested");
    if (id < 0 || id >= kPopups) return;
    GameObject* popup = CARTELES[static_cast<std::size_t>(id)];
    if (!popup) return;
    if (modo == 1) {
        if (EN_CARTEL != -1) return;  // one popup at a time
        popup->set_active(true);
        EN_CARTEL = id;
        if (id == 15 && SONIDO) SONIDO->sonar(15);
    } else if (EN_CARTEL == id) {
        popup->set_active(false);
        EN_CARTEL = -1;
    }
}

void LOAD_CARTEL::go_TORNEO(int shown, int id) {
    requests_.push_back({PopupRequest::Kind::Torneo, shown, id});
    log_line("tournament popup object " + std::to_string(id) + (shown == 1 ? " shown" : " hidden"));
    if (id != 11 && id != 12) return;
    if (GameObject* o = CARTELES[static_cast<std::size_t>(id)]) o->set_active(shown == 1);
}

void LOAD_CARTEL::go_CARTELES2(int modo, int id) {
    go_CARTELES(modo, id);
}

void LOAD_CARTEL::load_cartel_3() {
    ++level_panel_refreshes_;
}

void LOAD_CARTEL::TIMER(const std::string& tiempo) {
    sale_countdown_ = tiempo;
}

void LOAD_CARTEL::PASAR_HORIZONTAL() {
    ++pasar_horizontal_requests_;
    log_line("side panels follow the slot screen's orientation");
    // Landscape has room beside the reels: the level panel and the tournament panel stay open there.
    if (GameObject* level = CARTELES[3]) level->set_active(true);
    go_TORNEO(1, 12);
    go_TORNEO(0, 11);
}

void LOAD_CARTEL::update() {
    if (!world().input().pointer_down()) return;
    const std::string touched = world().touched_name();
    if (touched == "BOTTON_TORNEO") {
        const PrefStore* store = world().service<PrefStore>();
        if (store && store->get(keys::MANTENIMIENTO) == 0) {
            go_TORNEO(0, 11);
            go_TORNEO(1, 12);
        }
        return;
    }
    if (touched == "FLOAT_TORNEO") {
        if (slot_upright && slot_upright()) {
            go_TORNEO(0, 12);
            go_TORNEO(1, 11);
        }
        return;
    }
    if (EN_CARTEL == 15 && touched == "WELCOME_COLLECT") {
        if (PrefStore* store = world().service<PrefStore>()) write_balance(*store, 1000);
        if (SONIDO) SONIDO->sonar(17);
        go_CARTELES(0, 15);
    }
}

void LOAD_CARTEL::inspect(FieldList& out) const {
    out.add("EN_CARTEL", EN_CARTEL);
    out.add("TIMER", sale_countdown_);
}

}  // namespace zel
