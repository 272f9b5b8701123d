/*
 * Adds the driver command that plays both ends of a purchase. The answers of the player and the
 * bank go straight to the sandbox store and need no particular scene. The buying forms go through
 * the purchase controller of the scene that is up, and then report what the store has in flight.
 */
#include "app/zelvano/purchase_commands.h"

#include <charconv>
#include <cstdint>
#include <optional>
#include <string>

#include "app/zelvano/driver.h"
#include "engine/game_object.h"
#include "engine/world.h"
#include "platform/appstore/sandbox_app_store.h"
#include "purchases/iapp_create.h"

namespace zel {
namespace {

// Empty text, leftover characters and a value beyond 64 bits all give nothing, so a caller can
// tell a bad number from a real 0.
std::optional<std::int64_t> number(const std::string& text) {
    std::int64_t v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return v;
}

// Looked up on each call because the controller belongs to a scene. Null means the object or its
// component is absent.
IAPP_CREATE* controller(World& world) {
    GameObject* o = world.find("IAP");
    return o ? o->get<IAPP_CREATE>() : nullptr;
}

}  // namespace

void add_purchase_commands(Driver& driver, World& world, SandboxAppStore& store) {
    driver.add_command(
        "purchase",
        "[confirm|cancel|fail|pending|redeliver|buy TIER COINS|buy-offer TIER COINS|buy-xp|buy-spin TIER "
        "COINS SPIN]",
        "the purchase the app store has in flight ('pack500 in-flight', 'pack500 pending' or 'none'); "
        "confirm, cancel, fail or leave pending answer for the player and the bank; redeliver hands over "
        "every paid purchase not completed again; buy... starts one as the store screens do",
        [&world, &store](const Driver::Args& a) -> std::string {
            if (a.words.empty()) return store.in_flight();
            const std::string& what = a.words[0];
            // The store reports a refusal as text starting with "no ", and this turns such text
            // into a driver error while other answers pass unchanged. The wording of the store's
            // answers is therefore part of the contract.
            const auto done = [](const std::string& r) {
                return r.starts_with("no ") ? Driver::error("purchase", r) : r;
            };
            // A single word that matches none of these goes on to the controller part, which is
            // how buy-xp gets there.
            if (a.words.size() == 1) {
                if (what == "confirm") return done(store.confirm());
                if (what == "cancel") return done(store.cancel());
                if (what == "fail") return done(store.fail());
                if (what == "pending") return done(store.hold());
                if (what == "redeliver") return done(store.redeliver());
            }
            IAPP_CREATE* iap = controller(world);
            if (!iap) return Driver::error("purchase", "no purchase controller in this scene");
            std::optional<std::int64_t> n[3];
            // Reads up to three numbers ahead of choosing the form, and the bound of 3 keeps the
            // index inside the array. "buy 2 500" fills n[0] with 2 and n[1] with 500 and leaves
            // n[2] empty. A word that is no number also leaves its slot empty, and the form that
            // needs it then does not match.
            for (std::size_t i = 1; i < a.words.size() && i <= 3; ++i) n[i - 1] = number(a.words[i]);
            // Reads n[0] without a test, so it may be called only in a branch that has checked it.
            const auto tier = [&] { return static_cast<int>(*n[0]); };
            if (what == "buy" && a.words.size() == 3 && n[0] && n[1]) {
                iap->BuyConsumable(tier(), *n[1]);
            } else if (what == "buy-offer" && a.words.size() == 3 && n[0] && n[1]) {
                iap->BuyConsumable2(tier(), *n[1]);
            } else if (what == "buy-xp" && a.words.size() == 1) {
                iap->BuyConsumableXP(100, 0);
            } else if (what == "buy-spin" && a.words.size() == 4 && n[0] && n[1] && n[2]) {
                iap->BuyConsumableSPIN(tier(), *n[1], static_cast<int>(*n[2]));
            } else {
                // Only the first 20 characters are repeated, which keeps the answer short however
                // long the word was.
                return Driver::error("purchase", "unknown form '" + what.substr(0, 20) + "'");
            }
            // The buying calls give no result here, so the store's own state is what shows whether
            // a purchase was started.
            return store.in_flight();
        });
}

}  // namespace zel
