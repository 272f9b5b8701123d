// The commands of zelvano-sim.
#include "app/zelvano_sim/sim_cli.h"

#include <chrono>
#include <cmath>
#include <map>
#include <sstream>

#include "app/zelvano_sim/sim_eval.h"
#include "app/zelvano_sim/sim_options.h"
#include "sim/exact_par.h"
#include "sim/game_path.h"
#include "sim/monte_carlo.h"
#include "sim/par_cache.h"
#include "sim/reel_model.h"
#include "sim/sim_json.h"
#include "sim/svg_plot.h"
#include "sim/text_report.h"
#include "slots/rules/default_weight_tables.h"

namespace zel::sim {
namespace {

// The weight table a command works on: the one given with --table, or the machine's default.
std::optional<WeightTable> table_for(int machine, const SimOptions& o, std::ostream& err) {
    // When --plot or --all covers several machines, the one --table text is parsed again for each
    // of them. The first machine that refuses it ends the command with status 1.
    const std::string text = o.table ? *o.table : std::string(default_weight_table(machine));
    std::string why;
    auto t = parse_weight_table(machine, text, &why);
    if (!t) err << "zelvano-sim: --table for machine " << machine << ": " << why << "\n";
    return t;
}

// par, run and game all build their exact options here, so the same command line values the pay
// and the bonus games alike in each. Threads stay 0 when --threads is not given, which the help
// describes as every core.
ExactOptions exact_options(const SimOptions& o) {
    ExactOptions x;
    x.pay.bet = o.bet;
    x.bonus.player = o.player;
    x.bonus.stand_ins = o.stand_ins;
    x.threads = o.threads.value_or(0);
    return x;
}

// A bar on the terminal for runs long enough to wait for.
class ProgressBar {
public:
    // The clock starts at construction, so the bar is made just before the work it times.
    ProgressBar(std::ostream& err, bool on)
        : err_(err), on_(on), started_(std::chrono::steady_clock::now()) {}
    ~ProgressBar() {
        // Wipes the bar by writing spaces over it and returning to the line's start. A bar that
        // was never drawn writes nothing, which keeps short runs free of stray control characters.
        if (shown_) err_ << "\r" << std::string(60, ' ') << "\r" << std::flush;
    }
    // callback() hands out a pointer to this object and the destructor clears the line, so a copy
    // would clear it a second time.
    ProgressBar(const ProgressBar&) = delete;
    ProgressBar& operator=(const ProgressBar&) = delete;

    void operator()(double done) {
        if (!on_) return;
        const double elapsed =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - started_).count();
        // Nothing is drawn in the first second, and a run that finishes before any bar was drawn
        // never shows one. Once a bar is up, the call with done at 1 still goes through and fills
        // it.
        if (elapsed < 1.0 && done < 1) return;
        if (!shown_ && done >= 1) return;
        shown_ = true;
        const int width = 40;
        // The clamp keeps both string lengths from going negative if `done` strays outside 0 to 1.
        // At 0.25 after 10 seconds, 10 of the 40 cells are filled and the time left is 10 / 0.25 -
        // 10 = 30 seconds.
        const int filled = static_cast<int>(std::lround(std::clamp(done, 0.0, 1.0) * width));
        err_ << "\r[" << std::string(static_cast<std::size_t>(filled), '#')
             << std::string(static_cast<std::size_t>(width - filled), '.') << "] "
             << static_cast<int>(done * 100) << " %"
             << (done > 0 && done < 1
                     ? "  " + std::to_string(static_cast<int>(elapsed / done - elapsed)) + " s left "
                     : "        ")
             << std::flush;
    }
    // The returned function holds `this`, so the bar has to outlive the work that calls it. run
    // and game keep it as a local for that reason.
    std::function<void(double)> callback() {
        return [this](double d) { (*this)(d); };
    }

private:
    std::ostream& err_;
    bool on_;
    bool shown_ = false;
    std::chrono::steady_clock::time_point started_;
};

bool write_file(const std::string& path, const std::string& text, std::ostream& err) {
    std::string why;
    if (write_text_file(path, text, &why)) return true;
    err << "zelvano-sim: " << why << "\n";
    return false;
}

// Arguments are joined by single spaces and not quoted, so the text is for the report's reader and
// may not paste back into a shell unchanged.
std::string command_line(const std::vector<std::string>& args) {
    std::string s = "zelvano-sim";
    for (const std::string& a : args) s += " " + a;
    return s;
}

// The exact sheets of a machine at every threshold (one sheet when the threshold does not matter).
std::vector<ParSheet> threshold_sheets(ParCache& cache, int machine, const WeightTable& t,
                                       const ExactOptions& x) {
    std::vector<ParSheet> sheets;
    // The single sheet is made at kMaxThreshold. Otherwise the sheets run upwards, so threshold th
    // sits at index th - kMinThreshold and the last one is always kMaxThreshold; par depends on
    // both.
    if (!threshold_matters(machine)) {
        sheets.push_back(cache.sheet(machine, t, kMaxThreshold, x));
        return sheets;
    }
    for (int th = kMinThreshold; th <= kMaxThreshold; ++th) sheets.push_back(cache.sheet(machine, t, th, x));
    return sheets;
}

// Handles up to two outputs in one call: the plot file first, then either the table of all
// machines or the report on one. --all wins over --machine for the report. The same cache serves
// the plot and the report, which ask for many of the same sheets.
int par(const SimOptions& o, const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    const ExactOptions x = exact_options(o);
    ParCache cache;
    if (o.plot) {
        std::vector<ThresholdSeries> series;
        for (int m = 1; m <= 9; ++m) {
            if (o.machine && *o.machine != m) continue;
            const auto t = table_for(m, o, err);
            if (!t) return 1;
            ThresholdSeries s;
            s.machine = m;
            const std::vector<ParSheet> sheets = threshold_sheets(cache, m, *t, x);
            for (int th = kMinThreshold; th <= kMaxThreshold; ++th) {
                // A machine that ignores the threshold has one sheet, which is repeated at each
                // point and so plots as a flat line.
                const ParSheet& sh =
                    sheets.size() == 1 ? sheets[0] : sheets[static_cast<std::size_t>(th - kMinThreshold)];
                s.points.push_back({th, sh.figures.rtp.value});
            }
            series.push_back(s);
        }
        if (!write_file(*o.plot, threshold_plot_svg(series), err)) return 1;
        // With only --plot the work ends here. Given --machine or --all as well, the report
        // follows on `out` and the file is not mentioned there.
        if (!o.machine && !o.all) {
            out << "wrote " << *o.plot << "\n";
            return 0;
        }
    }
    if (o.all) {
        AllMachines all;
        all.command = command_line(args);
        Json json = Json::array();
        for (int m = 1; m <= 9; ++m) {
            const auto t = table_for(m, o, err);
            if (!t) return 1;
            MachineRow row;
            row.thresholds = threshold_sheets(cache, m, *t, x);
            // For a machine that ignores the threshold, the first sheet is the one made at
            // kMaxThreshold. A sheet at kMinThreshold is then asked for separately, so that the
            // low column carries its own threshold.
            row.low = row.thresholds.front().threshold == kMinThreshold
                          ? row.thresholds.front()
                          : cache.sheet(m, *t, kMinThreshold, x);
            row.high = row.thresholds.back();
            // Only the bet differs from x, so this column shows what counting in whole coins does
            // at bet 25. By the help text, bets from 50 up pay their multiples exactly.
            ExactOptions coins = x;
            coins.pay.bet = 25;
            row.lowest_bet = cache.sheet(m, *t, kMaxThreshold, coins);
            if (m == 7 || m == 9) {
                ExactOptions other = x;
                other.bonus.stand_ins = true;
                (m == 7 ? all.hydra_start_only : all.banknote_first) =
                    cache.sheet(m, *t, kMaxThreshold, other);
            }
            // JSON rows are collected only when asked for, while all.rows is filled either way.
            // The keys at_12 and at_25 name the lowest and highest thresholds in words, so they
            // must follow if those constants change.
            if (o.json) {
                json.push_back(Json{{"machine", m},
                                    {"at_12", par_json(row.low)},
                                    {"at_25", par_json(row.high)},
                                    {"at_25_bet_25", par_json(row.lowest_bet)}});
            }
            all.rows.push_back(row);
        }
        if (o.json) {
            out << json.dump(2) << "\n";
        } else {
            print_all_markdown(out, all);
        }
        return 0;
    }
    // Past this point *o.machine is read without another check.
    if (!o.machine) return 0;
    const int m = *o.machine;
    const auto t = table_for(m, o, err);
    if (!t) return 1;
    // One sheet is enough when a threshold was named or when it makes no difference. In the second
    // case the sheet still carries the threshold asked for, or kMaxThreshold if there was none.
    if (o.threshold || !threshold_matters(m)) {
        const ParSheet sheet = cache.sheet(m, *t, o.threshold.value_or(kMaxThreshold), x);
        if (o.json) {
            out << par_json(sheet).dump(2) << "\n";
        } else {
            print_par(out, sheet);
            if (!threshold_matters(m))
                out << "The balance threshold changes nothing on machine " << m << ".\n";
        }
        return 0;
    }
    const std::vector<ParSheet> sheets = threshold_sheets(cache, m, *t, x);
    // The last sheet is the one at kMaxThreshold, the value that the printed sentence below gives
    // as 25. By its formula, a player at level 1 gets there with a balance of 1,250.
    const ParSheet& top = sheets.back();
    if (o.json) {
        out << par_json(top, sheets).dump(2) << "\n";
        return 0;
    }
    print_threshold_table(out, m, sheets);
    out << "The full sheet at threshold 25 (a balance of level x 250 + 1000 or more); --threshold T for "
           "another.\n\n";
    print_par(out, top);
    return 0;
}

// Needs o.machine to be set. Without --seed the seed is 1 and not a random one, so repeating a
// plain command gives the same figures.
int run(const SimOptions& o, std::ostream& out, std::ostream& err, bool terminal) {
    const int m = *o.machine;
    const auto t = table_for(m, o, err);
    if (!t) return 1;
    McOptions mc;
    mc.spins = o.spins.value_or(1000000);
    mc.seed = o.seed.value_or(1);
    mc.threads = o.threads.value_or(0);
    mc.threshold = o.threshold.value_or(kMaxThreshold);
    mc.pay.bet = o.bet;
    mc.bonus.player = o.player;
    mc.bonus.stand_ins = o.stand_ins;
    ProgressBar bar(err, terminal && !o.no_progress);
    mc.progress = bar.callback();
    McReport report = run_monte_carlo(m, *t, mc);
    std::optional<ParSheet> exact;
    if (!o.no_exact) {
        // The exact sheet is made with the run's own table and threshold and with the same bet and
        // bonus options; otherwise the two columns would describe different games. With --no-exact
        // it stays empty and the printers below get a null pointer.
        exact = exact_par(m, *t, mc.threshold, exact_options(o));
        use_exact_spread(report.figures, exact->figures, report.tallies.n);
    }
    if (o.histogram) {
        const std::string title = "Machine " + std::to_string(m) + ": pay per paid spin over " +
                                  std::to_string(report.tallies.n) + " paid spins";
        // The picture is written before the report, so a path that cannot be written ends with
        // status 1 and nothing on `out`. game does the same with its balance plot.
        if (!write_file(*o.histogram, histogram_svg(report.tallies.histogram, title), err)) return 1;
    }
    if (o.json) {
        out << monte_carlo_json(report, exact ? &*exact : nullptr).dump(2) << "\n";
    } else {
        print_monte_carlo(out, report, exact ? &*exact : nullptr);
    }
    return 0;
}

// The exact figures a game-path run should agree with: those at the thresholds its paid spins had, mixed
// by how often each came up.
ParSheet exact_for_game(int machine, const GameReport& r, const SimOptions& o) {
    ExactOptions x = exact_options(o);
    // The bet is the one the game really played, which can differ from --bet: machine 9, for one,
    // always opens at the lowest. The weight table is likewise taken from the report.
    x.pay.bet = r.bet;
    // The game path plays the bonus games themselves, with the player chosen for the banknote offers.
    x.bonus.stand_ins = false;
    const WeightTable& t = r.table;
    std::vector<std::pair<ParSheet, double>> parts;
    double total = 0;
    // Each threshold that came up gets its own exact sheet, weighted by the number of paid spins
    // made at it.
    for (const auto& [th, n] : r.thresholds) {
        parts.push_back({exact_par(machine, t, th, x), static_cast<double>(n)});
        total += static_cast<double>(n);
    }
    // A run without paid spins has nothing to weight by and `total` would be a zero divisor, so it
    // gets the sheet at kMaxThreshold. A single threshold needs no mixing.
    if (parts.empty()) return exact_par(machine, t, kMaxThreshold, x);
    if (parts.size() == 1) return parts[0].first;
    // Starts as a copy of the first sheet, so whatever is not blended below keeps that sheet's
    // value. A new figure that depends on the threshold has to be added to the list.
    ParSheet mix = parts[0].first;
    // A mean weighted by spins. A return of 0.90 over 300 spins and 0.96 over 100 gives 0.90 x
    // 0.75 + 0.96 x 0.25 = 0.915.
    const auto blend = [&](auto field) {
        double v = 0;
        for (const auto& [s, n] : parts) v += field(s) * n / total;
        return v;
    };
    Figures& f = mix.figures;
    for (Estimate Figures::*e : {&Figures::rtp, &Figures::rtp_base, &Figures::rtp_free, &Figures::rtp_respin,
                                 &Figures::rtp_bonus, &Figures::hit_frequency, &Figures::base_hit_frequency,
                                 &Figures::free_spin_trigger, &Figures::respin_trigger, &Figures::hydra,
                                 &Figures::banknote, &Figures::free_spins, &Figures::respins}) {
        (f.*e).value = blend([&](const ParSheet& s) { return (s.figures.*e).value; });
    }
    // Standard deviations cannot be averaged, as the means differ between thresholds too. The mean
    // square, sd squared plus rtp squared, can be. With sd 3 at returns 0.8 and 1.0, equally
    // often, it is (9.64 + 10) / 2 = 9.82; less 0.9 squared that leaves 9.01, so the sd is about
    // 3.002.
    const double second = blend([](const ParSheet& s) {
        return s.figures.sd.value * s.figures.sd.value + s.figures.rtp.value * s.figures.rtp.value;
    });
    // Uses the blended return, so the loop over the figures must have run already. The max stops a
    // tiny negative difference from rounding becoming NaN in the square root.
    f.sd.value = std::sqrt(std::max(0.0, second - f.rtp.value * f.rtp.value));
    // Rows are matched by index alone. That works because the sheets share one machine and one
    // weight table and differ only in threshold.
    for (std::size_t i = 0; i < f.rows.size(); ++i) {
        f.rows[i].base_chance.value =
            blend([&](const ParSheet& s) { return s.figures.rows[i].base_chance.value; });
        f.rows[i].lines.value = blend([&](const ParSheet& s) { return s.figures.rows[i].lines.value; });
        f.rows[i].rtp.value = blend([&](const ParSheet& s) { return s.figures.rows[i].rtp.value; });
    }
    return mix;
}

// Needs o.machine to be set, as run does. It defaults to 1,000 spins against run's 1,000,000,
// since each spin here goes through the whole game.
int game(const SimOptions& o, std::ostream& out, std::ostream& err, bool terminal) {
    const int m = *o.machine;
    GameOptions g;
    g.spins = o.spins.value_or(1000);
    g.seed = o.seed.value_or(1);
    g.bet = o.bet;
    g.player = o.player;
    // Balance and level are set only when given, so GameOptions keeps its own defaults otherwise.
    if (o.balance) g.balance = *o.balance;
    if (o.level) g.level = *o.level;
    ProgressBar bar(err, terminal && !o.no_progress);
    g.progress = bar.callback();
    GameReport report = run_game_path(m, g);
    std::optional<ParSheet> exact;
    if (!o.no_exact) {
        exact = exact_for_game(m, report, o);
        use_exact_spread(report.figures, exact->figures, report.tallies.n);
    }
    if (o.balance_plot) {
        const std::string title = "Machine " + std::to_string(m) + ": balance over " +
                                  std::to_string(report.tallies.n) + " paid spins at bet " +
                                  std::to_string(report.bet);
        if (!write_file(*o.balance_plot, balance_path_svg(report.balance_path, title), err)) return 1;
    }
    if (o.json) {
        out << game_json(report, exact ? &*exact : nullptr).dump(2) << "\n";
    } else {
        print_game(out, report, exact ? &*exact : nullptr);
        if (m == 9)
            out << "The banknote offers were answered by the " << player_name(o.player) << " player.\n";
    }
    // A run that did not finish still prints its report, and the status alone tells a script that
    // it stopped early.
    return report.finished ? 0 : 1;
}

}  // namespace

// Being a raw string, the text is printed exactly as laid out here, indentation included. A
// closing parenthesis directly followed by a double quote would end it.
std::string sim_help() {
    return R"(zelvano-sim: par sheets and simulation of the nine machines

  zelvano-sim par --machine M [--threshold T] [--json]
      The exact par sheet: return to player (base game, free spins, respins, bonus games), hit
      frequency, prize rows, feature triggers, chain lengths, standard deviation and volatility.
      Without --threshold, machines whose stop modes follow the balance get a table over every
      threshold 12..25 and the full sheet at 25.
  zelvano-sim par --all [--json]        the nine machines at thresholds 12 and 25 (Markdown)
  zelvano-sim par --plot FILE.svg [--machine M]
                                        the return of every machine against the threshold
  zelvano-sim run --machine M --spins N --seed S [--threads K] [--threshold T] [--json]
                  [--histogram FILE.svg]
      Monte Carlo of N paid spins through the game's rule functions, with 95 % intervals and the
      exact figures beside them. The same seed gives the same figures on any number of threads.
  zelvano-sim game --machine M --spins N --seed S [--bet B] [--balance C] [--level L] [--json]
                   [--balance-plot FILE.svg]
      N paid spins through the whole game, headless, on auto-spin; pay read from the balance. The
      player bets B (default: the game's own, the lowest bet for a new player; machine 9 always opens
      at the lowest), starts with C coins at level L (default 1,000,000,000 at level 1, so the balance
      threshold stays at 25), and plays the bonus games and banknote offers as --player says.
  zelvano-sim eval --machine M --window W0,W1,... [--free N | --respin R] [--table TEXT]
      Scores one stopped window by the game's own rules and prints one JSON object. The window is
      the row sensors' array, entry 3 x reel + row (reels from 0, row 1 the middle row, 0 a blank),
      9 cells, or 12 on machines 5 (the multiplier reel last) and 8. --free N: the spin starts with
      N free spins left (machines 4 and 8); --respin R: it is machine 7's respin of reel R (0, 1, 2,
      or 3 for reels 0 and 2). A window the wheels cannot stop on is refused with exit status 2:
      a reel shows (0,s,0) on a symbol or (a,0,b) between two, machine 7 and machine 5's multiplier
      reel only stop on a symbol, machine 3 never has reel 0 between symbols with reel 2 on one,
      every symbol must have weight on its reel (in the default table, or --table), and the wheels
      a free spin or respin holds keep what armed it (machine 4's middle 7, 8 or 9; machine 7's
      pair, or its middle 7).
        {"machine", "window", "spin": "paid" | "free" | "respin",
         "win": the spin's win in bet multiples (for the hydra bonus, its starting amount),
         "lines": the value of each line the machine plays, line 1 first,
         "winning_lines": the numbers of the lines that won (from 1), "line_counts": (machine 8)
         the symbols counted on each of them, "free_spins": {"before", "consumed", "added",
         "left", "banner": whether the free-spin banner shows}, "respin": the reel the next spin
         respins (3 for reels 0 and 2) or null, "bonus": "hydra", "banknote" or null when none,
         "scatters": (machine 8) the scatter count}
      A bad option is refused with exit status 2 as well.

Options for par, run and game (eval takes --table only):
  --bet B           count pay in whole coins at ladder bet B (the default counts bet multiples,
                    which every bet from 50 up pays exactly)
  --player first|best
                    machine 9's banknote offers: take the first offer, or play each the best way
                    (default best)
  --stand-ins       value the bonus games as their early stand-ins did: the hydra bonus pays its
                    starting amount, the banknote panel takes the first offer
  --table TEXT      a weight text ("c:c:...;c:c:...") in place of the machine's default
  --threads K       threads to use (default: every core)
  --no-progress     no progress bar on the terminal
  --no-exact        (run, game) do not work out the exact figures to compare with
)";
}

int run_sim_cli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err, bool terminal) {
    std::string error;
    const auto o = parse_sim_options(args, error);
    if (!o) {
        err << "zelvano-sim: " << error << "\n";
        return 2;
    }
    // Only ParError is turned into a message and status 1; other exceptions pass through to the
    // caller.
    try {
        if (o->command == "help") {
            out << sim_help();
            return 0;
        }
        // par takes the raw arguments for the command line it records, and no `terminal` because
        // it draws no bar.
        if (o->command == "par") return par(*o, args, out, err);
        if (o->command == "run") return run(*o, out, err, terminal);
        if (o->command == "eval") return eval_window(*o, out, err);
        // Any command not matched above lands in game, so a new one needs its own branch before
        // this line.
        return game(*o, out, err, terminal);
    } catch (const ParError& e) {
        err << "zelvano-sim: " << e.what() << "\n";
        return 1;
    }
}

}  // namespace zel::sim
