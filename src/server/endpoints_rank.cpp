// The ranking upload: the player's balance, level and experience are kept, the tournament points he
// sends are taken over (bounded, and once per upload number), and the answer carries the standings, his
// two neighbours and any prize waiting for him.
#include <array>
#include <charconv>
#include <cmath>

#include "server/endpoint_call.h"
#include "server/rules/points.h"
#include "server/rules/ranking_lines.h"
#include "server/standings_boards.h"
#include "server/tournaments.h"

namespace zel::server {
namespace {

std::string decimal_text(double value) {
    // One decimal is what the panel shows; whole numbers travel without a fraction.
    double rounded = std::round(value * 10) / 10;
    if (rounded == std::floor(rounded)) return std::to_string(static_cast<std::int64_t>(rounded));
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, rounded, std::chars_format::fixed, 1);
    return ec == std::errc() ? std::string(buf, end) : std::string("0");
}

// Exactly the amount taken, so the game subtracts no more and no less than the server added.
std::string exact_text(double value) {
    char buf[400];  // fixed notation of the largest double
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed);
    return ec == std::errc() ? std::string(buf, end) : std::string("0");
}

// The balance, level and experience sent, each null when missing or out of range (a null keeps the
// stored value).
struct Progress {
    Value coins, level, exp;
};

Progress progress_sent(EndpointCall& call) {
    auto coins = parse_integer(call.field("COINS"));
    auto level = parse_integer(call.field("NIVEL"));
    auto exp = parse_decimal(call.field("EXP"));
    Progress out;
    if (coins && *coins >= 0) {
        out.coins = *coins;
    } else if (call.has("COINS")) {
        call.note("ignored COINS \"" + call.text("COINS", 32) + "\"");
    }
    if (level && *level >= 1 && *level <= 100000) {
        out.level = *level;
    } else if (call.has("NIVEL")) {
        call.note("ignored NIVEL \"" + call.text("NIVEL", 32) + "\"");
    }
    if (exp && *exp >= 0) {
        out.exp = *exp;
    } else if (call.has("EXP")) {
        call.note("ignored EXP \"" + call.text("EXP", 32) + "\"");
    }
    return out;
}

// What the upload needs to know before it writes: the account's last upload (time, number, points
// taken), the oldest prize not yet delivered, and the player's score and head counts in the running
// run. One statement: on a database over the network each one is a round trip.
struct UploadStart {
    bool found = false;  // false when the account is gone
    std::int64_t last_at = 0;
    std::int64_t last_seq = 0;
    double last_taken = 0;
    std::optional<std::int64_t> prize_id;
    std::array<std::string, 3> prize;  // coins, message, place
    RunScore score;
};

UploadStart read_upload_start(EndpointCall& call, const std::optional<Running>& running) {
    std::int64_t tournament = running ? running->tournament.id : 0;
    std::int64_t run_start = running ? running->run.start : 0;
    Rows rows = call.tx.exec(
        "SELECT a.rank_at, a.rank_seq, a.rank_seq_taken, p.id, p.coins, p.message, p.place, s.points, "
        "s.updated_at, c.players, c.ranked FROM account a LEFT JOIN prize p ON p.id = (SELECT MIN(q.id) FROM "
        "prize q WHERE q.account_id = a.id AND q.delivered_at IS NULL) LEFT JOIN score s ON s.tournament_id "
        "= ? AND s.run_start = ? AND s.account_id = a.id CROSS JOIN (SELECT COALESCE(SUM(players), 0) AS "
        "players, COALESCE(SUM(ranked), 0) AS ranked FROM run_tally WHERE tournament_id = ? AND run_start = "
        "?) c WHERE a.id = ?",
        {tournament, run_start, tournament, run_start, call.account});
    UploadStart out;
    if (rows.empty()) {
        if (running) out.score = run_score(call.tx, running->tournament, run_start, call.account);
        return out;
    }
    const Row& r = rows[0];
    out.found = true;
    out.last_at = r.int_at(0);
    out.last_seq = r.int_at(1);
    out.last_taken = r.real_at(2);
    if (!r.is_null(3)) {
        out.prize_id = r.int_at(3);
        out.prize = {r.text_at(4), r.text_at(5), r.text_at(6)};
    }
    out.score.scored = !r.is_null(7);
    out.score.points = r.real_at(7);
    out.score.updated_at = r.int_at(8);
    out.score.players = r.int_at(9);
    out.score.ranked = r.int_at(10);
    return out;
}

struct Taken {
    double amount = 0;
    bool counted = false;  // whether the upload's number, time and amount are kept as the last upload
    std::int64_t seq = 0;
    double score_points = 0;  // what goes into the player's score in the running run (the multiplier in)
};

// The points taken from this upload. With an upload number, a repeat answers what the first time took
// and adds nothing; an older number takes nothing.
Taken take_points(EndpointCall& call, const UploadStart& start, const std::optional<Running>& running) {
    Taken out;
    if (!start.found) return out;
    std::optional<std::int64_t> seq;
    if (call.has("SEQ")) {
        seq = parse_integer(call.field("SEQ"));
        if (!seq || *seq < 1) {
            call.note("ignored the upload: SEQ \"" + call.text("SEQ", 32) + "\" is not a number above 0");
            return out;
        }
        if (*seq == start.last_seq) {
            out.amount = start.last_taken;
            return out;
        }
        if (*seq < start.last_seq) return out;
    }
    out.counted = true;
    out.seq = seq.value_or(start.last_seq);
    auto claimed = parse_decimal(call.field("WIN_XP"));
    if (!claimed && call.has("WIN_XP")) call.note("ignored WIN_XP \"" + call.text("WIN_XP", 32) + "\"");
    if (running && claimed) {
        std::int64_t elapsed = start.last_at > 0 ? call.now - start.last_at : call.options.points.max_gap;
        out.amount = points_taken(*claimed, elapsed, call.options.points);
        if (out.amount < *claimed)
            call.note("took " + decimal_text(out.amount) + " of " + decimal_text(*claimed) + " points");
        out.score_points =
            out.amount * static_cast<double>(std::max<std::int64_t>(1, running->tournament.multi));
    }
    return out;
}

// Keeps the progress sent and, when the upload counted, its number, time and the points taken, in one
// write of the account, and puts the points into the player's score (in the same trip to the database
// where it can). Answers the player's score and the run's head counts.
RunScore store_upload(EndpointCall& call, const Progress& progress, const Taken& taken,
                      const std::optional<Running>& running, const UploadStart& start) {
    Value at, seq, amount;
    if (taken.counted) {
        at = call.now;
        seq = taken.seq;
        amount = taken.amount;
    }
    AlsoWrite account{
        "UPDATE account SET coins = COALESCE(?, coins), level = COALESCE(?, level), exp = COALESCE(?, exp), "
        "rank_at = COALESCE(?, rank_at), rank_seq = COALESCE(?, rank_seq), rank_seq_taken = COALESCE(?, "
        "rank_seq_taken) WHERE id = ?",
        {progress.coins, progress.level, progress.exp, at, seq, amount, call.account}};
    if (running && taken.score_points > 0) {
        return add_points(call.tx, call.dialect, running->tournament, running->run.start, call.account,
                          taken.score_points, call.now, start.score, &account);
    }
    call.tx.exec(account.sql, account.params);
    return start.score;
}

// What an answer needs of the standings, copied out of them so the answer is written without their lock.
struct Nearby {
    std::int64_t place = 0;
    RankingLines lines;
    std::array<std::optional<Entry>, 2> others;
};

Nearby nearby(const RunStandings& standings, std::int64_t place, std::int64_t ranked) {
    Nearby out;
    out.place = place;
    if (place <= 0) return out;
    out.lines = ranking_lines(place, ranked);
    for (std::size_t n = 0; n < 2; ++n) {
        const RankedScore* score = standings.at(out.lines.others[n]);
        if (!score) continue;
        Entry e{score->account, score->points, {}, {}};
        if (const PlayerName* name = standings.name(score->account)) {
            e.facebook_id = name->facebook_id;
            e.facebook_name = name->facebook_name;
        }
        out.others[n] = std::move(e);
    }
    return out;
}

void add_line(Answer& answer, int n, const std::optional<Entry>& entry, std::int64_t place,
              const PrizeTable& prizes) {
    std::string prefix = "RANK" + std::to_string(n) + "_";
    if (!entry) {
        answer[prefix + "1"] = "";
        answer[prefix + "2"] = "";
        answer[prefix + "2_I"] = "0";
        answer[prefix + "3"] = "0";
        answer[prefix + "4"] = 0;
        answer[prefix + "5"] = "0";
        return;
    }
    bool linked = !entry->facebook_id.empty();
    answer[prefix + "1"] = entry->facebook_id;
    answer[prefix + "2"] = linked ? entry->facebook_name : std::string();
    answer[prefix + "2_I"] = linked ? "0" : std::to_string(entry->account);
    answer[prefix + "3"] = decimal_text(entry->points);
    answer[prefix + "4"] = place;
    answer[prefix + "5"] = std::to_string(prizes.prize_for(place));
}

void add_standing(Answer& answer, const Nearby& near, const PrizeTable& prizes) {
    answer["POS"] = std::to_string(near.place);
    if (near.place <= 0) {
        answer["ESTASOUT"] = "1";
        return;
    }
    for (std::size_t n = 0; n < 2; ++n) {
        add_line(answer, static_cast<int>(n) + 1, near.others[n], near.lines.others[n], prizes);
    }
    answer["YOSOY"] = near.lines.yo;
    answer["PREMIO"] = std::to_string(prizes.prize_for(near.place));
    answer["ESTASOUT"] = "0";
    answer["RANKOK"] = 1;
}

// Takes the oldest prize not yet delivered; it travels in the answer once.
void take_prize(EndpointCall& call, const UploadStart& start) {
    if (!start.prize_id) return;
    call.tx.exec("UPDATE prize SET delivered_at = ? WHERE id = ? AND delivered_at IS NULL",
                 {call.now, *start.prize_id});
    if (call.tx.changes() != 1) return;
    call.carry["prize"] = {start.prize[0], start.prize[1], start.prize[2]};
}

void add_prize_won(const Answer& carry, Answer& answer) {
    if (!carry.contains("prize")) return;
    const Answer& p = carry["prize"];
    answer["HASGANADO"] = p[0];
    answer["HASGANADOMENSAJE"] = p[1];
    answer["HASGANADOPOS"] = p[2];  // last: it opens the prize popup
}

}  // namespace

// The writing part: progress, points and the prize under the write lock, and whatever of the answer
// the transaction knows exactly (the player's own points, the run's head counts).
Answer user_rank(EndpointCall& call) {
    Answer answer = Answer::object();
    if (call.maintenance) {
        answer["acceso"] = false;
        answer["TIME_SERVER"] = call.options.maintenance_poll_seconds;
        add_hoy(answer, call.now);
        call.carry["done"] = true;
        return answer;
    }
    answer["acceso"] = true;
    answer["TIME_SERVER"] = call.options.poll_seconds;
    Progress progress = progress_sent(call);
    auto all = load_tournaments(call.tx);
    close_all_ended(call.tx, all, call.now);
    auto running = running_tournament(all, call.now);
    UploadStart start = read_upload_start(call, running);
    Taken taken = take_points(call, start, running);
    RunScore me = store_upload(call, progress, taken, running, start);
    take_prize(call, start);
    if (running) {
        const Tournament& t = running->tournament;
        answer["NAME_TORNEO"] = t.name;
        answer["TORNEO"] = std::to_string(running->run.end - call.now);
        answer["PLAYER"] = std::to_string(me.players);
        answer["PREMIOS"] = std::to_string(t.prizes.paid_places());
        answer["PREMIOSMAX"] = std::to_string(t.prizes.top_prize());
        answer["RESTAR"] = exact_text(taken.amount);
        answer["PUNTOS"] = decimal_text(me.points);
        if (me.scored && me.points >= t.threshold) {
            call.carry["run"] = {t.id, running->run.start, t.threshold, me.points, me.updated_at, me.ranked};
            call.carry["prizes"] = t.prizes.text();
        }
    } else {
        answer["RESTAR"] = exact_text(taken.amount);
        if (auto ended = last_ended(all, call.now)) {
            // Negative seconds keep the panel on its finished view until the next run starts.
            answer["NAME_TORNEO"] = ended->tournament.name;
            answer["TORNEO"] = std::to_string(std::min<std::int64_t>(-1, ended->run.end - call.now));
        }
    }
    return answer;
}

// The reading part, after the commit: where the player stands and who stands beside him, from this
// process's copy of the standings.
Answer user_rank_standings(AfterCommitCall& call, Answer&& begun) {
    Answer answer = std::move(begun);
    if (call.carry.value("done", false)) return answer;
    if (answer.contains("PUNTOS")) {
        if (const auto* run = call.carry.contains("run") ? &call.carry["run"] : nullptr) {
            RunKey key{(*run)[0].get<std::int64_t>(), (*run)[1].get<std::int64_t>(), (*run)[2].get<double>()};
            RankedScore mine{(*run)[3].get<double>(), (*run)[4].get<std::int64_t>(), call.account};
            std::int64_t ranked = (*run)[5].get<std::int64_t>();
            PrizeTable prizes =
                PrizeTable::parse(call.carry.value("prizes", ""), nullptr).value_or(PrizeTable{});
            Nearby near;
            call.boards.place(call.db, key, mine, [&](RunStandings& standings, std::int64_t place) {
                near = nearby(standings, place, std::max(ranked, place));
            });
            add_standing(answer, near, prizes);
        }
        if (!answer.contains("POS")) {
            answer["POS"] = "0";
            answer["ESTASOUT"] = "1";
        }
    }
    add_prize_won(call.carry, answer);
    add_hoy(answer, call.now);
    return answer;
}

}  // namespace zel::server
