// JSON reports.
#include "sim/sim_json.h"

#include "sim/reel_model.h"

namespace zel::sim {
namespace {

Json value(const Estimate& e, bool sampled) {
    if (!sampled) return e.value;
    return Json{{"value", e.value}, {"low", e.value - e.half_width}, {"high", e.value + e.half_width}};
}

// Shared by the par sheet and the Monte Carlo report, so both name their options alike. With
// stand_ins set, the player is reported as "first" and bonus.player is not consulted.
Json options_json(const PayRule& pay, const BonusModel& bonus) {
    Json j;
    j["pay"] = pay.describe();
    // Without a bet the key is still written, as null, so a reader can rely on finding it.
    j["bet"] = pay.bet ? Json(*pay.bet) : Json(nullptr);
    j["banknote_player"] = bonus.stand_ins ? "first" : std::string(player_name(bonus.player));
    j["stand_ins"] = bonus.stand_ins;
    return j;
}

// Sets sampled figures beside their exact counterparts. "inside" says whether the sampled interval
// holds the exact value; with 95 % intervals about one in twenty falls outside by chance, so a
// single false is no proof of a disagreement.
Json exact_comparison(const Figures& sampled, const Figures& exact) {
    Json j;
    // Both figures have the same type, so swapped arguments would still compile: the sampled one
    // comes first because its interval is the one tested.
    const auto put = [&](const char* name, const Estimate& s, const Estimate& x) {
        j[name] = Json{{"exact", x.value}, {"inside", s.contains(x.value)}};
    };
    put("rtp", sampled.rtp, exact.rtp);
    put("hit_frequency", sampled.hit_frequency, exact.hit_frequency);
    put("base_hit_frequency", sampled.base_hit_frequency, exact.base_hit_frequency);
    put("sd", sampled.sd, exact.sd);
    put("free_spin_trigger", sampled.free_spin_trigger, exact.free_spin_trigger);
    put("respin_trigger", sampled.respin_trigger, exact.respin_trigger);
    put("hydra", sampled.hydra, exact.hydra);
    put("banknote", sampled.banknote, exact.banknote);
    return j;
}

}  // namespace

// The one layout for exact and sampled figures; `sampled` decides the form of every estimate in
// it. Json keeps insertion order, so the order of these assignments is the order in the report.
Json figures_json(const Figures& f, bool sampled) {
    Json j;
    j["rtp"] = value(f.rtp, sampled);
    j["rtp_base"] = value(f.rtp_base, sampled);
    j["rtp_free_spins"] = value(f.rtp_free, sampled);
    j["rtp_respins"] = value(f.rtp_respin, sampled);
    j["rtp_bonus"] = value(f.rtp_bonus, sampled);
    j["hit_frequency"] = value(f.hit_frequency, sampled);
    j["base_hit_frequency"] = value(f.base_hit_frequency, sampled);
    j["sd"] = value(f.sd, sampled);
    // The class comes from the point value of the standard deviation alone, so it is a plain
    // string without an interval even in a sampled report.
    j["volatility"] = std::string(volatility_class(f.sd.value));
    j["free_spin_trigger"] = value(f.free_spin_trigger, sampled);
    j["respin_trigger"] = value(f.respin_trigger, sampled);
    j["hydra_bonus"] = value(f.hydra, sampled);
    j["banknote_bonus"] = value(f.banknote, sampled);
    j["free_spins_per_paid_spin"] = value(f.free_spins, sampled);
    j["respins_per_paid_spin"] = value(f.respins, sampled);
    j["mean_free_spin_chain"] = value(f.free_chain, sampled);
    j["mean_respin_chain"] = value(f.respin_chain, sampled);
    // Started as an array so that a sheet without rows gives [] and not null.
    Json rows = Json::array();
    for (const RowFigures& r : f.rows) {
        // "own" counts the lines won in the paid spin itself, "all" adds those of the chain that
        // follows it. The row number and prize are fixed data and stay plain numbers.
        rows.push_back(Json{{"row", r.row},
                            {"prize", r.prize},
                            {"lines_per_paid_spin_own", value(r.base_chance, sampled)},
                            {"lines_per_paid_spin_all", value(r.lines, sampled)},
                            {"rtp", value(r.rtp, sampled)}});
    }
    j["prize_rows"] = rows;
    return j;
}

// Figures are written as exact here, hence the false passed to figures_json. The hydra and
// banknote sections exist only for machines 7 and 9, so a reader has to test for the key first.
Json par_json(const ParSheet& s) {
    Json j;
    j["kind"] = "par";
    j["machine"] = s.machine;
    j["threshold"] = s.threshold;
    j["threshold_matters"] = threshold_matters(s.machine);
    j["options"] = options_json(s.options.pay, s.options.bonus);
    j["figures"] = figures_json(s.figures, false);
    if (s.machine == 7) {
        Json spread = Json::array();
        for (const auto& [factor, p] : s.hydra.spread) spread.push_back(Json{{"factor", factor}, {"p", p}});
        j["hydra"] =
            Json{{"mean_factor", s.hydra.mean}, {"second_moment", s.hydra.second}, {"spread", spread}};
    }
    if (s.machine == 9) {
        const auto policy = [](const BanknotePolicy& b) {
            return Json{{"mean", b.mean},
                        {"second_moment", b.second},
                        {"offers_seen", b.offers_seen},
                        {"accept_at", b.accept_at}};
        };
        // Both policies are reported whichever player the options name.
        j["banknote"] = Json{{"first", policy(s.banknote_first)}, {"best", policy(s.banknote_best)}};
    }
    j["seconds"] = s.seconds;
    return j;
}

// Extends the single sheet rather than replacing it: with one threshold or none the result equals
// the other overload's, without a "thresholds" key.
Json par_json(const ParSheet& s, const std::vector<ParSheet>& thresholds) {
    Json j = par_json(s);
    if (thresholds.size() > 1) {
        Json table = Json::array();
        for (const ParSheet& t : thresholds) {
            table.push_back(Json{{"threshold", t.threshold},
                                 {"rtp", t.figures.rtp.value},
                                 {"rtp_base", t.figures.rtp_base.value},
                                 {"hit_frequency", t.figures.hit_frequency.value},
                                 {"sd", t.figures.sd.value}});
        }
        j["thresholds"] = table;
    }
    return j;
}

// `exact` may be null; the report then has no "exact" key at all.
Json monte_carlo_json(const McReport& r, const ParSheet* exact) {
    Json j;
    j["kind"] = "run";
    j["machine"] = r.machine;
    j["spins"] = r.tallies.n;
    j["seed"] = r.options.seed;
    j["threads"] = r.threads;
    j["threshold"] = r.options.threshold;
    j["options"] = options_json(r.options.pay, r.options.bonus);
    j["figures"] = figures_json(r.figures, true);
    j["max_pay"] = r.tallies.max_pay;
    j["seconds"] = r.seconds;
    j["spins_per_second"] = r.spins_per_second;
    // A report with no threads gives 0 here instead of dividing by zero.
    j["spins_per_second_per_thread"] = r.threads > 0 ? r.spins_per_second / r.threads : 0;
    Json hist = Json::array();
    for (int b = 0; b < WinHistogram::kBins; ++b) {
        const std::int64_t n = r.tallies.histogram.count[static_cast<std::size_t>(b)];
        // Empty bins are left out, so neighbours in the list need not touch; each entry therefore
        // carries its own edges.
        if (n > 0)
            hist.push_back(
                Json{{"low", WinHistogram::low(b)}, {"high", WinHistogram::high(b)}, {"count", n}});
    }
    j["histogram"] = hist;
    if (exact) j["exact"] = exact_comparison(r.figures, exact->figures);
    return j;
}

// Shares the figures and the exact comparison with the Monte Carlo report, and adds the checks of
// the wheels and the hand-off. As there, `exact` may be null.
Json game_json(const GameReport& r, const ParSheet* exact) {
    Json j;
    j["kind"] = "game";
    j["machine"] = r.machine;
    // The tallies take one record per paid spin, while the next key also counts the spins of the
    // chains.
    j["spins"] = r.tallies.n;
    j["spins_with_chains"] = r.spins_seen;
    j["seed"] = r.options.seed;
    j["bet"] = r.bet;
    j["finished"] = r.finished;
    Json thresholds = Json::object();
    // JSON keys must be strings, so the threshold number is converted.
    for (const auto& [t, n] : r.thresholds) thresholds[std::to_string(t)] = n;
    j["thresholds"] = thresholds;
    j["figures"] = figures_json(r.figures, true);
    Json wheels = Json::array();
    for (const WheelCheck& w : r.wheels) {
        // Counted and expected values stand side by side, so a reader can recompute the test from
        // "cells" and "cells_expected".
        wheels.push_back(Json{{"reel", w.reel},
                              {"stops", w.stops},
                              {"between_symbols", w.hueco},
                              {"between_symbols_expected", w.hueco_expected},
                              {"misshapen", w.misshapen},
                              {"cells", w.cells},
                              {"cells_expected", w.cells_expected},
                              {"chi_square", w.chi_square},
                              {"dof", w.dof},
                              {"p_value", w.p_value}});
    }
    j["wheels"] = wheels;
    j["held_wheel_changes"] = r.held_wheel_changes;
    j["transfer_mismatches"] = r.transfer_mismatches;
    j["balance_path"] = r.balance_path;
    j["frames"] = r.frames;
    j["virtual_seconds"] = r.virtual_seconds;
    j["seconds"] = r.seconds;
    j["spins_per_second"] = r.spins_per_second;
    if (exact) j["exact"] = exact_comparison(r.figures, exact->figures);
    return j;
}

}  // namespace zel::sim
