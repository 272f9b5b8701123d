// Paid spins played by Monte Carlo through the game's own rule functions: the stop-mode draw, the
// weighted cell draw of every wheel that turns, evaluate(), the reel set's chaining and the bonus games'
// draw rules. Spins are dealt out in fixed blocks, each with its own seed made from the run's seed and
// the block's number, and summed in block order: a run gives the same figures for a seed whatever the
// number of threads and however they were scheduled.
#pragma once

#include <cstdint>
#include <functional>

#include "engine/random.h"
#include "sim/bonus_values.h"
#include "sim/figures.h"
#include "sim/spin_tallies.h"
#include "slots/rules/weight_table.h"

namespace zel::sim {

inline constexpr std::int64_t kBlockSpins = 1 << 16;

struct McOptions {
    std::int64_t spins = 1000000;
    std::uint64_t seed = 1;
    int threads = 0;     // 0: every core
    int threshold = 25;  // the balance threshold inthuerco every spin is drawn at
    PayRule pay;
    BonusModel bonus;
    // Told the fraction done about ten times a second, from the calling thread.
    std::function<void(double)> progress;
};

struct McReport {
    int machine = 0;
    McOptions options;
    int threads = 0;
    SpinTallies tallies;
    Figures figures;
    double seconds = 0;
    double spins_per_second = 0;  // paid spins, all threads together
};

// The seed of block `block` of a run of `machine` seeded with `seed`.
std::uint64_t block_seed(std::uint64_t seed, int machine, std::uint64_t block);

McReport run_monte_carlo(int machine, const WeightTable& table, const McOptions& options);

// One block of paid spins, as a worker plays it (for the benchmark of one thread's rate). `end_state`,
// when given, receives the generator's state after the block, so a benchmark can count the draws made.
SpinTallies play_block(int machine, const WeightTable& table, const McOptions& options, std::uint64_t block,
                       std::int64_t spins, Random::State* end_state = nullptr);

}  // namespace zel::sim
