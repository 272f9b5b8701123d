// The stop mode of each wheel: between two symbols (hueco) more often the richer the player is for their
// level. The order of the draws is fixed so a seeded spin always stops the same way.
#include "slots/rules/stop_modes.h"

#include <algorithm>

#include "engine/math.h"
#include "slots/rules/machine_catalogue.h"

namespace zel {
namespace {

bool draw_below(Random& rng, int threshold) {
    return rng.range_int(1, 100) < threshold;
}
bool draw_even(Random& rng) {
    return rng.range_int(1, 100) % 2 == 0;
}

// Machines 3 and 6 pick a pattern of the three wheels; the wheel marked F is decided by one more draw.
enum class Mode { Off, On, Drawn };

StopModes pattern_modes(StopRule rule, int threshold, Random& rng) {
    const int d = rng.range_int(1, 80);
    const int e = rng.range_int(1, 100);
    const bool e_odd = e % 2 != 0;
    std::array<Mode, 3> p;
    if (d < threshold) {
        if (rule == StopRule::OuterStaggered) {
            p = e_odd ? std::array{Mode::Off, Mode::Drawn, Mode::On}
                      : std::array{Mode::On, Mode::Drawn, Mode::Off};
        } else {
            p = e_odd ? std::array{Mode::Drawn, Mode::Off, Mode::On}
                      : std::array{Mode::Off, Mode::On, Mode::Drawn};
        }
    } else {
        p = e_odd ? std::array{Mode::On, Mode::Drawn, Mode::On}
                  : std::array{Mode::Off, Mode::Drawn, Mode::Off};
    }
    StopModes m;
    m.threshold = threshold;
    for (std::size_t r = 0; r < p.size(); ++r)
        m.hueco[r] = p[r] == Mode::Drawn ? draw_even(rng) : p[r] == Mode::On;
    return m;
}

}  // namespace

int stop_threshold(std::int64_t balance, int level) {
    double divisor = static_cast<double>(level) * 250.0 + 1000.0;
    if (divisor <= 0) divisor = 1000.0;  // a broken stored level: read it as level 0
    const double b = static_cast<double>(balance) / divisor;
    if (b < 0) return 12;
    return static_cast<int>(round_half_even(std::min(b, 1.0) * 13.0 + 12.0));
}

StopModes draw_stop_modes(int machine, std::int64_t balance, int level, Random& rng) {
    return draw_stop_modes_at(machine, stop_threshold(balance, level), rng);
}

StopModes draw_stop_modes_at(int machine, int threshold, Random& rng) {
    const MachineInfo& info = machine_info(machine);
    StopModes m;
    m.threshold = threshold;
    switch (info.traits.stop_rule) {
        case StopRule::LinesStaggered:
        case StopRule::OuterStaggered:
            return pattern_modes(info.traits.stop_rule, threshold, rng);
        case StopRule::OnSymbols:
            // Respins need a symbol on every reel.
            return m;
        case StopRule::FixedThreshold:
            m.threshold = info.traits.stop_threshold;
            break;
        case StopRule::BalanceThreshold:
            break;
    }
    const int wheels = std::min(info.symbol_reels(), kMaxReels);
    for (int r = 0; r < wheels; ++r) m.hueco[static_cast<std::size_t>(r)] = draw_below(rng, m.threshold);
    return m;
}

}  // namespace zel
