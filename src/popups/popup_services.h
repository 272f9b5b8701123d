// The outside services the popups call (the browser, the Facebook login and share, the rewarded ads,
// the application's exit, the coupon check, the gift sending) and what the popups need to know of the slot
// screen. The scene wiring fills them in; an empty one means the service is not there, and the popups go on
// without it.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace zel {

struct PopupServices {
    std::function<void(const std::string& address)> open_url;
    std::function<void()> facebook_login;
    std::function<void()> facebook_logout;
    std::function<void()> share_spin;      // a share that pays a wheel spin
    std::function<void()> share_last_win;  // the last win, from the share component
    std::function<void()> send_gifts;      // gifts to the friends the player picks, once a day
    std::function<bool()> video_loaded;    // a rewarded ad is ready to show
    std::function<void()> quit_app;        // ends the application
    // Sends a coupon code to the game server; its answer comes back as a coupon result.
    std::function<void(const std::string& code)> validate_coupon;
};

// The purchase controller as the store popups call it (`IAPP_CREATE2`, on the object "IAP"): each is
// given the product's price tier and what it is to give. Empty: nothing can be bought in this scene.
struct StorePurchases {
    std::function<void(int tier, std::int64_t coins)> BuyConsumable;   // a coin pack
    std::function<void(int tier, std::int64_t coins)> BuyConsumable2;  // the sale
    std::function<void(int tier, std::int64_t coins)> BuyConsumableXP;
    std::function<void(int tier, std::int64_t coins, int spin)> BuyConsumableSPIN;
};

// The slot screen as the popups see it (on "slot_all"; absent elsewhere).
struct SlotScreenLink {
    std::function<bool()> portrait;           // `POSICION_VERTICAL`
    std::function<bool()> spinning;           // `SPIN_BOO`
    std::function<bool()> busy;               // a bonus game or a screen turn is running
    std::function<void()> release_spin_hold;  // `SPIN_HOLD` cleared and the spin button shown released
    explicit operator bool() const { return static_cast<bool>(portrait); }
};

}  // namespace zel
