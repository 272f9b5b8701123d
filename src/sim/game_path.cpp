// The game-path run: the slot screen scene headless on auto-spin, watched frame by frame.
#include "sim/game_path.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <string>

#include "bonus/bonus_9.h"
#include "bonus/bonus_hydra.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/world.h"
#include "platform/headless/headless_platform.h"
#include "scenes/slot_scene.h"
#include "session/game_session.h"
#include "sim/reel_model.h"
#include "sim/spin_chain.h"
#include "slots/premios_slot.h"
#include "slots/rules/bet_ladder.h"
#include "slots/rules/machine_catalogue.h"
#include "slots/rules/weight_table.h"
#include "slots/slot_1.h"
#include "slots/slot_c.h"
#include "slots/stored_weight_table.h"
#include "state/balance.h"
#include "state/keys.h"
#include "state/pref_store.h"

namespace zel::sim {
namespace {

// A run that has not moved on for this long (virtual seconds) has stopped: a bonus that waits for a
// player, or a spin that never ends.
constexpr double kStallSeconds = 600;

// What was known when a spin's stop modes were drawn.
struct SpinInfo {
    SpinKind kind = SpinKind::Paid;
    int freeold = 0;
    std::array<bool, 4> turns{};
    std::array<bool, 4> hueco{};
    int threshold = 0;
    // The window as it stood when the spin began; spin_ended checks the held wheels against it.
    SlotWindow before{};
};

// Gives null when the scene has no object of that name; run_game_path checks for that before it
// uses the result.
template <class T>
T* component(World& world, const char* name) {
    GameObject* o = world.find(name);
    return o ? o->get<T>() : nullptr;
}

// Plays the bonus games as a player would, through their touch entries: the hydra bonus's first chest
// once the chests are up, then the heads one by one as each strike ends (which chest and which heads
// cannot change the odds: they were shuffled unseen); the banknote offers by the chosen player's rule.
class BonusPlayer {
public:
    BonusPlayer(SLOT_C& c, const BanknotePolicy& policy) : c_(c), policy_(policy) {}

    // Called once after each frame, with the time in virtual seconds. Both games are followed by
    // polling their state, so each call does at most one step of each.
    void frame(double now) {
        hydra(now);
        banknote(now);
    }

private:
    void hydra(double now) {
        if (!hydra_) {
            GameObject* running = c_.BONUSTEMP.get();
            if (!running || !running->get<BONUS>()) return;
            // The running bonus is latched once, with its start time, so the waits below count
            // from its first frame seen. When the reference comes back null the bonus is taken as
            // over, and clearing it lets the next one start afresh.
            hydra_ = ObjectRef(running);
            opened_at_ = now;
            chest_at_ = -1;
            next_head_ = 1;
        }
        GameObject* o = hydra_.get();
        if (!o) {
            hydra_ = ObjectRef();
            return;
        }
        BONUS* b = o->get<BONUS>();
        if (!b) return;
        // The opening shows the chests about 4.5 s in; the chosen chest's reveal and the hydra panel take
        // about 6.5 s more.
        if (!b->boxselect) {
            // Clicks again on each frame until boxselect is set, and chest_at_ moves along with
            // it. The wait for the heads thus runs from the last click: a chest clicked at 20.0
            // allows the first head from 27.0.
            if (now - opened_at_ >= kChestAfter) {
                b->click("BOX1");
                chest_at_ = now;
            }
            return;
        }
        if (chest_at_ >= 0 && now - chest_at_ < kHeadsAfter) return;
        // At most one head a frame, and only while strikes are left and the last one no longer
        // blocks. next_head_ goes up with each click, so no head is tried twice in a bonus.
        if (b->GOLPES > 0 && !b->BLOCK_HEAD && next_head_ <= kHydraHeads) {
            b->click("BOXF (" + std::to_string(next_head_++) + ")");
        }
    }

    void banknote(double now) {
        BONUS_9* b = c_.BONUS9.get();
        if (!b || !b->ESPERANDO) {
            waiting_since_ = -1;
            return;
        }
        // The wait starts on the first frame that shows an offer waiting, and the answer comes
        // half a second later.
        if (waiting_since_ < 0) waiting_since_ = now;
        if (now - waiting_since_ < kDecideAfter) return;
        const auto k = static_cast<std::size_t>(std::clamp(b->OFERTA, 0, kBanknoteOffers - 1));
        // An offer equal to the limit is taken: with accept_at 3, an offer of 3 is accepted and
        // 2.9 is passed on. The clamp keeps the offer number inside accept_at.
        b->click(b->multi_bet >= policy_.accept_at[k] ? "BOTON_OK" : "BOTON_NEXT");
        // Resetting here gives the next offer its own wait, even if ESPERANDO is not seen false in
        // between.
        waiting_since_ = -1;
    }

    static constexpr double kChestAfter = 5.0;
    static constexpr double kHeadsAfter = 7.0;
    static constexpr double kDecideAfter = 0.5;
    SLOT_C& c_;
    BanknotePolicy policy_;
    ObjectRef hydra_;
    double opened_at_ = 0, chest_at_ = -1, waiting_since_ = -1;
    int next_head_ = 1;
};

// Keeps the game's diagnostic lines out of the tool's output while the scene runs.
class QuietLog {
public:
    // The old sink is put back by the destructor. Copying is deleted because a copy would restore
    // it too early.
    QuietLog() : previous_(set_log_sink([](std::string_view) {})) {}
    ~QuietLog() { set_log_sink(previous_); }
    QuietLog(const QuietLog&) = delete;
    QuietLog& operator=(const QuietLog&) = delete;

private:
    LogSink previous_;
};

}  // namespace

// Plays the real scene and recognises spins from outside, by the wheels' stop flags. A paid spin's
// record stays open through its free spins, respins and bonuses, and is closed when the next paid
// spin starts or the run ends, with its pay taken from the balance.
GameReport run_game_path(int machine, const GameOptions& options) {
    const auto started = std::chrono::steady_clock::now();
    machine = machine_info(machine).id;
    const int reels = machine_info(machine).reels;
    GameReport report;
    report.machine = machine;
    report.options = options;

    // Declared before the session, so it is destroyed after it and the scene's teardown is kept
    // quiet as well.
    QuietLog quiet;
    SessionOptions session_options;
    session_options.seed = options.seed;
    GameSession session(session_options);
    PrefStore& store = session.store();
    World& world = session.world();
    HeadlessPlatform platform(world);
    store.set(keys::V0017, machine);
    store.set(keys::V003, options.level);
    store.set(keys::V0021, 1);
    if (options.bet) {
        const auto at = std::find(kBetLadder.begin(), kBetLadder.end(), *options.bet);
        // The setting is a position on the ladder, not an amount. A bet that is not on the ladder
        // leaves the setting alone, and the report then shows the bet actually in play, from
        // DENOM.
        if (at != kBetLadder.end()) store.set(keys::V0019, static_cast<int>(at - kBetLadder.begin()));
    }
    write_balance(store, options.balance);
    world.load_scene(kSlotScene);
    platform.run_seconds(0.5);  // start steps and the wheels' first fill

    SLOT_C* c = component<SLOT_C>(world, "SLOTS");
    SLOT_1* s = component<SLOT_1>(world, "SLOT");
    PREMIOS_SLOT* p = component<PREMIOS_SLOT>(world, "PREMIOS");
    if (!c || !s || !p) {
        report.finished = false;
        return report;
    }
    const int bet = c->DENOM;
    report.bet = bet;

    // The chances the wheels are held to.
    report.table = load_weight_table(store, machine);
    const WeightTable& table = report.table;
    std::array<CellDistribution, 4> dist;
    report.wheels.resize(static_cast<std::size_t>(reels));
    for (int r = 0; r < reels; ++r) {
        dist[static_cast<std::size_t>(r)] = cell_distribution(table, r);
        WheelCheck& w = report.wheels[static_cast<std::size_t>(r)];
        w.reel = r;
        w.cells.assign(dist[static_cast<std::size_t>(r)].p.size(), 0);
        w.cells_expected = dist[static_cast<std::size_t>(r)].p;
    }
    std::map<int, std::array<double, 4>> hueco_chance;
    // Sums the patterns in which each wheel stops between symbols: wheel 0 alone at 0.2 and wheels
    // 0 and 1 at 0.1 give 0.3 for wheel 0 and 0.1 for wheel 1. Each threshold is worked out once,
    // and the returned reference stays valid because std::map does not move its entries.
    const auto chance_of_hueco = [&](int threshold) -> const std::array<double, 4>& {
        auto it = hueco_chance.find(threshold);
        if (it == hueco_chance.end()) {
            std::array<double, 4> h{};
            for (const StopPattern& pt : stop_patterns(machine, threshold)) {
                for (std::size_t r = 0; r < 4; ++r) h[r] += pt.hueco[r] ? pt.p : 0;
            }
            it = hueco_chance.emplace(threshold, h).first;
        }
        return it->second;
    };

    const std::optional<IntKey> spin_key = keys::spin_count(machine);
    const auto paid_spins = [&] { return spin_key ? std::int64_t{store.get(*spin_key)} : 0; };
    PaidSpinRecord rec;
    bool rec_open = false;
    bool rec_has_bonus = false;
    std::int64_t rules_coins = 0;  // what the rules say the open paid spin's lines pay, in coins
    std::int64_t after_debit = 0;  // the balance once the open paid spin's bet was taken
    std::int64_t paid = 0;
    report.balance_path.push_back(read_balance(store));

    // The pay is what the balance gained after the debit. With 950 left after a bet of 50 and 1070
    // before the next debit, that is 120 coins, or 2.4 bets.
    const auto close_paid = [&](std::int64_t balance_before_next) {
        if (!rec_open) return;
        const std::int64_t coins = balance_before_next - after_debit;
        rec.pay = static_cast<double>(coins) / bet;
        if (rec_has_bonus) {
            // A bonus's pay is not known from the lines, so it is whatever they do not explain.
            // Without a bonus the coins must match the rules exactly, and a difference is counted
            // as a mismatch.
            rec.bonus = rec.pay - rec.base - rec.free - rec.respin;
        } else if (coins != rules_coins) {
            ++report.transfer_mismatches;
        }
        report.tallies.add(rec);
        report.balance_path.push_back(balance_before_next);
        rec_open = false;
    };

    const auto spin_started = [&] {
        SpinInfo info;
        info.freeold = s->freeold;
        ReelSetState st{s->freeold, s->RESPIN, false};
        info.turns = turning_wheels(machine, st, reels);
        const bool respin = machine == 7 && s->freeold == 1 && s->RESPIN >= 0 && s->RESPIN <= 3;
        // freeold of 0 means the spin was paid for. On machine 7 a freeold of 1 with RESPIN from 0
        // to 3 is a respin; anything else is a free spin.
        info.kind = s->freeold == 0 ? SpinKind::Paid : (respin ? SpinKind::Respin : SpinKind::Free);
        info.hueco = s->hueco;
        info.threshold = s->inthuerco;
        info.before = s->last_window();
        if (info.kind == SpinKind::Paid) {
            const std::int64_t now = read_balance(store);
            // The new spin's bet is already off the balance here, so adding it back gives the
            // balance at the end of the spin being closed.
            close_paid(now + bet);
            rec = PaidSpinRecord{};
            rec_open = true;
            rec_has_bonus = false;
            rules_coins = 0;
            after_debit = now;
            ++paid;
            report.thresholds[info.threshold] += 1;
            if (options.progress && paid % 256 == 0) {
                options.progress(static_cast<double>(paid) /
                                 static_cast<double>(std::max<std::int64_t>(1, options.spins)));
            }
        }
        return info;
    };

    const auto spin_ended = [&](const SpinInfo& info) {
        ++report.spins_seen;
        const SlotWindow w = s->last_window();
        const Evaluation& e = p->last();
        const std::array<double, 4>& h = chance_of_hueco(info.threshold);
        for (int r = 0; r < reels; ++r) {
            const auto i = static_cast<std::size_t>(r);
            if (!info.turns[i]) {
                for (std::size_t row = 0; row < 3; ++row) {
                    // Counted once per wheel, however many of its cells changed.
                    if (w[3 * i + row] != info.before[3 * i + row]) {
                        ++report.held_wheel_changes;
                        break;
                    }
                }
                continue;
            }
            WheelCheck& check = report.wheels[i];
            check.stops += 1;
            if (info.hueco[i]) check.hueco += 1;
            // The threshold can differ from spin to spin, so the chance is added up stop by stop
            // and divided by the stops at the end. Two stops at 0.2 and 0.4 are expected to
            // average 0.3.
            check.hueco_expected += h[i];
            const int top = w[3 * i], middle = w[3 * i + 1], bottom = w[3 * i + 2];
            const bool shaped = info.hueco[i] ? (top > 0 && middle == 0 && bottom > 0)
                                              : (top == 0 && middle > 0 && bottom == 0);
            if (!shaped) check.misshapen += 1;
            for (std::size_t row = 0; row < 3; ++row) {
                const int v = w[3 * i + row];
                if (v > 0 && static_cast<std::size_t>(v) < check.cells.size())
                    check.cells[static_cast<std::size_t>(v)] += 1;
            }
        }
        if (!rec_open) return;
        double line_pay = 0;
        if (e.hydra_bonus) {
            rec.hydra += 1;
            rec_has_bonus = true;
        } else if (e.win) {
            // Rounded to coins spin by spin, so that the sum can be compared with the balance.
            const std::int64_t coins = coins_for(e.total, bet);
            rules_coins += coins;
            line_pay = static_cast<double>(coins) / bet;
        }
        if (e.banknote_bonus) {
            rec.banknote += 1;
            rec_has_bonus = true;
        }
        switch (info.kind) {
            case SpinKind::Paid:
                rec.base += line_pay;
                rec.base_hit = line_pay > 0;
                rec.respin_trigger = e.respin >= 0;
                break;
            case SpinKind::Free:
                rec.free += line_pay;
                rec.free_spins += 1;
                // Set once a free spin is really played, whereas the respin trigger is read from
                // the paid spin's evaluation.
                rec.free_trigger = true;
                break;
            case SpinKind::Respin:
                rec.respin += line_pay;
                rec.respins += 1;
                break;
        }
        rec.add_lines(machine, w, e, info.kind, info.freeold);
    };

    const auto stops_down = [&] {
        int n = 0;
        for (int r = 0; r < reels; ++r) n += s->stop[static_cast<std::size_t>(r)] ? 1 : 0;
        return n;
    };
    const auto idle = [&] {
        return !c->SPIN_BOO && !s->girando && !c->ENBONUS && s->SPINFREE == 0 && !s->BONUS_;
    };

    BonusPlayer bonus_player(*c, banknote_policy(BonusModel{options.player, false}));
    c->SPIN_HOLD = true;
    c->spin();
    std::optional<SpinInfo> current;
    if (s->girando) current = spin_started();
    int previous_stops = stops_down();
    double quiet_for = 0;
    std::int64_t last_spins = paid_spins();
    while (true) {
        // Switching the hold off ends auto-spin, but the loop goes on until idle() is true, so the
        // last paid spin's free spins and bonus are still played out and counted.
        if (paid >= options.spins && c->SPIN_HOLD) c->SPIN_HOLD = false;
        platform.run_frames(1);
        ++report.frames;
        bonus_player.frame(static_cast<double>(report.frames) * HeadlessPlatform::kStep);
        const int stops = stops_down();
        // The flags fall back from some wheels down to none once per spin. The finished spin must
        // be read before spin_started() records the new one, since closing the paid spin needs its
        // line pay.
        if (previous_stops > 0 && stops == 0) {
            // The stop modes of a new spin were just drawn: the last one is over.
            if (current) spin_ended(*current);
            current = spin_started();
        }
        previous_stops = stops;
        const std::int64_t count = paid_spins();
        quiet_for = count != last_spins || s->girando ? 0 : quiet_for + HeadlessPlatform::kStep;
        last_spins = count;
        if (idle()) {
            if (paid >= options.spins) break;
            // Auto-spin asks for the next spin only at the end of a spin; after a bonus the player does.
            c->spin();
        }
        // The run is marked unfinished, but what was tallied so far is still reported below.
        if (quiet_for > kStallSeconds) {
            report.finished = false;
            break;
        }
    }
    // No later spin will close the last one. No new bet has been taken either, so the balance is
    // used as it is.
    if (current) spin_ended(*current);
    close_paid(read_balance(store));

    for (WheelCheck& w : report.wheels) {
        if (w.stops > 0) w.hueco_expected /= static_cast<double>(w.stops);
        std::int64_t n = 0;
        for (std::int64_t k : w.cells) n += k;
        double chi = 0;
        int values = 0;
        for (std::size_t v = 1; v < w.cells.size(); ++v) {
            const double expected = w.cells_expected[v] * static_cast<double>(n);
            if (expected <= 0) {
                // A symbol with chance 0 that still turned up cannot come from this table, so the
                // statistic is made infinite and the p-value below becomes 0.
                if (w.cells[v] > 0) chi = std::numeric_limits<double>::infinity();
                continue;
            }
            ++values;
            const double d = static_cast<double>(w.cells[v]) - expected;
            // Chances of 0.5, 0.3 and 0.2 over 100 cells, seen 60, 25 and 15 times, give 2 + 0.83
            // + 1.25 = 4.08.
            chi += d * d / expected;
        }
        w.chi_square = chi;
        // One degree fewer than the symbols that can occur, because their counts must add up to n.
        // The max covers a wheel with no cells counted.
        w.dof = std::max(0, values - 1);
        w.p_value = std::isinf(chi) ? 0.0 : chi_square_p_value(chi, w.dof);
    }
    report.figures = report.tallies.figures(machine);
    report.virtual_seconds = static_cast<double>(report.frames) * HeadlessPlatform::kStep;
    report.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    report.spins_per_second = report.seconds > 0 ? static_cast<double>(report.tallies.n) / report.seconds : 0;
    if (options.progress) options.progress(1.0);
    return report;
}

}  // namespace zel::sim
