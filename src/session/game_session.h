// One running game: the player's store, the culture, the world with every scene registered (and with it
// the game's own random stream and its service registry), the device clock, and the once-per-run flag of
// the start bookkeeping. The window, the headless driver, the simulator, the benchmarks and the tests
// all build a game through it, so two games in one process share nothing and a seed replays the same
// game.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "client/push_claim_book.h"
#include "client/server_link.h"
#include "engine/culture.h"
#include "engine/date_time.h"
#include "engine/random.h"
#include "engine/wall_clock.h"
#include "engine/world.h"
#include "lobby/slot_all_view.h"
#include "platform/ads/sandbox_ad_service.h"
#include "platform/push/sandbox_push_service.h"
#include "platform/social/sandbox_social_service.h"
#include "popups/popups_run.h"
#include "popups/rules/store_rules.h"
#include "services/sandbox_services.h"
#include "state/pref_store.h"
#include "state/start_steps.h"
#include "tournament/sandbox_pictures.h"

namespace zel {

struct SessionOptions {
    // The player's profile file; empty keeps the store in memory only. A file that cannot be used at
    // all also gives a memory store, after a diagnostic line, so the game goes on either way.
    std::filesystem::path store;
    Culture culture = Culture::en_us();
    std::uint64_t seed = Random::kDefaultSeed;
    // The device's local time when the world's clock reads zero; it then runs with the world's unscaled
    // time. Without one the game has no wall clock and no time passes for its countdowns.
    std::optional<DateTime> clock_start;
    // How far into clock_start's second the device clock is then (0 to 1).
    double clock_start_fraction = 0;
};

class GameSession {
public:
    explicit GameSession(const SessionOptions& options = {});
    // With a store the caller made (one over a backend of its own).
    GameSession(const SessionOptions& options, PrefStore store);
    ~GameSession();
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    World& world() { return world_; }
    const World& world() const { return world_; }
    PrefStore& store() { return store_; }
    const PrefStore& store() const { return store_; }
    const Culture& culture() const { return culture_; }
    // The stream every draw of this game comes from (the world's).
    Random& random() { return world_.random(); }
    // The link to the game server: offline until the app gives it a server (set_server).
    ServerLink& link() { return link_; }
    // Null when the session was made without a clock start.
    const WallClock* wall_clock() const { return clock_ ? &*clock_ : nullptr; }
    // Players' pictures for the tournament panel, answered by tests and the driver until a social
    // layer fetches real ones.
    SandboxPictures& pictures() { return pictures_; }

    // Loads a scene now (outside a frame); the game's first scene (on the lobby) when `name` is empty.
    // False, with the reason in `error`, when there is no such scene.
    bool open_scene(std::string_view name, std::string& error);

    // Which face "slot_all" comes up with next.
    SlotAllView& slot_all_view() { return view_; }
    // The sandbox device services (push reminders, rewarded videos) and what was asked of them.
    ServiceCalls& service_calls() { return calls_; }
    SandboxAdService& ads() { return ads_; }
    SandboxPushService& push() { return push_; }
    SandboxSocialService& social() { return social_; }

private:
    // Declared before the world so they outlive it: its objects may still reach them while it goes.
    PrefStore store_;
    Culture culture_;
    OncePerRun started_;
    store::OfferState offer_;  // the store's offer, kept across scene loads for the run
    SlotAllView view_;
    ServiceCalls calls_;
    SandboxPushService push_{world_, calls_};  // holds references only; the world is made below
    SandboxSocialService social_;
    SandboxPictures pictures_;
    PopupsRun popups_run_;
    SandboxAdService ads_{world_};  // holds a reference only; the world is made below
    ServerLink link_;
    StoredPushClaims push_claims_{store_};  // the push rewards the game-server client asks for
    World world_;
    std::optional<WorldWallClock> clock_;
};

}  // namespace zel
