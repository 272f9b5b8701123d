// What the game-server client's call-outs do in a scene: the popup manager opens popups and holds the
// server's message, the lobby hears of tournaments and of the server's clock, the coupon button shows,
// the restore cover shows and hides, and the slot scene loads again. What the popups cannot take yet (the
// server's message texts, the coupon result) is kept here, and written as diagnostic lines, for them.
#pragma once

#include <array>
#include <string>

#include "client/client_hooks.h"
#include "engine/component.h"
#include "engine/field_list.h"

namespace zel {

class LOAD_CARTEL;
class SONIDOS;
class LOBBY_GENERAL_SLOT;
class GameObject;

class ClientSceneHooks : public ComponentOf<ClientSceneHooks>, public ClientHooks, public Inspectable {
public:
    void start() override;
    void inspect(FieldList& out) const override;

    void go_CARTELES(int modo, int id) override;
    void go_TORNEO(int shown, int id) override;
    void reset_rate_page() override;
    void set_message_text(MessageField field, const std::string& text) override;
    void set_message_tipo(int tipo) override;
    void open_coupon_result(int modo, int valor) override;
    void ofertavigente() override;
    void play_purchase_sound() override;
    void gifts_changed() override;
    bool has_lobby() const override { return lobby_ != nullptr; }
    void M_NOW_TORNEO(int multi, const std::string& name) override;
    void M_NEXT_TORNEO(int shown, const std::string& name, int multi, int minutes) override;
    void COMPROBAR_FECHA() override;
    void show_coupon_button() override;
    void show_restore_cover(bool shown) override;
    void reload_slot_scene() override;

    LOAD_CARTEL* popups = nullptr;
    SONIDOS* SONIDO = nullptr;
    GameObject* COUPON = nullptr;
    GameObject* RESTAURADOR = nullptr;

    // The server's last message and coupon result, for the popups that show them.
    std::array<std::string, 4> message{};  // title, body, button 1, button 2
    int message_tipo = 0;
    int coupon_modo = -1, coupon_valor = 0;
    int reloads = 0;

private:
    LOBBY_GENERAL_SLOT* lobby_ = nullptr;
};

}  // namespace zel
