// What the game-server client asks of the screens around it. The scene wiring implements these, so the
// client itself reaches no popup, lobby or cover directly; every call has a do-nothing default, which is
// also what a scene without that screen (the wheel scene has no lobby) gets.
#pragma once

#include <string>

namespace zel {

// The texts of a server message, in the popup manager's fields.
enum class MessageField { Title, Body, Button1, Button2 };

class ClientHooks {
public:
    virtual ~ClientHooks() = default;

    // Popup manager: open (modo 1) or close (0) popup `id`; show (1) or hide (0) tournament object `id`.
    virtual void go_CARTELES(int /*modo*/, int /*id*/) {}
    virtual void go_TORNEO(int /*shown*/, int /*id*/) {}
    // The rate popup opens on its first page.
    virtual void reset_rate_page() {}
    virtual void set_message_text(MessageField /*field*/, const std::string& /*text*/) {}
    virtual void set_message_tipo(int /*tipo*/) {}
    // The coupon result popup (18 in its coupon form) with a result code and an amount.
    virtual void open_coupon_result(int /*modo*/, int /*valor*/) {}
    // The store's running offer is looked at again (the server changed the offer type).
    virtual void ofertavigente() {}
    // Sound of a completed purchase.
    virtual void play_purchase_sound() {}
    // Gifts came in or were sent: the gift badge and the gifts popup show the new counts.
    virtual void gifts_changed() {}

    // The lobby, when the scene has one.
    virtual bool has_lobby() const { return false; }
    virtual void M_NOW_TORNEO(int /*multi*/, const std::string& /*name*/) {}
    virtual void M_NEXT_TORNEO(int /*shown*/, const std::string& /*name*/, int /*multi*/, int /*minutes*/) {}
    virtual void COMPROBAR_FECHA() {}

    // The coupon button.
    virtual void show_coupon_button() {}
    // The full-screen cover shown while restored values are applied, and the reload that follows.
    virtual void show_restore_cover(bool /*shown*/) {}
    virtual void reload_slot_scene() {}
};

}  // namespace zel
