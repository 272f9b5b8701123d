// Command-line parsing: every value is checked here, so the commands only see sensible ones.
#include "app/zelvano_sim/sim_options.h"

#include <algorithm>
#include <charconv>
#include <set>

#include "sim/reel_model.h"
#include "slots/rules/bet_ladder.h"
#include "slots/rules/machine_catalogue.h"

namespace zel::sim {
namespace {

// Turns the whole text into a T or gives nothing, so callers only add their own range check.
// std::from_chars takes no leading space and no plus sign, ignores the locale, and reports a value
// too large for T as an error rather than wrapping it.
template <class T>
std::optional<T> parse_number(const std::string& s) {
    T v{};
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // The end test turns down text with a tail: "12x" parses as 12 without an error but stops one
    // character short.
    if (ec != std::errc{} || end != s.data() + s.size() || s.empty()) return std::nullopt;
    return v;
}

// Which options each command takes.
const std::set<std::string>& allowed(const std::string& command) {
    // The sets are static because the function hands out references to them. An option named here
    // also needs a branch in parse_sim_options, or its value would be read and dropped without a
    // message.
    static const std::set<std::string> par{"--machine",   "--threshold", "--json",  "--bet", "--player",
                                           "--stand-ins", "--threads",   "--table", "--all", "--plot"};
    static const std::set<std::string> run{
        "--machine", "--spins",     "--seed",  "--threads",   "--threshold",   "--json",    "--bet",
        "--player",  "--stand-ins", "--table", "--histogram", "--no-progress", "--no-exact"};
    static const std::set<std::string> game{"--machine",      "--spins",       "--seed",    "--json",
                                            "--bet",          "--balance",     "--player",  "--level",
                                            "--balance-plot", "--no-progress", "--no-exact"};
    static const std::set<std::string> eval{"--machine", "--window", "--free", "--respin", "--table"};
    static const std::set<std::string> none;
    if (command == "par") return par;
    if (command == "run") return run;
    if (command == "game") return game;
    if (command == "eval") return eval;
    return none;
}

}  // namespace

std::optional<SimOptions> parse_sim_options(const std::vector<std::string>& args, std::string& error) {
    SimOptions o;
    // An empty command line counts as a request for help, not as an error, so the caller gets
    // options back and `error` stays untouched.
    if (args.empty() || args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
        o.command = "help";
        return o;
    }
    o.command = args[0];
    if (o.command != "par" && o.command != "run" && o.command != "game" && o.command != "eval") {
        error =
            "unknown command \"" + o.command + "\" (the commands are par, run, game and eval; see --help)";
        return std::nullopt;
    }
    // The command is known to be one of the four by now, so the empty set that allowed() keeps for
    // other names is not reached from here.
    const std::set<std::string>& ok = allowed(o.command);
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Help wins over the options already read, but an error earlier on the line is reported
        // first. Directly after an option that takes a value, "--help" is that value and does not
        // get here.
        if (a == "--help" || a == "-h") {
            o.command = "help";
            return o;
        }
        // Checked before a value is looked for, so an option of another command is refused by name
        // instead of failing with a complaint about its value.
        if (!ok.count(a)) {
            error =
                (a.rfind("--", 0) == 0 ? "unknown option " + a + " for " : "unexpected \"" + a + "\" for ") +
                o.command + " (see --help)";
            return std::nullopt;
        }
        const bool flag =
            a == "--json" || a == "--stand-ins" || a == "--all" || a == "--no-progress" || a == "--no-exact";
        if (flag) {
            if (a == "--json") o.json = true;
            if (a == "--stand-ins") o.stand_ins = true;
            if (a == "--all") o.all = true;
            if (a == "--no-progress") o.no_progress = true;
            if (a == "--no-exact") o.no_exact = true;
            continue;
        }
        // From here on the option takes a value. Flags must have been handled above, or they would
        // swallow the next argument.
        if (i + 1 >= args.size()) {
            error = a + " needs a value";
            return std::nullopt;
        }
        // The increment consumes the value, so it may begin with a dash: "--level -5" reaches the
        // range check of the level. An option given twice keeps its last value.
        const std::string& v = args[++i];
        // Puts the option and the text as typed in front of the reason. It returns std::nullopt,
        // so a branch can report and leave in one statement.
        const auto bad = [&](const std::string& what) {
            error = a + " " + v + ": " + what;
            return std::nullopt;
        };
        if (a == "--machine") {
            const auto m = parse_number<int>(v);
            // The later machine_traits calls rely on this range having been checked.
            if (!m || *m < 1 || *m > 9) return bad("the machines are 1 to 9");
            o.machine = m;
        } else if (a == "--threshold") {
            const auto t = parse_number<int>(v);
            // The limits come from the constants, while the message spells them out; a change to
            // one needs a change to the other.
            if (!t || *t < kMinThreshold || *t > kMaxThreshold)
                return bad("the balance threshold runs from 12 to 25");
            o.threshold = t;
        } else if (a == "--bet") {
            const auto b = parse_number<int>(v);
            if (!b || std::find(kBetLadder.begin(), kBetLadder.end(), *b) == kBetLadder.end()) {
                return bad("not a bet of the ladder (25, 50, 100, 250 ... 5000000)");
            }
            o.bet = b;
        } else if (a == "--threads") {
            const auto t = parse_number<int>(v);
            if (!t || *t < 1 || *t > 1024) return bad("give 1 to 1024 threads");
            o.threads = t;
        } else if (a == "--spins") {
            const auto n = parse_number<std::int64_t>(v);
            if (!n || *n < 1) return bad("give a number of spins of 1 or more");
            o.spins = n;
        } else if (a == "--seed") {
            // Read as unsigned, so "-1" is refused instead of wrapping to the largest seed, and a
            // number past 64 bits is refused as out of range.
            const auto s = parse_number<std::uint64_t>(v);
            if (!s) return bad("the seed is a whole number from 0 to 18446744073709551615");
            o.seed = s;
        } else if (a == "--balance") {
            const auto b = parse_number<std::int64_t>(v);
            if (!b || *b < 0) return bad("the balance is a whole number of coins, 0 or more");
            o.balance = b;
        } else if (a == "--level") {
            const auto l = parse_number<int>(v);
            if (!l || *l < 0 || *l > 1000000) return bad("the level is a whole number from 0");
            o.level = l;
        } else if (a == "--player") {
            if (v == "first") {
                o.player = BanknotePlayer::First;
            } else if (v == "best") {
                o.player = BanknotePlayer::Best;
            } else {
                return bad("the banknote player is first or best");
            }
        } else if (a == "--window") {
            std::vector<int> cells;
            std::size_t from = 0;
            // Cuts the text at each comma: "4,0,7" gives the cells 4, 0 and 7, the last one found
            // when no comma is left. An empty cell, as in "4,,7" or after a trailing comma, fails
            // to parse and is refused. How many cells there are is not checked here.
            while (true) {
                const std::size_t comma = v.find(',', from);
                const std::string cell =
                    v.substr(from, comma == std::string::npos ? std::string::npos : comma - from);
                const auto c = parse_number<int>(cell);
                if (!c) return bad("\"" + cell + "\" is not a whole number (give the cells as W0,W1,...)");
                cells.push_back(*c);
                if (comma == std::string::npos) break;
                from = comma + 1;
            }
            o.window = cells;
        } else if (a == "--free") {
            const auto n = parse_number<int>(v);
            if (!n || *n < 0) return bad("the free spins left are a whole number, 0 or more");
            o.free_spins = n;
        } else if (a == "--respin") {
            const auto r = parse_number<int>(v);
            if (!r || *r < 0 || *r > 3) return bad("the respun reel is 0, 1 or 2, or 3 for reels 0 and 2");
            o.respin = r;
        } else if (a == "--table") {
            o.table = v;
        } else if (a == "--plot") {
            o.plot = v;
        } else if (a == "--histogram") {
            o.histogram = v;
        } else if (a == "--balance-plot") {
            o.balance_plot = v;
        }
    }
    // Rules between options wait until the loop is over, because the options may come in any order
    // and --free can stand before --machine.
    if (o.command == "eval") {
        if (!o.machine || !o.window) {
            error = "eval needs --machine and --window";
            return std::nullopt;
        }
        // Zero free spins left means an ordinary spin, so "--free 0" passes for every machine.
        if (o.free_spins && *o.free_spins > 0 && !machine_traits(*o.machine).free_spins) {
            error =
                "--free: machine " + std::to_string(*o.machine) + " has no free spins (machines 4 and 8 do)";
            return std::nullopt;
        }
        // Unlike --free, a value of 0 is refused too on a machine without respins, since 0 names a
        // reel here.
        if (o.respin && !machine_traits(*o.machine).respins) {
            error = "--respin: machine " + std::to_string(*o.machine) + " has no respins (machine 7 does)";
            return std::nullopt;
        }
    }
    if ((o.command == "run" || o.command == "game") && !o.machine) {
        error = o.command + " needs --machine";
        return std::nullopt;
    }
    if (o.command == "par" && !o.machine && !o.all && !o.plot) {
        error = "par needs --machine, --all or --plot";
        return std::nullopt;
    }
    // Only par can still get here with a table and no machine, as with "--all --table"; the checks
    // above have already stopped run and eval.
    if (o.table && !o.machine) {
        error = "--table needs --machine (a weight text belongs to one machine)";
        return std::nullopt;
    }
    return o;
}

}  // namespace zel::sim
