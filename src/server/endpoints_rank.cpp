// The ranking upload: the player's balance, level and experience are kept, the tournament points he
// sends are taken over (bounded, and once per upload number), and the answer carries the standings, his
// two neighbours and any prize waiting for him.
#include <charconv>
#include <cmath>

#include "server/endpoint_call.h"
#include "server/rules/points.h"
#include "server/rules/ranking_lines.h"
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

void store_progress(EndpointCall& call) {
    auto coins = parse_integer(call.field("COINS"));
    auto level = parse_integer(call.field("NIVEL"));
    auto exp = parse_decimal(call.field("EXP"));
    if (coins && *coins >= 0) {
        call.tx.exec("UPDATE account SET coins = ? WHERE id = ?", {*coins, call.account});
    } else if (call.has("COINS")) {
        call.note("ignored COINS \"" + call.text("COINS", 32) + "\"");
    }
    if (level && *level >= 1 && *level <= 100000) {
        call.tx.exec("UPDATE account SET level = ? WHERE id = ?", {*level, call.account});
    } else if (call.has("NIVEL")) {
        call.note("ignored NIVEL \"" + call.text("NIVEL", 32) + "\"");
    }
    if (exp && *exp >= 0) {
        call.tx.exec("UPDATE account SET exp = ? WHERE id = ?", {*exp, call.account});
    } else if (call.has("EXP")) {
        call.note("ignored EXP \"" + call.text("EXP", 32) + "\"");
    }
}

// The points taken from this upload. With an upload number, a repeat answers what the first time took
// and adds nothing; an older number takes nothing.
double take_points(EndpointCall& call, const std::optional<Running>& running) {
    Transaction& tx = call.tx;
    Rows acc = tx.exec("SELECT rank_at, rank_seq, rank_seq_taken FROM account WHERE id = ?", {call.account});
    if (acc.empty()) return 0;
    std::int64_t last_at = acc[0].int_at(0);
    std::int64_t last_seq = acc[0].int_at(1);
    double last_taken = acc[0].real_at(2);

    std::optional<std::int64_t> seq;
    if (call.has("SEQ")) {
        seq = parse_integer(call.field("SEQ"));
        if (!seq || *seq < 1) {
            call.note("ignored the upload: SEQ \"" + call.text("SEQ", 32) + "\" is not a number above 0");
            return 0;
        }
        if (*seq == last_seq) return last_taken;
        if (*seq < last_seq) return 0;
    }
    auto claimed = parse_decimal(call.field("WIN_XP"));
    if (!claimed && call.has("WIN_XP")) call.note("ignored WIN_XP \"" + call.text("WIN_XP", 32) + "\"");
    double taken = 0;
    if (running && claimed) {
        std::int64_t elapsed = last_at > 0 ? call.now - last_at : call.options.points.max_gap;
        taken = points_taken(*claimed, elapsed, call.options.points);
        if (taken < *claimed)
            call.note("took " + decimal_text(taken) + " of " + decimal_text(*claimed) + " points");
        if (taken > 0) {
            add_points(tx, running->tournament, running->run.start, call.account,
                       taken * static_cast<double>(std::max<std::int64_t>(1, running->tournament.multi)),
                       call.now);
        }
    }
    tx.exec("UPDATE account SET rank_at = ?, rank_seq = ?, rank_seq_taken = ? WHERE id = ?",
            {call.now, seq.value_or(last_seq), taken, call.account});
    return taken;
}

void add_line(Answer& answer, int n, const std::optional<Entry>& entry, std::int64_t place,
              const Tournament& t) {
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
    answer[prefix + "5"] = std::to_string(t.prizes.prize_for(place));
}

// Takes the oldest prize not yet delivered; it travels in the answer once.
void take_prize(EndpointCall& call) {
    Rows prize = call.tx.exec(
        "SELECT id, coins, message, place FROM prize WHERE account_id = ? AND delivered_at IS NULL ORDER BY "
        "id "
        "LIMIT 1",
        {call.account});
    if (prize.empty()) return;
    call.tx.exec("UPDATE prize SET delivered_at = ? WHERE id = ? AND delivered_at IS NULL",
                 {call.now, prize[0].int_at(0)});
    if (call.tx.changes() != 1) return;
    call.carry["prize"] = {prize[0].text_at(1), prize[0].text_at(2), prize[0].text_at(3)};
}

void add_prize_won(const Answer& carry, Answer& answer) {
    if (!carry.contains("prize")) return;
    const Answer& p = carry["prize"];
    answer["HASGANADO"] = p[0];
    answer["HASGANADOMENSAJE"] = p[1];
    answer["HASGANADOPOS"] = p[2];  // last: it opens the prize popup
}

}  // namespace

// The writing part: progress, points and the prize, under the write lock.
Answer user_rank(EndpointCall& call) {
    Answer answer = Answer::object();
    if (in_maintenance(call.tx)) {
        answer["acceso"] = false;
        answer["TIME_SERVER"] = call.options.maintenance_poll_seconds;
        add_hoy(answer, call.now);
        call.carry["done"] = true;
        return answer;
    }
    answer["acceso"] = true;
    answer["TIME_SERVER"] = call.options.poll_seconds;
    store_progress(call);
    close_all_ended(call.tx, call.now);
    auto running = running_tournament(load_tournaments(call.tx), call.now);
    call.carry["taken"] = take_points(call, running);
    take_prize(call);
    return answer;
}

// The reading part: where the player stands and who stands beside him.
Answer user_rank_standings(EndpointCall& call, Answer&& begun) {
    Answer answer = std::move(begun);
    if (call.carry.value("done", false)) return answer;
    double taken = call.carry.value("taken", 0.0);
    auto all = load_tournaments(call.tx);
    auto running = running_tournament(all, call.now);
    if (running) {
        const Tournament& t = running->tournament;
        const std::int64_t run = running->run.start;
        Standing me = standing(call.tx, t, run, call.account);
        answer["NAME_TORNEO"] = t.name;
        answer["TORNEO"] = std::to_string(running->run.end - call.now);
        answer["PLAYER"] = std::to_string(me.players);
        answer["PREMIOS"] = std::to_string(t.prizes.paid_places());
        answer["PREMIOSMAX"] = std::to_string(t.prizes.top_prize());
        answer["RESTAR"] = exact_text(taken);
        answer["PUNTOS"] = decimal_text(me.points);
        answer["POS"] = std::to_string(me.place);
        if (me.place > 0) {
            RankingLines lines = ranking_lines(me.place, me.ranked);
            auto ahead = ranked_ahead(call.tx, t, run, call.account, me, 2);
            auto behind = ranked_behind(call.tx, t, run, call.account, me, 2);
            for (int n = 0; n < 2; ++n) {
                std::int64_t place = lines.others[static_cast<std::size_t>(n)];
                std::optional<Entry> entry;
                auto pick = [&](const std::vector<Entry>& side, std::int64_t distance) {
                    if (distance >= 1 && distance <= static_cast<std::int64_t>(side.size())) {
                        entry = side[static_cast<std::size_t>(distance - 1)];
                    }
                };
                if (place > 0 && place < me.place) pick(ahead, me.place - place);
                if (place > me.place) pick(behind, place - me.place);
                add_line(answer, n + 1, entry, entry ? place : 0, t);
            }
            answer["YOSOY"] = lines.yo;
            answer["PREMIO"] = std::to_string(t.prizes.prize_for(me.place));
            answer["ESTASOUT"] = "0";
            answer["RANKOK"] = 1;
        } else {
            answer["ESTASOUT"] = "1";
        }
    } else {
        answer["RESTAR"] = exact_text(taken);
        if (auto ended = last_ended(all, call.now)) {
            // Negative seconds keep the panel on its finished view until the next run starts.
            answer["NAME_TORNEO"] = ended->tournament.name;
            answer["TORNEO"] = std::to_string(std::min<std::int64_t>(-1, ended->run.end - call.now));
        }
    }
    add_prize_won(call.carry, answer);
    add_hoy(answer, call.now);
    return answer;
}

}  // namespace zel::server
