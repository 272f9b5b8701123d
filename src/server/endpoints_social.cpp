// Reports kept for the operator (per-machine play figures, shares), and gifts between players.
#include <algorithm>
#include <string>
#include <vector>

#include "server/endpoint_call.h"

namespace zel::server {

Answer test_debug(EndpointCall& call) {
    auto version = parse_decimal(call.field("VERSION")).value_or(0);
    for (int machine = 1; machine <= 9; ++machine) {
        auto spins = parse_integer(call.field("SPIN" + std::to_string(machine)));
        auto wins = parse_decimal(call.field("MAQ" + std::to_string(machine)));
        if (!spins || !wins) continue;
        if (*spins < 0 || *wins < 0) {
            call.note("ignored negative figures of machine " + std::to_string(machine));
            continue;
        }
        call.tx.exec(
            "INSERT INTO machine_stat (account_id, machine, spins, wins, version, updated_at) VALUES (?, ?, "
            "?, ?, ?, "
            "?) ON CONFLICT (account_id, machine) DO UPDATE SET spins = excluded.spins, wins = "
            "excluded.wins, "
            "version = excluded.version, updated_at = excluded.updated_at",
            {call.account, std::int64_t{machine}, *spins, *wins, version, call.now});
    }
    return Answer::object();
}

Answer share_facebook(EndpointCall& call) {
    call.tx.exec("INSERT INTO social_event (account_id, kind, detail, created_at) VALUES (?, 'share', ?, ?)",
                 {call.account, call.text("POST", 256), call.now});
    Answer answer = Answer::object();
    add_hoy(answer, call.now);
    return answer;
}

namespace {

constexpr std::int64_t kDay = 24 * 60 * 60;
constexpr std::size_t kMaxGiftsListed = 100;

std::vector<std::string> split_ids(const std::string& ids) {
    std::vector<std::string> out;
    std::size_t start = 0;
    while (start <= ids.size()) {
        const std::size_t comma = ids.find(',', start);
        out.push_back(ids.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return out;
}

std::string linked_facebook_id(Transaction& tx, std::int64_t account) {
    Rows rows = tx.exec("SELECT facebook_id FROM account WHERE id = ?", {account});
    return rows.empty() ? std::string() : rows[0].text_at(0);
}

}  // namespace

// A gift to each friend named, once per friend and day, and at most kGiftsPerDay friends a day: the
// rest are refused. Only a player linked to Facebook sends, and never to himself.
Answer gift_send(EndpointCall& call) {
    Transaction& tx = call.tx;
    Answer answer = Answer::object();
    const std::string sender = linked_facebook_id(tx, call.account);
    std::int64_t sent = 0;
    if (!facebook_id_text(sender)) {
        call.note("gifts refused: account " + std::to_string(call.account) + " is not linked to Facebook");
    } else {
        const std::int64_t day = call.now / kDay;
        Rows today = tx.exec("SELECT COUNT(*) FROM gift WHERE sender_account = ? AND utc_day = ?",
                             {call.account, day});
        std::int64_t count = today.empty() ? 0 : today[0].int_at(0);
        int refused = 0;
        const std::string ids = call.field("IDS");
        for (const std::string& id : split_ids(ids.substr(0, 64 * 33))) {
            if (!facebook_id_text(id) || id == sender || count >= kGiftsPerDay) {
                ++refused;
                continue;
            }
            tx.exec(
                "INSERT INTO gift (sender_account, sender_facebook_id, recipient_facebook_id, utc_day, "
                "created_at) VALUES (?, ?, ?, ?, ?) ON CONFLICT (sender_account, recipient_facebook_id, "
                "utc_day) DO NOTHING",
                {call.account, sender, id, day, call.now});
            if (tx.changes() > 0) {
                ++count;
                ++sent;
            }
        }
        if (refused > 0)
            call.note("gifts: " + std::to_string(refused) + " of account " + std::to_string(call.account) +
                      " refused (a bad id, himself, or over the day's cap)");
    }
    answer["GIFT_SENT"] = sent;
    add_hoy(answer, call.now);
    return answer;
}

// The gifts waiting for the player's Facebook id. Those up to "AFTER" (the last one the device took in)
// are marked delivered; the rest are listed, oldest first, until the device says it has them, so an
// answer lost on the way loses no gift and a repeated one adds none.
Answer gift_inbox(EndpointCall& call) {
    Transaction& tx = call.tx;
    Answer answer = Answer::object();
    const std::string me = linked_facebook_id(tx, call.account);
    Answer gifts = Answer::array();
    if (facebook_id_text(me)) {
        const std::int64_t after = std::max<std::int64_t>(0, parse_integer(call.field("AFTER")).value_or(0));
        tx.exec(
            "UPDATE gift SET delivered_at = ? WHERE recipient_facebook_id = ? AND id <= ? AND delivered_at "
            "IS NULL",
            {call.now, me, after});
        Rows rows = tx.exec(
            "SELECT id, sender_facebook_id FROM gift WHERE recipient_facebook_id = ? AND id > ? AND "
            "delivered_at IS NULL ORDER BY id LIMIT " +
                std::to_string(kMaxGiftsListed),
            {me, after});
        for (const Row& r : rows) {
            Answer g = Answer::object();
            g["GIFT_ID"] = r.int_at(0);
            g["FROM"] = r.text_at(1);
            gifts.push_back(std::move(g));
        }
    }
    answer["GIFTS"] = std::move(gifts);
    add_hoy(answer, call.now);
    return answer;
}

}  // namespace zel::server
