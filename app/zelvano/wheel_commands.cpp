/*
 * Registers the one driver command "wheel", whose first word picks the action. Buying and sharing
 * call the same kind of grant function on the world and need no wheel on screen, while state reads
 * the wheel itself and fails without one. Arguments are checked before anything is granted.
 */
#include "app/zelvano/wheel_commands.h"

#include <charconv>
#include <string>

#include "app/zelvano/driver.h"
#include "engine/world.h"
#include "wheel/rules/owed_spins.h"
#include "wheel/ruleta.h"
#include "wheel/wheel_rewards.h"

namespace zel {

void add_wheel_commands(Driver& driver, World& world) {
    driver.add_command(
        "wheel", "buy N|share|state",
        "bonus wheel: the store confirms a spin at multiplier N, the share succeeds, or the wheel's state "
        "(bought and shared spins are owed when the wheel is not on screen)",
        [&world](const Driver::Args& a) {
            if (a.words.empty()) return Driver::error("wheel", "expected buy N, share or state");
            const std::string& what = a.words[0];
            if (what == "buy") {
                int m = 0;
                // A missing or surplus argument leaves n empty, so "buy" and "buy 2 3" end in the
                // same error as a bad number.
                const std::string n = a.words.size() == 2 ? a.words[1] : std::string();
                auto [end, ec] = std::from_chars(n.data(), n.data() + n.size(), m);
                // Comparing end with the end of the text rejects trailing characters: "2x" parses
                // as 2 but stops before the x. The range test keeps m from 1 to kMaxSpinMultiplier
                // for grant_bought_spin().
                if (n.empty() || ec != std::errc{} || end != n.data() + n.size() || m < 1 ||
                    m > wheel::kMaxSpinMultiplier) {
                    return Driver::error("wheel", "buy expects a multiplier from 1 to " +
                                                      std::to_string(wheel::kMaxSpinMultiplier));
                }
                grant_bought_spin(world, m);
                return std::string("ok");
            }
            if (a.words.size() != 1) return Driver::error("wheel", "'" + what + "' takes no arguments");
            if (what == "share") {
                grant_share_reward(world);
                return std::string("ok");
            }
            if (what == "state") {
                const RULETA* wheel = find_wheel(world);
                if (!wheel) return Driver::error("wheel", "the wheel is not on screen");
                FieldList fields;
                wheel->inspect(fields);
                std::string out;
                // Fields keep the order inspect() gave them and are joined by single spaces, as in
                // "a=1 b=2".
                for (const auto& [field, value] : fields.fields()) {
                    if (!out.empty()) out += ' ';
                    out += field + '=' + value;
                }
                return out;
            }
            return Driver::error("wheel", "unknown '" + what + "' (buy N, share or state)");
        });
}

}  // namespace zel
