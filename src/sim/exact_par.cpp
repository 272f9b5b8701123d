// The exact par sheet: every window of a spin with its chance, scored from the line table (evaluate()'s
// rules, tabled), and the chain of free spins and respins that follows solved state by state (a state is
// the reel set's counters and the cells of the wheels that hold).
#include "sim/exact_par.h"

#include <chrono>
#include <cmath>
#include <map>
#include <utility>

#include "sim/exact_detail.h"
#include "sim/line_rows.h"
#include "sim/reel_model.h"
#include "sim/spin_chain.h"
#include "slots/rules/evaluation.h"
#include "slots/rules/line_table.h"
#include "slots/rules/machine_catalogue.h"
#include "slots/rules/paylines.h"

namespace zel::sim {
namespace detail {

// The half widths stay at their default of 0, which marks every figure as exact. The hit frequency
// comes from t.zero, the chance that the paid spin and all that follows it pay nothing.
Figures to_figures(int machine, const ChainTotals& t, const PaidExtras& x) {
    Figures f;
    f.rtp.value = t.pay;
    f.rtp_base.value = t.base;
    f.rtp_free.value = t.free;
    f.rtp_respin.value = t.respin;
    f.rtp_bonus.value = t.bonus;
    f.hit_frequency.value = 1 - t.zero;
    f.base_hit_frequency.value = x.base_hit;
    // Variance as E[x²] − E[x]²: a pay of 10 with chance 0.1 gives pay 1 and pay2 10, so sd 3. For
    // a nearly constant pay, rounding can leave the difference just below 0, and the max keeps the
    // root from turning into NaN.
    f.sd.value = std::sqrt(std::max(0.0, t.pay2 - t.pay * t.pay));
    f.free_spin_trigger.value = x.free_trigger;
    f.respin_trigger.value = x.respin_trigger;
    f.hydra.value = t.hydra;
    f.banknote.value = t.banknote;
    f.free_spins.value = t.free_spins;
    f.respins.value = t.respins;
    // Spins per paid spin over the trigger chance gives the mean length: 0.5 free spins at a
    // trigger of 0.05 is a chain of 10. A machine that cannot trigger gets 0, not a division by
    // zero.
    f.free_chain.value = x.free_trigger > 0 ? t.free_spins / x.free_trigger : 0;
    f.respin_chain.value = x.respin_trigger > 0 ? t.respins / x.respin_trigger : 0;
    const auto prizes = prize_rows(machine);
    for (std::size_t r = 0; r < prizes.size(); ++r) {
        RowFigures row;
        row.row = static_cast<int>(r);
        row.prize = prizes[r];
        if (r < x.base_row_lines.size()) row.base_chance.value = x.base_row_lines[r];
        if (r < t.row_lines.size()) row.lines.value = t.row_lines[r];
        if (r < t.row_pay.size()) row.rtp.value = t.row_pay[r];
        f.rows.push_back(row);
    }
    return f;
}

}  // namespace detail

namespace {

using detail::ChainTotals;
using detail::PaidExtras;

// The cells of line `line` in the window, as evaluate() hands them to score_line.

// A chain longer than this is taken as one that never ends (a broken table); real chains are a few spins.
constexpr int kMaxChainDepth = 10000;

// Works out the expected totals of one paid spin by recursion. paid() starts it, spin() goes
// through each window and adds that window's own pay to the totals of the state it leads to, and
// solve() supplies those from the memo or by another spin(). The memo holds for one machine, table
// and set of options, so a solver cannot be reused for others.
class ChainSolver {
public:
    ChainSolver(int machine, const WeightTable& table, int threshold, const ExactOptions& options)
        : machine_(machine),
          reels_(machine_info(machine).reels),
          options_(options),
          patterns_(stop_patterns(machine, threshold)),
          // Only machines 7 and 9 have the bonus games; their values take a walk over every draw.
          hydra_(machine == 7 ? hydra_value(options.bonus) : HydraValue{}),
          banknote_(machine == 9 ? banknote_policy(options.bonus) : BanknotePolicy{}),
          // A single-line machine reads only the middle row, so a wheel stopped between symbols is just a
          // blank there, whatever its two cells are.
          middle_only_(scored_lines(machine) == 1),
          lines_(line_table(machine)),
          line_rows_(line_rows(machine)) {
        for (int r = 0; r < reels_; ++r) cells_[static_cast<std::size_t>(r)] = cell_distribution(table, r);
        rows_ = prize_rows(machine).size();
    }

    // Passing extras marks the paid spin itself. The spins that follow get a null pointer, so
    // their wins and triggers stay out of the paid spin's own chances.
    ChainTotals paid(PaidExtras& extras) {
        extras.base_row_lines.assign(rows_, 0.0);
        return solve(ReelSetState{}, SlotWindow{}, &extras, 0);
    }

private:
    struct Key {
        int spinfree, respin;
        SlotWindow held;
        auto operator<=>(const Key&) const = default;
    };
    using Column = std::array<int, 3>;
    using Outcomes = std::vector<std::pair<Column, double>>;

    // The ways wheel r can stop in a mode, with their chances.
    Outcomes wheel_outcomes(int r, bool hueco) const {
        const CellDistribution& d = cells_[static_cast<std::size_t>(r)];
        Outcomes out;
        if (!hueco) {
            for (int v : d.values()) out.push_back({{0, v, 0}, d.p[static_cast<std::size_t>(v)]});
        } else if (middle_only_) {
            // One blank column with chance 1 stands in for the n² pairs of cells, which would all
            // score the same here.
            out.push_back({{0, 0, 0}, 1.0});
        } else {
            // The two cells are independent, so chances of 0.2 and 0.1 give the pair 0.02.
            for (int a : d.values()) {
                for (int b : d.values()) {
                    out.push_back(
                        {{a, 0, b}, d.p[static_cast<std::size_t>(a)] * d.p[static_cast<std::size_t>(b)]});
                }
            }
        }
        return out;
    }

    // Calls f(window, chance) for every window a spin can stop on, the held wheels keeping their cells.
    template <class F>
    void for_each_window(const std::array<bool, 4>& turns, const SlotWindow& held, F&& f) const {
        // Only the turning wheels' modes matter: merge the patterns that differ elsewhere.
        std::map<std::array<bool, 4>, double> modes;
        // If only wheel 0 turns, a pattern stopping wheel 0 between symbols (0.2) and one stopping
        // wheels 0 and 1 so (0.1) both become the first, with 0.3. Without the merge the same
        // windows would be walked twice.
        for (const StopPattern& p : patterns_) {
            std::array<bool, 4> h{};
            for (std::size_t r = 0; r < 4; ++r) h[r] = turns[r] && p.hueco[r];
            modes[h] += p.p;
        }
        for (const auto& [hueco, p] : modes) {
            std::array<Outcomes, 4> wheel;
            for (int r = 0; r < reels_; ++r) {
                const auto i = static_cast<std::size_t>(r);
                if (turns[i]) {
                    wheel[i] = wheel_outcomes(r, hueco[i]);
                } else {
                    // A held wheel has one outcome with chance 1, so it leaves the product of
                    // chances unchanged.
                    wheel[i] = {{{held[3 * i], held[3 * i + 1], held[3 * i + 2]}, 1.0}};
                }
            }
            SlotWindow w{};
            walk(wheel, 0, w, p, f);
        }
    }

    // Fills the window wheel by wheel and multiplies the chances on the way down, calling f once
    // per combination. The same window is overwritten for the next combination, so f must copy
    // what it wants to keep.
    template <class F>
    void walk(const std::array<Outcomes, 4>& wheel, int r, SlotWindow& w, double p, F& f) const {
        if (r == reels_) {
            f(static_cast<const SlotWindow&>(w), p);
            return;
        }
        const auto i = static_cast<std::size_t>(r);
        for (const auto& [column, q] : wheel[i]) {
            for (std::size_t row = 0; row < 3; ++row) w[3 * i + row] = column[row];
            walk(wheel, r + 1, w, p * q, f);
        }
    }

    // A state is stored only after its spin() has returned. One that can lead back to itself is
    // therefore not found in the memo and recurses until the depth limit throws ParError. The paid
    // spin skips the memo because it has to fill extras, which a stored result would not do.
    ChainTotals solve(const ReelSetState& state, const SlotWindow& held, PaidExtras* extras, int depth) {
        if (depth > kMaxChainDepth) throw ParError("the free spins of this table never end");
        if (!extras) {
            const Key key{state.SPINFREE, state.RESPIN, held};
            if (auto it = memo_.find(key); it != memo_.end()) return it->second;
            ChainTotals t = spin(state, held, nullptr, depth);
            memo_.emplace(key, t);
            return t;
        }
        return spin(state, held, extras, depth);
    }

    ChainTotals spin(const ReelSetState& state, const SlotWindow& held, PaidExtras* extras, int depth) {
        ChainTotals t;
        t.zero = 0;
        t.row_lines.assign(rows_, 0.0);
        t.row_pay.assign(rows_, 0.0);
        // begin_spin works on this copy. The scoring and each window's next state start from st as
        // it stands after that call, not from state.
        ReelSetState st = state;
        const SpinStart start = begin_spin(machine_, st, reels_);

        for_each_window(start.turns, held, [&](const SlotWindow& w, double q) {
            const WindowScore e = score_window(lines_, w, st.SPINFREE, start.freeold);
            // A fresh copy for each window, so that what one window awards does not carry over to
            // the next.
            ReelSetState next = st;
            apply_evaluation(machine_, e, next);

            // This spin's pay: its lines (L, fixed by the window) and a bonus (R, drawn by the bonus).
            double line_pay = 0, r1 = 0, r2 = 0;
            // The bonus multiplies the whole win, so the win counts as bonus and line_pay stays 0.
            // The second moment scales with the square: a win of 2 with mean 5 and second moment
            // 40 gives r1 = 10 and r2 = 160.
            if (e.hydra_bonus) {
                const double base = options_.pay.pay(e.total);
                r1 = base * hydra_.mean;
                r2 = base * base * hydra_.second;
            } else if (e.win) {
                line_pay = options_.pay.pay(e.total);
            }
            if (e.banknote_bonus) {
                r1 += banknote_.mean;
                r2 += banknote_.second;
            }
            const double a = line_pay + r1;
            // E[(L+R)²] with L fixed is L² + 2L·E[R] + E[R²]: L = 3, mean 2 and second moment 10
            // give 9 + 12 + 10 = 31. Squaring the mean a instead would lose the bonus's own
            // spread.
            const double b = line_pay * line_pay + 2 * line_pay * r1 + r2;
            const bool pays_nothing = line_pay == 0 && r1 == 0;

            ChainTotals rest;
            if (chains(next)) {
                SlotWindow keep = w;
                const std::array<bool, 4> turns = turning_wheels(machine_, next, reels_);
                // Blanking the wheels that will turn lets windows that differ only there share one
                // memo entry. The held cells must stay, as they are part of the next window.
                for (std::size_t r = 0; r < 4; ++r) {
                    if (turns[r]) keep[3 * r] = keep[3 * r + 1] = keep[3 * r + 2] = 0;
                }
                rest = solve(next, keep, nullptr, depth + 1);
            }

            t.pay += q * (a + rest.pay);
            // Given the window, this spin's pay and the rest are independent, so the cross term is
            // a product of means: a = 2, b = 4, rest.pay = 1 and rest.pay2 = 5 give 4 + 4 + 5 =
            // 13.
            t.pay2 += q * (b + 2 * a * rest.pay + rest.pay2);
            if (pays_nothing) t.zero += q * rest.zero;
            // Line pay goes to the kind of spin that won it, while rest arrives already split.
            // Base, free, respin and bonus therefore add up to t.pay.
            switch (start.kind) {
                case SpinKind::Paid:
                    t.base += q * line_pay;
                    break;
                case SpinKind::Free:
                    t.free += q * line_pay;
                    break;
                case SpinKind::Respin:
                    t.respin += q * line_pay;
                    break;
            }
            t.bonus += q * r1;
            t.base += q * rest.base;
            t.free += q * rest.free;
            t.respin += q * rest.respin;
            t.bonus += q * rest.bonus;
            t.free_spins += q * rest.free_spins;
            t.respins += q * rest.respins;
            t.hydra += q * ((e.hydra_bonus ? 1 : 0) + rest.hydra);
            t.banknote += q * ((e.banknote_bonus ? 1 : 0) + rest.banknote);
            for (std::size_t r = 0; r < rows_; ++r) {
                if (!rest.row_lines.empty()) {
                    t.row_lines[r] += q * rest.row_lines[r];
                    t.row_pay[r] += q * rest.row_pay[r];
                }
            }
            // A win that the hydra bonus multiplies is left out of the rows, since its pay is
            // counted under bonus.
            if (e.win && !e.hydra_bonus) {
                for (int k = 0; k < e.won; ++k) {
                    const std::size_t slot = e.slot[static_cast<std::size_t>(k)];
                    const int row = line_rows_.row(slot);
                    if (row < 0) continue;
                    const auto r = static_cast<std::size_t>(row);
                    t.row_lines[r] += q;
                    // This is the line's table value, not passed through the pay rule. With whole
                    // coins at a small bet the rows need not add up to the return.
                    t.row_pay[r] += q * lines_.entry(slot).value;
                    if (extras) extras->base_row_lines[r] += q;
                }
            }
            if (extras) {
                if (line_pay > 0) extras->base_hit += q;
                // On machine 7 the spins that follow are respins, which the next line counts.
                if (machine_ != 7 && chains(next)) extras->free_trigger += q;
                if (e.respin >= 0) extras->respin_trigger += q;
            }
        });
        // The spin counts itself once, outside the loop because the window chances sum to 1. If it
        // leads to one more free spin with chance 0.25, the total is 1.25.
        if (start.kind == SpinKind::Free) t.free_spins += 1;
        if (start.kind == SpinKind::Respin) t.respins += 1;
        return t;
    }

    int machine_;
    int reels_;
    ExactOptions options_;
    std::vector<StopPattern> patterns_;
    HydraValue hydra_;
    BanknotePolicy banknote_;
    bool middle_only_;
    const LineTable& lines_;
    const LineRows& line_rows_;
    std::array<CellDistribution, 4> cells_;
    std::size_t rows_ = 0;
    std::map<Key, ChainTotals> memo_;
};

}  // namespace

ParSheet exact_par(int machine, const WeightTable& table, int threshold, const ExactOptions& options) {
    const auto started = std::chrono::steady_clock::now();
    machine = machine_info(machine).id;
    ParSheet sheet;
    sheet.machine = machine;
    sheet.threshold = threshold;
    sheet.options = options;
    ChainTotals totals;
    PaidExtras extras;
    // Machine 8 has its own calculation, which takes no threshold; the sheet still records the one
    // passed in.
    if (machine == 8) {
        detail::machine8_totals(table, options, totals, extras);
    } else {
        ChainSolver solver(machine, table, threshold, options);
        totals = solver.paid(extras);
    }
    sheet.figures = detail::to_figures(machine, totals, extras);
    if (machine == 9) {
        // Both players' values are reported, whichever player the options chose for the figures.
        sheet.banknote_first = banknote_policy(BanknotePlayer::First);
        sheet.banknote_best = banknote_policy(BanknotePlayer::Best);
    }
    if (machine == 7) sheet.hydra = hydra_value(options.bonus);
    sheet.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    return sheet;
}

}  // namespace zel::sim
