/*
 * Turns the command-line options into a running headless game: it derives the session's settings
 * and file paths, picks a game server, opens the first scene and feeds commands to the driver.
 * run_headless ties the steps together, and its order matters twice over: the store service and
 * the server link must be in place before the first scene opens, and locals are destroyed in
 * reverse, so whatever the session or driver refers to is declared earlier. Server trouble leaves
 * an offline game, while a missing scene or unreadable script ends the run with code 2.
 */
#include "app/zelvano/game_host.h"

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <iostream>
#include <optional>
#include <system_error>
#include <utility>

#include <unistd.h>

#include "app/zelvano/client_commands.h"
#include "app/zelvano/device_commands.h"
#include "app/zelvano/driver.h"
#include "app/zelvano/game_network.h"
#include "app/zelvano/gift_coupon_commands.h"
#include "app/zelvano/lobby_commands.h"
#include "app/zelvano/popup_commands.h"
#include "app/zelvano/purchase_commands.h"
#include "app/zelvano/push_commands.h"
#include "app/zelvano/screens.h"
#include "app/zelvano/slot_commands.h"
#include "app/zelvano/social_commands.h"
#include "app/zelvano/store_commands.h"
#include "app/zelvano/temp_profile.h"
#include "app/zelvano/tournament_commands.h"
#include "app/zelvano/wheel_commands.h"
#include "engine/log.h"
#include "platform/appstore/sandbox_app_store.h"
#include "platform/headless/headless_platform.h"
#include "scenes/slot_scene.h"
#include "state/keys.h"

namespace zel {

SessionOptions session_options(const Options& options, const std::filesystem::path& store_path) {
    SessionOptions s;
    s.store = store_path;
    if (!options.culture.empty()) {
        if (auto c = Culture::by_name(options.culture)) {
            s.culture = *c;
        } else {
            // An unknown name is not fatal: s.culture keeps the default it was constructed with.
            log_line("unknown culture '" + options.culture + "', using en-US");
        }
    }
    // Without --seed the default in SessionOptions stands.
    if (options.seed) s.seed = *options.seed;
    if (options.now) {
        s.clock_start = *options.now;
    } else {
        // One call fills both the whole second and the fraction, so the two come from the same
        // clock reading. With --now the fraction keeps its default.
        s.clock_start = system_local_now(&s.clock_start_fraction);
    }
    return s;
}

namespace {

// The shared secret from --server-secret-file, else $ZELVANO_PASW; empty when neither.
std::string configured_secret(const Options& options) {
    // A named file takes precedence over the environment: if it cannot be read, the result is
    // empty and $ZELVANO_PASW is not tried.
    if (!options.server_secret_file.empty()) {
        std::ifstream in(options.server_secret_file);
        std::string line;
        // Just the first line counts. An empty file fails here as well, because getline finds
        // nothing to read.
        if (!in || !std::getline(in, line)) {
            log_line("cannot read the server secret file; the game plays offline");
            return {};
        }
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
        // Trailing carriage returns and spaces are gone by now, so a file saved with Windows line
        // ends gives the same secret: "abc \r" becomes "abc". Leading spaces and tabs are kept.
        return line;
    }
    const char* env = std::getenv("ZELVANO_PASW");
    return env ? std::string(env) : std::string();
}

}  // namespace

// Replaces the extension instead of appending to it: "/data/profile.db" gives
// "/data/profile-server.db". An empty profile gives an empty path, which start_game_server reports
// as having no folder.
std::filesystem::path server_database_beside(const std::filesystem::path& profile) {
    if (profile.empty()) return {};
    return profile.parent_path() / (profile.stem().string() + "-server.db");
}

void start_game_server(GameNetwork& network, const Options& options,
                       const std::filesystem::path& server_database) {
    if (options.offline) return network.use_offline();
    // Has to come before use_remote or use_embedded, since connecting is when the authorities file
    // is read.
    network.trust_authorities(options.server_ca);
    const std::string secret = configured_secret(options);
    // A secret file that yields nothing means offline play. Going on would let use_embedded make
    // up a secret in place of the one that was asked for.
    if (!options.server_secret_file.empty() && secret.empty()) return network.use_offline();
    std::string error;
    if (!options.server.empty()) {
        error = network.use_remote(options.server, secret);
    } else if (server_database.empty()) {
        // Checked here because the embedded server needs a database file; --server, tested first,
        // does not.
        error = "no folder for the game server's data";
    } else {
        error = network.use_embedded(server_database, secret);
    }
    if (!error.empty()) log_line(error + "; the game plays offline");
}

// A --machine takes precedence over --scene, which is then ignored. The machine number and the
// face to show are both set before the scene opens, because the opening scene is what picks them
// up.
bool open_first_scene(GameSession& session, const Options& options, std::string& error) {
    if (!options.machine) return session.open_scene(options.scene, error);
    // As the driver's "machine" command does: the slot screen reads the machine to open from the store.
    session.store().set(keys::V0017, *options.machine);
    session.slot_all_view().next = SlotAllView::Face::Machine;
    return session.open_scene(kSlotScene, error);
}

int run_headless(const Options& options, std::istream& in, std::ostream& out) {
    // Declared first so that it is destroyed last, after the session that uses its file. It is
    // filled just when --store is absent.
    std::optional<TempProfile> temp;
    if (options.store.empty()) temp.emplace();
    const std::filesystem::path store_path = temp ? temp->file() : std::filesystem::path(options.store);
    SessionOptions so = session_options(options, store_path);
    // A headless run starts on the whole second: how far the machine's clock was into its second would
    // otherwise decide on which frame a countdown ticks, and a seed would not replay the same game.
    so.clock_start_fraction = 0;
    // Made before the session so it outlives the world, whose purchase controller lets go of it last.
    SandboxAppStore app_store(app_store_ledger(store_path));
    GameSession session(std::move(so));
    HeadlessPlatform platform(session.world(),
                              {static_cast<float>(options.width), static_cast<float>(options.height)});
    OffscreenScreens screens(options.assets);
    screens.attach(session.world());
    session.world().set_service<AppStore>(&app_store);
    // The store goes before the session: the purchase controller, destroyed with the world, must not
    // find it then.
    struct StoreUnset {
        // Held by reference; the world belongs to the session, which is declared earlier and so is
        // still alive when this destructor runs.
        World& world;
        ~StoreUnset() { world.set_service<AppStore>(nullptr); }
    } store_unset{session.world()};
    // Before the first scene, so its server client finds the server at its start.
    const std::filesystem::path server_db = server_database_beside(store_path);
    // Declared after the session because its destructor still resets the session's link.
    GameNetwork network(session.link());
    start_game_server(network, options, server_db);
    std::string error;
    if (!open_first_scene(session, options, error)) {
        out << "error: " << error << '\n';
        return 2;
    }
    // The screenshot function captures screens and session by reference; both are declared before
    // the driver and outlive it.
    Driver driver(platform, session.store(),
                  [&](const std::string& path) { return screens.screenshot(session.world(), path); });
    add_slot_commands(driver, session.world(), session.store());
    add_popup_commands(driver, session.world());
    add_store_commands(driver, session.world());
    add_gift_coupon_commands(driver, platform);
    add_device_commands(driver, platform);
    add_lobby_commands(driver, platform, session.store(), session.service_calls(), session.ads());
    add_purchase_commands(driver, session.world(), app_store);
    add_push_commands(driver, session.push(), session.store());
    add_social_commands(driver, session.world(), session.social());
    add_tournament_commands(driver, session.world(), session.pictures());
    add_wheel_commands(driver, session.world());
    add_client_commands(driver, platform, session.link(), &network, server_db);
    // A script replaces `in` completely. It is opened after the scene, so a bad --scene is
    // reported before a bad script path.
    if (!options.script.empty()) {
        std::ifstream script(options.script);
        if (!script) {
            out << "error: cannot read script '" << options.script << "'\n";
            return 2;
        }
        driver.run(script, out);
    } else {
        driver.run(in, out);
    }
    // Reaching the end of the commands counts as success; error answers to single commands do not
    // change the exit code.
    return 0;
}

DateTime system_local_now(double* second_fraction) {
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    const std::time_t t = ts.tv_sec;
    // tv_nsec runs from 0 to 999,999,999, so the quotient stays below 1: 250,000,000 gives 0.25.
    if (second_fraction) *second_fraction = static_cast<double>(ts.tv_nsec) / 1e9;
    std::tm local{};
    localtime_r(&t, &local);
    // tm counts years from 1900 and months from 0, so 124 and 0 become 2024 and 1. A leap second
    // can show as 60 and is held at 59.
    const CivilTime c{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                      local.tm_hour,        local.tm_min,     std::min(local.tm_sec, 59)};
    return is_valid(c) ? DateTime::from_civil(c) : DateTime{};
}

// Appends to the whole name, extension included: "/data/profile.db" gives
// "/data/profile.db.appstore.json". An empty store path gives an empty ledger path.
std::string app_store_ledger(const std::filesystem::path& store_path) {
    return store_path.empty() ? std::string() : store_path.string() + ".appstore.json";
}

// Tries XDG_DATA_HOME, then HOME, and treats a variable set to empty text as unset. With neither,
// the profile is a relative path and lands in the working directory.
std::filesystem::path default_profile_path() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return std::filesystem::path(xdg) / "zelvano/profile.db";
    if (const char* home = std::getenv("HOME"); home && *home) {
        return std::filesystem::path(home) / ".local/share/zelvano/profile.db";
    }
    return "zelvano-profile.db";
}

}  // namespace zel
