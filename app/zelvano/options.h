// Command-line options of the game executable.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/date_time.h"

namespace zel {

struct Options {
    bool headless = false;
    bool help = false;
    std::string script;   // headless: read commands from this file instead of standard input
    std::string store;    // the player's profile file; empty: the default for the mode
    std::string scene;    // the first scene; empty: the game's own choice
    std::string assets;   // folder with sheets/ and fonts/; empty: the built-in one
    std::string culture;  // e.g. "de-DE"; empty: en-US
    std::optional<std::uint64_t> seed;
    std::optional<DateTime> now;    // the device clock at the start; empty: the machine's local time
    std::optional<int> machine;     // open the slot screen on this machine (1-9) at the start
    int width = 540, height = 960;  // window (or headless screen) size in pixels
    // The game server: by default the game's own, started inside the process; --server a remote one,
    // --offline none.
    std::string server;  // base address of a remote server
    bool offline = false;
    std::string server_secret_file;  // file holding the shared secret (first line)
    std::string server_ca;           // PEM authorities trusted for the server instead of the system's
};

// Reads argv; on a bad option returns nothing and puts the reason in `error`.
std::optional<Options> parse_options(const std::vector<std::string>& args, std::string& error);

// The text of --help (options and, appended by the caller, the driver commands).
std::string options_help();

}  // namespace zel
