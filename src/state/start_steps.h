// What the store goes through when the game starts: the keys every lobby start makes sure of, the
// first-launch seeding, and the bookkeeping done once per run when the game-server client first starts.
// Nothing here reads a clock: the caller passes the date texts in, written in the device culture.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/culture.h"
#include "engine/date_time.h"
#include "state/pref_store.h"

namespace zel {

inline constexpr int kPopupFacebookInvite = 8;
inline constexpr int kPopupRateGame = 16;

// How long after the first launch the "V0006" date lies, in seconds.
inline constexpr std::int64_t kFirstLaunchDateDelay = 1200;

// The date texts a lobby start may store under "V0006".
struct LobbyStartDates {
    std::string now;                // for an existing install without the date
    std::string first_launch_date;  // now + kFirstLaunchDateDelay, for a first launch
};

inline LobbyStartDates lobby_start_dates(DateTime now, const Culture& culture) {
    return {culture.format_date_time(now), culture.format_date_time(now.plus_seconds(kFirstLaunchDateDelay))};
}

struct LobbyStart {
    float installed_version = 0;  // compared with "V0036"
    // The slot-scene lobby also reinstalls the default weight tables whenever "FRE_MAQ" does not read
    // as a text of 10 or more characters (which only a server restore writes).
    bool slot_scene = false;
    LobbyStartDates dates;
};

// The keys every lobby start makes sure of, in the game's order (runs before the seeding below).
void ensure_start_keys(PrefStore& store, float installed_version, bool slot_scene);

// First launch ("V003" absent): seeds the counters, flags, offer settings, machine order and the
// "V0006" date. An existing install gets "V0006" only if it has none, and loses "V0023".
void seed_install(PrefStore& store, const LobbyStartDates& dates);

// Both of the above, in order: what a lobby start does to the store.
void run_lobby_start(PrefStore& store, const LobbyStart& start);

// What the start bookkeeping asks the popup manager to show.
struct StartPopup {
    std::optional<int> popup;
    bool reset_rate_page = false;  // the rate popup opens on its first page
};

// Start bookkeeping: clears the per-run keys, copies the balance to "V0012L", counts the start in
// "V0011" and picks the invitation or rate popup on every 7th / 12th start.
StartPopup run_start_bookkeeping(PrefStore& store);

// Whether the once-per-run bookkeeping already ran. Each game session holds one, registered with its
// world as a service, so a second game in the process runs its own; tests make their own.
struct OncePerRun {
    bool done = false;
};

// Runs the bookkeeping the first time it is called with `flag`; later calls change nothing and ask for
// no popup.
StartPopup run_start_bookkeeping_once(PrefStore& store, OncePerRun& flag);

// The popup manager starting in `scene` on the very first start ("V0011" is 1) raises "V0011" to 2;
// returns true when it should then open the invitation popup (no Facebook id known).
bool first_start_invite(PrefStore& store, std::string_view scene);

}  // namespace zel
