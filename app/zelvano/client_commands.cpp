/*
 * Adds commands to the driver that choose the game server, report or wait for its requests, and
 * send the application to the background and back. The handlers stay stored in the driver and hold
 * references to the link and the platform, so both must outlive their use there. Choosing a server
 * goes through the network object, while the counts and the idle test come from the link. Waiting
 * drives the platform frame by frame, because answers take effect inside frames.
 */
#include "app/zelvano/client_commands.h"

#include <chrono>
#include <cmath>
#include <string>
#include <thread>

#include "app/zelvano/driver.h"
#include "app/zelvano/game_network.h"
#include "client/server_link.h"
#include "platform/headless/headless_platform.h"

namespace zel {
namespace {

// "net wait" gives up after this much real time, so a dead server cannot hang a script.
constexpr double kMaxNetWaitSeconds = 30;

}  // namespace

void add_client_commands(Driver& driver, HeadlessPlatform& platform, ServerLink& link, GameNetwork* network,
                         std::filesystem::path database) {
    driver.add_command(
        "server", "[embedded|remote URL|offline|admin ARGS...]",
        "the game server the game talks to (no argument: which one); admin runs an operator command on the "
        "embedded one",
        [&link, network, database](const Driver::Args& a) {
            if (network == nullptr) return Driver::error("server", "no network in this run");
            if (a.words.empty()) return network->describe();
            const std::string& what = a.words[0];
            if (what == "admin") {
                // Drops the word "admin" itself: "server admin a b" hands over {"a", "b"}.
                std::vector<std::string> args(a.words.begin() + 1, a.words.end());
                if (args.empty()) return Driver::error("server admin", "expected an operator command");
                return network->admin(args);
            }
            // Stays empty on success. use_offline() reports nothing, so that branch cannot fail
            // here.
            std::string error;
            if (what == "offline" && a.words.size() == 1) {
                network->use_offline();
            } else if (what == "embedded" && a.words.size() == 1) {
                error = network->use_embedded(database);
            } else if (what == "remote" && a.words.size() == 2) {
                error = network->use_remote(a.words[1], link.settings().pasw);
            } else {
                return Driver::error("server", "expected embedded, remote URL, offline or admin ARGS...");
            }
            // Success gives the same text as a bare "server", so the script sees which server is
            // now in force.
            return error.empty() ? network->describe() : Driver::error("server", error);
        });
    driver.add_command(
        "net", "[wait]",
        "requests sent, answered, failed and in flight; wait runs frames until none is in flight",
        [&link, &platform](const Driver::Args& a) {
            auto counts = [&link] {
                const LinkCounts c = link.counts();
                return "sent=" + std::to_string(c.sent) + " answered=" + std::to_string(c.answered) +
                       " failed=" + std::to_string(c.failed) + " in_flight=" + std::to_string(c.in_flight);
            };
            if (a.words.empty()) return counts();
            if (a.words.size() != 1 || a.words[0] != "wait")
                return Driver::error("net", "expected nothing or wait");
            // Frames go on (answers are handed over in frames) but slowly in real time, so the server has
            // time to answer while little virtual time passes.
            const auto start = std::chrono::steady_clock::now();
            std::int64_t frames = 0;
            // At least one frame, so a request that frame starts is waited for too; the frame that hands
            // the last answer over also applies it.
            do {
                // Checked before the frame, so the limit can be overrun by the length of one pass.
                const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
                if (spent.count() > kMaxNetWaitSeconds)
                    return Driver::error("net wait", "still in flight after 30 s: " + counts());
                // Sleeps just while something is in flight; on an idle link the one frame runs at
                // once. An answer that takes 200 ms of real time costs at most about 200 frames, a
                // little over 3 s of virtual time.
                if (!link.idle()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
                platform.run_frames(1);
                ++frames;
            } while (!link.idle());
            return counts() + " frames=" + std::to_string(frames);
        });
    driver.add_command("pause", "", "the application goes to the background (the server client starts over)",
                       [&link](const Driver::Args& a) {
                           if (!a.words.empty()) return Driver::error("pause", "takes no arguments");
                           // Runs no frame, so the game itself does not advance during this
                           // command.
                           link.paused();
                           return std::string("ok");
                       });
    // Captures nothing, since no state changes here; the link was already told when "pause" ran.
    driver.add_command("resume", "", "the application comes back from the background",
                       [](const Driver::Args& a) {
                           if (!a.words.empty()) return Driver::error("resume", "takes no arguments");
                           return std::string("ok");
                       });
}

}  // namespace zel
