/*
 * Registers the driver command "store", which prints the offer and sale or makes the popup manager
 * apply the offer. The printed line combines the manager's offer with sale values kept in
 * PrefStore and the time from WallClock. The sale-now form first rewrites two of those stored
 * values, then takes the same path as offer.
 */
#include "app/zelvano/store_commands.h"

#include <string>

#include "app/zelvano/driver.h"
#include "app/zelvano/popup_commands.h"
#include "engine/culture.h"
#include "engine/wall_clock.h"
#include "engine/world.h"
#include "popups/load_cartel.h"
#include "state/keys.h"
#include "state/pref_store.h"

namespace zel {
namespace {

std::string describe(World& world, const LOAD_CARTEL& popups) {
    // An offer that can't be used as stored goes through with_fallback first, so the line shows
    // its result and not the raw offer.
    const store::OfferState s = store::with_fallback(popups.offer());
    const PrefStore* prefs = world.service<PrefStore>();
    const bool running = prefs && prefs->get(keys::V0020) == 1;
    std::string left = "-";
    const WallClock* clock = world.service<WallClock>();
    if (running && clock) {
        // A stored date that does not parse leaves "-" in place, so a sale can read "on" with no
        // time left beside it. With an end 90 seconds ahead of the clock, left is 90.
        if (auto end = culture_of(world).parse_date_time(prefs->get(keys::V0006)))
            left = std::to_string(end->seconds_since(clock->now()));
    }
    return "multiplier " + std::to_string(s.multimonedas) + " discount " + std::to_string(s.ofert) +
           " sale-pack " + std::to_string(prefs ? prefs->get(keys::V005) : 0) + " sale " +
           (running ? "on" : "off") + " left " + left;
}

}  // namespace

void add_store_commands(Driver& driver, World& world) {
    driver.add_command(
        "store", "[offer|sale-now]",
        "the store's offer: 'multiplier M discount 0|1 sale-pack P sale on|off left SECONDS' ('-' with no "
        "sale); offer applies the stored offer as an offer answer does; sale-now makes the last sale long "
        "over and applies the offer, so a new sale starts",
        [&world](const Driver::Args& a) {
            LOAD_CARTEL* popups = popup_manager(world);
            if (!popups) return Driver::error("store", "no popup manager in this scene");
            if (a.words.empty()) return describe(world, *popups);
            if (a.words.size() != 1 || (a.words[0] != "offer" && a.words[0] != "sale-now"))
                return Driver::error("store", "expected nothing, offer or sale-now");
            if (a.words[0] == "sale-now") {
                PrefStore* prefs = world.service<PrefStore>();
                const WallClock* clock = world.service<WallClock>();
                if (!prefs || !clock) return Driver::error("store", "no device clock in this game");
                prefs->set(keys::V0020, 0);
                // The end is written as text through the same culture describe() parses it with.
                // It lies a whole sale, a whole gap and 60 more seconds in the past, so the gap is
                // over too. Both values must be stored before ofertavigente() runs.
                prefs->set(keys::V0006, culture_of(world).format_date_time(clock->now().plus_seconds(
                                            -store::kSaleSeconds - store::kSaleGapSeconds - 60)));
            }
            popups->ofertavigente();
            return std::string("ok");
        });
}

}  // namespace zel
