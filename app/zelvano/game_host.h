// Wires a game session to the chosen backend (the window or the headless driver).
#pragma once

#include <filesystem>
#include <iosfwd>
#include <string>

#include "app/zelvano/options.h"
#include "engine/date_time.h"
#include "session/game_session.h"

namespace zel {

// The game session a run asks for: the player's store at `store_path` (empty: in memory), the --culture
// (en-US, after a diagnostic line, when it is unknown), the --seed, and the device clock starting at --now
// or, without it, at the machine's local time.
SessionOptions session_options(const Options& options, const std::filesystem::path& store_path);

// Opens the run's first scene: the slot screen on the --machine when one is given, else the --scene (the
// game's own first scene without one). False, with the reason in `error`, when there is no such scene.
bool open_first_scene(GameSession& session, const Options& options, std::string& error);

// The local date and time of the machine the game runs on; `second_fraction`, when given, receives how
// far into that second it is (0 to 1).
DateTime system_local_now(double* second_fraction = nullptr);

class GameNetwork;
// Gives the session its game server as the options ask: a remote one (--server), none (--offline), or by
// default the game's own started inside the process with its data in `server_database`. A failure is a
// diagnostic line and an offline game.
void start_game_server(GameNetwork& network, const Options& options,
                       const std::filesystem::path& server_database);
// Where the game's own server keeps its data for a profile at `profile` (beside it).
std::filesystem::path server_database_beside(const std::filesystem::path& profile);

// Runs headless with commands from `in` (answers on `out`); returns the process exit code.
int run_headless(const Options& options, std::istream& in, std::ostream& out);
// Runs in a window until the player closes it; returns the process exit code.
int run_window(const Options& options);

// Where the sandbox app store keeps its ledger (the payments it knows of) for the profile at
// `store_path`: beside it, so a purchase paid before the game was killed is delivered next run.
std::string app_store_ledger(const std::filesystem::path& store_path);

// Where a window run keeps the player's profile when --store is not given.
std::filesystem::path default_profile_path();

}  // namespace zel
