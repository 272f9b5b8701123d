// The Monte Carlo: a paid spin and its chain played with the rule functions, blocks of them on every core.
#include "sim/monte_carlo.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

#include "bonus/rules/banknote_offer.h"
#include "bonus/rules/hydra_rules.h"
#include "engine/random.h"
#include "sim/exact_par.h"
#include "sim/line_rows.h"
#include "sim/reel_model.h"
#include "sim/spin_chain.h"
#include "sim/window_scores.h"
#include "slots/rules/bet_ladder.h"
#include "slots/rules/cell_draw.h"
#include "slots/rules/line_table.h"
#include "slots/rules/machine_catalogue.h"
#include "slots/rules/stop_modes.h"

namespace zel::sim {
namespace {

// A chain this long is one that never ends (a table whose free spins give more than one free spin each).
constexpr std::int64_t kMaxChain = 100000;

// Plays paid spins one after another for a single block, carrying the generator and the window
// from spin to spin. The options and look-up tables are held by reference, so they must outlive
// the player.
class Player {
public:
    Player(int machine, const WeightTable& table, const McOptions& options, std::uint64_t seed)
        : machine_(machine),
          reels_(machine_info(machine).reels),
          options_(options),
          threshold_(stop_threshold(balance_for_threshold(options.threshold), 0)),
          on_symbols_(machine_traits(machine).stop_rule == StopRule::OnSymbols),
          banknote_(banknote_policy(options.bonus)),
          lines_(line_table(machine)),
          rows_(line_rows(machine)),
          scores_(window_scores(machine)),
          rng_(seed) {
        for (int r = 0; r < reels_; ++r) draws_[static_cast<std::size_t>(r)] = CellDraw(table, r);
    }

    // Starts from a fresh reel-set state and repeats while chains(st) asks for another spin, so
    // one record covers the paid spin with every free spin and respin it led to. window_ is not
    // cleared, because a wheel that holds must still show its earlier cells.
    PaidSpinRecord paid_spin() {
        PaidSpinRecord rec;
        ReelSetState st;
        std::int64_t chained = 0;
        do {
            if (++chained > kMaxChain) throw ParError("the free spins of this table never end");
            // kind and freeold are copied out before tally updates st, so the spin is scored and
            // booked under the state it began with.
            const SpinStart start = begin_spin(machine_, st, reels_);
            const SpinKind kind = start.kind;
            const int freeold = start.freeold;
            // The stop modes are drawn for every spin, as the game does, also for wheels that hold (a
            // machine that always stops on symbols draws nothing for them).
            const StopModes modes =
                on_symbols_ ? StopModes{} : draw_stop_modes_at(machine_, threshold_, rng_);
            for (int r = 0; r < reels_; ++r) {
                const auto i = static_cast<std::size_t>(r);
                // A wheel that holds draws no cells and leaves its part of window_ as it was.
                if (!start.turns[i]) continue;
                // The fourth wheel can stop between symbols only on machine 8; elsewhere it shows
                // one middle symbol whatever its mode says.
                const bool hueco = (r < 3 || machine_ == 8) && modes.hueco[i];
                const CellDraw& draw = draws_[i];
                if (hueco) {
                    // Wheel r owns cells 3r to 3r + 2, so wheel 1 fills 3, 4 and 5. The two outer
                    // cells are separate weighted draws and may be equal; their order fixes which
                    // random number goes where.
                    window_[3 * i] = draw.draw(rng_);
                    window_[3 * i + 1] = 0;
                    window_[3 * i + 2] = draw.draw(rng_);
                } else {
                    window_[3 * i] = 0;
                    window_[3 * i + 1] = draw.draw(rng_);
                    window_[3 * i + 2] = 0;
                }
            }
            // Most machines' windows are looked up scored; the others are scored here.
            if (const TabledScore* tabled = scores_.find(window_, st.SPINFREE, freeold)) {
                tally(tabled->unpacked(), kind, st, rec);
            } else {
                tally(score_window(lines_, window_, st.SPINFREE, freeold), kind, st, rec);
            }
        } while (chains(st));
        return rec;
    }

    const Random::State& rng_state() const { return rng_.state(); }

private:
    // What a scored spin of the chain adds to the record, and what it asks of the reel set.
    template <class Score>
    void tally(const Score& e, SpinKind kind, ReelSetState& st, PaidSpinRecord& rec) {
        // Must come first: free_trigger below and the loop in paid_spin both read chains(st) from
        // the state this leaves.
        apply_evaluation(machine_, e, st);

        double line_pay = 0, bonus_pay = 0;
        // With a hydra bonus the total is the bonus's starting amount, so it is not booked as line
        // pay as well.
        if (e.hydra_bonus) {
            bonus_pay = hydra_pay(e.total);
            rec.hydra += 1;
        } else if (e.win) {
            line_pay = options_.pay.pay(e.total);
        }
        // Added to whatever came before, so a banknote bonus can stand beside a line win or a
        // hydra bonus.
        if (e.banknote_bonus) {
            bonus_pay += banknote_pay();
            rec.banknote += 1;
        }
        switch (kind) {
            case SpinKind::Paid:
                rec.base += line_pay;
                rec.base_hit = line_pay > 0;
                rec.respin_trigger = e.respin >= 0;
                // On machine 7 a chained spin after the paid one is not counted as a free-spin
                // trigger.
                rec.free_trigger = machine_ != 7 && chains(st);
                break;
            case SpinKind::Free:
                rec.free += line_pay;
                rec.free_spins += 1;
                break;
            case SpinKind::Respin:
                rec.respin += line_pay;
                rec.respins += 1;
                break;
        }
        rec.bonus += bonus_pay;
        // Bonus pay stays out of base, free and respin, whichever spin gave it, so pay is the sum
        // of those three and bonus.
        rec.pay += line_pay + bonus_pay;
        rec.add_lines(e, lines_, rows_, kind);
    }

    // The hydra bonus from its starting amount: whole coins at the bet, or hundredths of a bet.
    double hydra_pay(double total) {
        // With a bet set, the game is played in whole coins and the result turned back into bets:
        // 500 coins won at bet 25 count as 20.
        if (options_.pay.bet) {
            const int bet = *options_.pay.bet;
            const std::int64_t cash = coins_for(total, bet);
            const std::int64_t won = options_.bonus.stand_ins ? cash : play_hydra(cash, rng_);
            return static_cast<double>(won) / bet;
        }
        // Without a bet, 2.5 bets become 250 units. Rounding matters because 0.29 * 100.0 comes
        // out just under 29 in binary and truncation would lose a unit.
        const std::int64_t cash = std::llround(total * 100.0);
        const std::int64_t won = options_.bonus.stand_ins ? cash : play_hydra(cash, rng_);
        return static_cast<double>(won) / 100.0;
    }

    // Draws offers one at a time and stops at the first one taken, so the number of random draws
    // depends on the policy and later draws of the block shift with it.
    double banknote_pay() {
        for (std::size_t k = 0; k < kBanknoteOffers; ++k) {
            const BanknoteOffer offer = draw_banknote_offer(rng_);
            // The last offer is taken whatever it is worth; testing for it first also means
            // accept_at is not read for that position.
            if (k + 1 == kBanknoteOffers || offer.multi_bet >= banknote_.accept_at[k]) {
                return options_.pay.pay(offer.multi_bet);
            }
        }
        return 0;
    }

    int machine_;
    int reels_;
    const McOptions& options_;
    int threshold_;  // the stop-mode threshold of the run's balance
    bool on_symbols_;
    BanknotePolicy banknote_;
    const LineTable& lines_;
    const LineRows& rows_;
    const WindowScores& scores_;
    std::array<CellDraw, kMaxReels> draws_;
    Random rng_;
    SlotWindow window_{};
};

}  // namespace

std::uint64_t block_seed(std::uint64_t seed, int machine, std::uint64_t block) {
    // Random's own seeding spreads this through splitmix64; the odd multipliers keep blocks and machines
    // apart, so two machines run with one seed do not share their draws.
    return seed ^ ((block + 1) * 0x9E3779B97F4A7C15ULL) ^
           (static_cast<std::uint64_t>(machine) * 0xD1B54A32D192ED03ULL);
}

SpinTallies play_block(int machine, const WeightTable& table, const McOptions& options, std::uint64_t block,
                       std::int64_t spins, Random::State* end_state) {
    machine = machine_info(machine).id;
    // The catalogue's id, not the caller's number, goes into the seed, so it matches the machine
    // actually played.
    Player player(machine, table, options, block_seed(options.seed, machine, block));
    SpinTallies t;
    for (std::int64_t i = 0; i < spins; ++i) t.add(player.paid_spin());
    if (end_state) *end_state = player.rng_state();
    return t;
}

McReport run_monte_carlo(int machine, const WeightTable& table, const McOptions& options) {
    const auto started = std::chrono::steady_clock::now();
    machine = machine_info(machine).id;
    McReport report;
    report.machine = machine;
    report.options = options;
    const std::int64_t spins = std::max<std::int64_t>(0, options.spins);
    // Rounds up, so 100000 spins make two blocks: one of 65536 and one of 34464. Zero spins make
    // none.
    const auto blocks = static_cast<std::size_t>((spins + kBlockSpins - 1) / kBlockSpins);
    unsigned threads =
        options.threads > 0 ? static_cast<unsigned>(options.threads) : std::thread::hardware_concurrency();
    // hardware_concurrency may return 0, which the lower bound turns into one worker. There are
    // never more workers than blocks, except the single one started for an empty run.
    threads =
        std::max(1u, std::min<unsigned>(threads, static_cast<unsigned>(std::max<std::size_t>(1, blocks))));
    report.threads = static_cast<int>(threads);

    // Sized before the workers start and not resized after; each block writes only its own
    // element, so no lock is needed.
    std::vector<SpinTallies> results(blocks);
    std::atomic<std::size_t> next{0};
    std::atomic<std::size_t> done{0};
    std::atomic<bool> stopped{false};
    std::mutex failed_lock;
    std::exception_ptr failed;
    auto work = [&] {
        // The atomic increment gives each block number to exactly one worker. The number picks
        // both the seed and the result slot, so it does not matter which worker gets it.
        for (std::size_t b = next++; b < blocks && !stopped; b = next++) {
            const std::int64_t n =
                std::min<std::int64_t>(kBlockSpins, spins - static_cast<std::int64_t>(b) * kBlockSpins);
            // An exception leaving a thread's function would end the program, so the first one is
            // kept and thrown again after the join.
            try {
                results[b] = play_block(machine, table, options, b, n);
            } catch (...) {
                const std::lock_guard<std::mutex> hold(failed_lock);
                if (!failed) failed = std::current_exception();
                stopped = true;  // the other workers stop after their block
            }
            ++done;
        }
    };
    std::vector<std::thread> pool;
    for (unsigned k = 0; k < threads; ++k) pool.emplace_back(work);
    if (options.progress) {
        // After a failure some blocks are never played and done cannot reach blocks, so stopped
        // must end this loop too. It wakes every 10 ms and reports on each tenth pass.
        for (int tick = 0; done.load() < blocks && !stopped; ++tick) {
            if (tick % 10 == 0)
                options.progress(static_cast<double>(done.load()) / static_cast<double>(blocks));
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        options.progress(1.0);
    }
    // Joining comes before any read of failed or results; after it no worker can still be writing
    // them.
    for (std::thread& t : pool) t.join();
    if (failed) std::rethrow_exception(failed);
    // Merged by block number, not by finishing order, because floating-point sums can change with
    // the order of adding.
    for (const SpinTallies& r : results) report.tallies.merge(r);
    report.figures = report.tallies.figures(machine);
    report.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    report.spins_per_second = report.seconds > 0 ? static_cast<double>(spins) / report.seconds : 0;
    return report;
}

}  // namespace zel::sim
