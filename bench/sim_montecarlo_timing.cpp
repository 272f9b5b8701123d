// The Monte Carlo against the floor of its own draws. For each machine: paid spins a second on one thread
// (play_block, as a worker runs it), and the same number of bounded draws made bare with std::mt19937 and
// std::uniform_int_distribution, with nothing else done; the ratio is the Monte Carlo's rate over the
// bare loop's (1 would be a Monte Carlo that costs nothing but its draws). The draws of a block are
// counted exactly by stepping a copy of the generator from the block's seed to its state at the end.
// Then the whole run (run_monte_carlo) on 1, 2, 4 and 8 threads, each rate as a share of linear scaling.
//
//   sim_montecarlo_timing [--machine M] [--no-scaling] [--scaling-blocks N (256)]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine/random.h"
#include "sim/monte_carlo.h"
#include "slots/rules/default_weight_tables.h"
#include "slots/rules/machine_catalogue.h"

namespace {

using clock_type = std::chrono::steady_clock;

constexpr int kBlocks = 4;   // blocks of the one-thread rate (kBlockSpins paid spins each)
constexpr int kRepeats = 5;  // the best of this many, as the machine is shared
int scaling_blocks = 256;    // a whole number of blocks for every thread count
constexpr int kThreads[] = {1, 2, 4, 8};

double seconds_since(clock_type::time_point t) {
    return std::chrono::duration<double>(clock_type::now() - t).count();
}

zel::WeightTable table(int machine) {
    return *zel::parse_weight_table(machine, zel::default_weight_table(machine));
}

// The generator steps between two states.
std::uint64_t steps_between(zel::Random from, const zel::Random::State& to) {
    std::uint64_t n = 0;
    while (from.state() != to) {
        from.next_u64();
        ++n;
    }
    return n;
}

// The bounds of a plain spin's draws in the game's order: a stop-mode draw from 1..99 per wheel, then one
// cell per wheel from 0..T - 1. The bare loop makes its draws from these in turn.
std::vector<std::uniform_int_distribution<int>> plain_spin_draws(int machine, const zel::WeightTable& t) {
    std::vector<std::uniform_int_distribution<int>> d;
    const int reels = zel::machine_info(machine).reels;
    for (int r = 0; r < reels; ++r) d.emplace_back(1, 99);
    for (int r = 0; r < reels; ++r) d.emplace_back(0, std::max(0, zel::draw_total(t, r) - 1));
    return d;
}

struct OneThread {
    double spins_per_s = 0;
    double bare_spins_per_s = 0;
    double draws_per_spin = 0;
};

// The Monte Carlo and the bare loop in turn, each best of kRepeats, so that both see the same load.
OneThread one_thread(int machine) {
    const zel::WeightTable t = table(machine);
    const zel::sim::McOptions options;
    const std::int64_t spins = kBlocks * zel::sim::kBlockSpins;
    // The draws the blocks make, counted once.
    std::uint64_t draws = 0;
    for (int b = 0; b < kBlocks; ++b) {
        zel::Random::State end{};
        const auto block = static_cast<std::uint64_t>(b);
        (void)zel::sim::play_block(machine, t, options, block, zel::sim::kBlockSpins, &end);
        draws += steps_between(zel::Random(zel::sim::block_seed(options.seed, machine, block)), end);
    }
    auto dists = plain_spin_draws(machine, t);
    double best = 1e30, bare_best = 1e30;
    long long sink = 0;
    for (int k = 0; k < kRepeats; ++k) {
        std::int64_t n = 0;
        auto t0 = clock_type::now();
        for (int b = 0; b < kBlocks; ++b)
            n += zel::sim::play_block(machine, t, options, static_cast<std::uint64_t>(b),
                                      zel::sim::kBlockSpins)
                     .n;
        best = std::min(best, seconds_since(t0));
        if (n != spins)
            std::fprintf(stderr, "machine %d: %lld spins played\n", machine, static_cast<long long>(n));

        std::mt19937 gen(static_cast<unsigned>(machine + k));
        std::size_t at = 0;
        t0 = clock_type::now();
        for (std::uint64_t i = 0; i < draws; ++i) {
            sink += dists[at](gen);
            if (++at == dists.size()) at = 0;
        }
        bare_best = std::min(bare_best, seconds_since(t0));
    }
    if (sink == 42) std::puts("");  // keeps the draws
    OneThread out;
    out.spins_per_s = static_cast<double>(spins) / best;
    out.bare_spins_per_s = static_cast<double>(spins) / bare_best;
    out.draws_per_spin = static_cast<double>(draws) / static_cast<double>(spins);
    return out;
}

// The machine's own ceiling at the moment: the bare loop on t threads at once, draws a second in all.
double bare_rate(int threads) {
    constexpr std::uint64_t kDraws = 20'000'000;
    std::vector<std::thread> pool;
    std::vector<long long> sinks(static_cast<std::size_t>(threads));
    const auto t0 = clock_type::now();
    for (int k = 0; k < threads; ++k) {
        pool.emplace_back([&sinks, k] {
            std::mt19937 gen(static_cast<unsigned>(k));
            std::uniform_int_distribution<int> d(1, 99);
            long long sink = 0;
            for (std::uint64_t i = 0; i < kDraws; ++i) sink += d(gen);
            sinks[static_cast<std::size_t>(k)] = sink;
        });
    }
    for (std::thread& t : pool) t.join();
    return static_cast<double>(kDraws) * threads / seconds_since(t0);
}

struct Rate {
    double wall = 0;  // paid spins a second, all threads together
    double cpu = 0;   // paid spins a second of processor time (the threads' time added up)
};

// A whole run, best of two. The rate per processor second shows whether the threads slow each other
// down; the wall rate also shows how many cores the shared machine let the run have.
Rate run_rate(int machine, const zel::WeightTable& t, int threads) {
    zel::sim::McOptions options;
    options.spins = scaling_blocks * zel::sim::kBlockSpins;
    options.threads = threads;
    Rate best;
    for (int k = 0; k < 2; ++k) {
        const std::clock_t c0 = std::clock();
        const double wall = zel::sim::run_monte_carlo(machine, t, options).spins_per_second;
        const double cpu_s = static_cast<double>(std::clock() - c0) / CLOCKS_PER_SEC;
        best.wall = std::max(best.wall, wall);
        if (cpu_s > 0) best.cpu = std::max(best.cpu, static_cast<double>(options.spins) / cpu_s);
    }
    return best;
}

}  // namespace

int main(int argc, char** argv) {
    int only = 0;
    bool scaling = true;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--machine") == 0 && i + 1 < argc) {
            only = std::atoi(argv[++i]);
        } else if (std::strcmp(argv[i], "--scaling-blocks") == 0 && i + 1 < argc) {
            scaling_blocks = std::max(1, std::atoi(argv[++i]));
        } else if (std::strcmp(argv[i], "--no-scaling") == 0) {
            scaling = false;
        } else {
            std::fprintf(stderr,
                         "usage: sim_montecarlo_timing [--machine M] [--no-scaling] [--scaling-blocks N]\n");
            return 2;
        }
    }
    std::printf("one thread, %d blocks of %lld paid spins, best of %d\n", kBlocks,
                static_cast<long long>(zel::sim::kBlockSpins), kRepeats);
    std::printf("machine  draws/spin  MC spins/s  bare mt19937 spins/s  ratio\n");
    for (int m = 1; m <= zel::kMachineCount; ++m) {
        if (only && m != only) continue;
        const OneThread r = one_thread(m);
        std::printf("%7d  %10.2f  %10.0f  %20.0f  %5.2f\n", m, r.draws_per_spin, r.spins_per_s,
                    r.bare_spins_per_s, r.spins_per_s / r.bare_spins_per_s);
    }
    if (!scaling) return 0;
    std::printf("\nthe bare loop on as many threads at once (the machine's ceiling now), share of linear:");
    const double bare_one = bare_rate(1);
    for (int th : kThreads) std::printf("  %d: %4.2f", th, th == 1 ? 1.0 : bare_rate(th) / (bare_one * th));
    std::printf(
        "\n\nrun_monte_carlo, %d blocks, best of 2: spins/s, its share of linear, and in brackets the\n"
        "rate per processor second as a share of one thread's\n",
        scaling_blocks);
    std::printf("machine");
    for (int th : kThreads) std::printf("  %2d threads: share [cpu]", th);
    std::printf("\n");
    for (int m = 1; m <= zel::kMachineCount; ++m) {
        if (only && m != only) continue;
        const zel::WeightTable t = table(m);
        const Rate one = run_rate(m, t, 1);
        std::printf("%7d", m);
        for (int th : kThreads) {
            const Rate r = th == 1 ? one : run_rate(m, t, th);
            std::printf("  %10.0f %4.2f [%4.2f]", r.wall, r.wall / (one.wall * th), r.cpu / one.cpu);
        }
        std::printf("\n");
    }
    return 0;
}
