// The hydra bonus's draws and amounts, and the exact spread of its pay by walking every order in which
// the shuffled heads can come up.
#include "bonus/rules/hydra_rules.h"

#include <map>
#include <utility>

namespace zel {

// A game runs through start_hydra, open_chest and strike_head until hydra_over says stop, with its
// state in the HydraGame handed along; play_hydra is that chain in one call.
// hydra_factor_distribution draws nothing: walk follows each possible head value and adds up the
// probabilities. The two sides state the same rules separately, so a change to strike_head or
// add_multiplier must be repeated in walk.
std::array<int, kHydraHeads> shuffle_bonus_premio(Random& rng) {
    std::array<int, kHydraHeads> v = kHydraHeadValues;
    for (int i = 0; i < kHydraHeads; ++i) {
        const int j = rng.range_int(i, kHydraHeads);
        std::swap(v[static_cast<std::size_t>(i)], v[static_cast<std::size_t>(j)]);
    }
    return v;
}

std::array<int, kHydraChests> draw_box_orden(Random& rng) {
    return kChestArrangements[static_cast<std::size_t>(rng.range_int(0, 3))];
}

HydraGame start_hydra(std::int64_t cash, Random& rng) {
    HydraGame g;
    g.cash = cash;
    g.cashbase = cash;
    g.multi = 0;
    g.bonus_premio = shuffle_bonus_premio(rng);
    return g;
}

bool open_chest(HydraGame& game, int chest, Random& rng) {
    if (game.boxselect || chest < 0 || chest >= kHydraChests) return false;
    game.boxselect = true;
    game.box_orden = draw_box_orden(rng);
    // The arrangement holds 0 to 2, so a chest gives 2 to 4 hits: with {2, 0, 1}, chest 0 gives 4.
    game.GOLPES = game.box_orden[static_cast<std::size_t>(chest)] + 2;
    return true;
}

void add_multiplier(HydraGame& game, int v) {
    // A multi of 0 marks that no multiplier has been found yet: from 100 coins, a 5 makes 500 and
    // a following 3 makes 800, which is multi times cashbase.
    if (game.multi == 0) {
        game.cash = v * game.cashbase;
    } else {
        game.cash += v * game.cashbase;
    }
    game.multi += v;
}

int strike_head(HydraGame& game, int head) {
    if (!game.boxselect || game.GOLPES <= 0 || head < 0 || head >= kHydraHeads) return 0;
    const auto n = static_cast<std::size_t>(head);
    if (game.struck[n]) return 0;
    game.struck[n] = true;
    // The hit is spent before the value is looked at, so an extra-hits head leaves one hit more
    // than before, not two.
    game.GOLPES -= 1;
    const int v = game.bonus_premio[n];
    if (v == kExtraHitsValue) {
        game.GOLPES += kExtraHits;
    } else {
        add_multiplier(game, v);
    }
    return v;
}

bool hydra_over(const HydraGame& game) {
    return game.boxselect && game.GOLPES <= 0;
}

std::int64_t play_hydra(std::int64_t cash, Random& rng, int chest) {
    HydraGame g = start_hydra(cash, rng);
    open_chest(g, chest, rng);
    for (int head = 0; head < kHydraHeads && !hydra_over(g); ++head) strike_head(g, head);
    return g.cash;
}

namespace {

// Heads left of each value 1..5 (index = value), hits left and the multiplier sum so far.
using Counts = std::array<int, 6>;

void walk(Counts left, int remaining, int hits, int multi, double p, std::map<int, double>& out) {
    if (hits == 0 || remaining == 0) {
        out[multi == 0 ? 1 : multi] += p;
        return;
    }
    for (int v = 1; v <= 5; ++v) {
        const int c = left[static_cast<std::size_t>(v)];
        if (c == 0) continue;
        Counts next = left;
        next[static_cast<std::size_t>(v)] -= 1;
        // Equal heads share one branch weighted by their number: at the first strike five of the
        // fourteen heads are 2, so that branch carries p * 5 / 14.
        const double q = p * c / remaining;
        if (v == kExtraHitsValue) {
            walk(next, remaining - 1, hits - 1 + kExtraHits, multi, q, out);
        } else {
            walk(next, remaining - 1, hits - 1, multi + v, q, out);
        }
    }
}

}  // namespace

std::vector<HydraFactor> hydra_factor_distribution() {
    Counts start{};
    for (int v : kHydraHeadValues) start[static_cast<std::size_t>(v)] += 1;
    // The ordered map merges equal sums and yields the factors smallest first.
    std::map<int, double> spread;
    // Whichever chest is opened, the three arrangements give it 2, 3 and 4 hits once each.
    for (const auto& arrangement : kChestArrangements) {
        walk(start, kHydraHeads, arrangement[0] + 2, 0, 1.0 / 3.0, spread);
    }
    std::vector<HydraFactor> out;
    for (const auto& [factor, p] : spread) out.push_back({factor, p});
    return out;
}

}  // namespace zel
