#include "server/tournaments.h"

#include <limits>
#include <string>

namespace zel::server {
namespace {

constexpr const char* ranked_order = "ORDER BY s.points DESC, s.updated_at, s.account_id";

constexpr std::int64_t tally_rows = 16;

Rows run_counts(Transaction& tx, const Tournament& t, std::int64_t run_start) {
    return tx.exec(
        "SELECT COALESCE(SUM(players), 0), COALESCE(SUM(ranked), 0) FROM run_tally WHERE tournament_id = ? "
        "AND "
        "run_start = ?",
        {t.id, run_start});
}

}  // namespace

std::vector<Tournament> load_tournaments(Transaction& tx) {
    std::vector<Tournament> out;
    for (const Row& row : tx.exec(
             "SELECT id, name, multi, start_at, duration_s, period_s, prizes, threshold, closed_through FROM "
             "tournament ORDER BY id")) {
        Tournament t;
        t.id = row.int_at(0);
        t.name = row.text_at(1);
        t.multi = row.int_at(2);
        t.schedule = {row.int_at(3), row.int_at(4), row.int_at(5)};
        std::string error;
        auto prizes = PrizeTable::parse(row.text_at(6), &error);
        if (prizes) t.prizes = *prizes;  // a damaged table pays nothing rather than stopping the server
        t.threshold = row.real_at(7);
        t.closed_through = row.int_at(8);
        out.push_back(std::move(t));
    }
    return out;
}

std::int64_t add_tournament(Transaction& tx, const std::string& name, std::int64_t multi,
                            const Schedule& schedule, const PrizeTable& prizes, double threshold) {
    Rows rows = tx.exec(
        "INSERT INTO tournament (name, multi, start_at, duration_s, period_s, prizes, threshold, "
        "closed_through) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?) RETURNING id",
        {name, multi, schedule.start, schedule.duration, schedule.period, prizes.text(), threshold,
         std::numeric_limits<std::int64_t>::min() + 1});
    return rows.at(0).int_at(0);
}

std::optional<Running> running_tournament(const std::vector<Tournament>& all, std::int64_t now) {
    for (const Tournament& t : all) {
        if (auto run = run_at(t.schedule, now)) return Running{t, *run};
    }
    return std::nullopt;
}

std::optional<Running> next_tournament(const std::vector<Tournament>& all, std::int64_t now) {
    std::optional<Running> best;
    for (const Tournament& t : all) {
        auto run = next_run(t.schedule, now);
        if (run && (!best || run->start < best->run.start)) best = Running{t, *run};
    }
    return best;
}

std::optional<Running> last_ended(const std::vector<Tournament>& all, std::int64_t now) {
    std::optional<Running> best;
    for (const Tournament& t : all) {
        auto run = last_ended_run(t.schedule, now);
        if (run && (!best || run->end > best->run.end)) best = Running{t, *run};
    }
    return best;
}

CloseResult close_ended_runs(Transaction& tx, const Tournament& t, std::int64_t now) {
    CloseResult result;
    auto last = last_ended_run(t.schedule, now);
    if (!last || last->start <= t.closed_through) return result;
    // Whoever moves closed_through pays; a second closer, here or in another process, changes no row.
    Rows before = tx.exec("SELECT closed_through FROM tournament WHERE id = ?", {t.id});
    if (before.empty()) return result;
    std::int64_t from = before[0].int_at(0);
    tx.exec(
        "UPDATE tournament SET closed_through = ? WHERE id = ? AND closed_through = ? AND closed_through < ?",
        {last->start, t.id, from, last->start});
    if (tx.changes() != 1) return result;
    int paid = t.prizes.paid_places();
    for (const Row& run : tx.exec("SELECT DISTINCT run_start FROM score WHERE tournament_id = ? AND "
                                  "run_start > ? AND run_start <= ? "
                                  "ORDER BY run_start",
                                  {t.id, from, last->start})) {
        std::int64_t run_start = run.int_at(0);
        ++result.runs;
        if (paid <= 0) continue;
        Rows top = tx.exec(
            std::string("SELECT s.account_id FROM score s WHERE s.tournament_id = ? AND s.run_start = ? "
                        "AND s.points >= ? ") +
                ranked_order + " LIMIT ?",
            {t.id, run_start, t.threshold, std::int64_t{paid}});
        for (std::size_t i = 0; i < top.size(); ++i) {
            auto place = static_cast<std::int64_t>(i + 1);
            std::int64_t coins = t.prizes.prize_for(place);
            if (coins <= 0) continue;
            tx.exec(
                "INSERT INTO prize (account_id, tournament_id, run_start, place, coins, message) VALUES (?, "
                "?, ?, ?, "
                "?, ?) ON CONFLICT (tournament_id, run_start, account_id) DO NOTHING",
                {top[i].int_at(0), t.id, run_start, place, coins, t.name});
            result.prizes += static_cast<int>(tx.changes());
        }
    }
    return result;
}

CloseResult close_all_ended(Transaction& tx, std::int64_t now) {
    return close_all_ended(tx, load_tournaments(tx), now);
}

CloseResult close_all_ended(Transaction& tx, const std::vector<Tournament>& all, std::int64_t now) {
    CloseResult total;
    for (const Tournament& t : all) {
        CloseResult r = close_ended_runs(tx, t, now);
        total.runs += r.runs;
        total.prizes += r.prizes;
    }
    return total;
}

RunScore add_points(Transaction& tx, const Tournament& t, std::int64_t run_start, std::int64_t account,
                    double points, std::int64_t now) {
    return add_points(tx, Dialect::Sqlite, t, run_start, account, points, now,
                      run_score(tx, t, run_start, account));
}

RunScore add_points(Transaction& tx, Dialect dialect, const Tournament& t, std::int64_t run_start,
                    std::int64_t account, double points, std::int64_t now, const RunScore& before,
                    const AlsoWrite* also) {
    // The run's head counts move with the score, so standings never count the whole run.
    static const std::string upsert =
        "INSERT INTO score (tournament_id, run_start, account_id, points, updated_at) VALUES (?, ?, ?, ?, ?) "
        "ON CONFLICT (tournament_id, run_start, account_id) DO UPDATE SET points = score.points + "
        "excluded.points, "
        "updated_at = excluded.updated_at";
    std::vector<Value> params = {t.id, run_start, account, points, now};
    // The new score is the one read before plus `points`, the same sum in the same doubles as the
    // database's; a write transaction sees no other write to the row between the two (SQLite runs one
    // at a time, PostgreSQL starts a transaction again that another's change overtook), so the sum is
    // not read back (which would cost SQLite a temporary table per upload).
    if (also && dialect == Dialect::Postgresql) {
        // PostgreSQL runs a write in WITH to its end whether or not the statement reads it, under the
        // same snapshot: the two writes touch different tables, so it is the same as one after the other.
        std::vector<Value> both = also->params;
        both.insert(both.end(), params.begin(), params.end());
        tx.exec("WITH also_write AS (" + also->sql + ") " + upsert, both);
    } else {
        if (also) tx.exec(also->sql, also->params);
        tx.exec(upsert, params);
    }
    double old_points = before.scored ? before.points : 0;
    std::int64_t new_player = before.scored ? 0 : 1;
    bool was_ranked = before.scored && old_points >= t.threshold;
    std::int64_t newly_ranked = !was_ranked && old_points + points >= t.threshold ? 1 : 0;
    // Written only when a count changes, and then in the row of the run's tally this account picks, so
    // uploads on PostgreSQL seldom change the same row at once (one of two such would start again).
    if (new_player || newly_ranked) {
        tx.exec(
            "INSERT INTO run_tally (tournament_id, run_start, shard, players, ranked) VALUES (?, ?, ?, ?, ?) "
            "ON "
            "CONFLICT (tournament_id, run_start, shard) DO UPDATE SET players = run_tally.players + "
            "excluded.players, ranked = run_tally.ranked + excluded.ranked",
            {t.id, run_start, account % tally_rows, new_player, newly_ranked});
    }
    RunScore out;
    out.scored = true;
    out.points = before.scored ? before.points + points : points;
    out.updated_at = now;
    out.players = before.players + new_player;
    out.ranked = before.ranked + newly_ranked;
    return out;
}

RunScore run_score(Transaction& tx, const Tournament& t, std::int64_t run_start, std::int64_t account) {
    RunScore s;
    Rows counts = run_counts(tx, t, run_start);
    if (!counts.empty()) {
        s.players = counts[0].int_at(0);
        s.ranked = counts[0].int_at(1);
    }
    Rows mine = tx.exec(
        "SELECT points, updated_at FROM score WHERE tournament_id = ? AND run_start = ? AND account_id = ?",
        {t.id, run_start, account});
    if (mine.empty()) return s;
    s.scored = true;
    s.points = mine[0].real_at(0);
    s.updated_at = mine[0].int_at(1);
    return s;
}

void read_ranked_scores(Transaction& tx, std::int64_t tournament, std::int64_t run_start, double threshold,
                        std::vector<RankedScore>& scores,
                        std::unordered_map<std::int64_t, PlayerName>& names) {
    Rows rows = tx.exec(
        "SELECT s.account_id, s.points, s.updated_at, a.facebook_id, a.facebook_name FROM score s JOIN "
        "account "
        "a ON a.id = s.account_id WHERE s.tournament_id = ? AND s.run_start = ? AND s.points >= ?",
        {tournament, run_start, threshold});
    scores.reserve(rows.size());
    for (const Row& r : rows) {
        std::int64_t account = r.int_at(0);
        scores.push_back({r.real_at(1), r.int_at(2), account});
        std::string facebook_id = r.text_at(3);
        if (!facebook_id.empty()) names[account] = {std::move(facebook_id), r.text_at(4)};
    }
}

}  // namespace zel::server
