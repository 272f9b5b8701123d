// The game-server client's call-outs in a scene.
#include "scenes/client_scene_hooks.h"

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/world.h"
#include "lobby/lobby_general_slot.h"
#include "popups/load_cartel.h"
#include "settings/sonidos.h"

namespace zel {
namespace {

constexpr int kPurchaseSound = 5;

}  // namespace

// The lobby is looked up by name once, here. Before this runs, or in a scene without that object,
// lobby_ stays null, has_lobby() answers false and the tournament and date calls do nothing.
void ClientSceneHooks::start() {
    if (GameObject* o = world().find("LOBBY_GENERAL")) lobby_ = o->get<LOBBY_GENERAL_SLOT>();
}

// Of the four message strings only the title is listed.
void ClientSceneHooks::inspect(FieldList& out) const {
    out.add("message_title", message[0]);
    out.add("message_tipo", message_tipo);
    out.add("coupon_modo", coupon_modo);
    out.add("coupon_valor", coupon_valor);
    out.add("reloads", reloads);
}

void ClientSceneHooks::go_CARTELES(int modo, int id) {
    if (popups) popups->go_CARTELES(modo, id);
}

void ClientSceneHooks::go_TORNEO(int shown, int id) {
    if (popups) popups->go_TORNEO(shown, id);
}

// POSVALOR() yields a reference, so the assignment writes the popup manager's own value.
void ClientSceneHooks::reset_rate_page() {
    if (popups) popups->POSVALOR() = 0;
}

// The field's number is used directly as an index into the four strings, unchecked, so it must
// stay between 0 and 3.
void ClientSceneHooks::set_message_text(MessageField field, const std::string& text) {
    message[static_cast<std::size_t>(field)] = text;
}

void ClientSceneHooks::set_message_tipo(int tipo) {
    message_tipo = tipo;
}

// The result is stored and logged before the popups are told, so it is kept even when there are
// none. A coupon_modo of -1 means no result has come yet.
void ClientSceneHooks::open_coupon_result(int modo, int valor) {
    coupon_modo = modo;
    coupon_valor = valor;
    log_line("server client: coupon result " + std::to_string(modo) + ", amount " + std::to_string(valor));
    if (popups) popups->recibir_cupon(modo, valor);
}

void ClientSceneHooks::ofertavigente() {
    if (popups) popups->ofertavigente();
}

void ClientSceneHooks::play_purchase_sound() {
    if (SONIDO) SONIDO->sonar(kPurchaseSound);
}

void ClientSceneHooks::gifts_changed() {
    if (!popups) return;
    popups->refresh_gift_badge();
    // The gift box, when it is up, shows the new count and whether today's gifts went.
    if (popups->control_live(LOAD_CARTEL::kGifts)) popups->load_cartel_17();
}

// A call that comes without a lobby is dropped, not kept for later.
void ClientSceneHooks::M_NOW_TORNEO(int multi, const std::string& name) {
    if (lobby_) lobby_->M_NOW_TORNEO(multi, name);
}

void ClientSceneHooks::M_NEXT_TORNEO(int shown, const std::string& name, int multi, int minutes) {
    if (lobby_) lobby_->M_NEXT_TORNEO(shown, name, multi, minutes);
}

void ClientSceneHooks::COMPROBAR_FECHA() {
    if (lobby_) lobby_->COMPROBAR_FECHA();
}

void ClientSceneHooks::show_coupon_button() {
    if (COUPON) COUPON->set_active(true);
}

void ClientSceneHooks::show_restore_cover(bool shown) {
    if (RESTAURADOR) RESTAURADOR->set_active(shown);
}

// The count goes up first, so no member is touched after the load is requested.
void ClientSceneHooks::reload_slot_scene() {
    ++reloads;
    world().load_scene("slot_all");
}

}  // namespace zel
