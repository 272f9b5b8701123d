// Text reports.
#include "sim/text_report.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iomanip>
#include <sstream>

#include "sim/reel_model.h"

namespace zel::sim {
namespace {

// The format must take exactly one double, since the argument is passed unchecked through
// snprintf. The buffer holds 63 characters and the terminator; longer text would be cut, not
// overrun.
std::string fmt(const char* format, double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, format, v);
    return buf;
}

// Takes a fraction, not a percentage: 0.9543 gives "95.430 %". The doubled sign in the format is
// what prints a single one.
std::string pct(double v) {
    return fmt("%.3f %%", v * 100);
}

// Turns a chance into its odds. Zero or less returns "never", which also keeps the division away
// from zero. Frequent events keep two decimals, as 0.25 gives "1 in 4.00"; at 0.01 and below whole
// numbers do, as 0.001 gives "1 in 1000".
std::string one_in(double p) {
    if (p <= 0) return "never";
    return "1 in " + fmt(p > 0.01 ? "%.2f" : "%.0f", 1 / p);
}

// A sampled figure with its interval, and the exact one beside it with whether it lies inside.
class Lines {
public:
    // Holds the stream by reference and the exact figures by pointer, so both must outlive this
    // object. A null pointer turns the comparison off for all rows.
    Lines(std::ostream& out, const Figures* exact) : out_(out), exact_(exact) {}

    // The percent flag scales the value, the half width and the exact figure alike, so one flag
    // keeps the three in the same unit. The extra text comes last, after the verdict, and so
    // doesn't disturb the columns.
    void row(const std::string& label, const Estimate& e, const Estimate* exact, bool percent,
             const std::string& extra = "") {
        const auto show = [&](double v) { return percent ? pct(v) : fmt("%.4f", v); };
        std::string value = show(e.value);
        // A zero half width means there is no interval to show, so the value stands alone.
        // Otherwise 0.95 with a half width of 0.0012 reads "95.000 % +- 0.120".
        if (e.half_width > 0)
            value += " +- " + (percent ? fmt("%.3f", e.half_width * 100) : fmt("%.4f", e.half_width));
        // A width applies only to the next item and never cuts it: a longer label pushes the rest
        // of the line to the right. The left alignment stays set on the stream after this, so
        // later code has to set its own.
        out_ << "  " << std::left << std::setw(30) << label << std::setw(30) << value;
        // The test is against a 95 % interval, so about one figure in twenty can be expected to
        // read OUTSIDE even when simulation and par sheet agree. Look for many misses, or the same
        // one under several seeds.
        if (exact_ && exact) {
            out_ << "exact " << show(exact->value) << (e.contains(exact->value) ? "  inside" : "  OUTSIDE");
        }
        out_ << extra << "\n";
    }

private:
    std::ostream& out_;
    const Figures* exact_;
};

// Shared by the exact par sheet, which passes null for the last argument, and by both kinds of
// sampled run, which may pass the exact figures to compare with. Rows for features the machine
// lacks are left out, not shown as zeros.
void print_figures(std::ostream& out, int machine, const Figures& f, const Figures* exact) {
    const FeatureSet features = machine_features(machine);
    Lines l(out, exact);
    // Picks the same field out of the exact figures through a pointer to member, or null when
    // there are none. Each call names its field twice, and the two must match or a figure is
    // judged against the wrong one.
    const auto ex = [&](const Estimate Figures::*field) { return exact ? &(exact->*field) : nullptr; };
    l.row("return to player", f.rtp, ex(&Figures::rtp), true);
    l.row("  base game", f.rtp_base, ex(&Figures::rtp_base), true);
    if (features.free_spins) l.row("  free spins", f.rtp_free, ex(&Figures::rtp_free), true);
    if (features.respins) l.row("  respins", f.rtp_respin, ex(&Figures::rtp_respin), true);
    // Both kinds of bonus game share one return figure, so a single row serves either.
    if (features.hydra || features.banknote)
        l.row("  bonus games", f.rtp_bonus, ex(&Figures::rtp_bonus), true);
    l.row("hit frequency", f.hit_frequency, ex(&Figures::hit_frequency), true,
          "  (" + one_in(f.hit_frequency.value) + ")");
    l.row("  own lines of the paid spin", f.base_hit_frequency, ex(&Figures::base_hit_frequency), true);
    // Printed in bets, hence no percent. The volatility class comes from the value in this report,
    // not from the exact one beside it.
    l.row("standard deviation (bets)", f.sd, ex(&Figures::sd), false,
          "  volatility " + std::string(volatility_class(f.sd.value)));
    if (features.free_spins) {
        l.row("free-spin trigger", f.free_spin_trigger, ex(&Figures::free_spin_trigger), true,
              "  (" + one_in(f.free_spin_trigger.value) + ")");
        // This and the chain length below are averages that can pass 1, not chances, so they print
        // as plain numbers.
        l.row("free spins per paid spin", f.free_spins, ex(&Figures::free_spins), false);
        l.row("mean free-spin chain", f.free_chain, ex(&Figures::free_chain), false);
    }
    if (features.respins) {
        l.row("respin trigger", f.respin_trigger, ex(&Figures::respin_trigger), true,
              "  (" + one_in(f.respin_trigger.value) + ")");
        l.row("mean respin chain", f.respin_chain, ex(&Figures::respin_chain), false);
    }
    if (features.hydra) {
        l.row("hydra bonus", f.hydra, ex(&Figures::hydra), true, "  (" + one_in(f.hydra.value) + ")");
    }
    if (features.banknote) {
        l.row("banknote bonus", f.banknote, ex(&Figures::banknote), true,
              "  (" + one_in(f.banknote.value) + ")");
    }
    out << "\n  prize rows     prize   lines per paid spin (own)               1 in     lines per paid spin "
           "(all)            return\n";
    // Each row gives the chance of a line on the paid spin itself, its odds, then the lines with
    // chained spins counted in, and the return. A row that never came up shows "-" for its odds,
    // because 1 / 0 has no useful value.
    for (std::size_t i = 0; i < f.rows.size(); ++i) {
        const RowFigures& r = f.rows[i];
        out << "  row " << std::left << std::setw(10) << r.row << std::right << std::setw(6)
            << fmt("%g", r.prize) << "   " << std::setw(14) << fmt("%.7f", r.base_chance.value)
            << (r.base_chance.half_width > 0 ? fmt(" +- %.7f", r.base_chance.half_width)
                                             : std::string(12, ' '))
            << std::setw(11) << (r.base_chance.value > 0 ? fmt("%.1f", 1 / r.base_chance.value) : "-")
            << std::setw(18) << fmt("%.7f", r.lines.value)
            << (r.lines.half_width > 0 ? fmt(" +- %.7f", r.lines.half_width) : std::string(12, ' '))
            << std::setw(14) << pct(r.rtp.value);
        // Rows are paired by index, so both reports must list the prize rows in the same order.
        // One verdict covers two figures: the own lines and all lines must both lie inside. The
        // return is not tested here.
        if (exact && i < exact->rows.size()) {
            const RowFigures& x = exact->rows[i];
            out << (r.base_chance.contains(x.base_chance.value) && r.lines.contains(x.lines.value)
                        ? "  inside"
                        : "  OUTSIDE");
        }
        out << "\n";
    }
}

// Machines 7, 8 and 9 get a fixed sentence in place of s.threshold, because the balance doesn't
// steer their wheels and the number would mislead.
std::string threshold_note(const ParSheet& s) {
    if (s.machine == 8)
        return "machine 8 stops every wheel between symbols at its own fixed chance (threshold 50)";
    if (s.machine == 9) return "machine 9 stops between symbols at its own fixed chance (threshold 45)";
    if (s.machine == 7) return "machine 7 always stops on symbols";
    return "balance threshold " + std::to_string(s.threshold);
}

}  // namespace

// With timing off the elapsed time is left out, so the text depends only on the figures and a
// regenerated document doesn't change from run to run.
void print_par(std::ostream& out, const ParSheet& s, bool timing) {
    out << "Machine " << s.machine << " - exact par sheet (" << threshold_note(s) << ")\n";
    out << "Pay: " << s.options.pay.describe() << "; "
        << (s.options.bonus.stand_ins
                ? "bonus games as the early stand-ins (the hydra pays its start, the first offer is taken)"
                : "banknote player: " + std::string(player_name(s.options.bonus.player)))
        << "\n\n";
    print_figures(out, s.machine, s.figures, nullptr);
    if (s.machine == 7) {
        out << "\n  hydra bonus: pays its starting amount times " << fmt("%.4f", s.hydra.mean)
            << " on average (spread";
        // Each entry is a factor and its probability: a factor of 2 with chance 0.25 prints as "
        // 2:0.2500".
        for (const auto& [factor, p] : s.hydra.spread) out << " " << factor << ":" << fmt("%.4f", p);
        out << "); the chests and heads are shuffled unseen, so how the player picks does not matter\n";
    }
    // Shows the first-offer and the best player side by side whichever one the sheet was solved
    // for; the closing words tell which of them the figures above belong to. The acceptance limits
    // are indexed from 0, so accept_at[0] belongs to offer 1.
    if (s.machine == 9) {
        const BanknotePolicy& b = s.banknote_best;
        out << "\n  banknote offers (bet multiples): first-offer player "
            << fmt("%.4f", s.banknote_first.mean) << ", best player " << fmt("%.4f", b.mean)
            << " (takes offer 1 at " << fmt("%.2f", b.accept_at[0]) << " or more, offer 2 at "
            << fmt("%.2f", b.accept_at[1]) << ", offer 3 at " << fmt("%.2f", b.accept_at[2]) << ", sees "
            << fmt("%.3f", b.offers_seen) << " offers on average); the figures above use the "
            << (s.options.bonus.stand_ins ? "first-offer" : std::string(player_name(s.options.bonus.player)))
            << " player\n";
    }
    if (timing) out << "\nWorked out exactly in " << fmt("%.1f", s.seconds * 1000) << " ms.\n";
}

void print_threshold_table(std::ostream& out, int machine, const std::vector<ParSheet>& sheets) {
    out << "Machine " << machine << " - exact return against the balance threshold (inthuerco)\n\n";
    out << "  threshold   return     base       hit freq   sd (bets)\n";
    // The threshold column needs right alignment and the others left, so the switch back to right
    // before the last column also prepares the next row.
    for (const ParSheet& s : sheets) {
        out << "  " << std::setw(9) << s.threshold << "   " << std::left << std::setw(11)
            << pct(s.figures.rtp.value) << std::setw(11) << pct(s.figures.rtp_base.value) << std::setw(11)
            << pct(s.figures.hit_frequency.value) << std::right << fmt("%.4f", s.figures.sd.value) << "\n";
    }
    out << "\n";
}

// The exact sheet is optional: with null the sampled figures print without verdicts. To compare
// like with like, it should be solved for the same machine, threshold and pay options as the run.
void print_monte_carlo(std::ostream& out, const McReport& r, const ParSheet* exact) {
    out << "Machine " << r.machine << " - Monte Carlo of " << r.tallies.n
        << " paid spins through the rules (seed " << r.options.seed << ", " << r.threads
        << " threads, balance threshold " << r.options.threshold << ")\n";
    out << "Pay: " << r.options.pay.describe() << "; intervals are 95 %\n\n";
    print_figures(out, r.machine, r.figures, exact ? &exact->figures : nullptr);
    out << "\n  largest pay of a paid spin: " << fmt("%.2f", r.tallies.max_pay) << " bets\n";
    out << "\n"
        << fmt("%.0f", r.spins_per_second) << " paid spins per second on " << r.threads << " threads ("
        << fmt("%.0f", r.spins_per_second / r.threads) << " per thread), " << fmt("%.2f", r.seconds)
        << " s.\n";
}

// Reports a run through the game itself: the figures as for the Monte Carlo, then checks on the
// wheels and on the credited pay, and samples of the balance. The exact sheet may be null here
// too.
void print_game(std::ostream& out, const GameReport& r, const ParSheet* exact) {
    out << "Machine " << r.machine << " - " << r.tallies.n << " paid spins through the game (" << r.spins_seen
        << " spins with the chained ones; seed " << r.options.seed << ", bet " << r.bet << ")\n";
    out << "Balance thresholds of the paid spins:";
    // Each entry is a threshold and the number of paid spins made under it, such as " 12 x300",
    // since the threshold can move with the balance during a run.
    for (const auto& [t, n] : r.thresholds) out << " " << t << " x" << n;
    out << "\n";
    // A run cut short is still reported in full, so compare the count of paid spins in the heading
    // with the number asked for.
    if (!r.finished) out << "The game stopped spinning before the end (a bonus waiting for a player?).\n";
    out << "\n";
    print_figures(out, r.machine, r.figures, exact ? &exact->figures : nullptr);
    out << "\n  wheel   stops   between symbols (exact)      cells chi-square (dof)   p\n";
    for (const WheelCheck& w : r.wheels) {
        // Cast before dividing, so the fraction survives: 30 of 200 stops gives 0.15, printed as
        // "15.000 %". A wheel without stops shows 0 and avoids dividing by zero.
        const double rate = w.stops > 0 ? static_cast<double>(w.hueco) / static_cast<double>(w.stops) : 0;
        out << "  " << std::setw(5) << w.reel << std::setw(8) << w.stops << "   " << std::left
            << std::setw(10) << pct(rate) << "(" << std::setw(10) << pct(w.hueco_expected) << ")   "
            << std::right << std::setw(10) << fmt("%.2f", w.chi_square) << " (" << w.dof << ")"
            << std::setw(10) << fmt("%.4f", w.p_value);
        if (w.misshapen > 0) out << "   " << w.misshapen << " windows not as the stop mode says";
        out << "\n";
    }
    out << "  held wheels that changed: " << r.held_wheel_changes
        << "; paid spins credited other than the rules pay: " << r.transfer_mismatches << "\n";
    // The check for an empty path also protects the code inside: with n at 0 the unsigned n - 1
    // would wrap to a huge number, and back() would have no element.
    if (!r.balance_path.empty()) {
        out << "\n  balance path (after paid spin):";
        const std::size_t n = r.balance_path.size();
        // Thins a long path to roughly ten steps, and the minimum of 1 keeps the loop moving on
        // short ones. With 1005 entries the step is 100, so entries 0, 100 and so on up to 1000
        // are printed.
        const std::size_t step = std::max<std::size_t>(1, (n - 1) / 10);
        for (std::size_t i = 0; i < n; i += step) out << " " << i << ":" << r.balance_path[i];
        // Adds the final balance only when the stride missed it. With 1005 entries 1004 % 100 is
        // 4, so entry 1004 follows; with 1001 the loop has already printed the last one.
        if ((n - 1) % step != 0) out << " " << n - 1 << ":" << r.balance_path.back();
        out << "\n";
    }
    out << "\n"
        << fmt("%.1f", r.spins_per_second) << " paid spins per second (" << r.frames << " frames, "
        << fmt("%.0f", r.virtual_seconds) << " s of game time in " << fmt("%.2f", r.seconds) << " s).\n";
}

// Writes the summary table first, then the prose on thresholds and bonus games, then each
// machine's own report through the same printers as the plain text. The figures come from the
// sheets, but the sentences around them are fixed text and must be edited by hand if the rules
// change.
void print_all_markdown(std::ostream& out, const AllMachines& all) {
    out << "# Par sheets of the nine machines\n\n";
    out << "Made by `" << all.command
        << "` (built with the game; see Simulation in the README). "
           "Every figure is exact: all windows with their chances, the free-spin chains, respins and bonus "
           "games "
           "solved, nothing sampled. Figures are per paid spin, free spins, respins and bonus games "
           "included, in "
           "bet multiples, which every bet from 50 up pays exactly. The balance threshold is the stop-mode "
           "threshold `inthuerco`: 12 for an empty purse, 25 once the balance reaches level x 250 + 1000. "
           "The "
           "banknote offers of machine 9 are played the best way; the hydra bonus of machine 7 by its draw "
           "rules.\n\n";
    // Headings, separators and the cells in the loop below must stay at nine each, or the table
    // breaks. The thresholds 12 and 25 are literal text here, so the low and high sheets have to
    // be solved at just those values.
    out << "| Machine | Return at 12 | Return at 25 | Hit frequency at 12 | Hit frequency at 25 | SD at 12 | "
           "SD at 25 | "
           "Volatility at 25 | Return at 25, bet 25 |\n";
    out << "|---|---|---|---|---|---|---|---|---|\n";
    for (const MachineRow& m : all.rows) {
        out << "| " << m.high.machine << " | " << pct(m.low.figures.rtp.value) << " | "
            << pct(m.high.figures.rtp.value) << " | " << pct(m.low.figures.hit_frequency.value) << " | "
            << pct(m.high.figures.hit_frequency.value) << " | " << fmt("%.3f", m.low.figures.sd.value)
            << " | " << fmt("%.3f", m.high.figures.sd.value) << " | "
            << volatility_class(m.high.figures.sd.value) << " | " << pct(m.lowest_bet.figures.rtp.value)
            << " |\n";
    }
    // Half to even sends 2.5 coins to 2 but 7.5 coins to 8, so at this bet some wins lose and
    // others gain. That is why the last column can differ from the return at 25 beside it.
    out << "\nSD is the standard deviation of the pay of a paid spin, in bets. The last column counts whole "
           "coins at "
           "the lowest bet, where wins such as 0.1 bet (2.5 coins) are rounded half to even.\n\n";

    out << "## What the threshold does\n\n";
    // The starting values lie far beyond any return, so the first machine counted replaces both
    // ends of each range.
    double lo_min = 1e9, lo_max = -1e9, hi_min = 1e9, hi_max = -1e9;
    for (const MachineRow& m : all.rows) {
        // Machines that ignore the balance must stay out, because the sentence below gives these
        // ranges as those of machines 1 to 6.
        if (!threshold_matters(m.high.machine)) continue;
        lo_min = std::min(lo_min, m.low.figures.rtp.value);
        lo_max = std::max(lo_max, m.low.figures.rtp.value);
        hi_min = std::min(hi_min, m.high.figures.rtp.value);
        hi_max = std::max(hi_max, m.high.figures.rtp.value);
    }
    // By the formula in this text, a threshold of 12 gives each wheel a blank with chance 11 / 99,
    // and all three miss it with chance (8 / 9)^3, about 0.70. At 25 the chance is 24 / 99, and
    // (25 / 33)^3 is about 0.43.
    out << "On machines 1 to 6 the chance of a wheel stopping between two symbols grows with the balance "
           "against "
           "the level, and a wheel between symbols puts a blank on the middle line (machines 3 and 6 shift "
           "their "
           "outer wheels out of step instead). So these machines pay a player with an empty purse "
        << pct(lo_min) << " to " << pct(lo_max)
        << " of the bet and a player whose balance covers level x 250 + 1000 " << pct(hi_min) << " to "
        << pct(hi_max)
        << ": the return falls steadily with wealth, in a straight line on machines 3 and 6 (their pattern "
           "is picked "
           "by one draw against the threshold) and as a cubic on the single-line machines 1, 2, 4 and 5 "
           "(three wheels, "
           "each with chance (T - 1) / 99 of a blank). Machines 7, 8 and 9 do not look at the balance.\n\n";

    out << "## Bonus games\n\n";
    for (const MachineRow& m : all.rows) {
        if (m.high.machine == 7) {
            // The comparison return comes from a separate sheet, solved with the bonus paying only
            // its start; it can't be had by subtracting the bonus share, which would remove the
            // starting amount as well.
            out << "Machine 7: the hydra bonus pays its starting amount (the line's prize) times "
                << fmt("%.4f", m.high.hydra.mean)
                << " on average; how the player picks chests and heads does not matter, they are shuffled "
                   "unseen. "
                   "The bonus is "
                << pct(m.high.figures.rtp_bonus.value) << " of the " << pct(m.high.figures.rtp.value)
                << " return. Were it to pay only its starting amount (the earlier stand-in) the machine "
                   "would return "
                << pct(all.hydra_start_only.figures.rtp.value) << ".\n\n";
        }
        if (m.high.machine == 9) {
            const BanknotePolicy& b = m.high.banknote_best;
            out << "Machine 9: an offer is worth " << fmt("%.4f", m.high.banknote_first.mean)
                << " bets on average. The best player takes offer 1 at " << fmt("%.2f", b.accept_at[0])
                << " bets or more, offer 2 at " << fmt("%.2f", b.accept_at[1]) << ", offer 3 at "
                << fmt("%.2f", b.accept_at[2]) << ", and gets " << fmt("%.4f", b.mean)
                << " bets a bonus: the machine returns " << pct(m.high.figures.rtp.value)
                << ". A player who takes the first offer returns "
                << pct(all.banknote_first.figures.rtp.value) << ".\n\n";
        }
    }

    // The code fence keeps the space-aligned columns intact in Markdown. The closing fence must
    // start a line, which holds because print_par ends its output with a newline.
    for (const MachineRow& r : all.rows) {
        out << "## Machine " << r.high.machine << "\n\n```\n";
        // A table with a single threshold would only repeat the sheet below it, so it needs at
        // least two. The full sheet that follows is the one for the high threshold.
        if (r.thresholds.size() > 1) print_threshold_table(out, r.high.machine, r.thresholds);
        print_par(out, r.high, false);
        out << "```\n\n";
    }
}

}  // namespace zel::sim
