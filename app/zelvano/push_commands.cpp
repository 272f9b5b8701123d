/*
 * Adds the driver command for the sandbox push service. Without words it describes the service;
 * the other forms register the device, open a shown notification, send one with given data, or
 * list the reward claims held in the player's store. Words are checked before the service is
 * called, and a wrong form ends in a driver error.
 */
#include "app/zelvano/push_commands.h"

#include <charconv>
#include <map>
#include <string>

#include "app/zelvano/driver.h"
#include "client/push_claim_book.h"
#include "platform/push/sandbox_push_service.h"

namespace zel {

void add_push_commands(Driver& driver, SandboxPushService& push, PrefStore& store) {
    driver.add_command(
        "push", "[register|send KEY=VALUE...|open N|claims]",
        "the sandbox push service: the device's id, each booked reminder with its send time and whether "
        "it was shown, and how many notifications were shown; register gives the device its id now; send "
        "shows a notification from outside with the data given (ADDCASH=5000 CLAIM=id...); open N opens "
        "the Nth shown notification as the player would; claims lists the reward claims waiting for the "
        "game server and the last ones paid",
        [&push, &store](const Driver::Args& a) -> std::string {
            if (a.words.empty()) return push.describe();
            const std::string& what = a.words[0];
            if (what == "register" && a.words.size() == 1) return push.register_device();
            // The claim book is built over the store for this one answer, so it holds nothing
            // between commands.
            if (what == "claims" && a.words.size() == 1) return "claims " + PushClaimBook(store).describe();
            if (what == "open" && a.words.size() == 2) {
                int n = 0;
                const std::string& t = a.words[1];
                const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), n);
                // The whole word must be a number, so "2a" is refused here. Whether such a
                // notification exists is left to the service, whose refusal starts with "no ".
                if (ec != std::errc() || end != t.data() + t.size())
                    return Driver::error("push", "open takes a number");
                const std::string r = push.open(n);
                return r.starts_with("no ") ? Driver::error("push", r) : r;
            }
            if (what == "send") {
                std::map<std::string, std::string> data;
                // Starts at 1 to pass over the word "send" itself. All pairs are read before
                // anything is sent, so one bad pair means no notification at all. "send" alone
                // sends one with no data.
                for (std::size_t i = 1; i < a.words.size(); ++i) {
                    const std::string& kv = a.words[i];
                    // The first equals sign divides the pair, so "CLAIM=a=b" gives the key CLAIM
                    // and the value "a=b". An empty key is refused, an empty value is accepted,
                    // and a repeated key keeps its last value.
                    const std::size_t eq = kv.find('=');
                    if (eq == std::string::npos || eq == 0)
                        return Driver::error("push", "send takes KEY=VALUE pairs");
                    data[kv.substr(0, eq)] = kv.substr(eq + 1);
                }
                return push.send(data, "A gift from Zelvano");
            }
            return Driver::error("push", "expected register, send KEY=VALUE..., open N or claims");
        });
}

}  // namespace zel
