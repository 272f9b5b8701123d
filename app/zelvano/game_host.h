// Wires the game together: the player's store, the world with its scenes and services, and the chosen
// backend (the window or the headless driver).
#pragma once

#include <filesystem>
#include <iosfwd>
#include <memory>
#include <string>

#include "app/zelvano/options.h"
#include "engine/culture.h"
#include "engine/wall_clock.h"
#include "engine/world.h"
#include "state/pref_store.h"

namespace zel {

// What every mode shares: the store, the culture, and a world with every scene registered.
class GameHost {
public:
    // Opens the store at `store_path` (a memory store when it cannot be used) and registers the scenes.
    GameHost(const Options& options, const std::filesystem::path& store_path);
    ~GameHost();

    World& world() { return world_; }
    PrefStore& store() { return store_; }
    const Culture& culture() const { return culture_; }
    // Opens the first scene (the --scene option, else the game's own first scene).
    bool open_first_scene(std::string& error);

private:
    Options options_;
    PrefStore store_;
    Culture culture_;
    World world_;
    WorldWallClock clock_;
};

// The local date and time of the machine the game runs on.
DateTime system_local_now();

// Runs headless with commands from `in` (answers on `out`); returns the process exit code.
int run_headless(const Options& options, std::istream& in, std::ostream& out);
// Runs in a window until the player closes it; returns the process exit code.
int run_window(const Options& options);

// Where a window run keeps the player's profile when --store is not given.
std::filesystem::path default_profile_path();

}  // namespace zel
