/*
 * Runs one operator command, given as a list of words, against the server's database and answers
 * with a single string. run_admin opens a read-write transaction and passes it to run, which picks
 * a branch by the first word and mostly a second choice by the next. The small readers above run
 * turn words into checked values and throw Bad on a wrong one, so a branch can use what they
 * return without checking it again. run_admin turns Bad and standard exceptions alike into an
 * "error: " answer.
 */
#include "server/admin.h"

#include <algorithm>
#include <cctype>

#include "server/endpoint_call.h"
#include "server/push_claims.h"
#include "server/rules/iso_time.h"
#include "server/rules/numbers.h"
#include "server/rules/prize_table.h"
#include "server/rules/restore_text.h"
#include "server/server_state.h"
#include "server/tournaments.h"

namespace zel::server {
namespace {

// Carries the text of a refusal from any depth up to run_admin. It does not derive from
// std::exception, so it needs a handler of its own there.
struct Bad {
    std::string why;
};

using Args = std::vector<std::string>;

// Tests the index before reading, so a command cut short gives "missing ..." and no read past the
// end. The reference returned points into args and lives only as long as they do.
const std::string& arg(const Args& args, std::size_t i, const char* what) {
    if (i >= args.size()) throw Bad{std::string("missing ") + what};
    return args[i];
}

// Both bounds are allowed values. The error repeats the word as typed along with the range, so the
// operator sees which argument was refused.
std::int64_t integer(const Args& args, std::size_t i, const char* what, std::int64_t lo, std::int64_t hi) {
    const std::string& text = arg(args, i, what);
    auto v = parse_integer(text);
    if (!v || *v < lo || *v > hi) {
        throw Bad{std::string(what) + " \"" + text + "\" is not a whole number from " + std::to_string(lo) +
                  " to " + std::to_string(hi)};
    }
    return *v;
}

// An instant: ISO 8601 UTC, "now", or "+SECONDS" / "-SECONDS" from the server's now.
std::int64_t instant(const Args& args, std::size_t i, const char* what, std::int64_t now) {
    const std::string& text = arg(args, i, what);
    if (text == "now") return now;
    // With now at 1000, "+60" gives 1060 and "-60" gives 940. An offset that does not parse or is
    // above 100 years of 366 days is not refused here: it drops to the ISO parse below and gets
    // the general error if that fails too.
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
        auto delta = parse_integer(text.substr(1));
        if (delta && *delta <= 100LL * 366 * 86400) return text[0] == '+' ? now + *delta : now - *delta;
    }
    if (auto t = parse_iso_utc(text)) return *t;
    throw Bad{std::string(what) + " \"" + text + "\" is not an ISO 8601 UTC time, now, or +SECONDS"};
}

bool on_off(const Args& args, std::size_t i) {
    const std::string& text = arg(args, i, "on or off");
    if (text == "on") return true;
    if (text == "off") return false;
    throw Bad{"want on or off, not \"" + text + "\""};
}

// The limit counts bytes, not characters, so an accented letter in UTF-8 uses two or more of them.
// An empty text passes; a caller that needs one filled has to check it, as the coupon code does.
std::string plain_text(const Args& args, std::size_t i, const char* what, std::size_t max) {
    const std::string& text = arg(args, i, what);
    if (text.size() > max) throw Bad{std::string(what) + " is longer than " + std::to_string(max) + " bytes"};
    return text;
}

// Each command block either returns its answer or throws; one with several subcommands ends in a
// throw that shows its usage, so no block runs on into the next. The time is read once at the top,
// so the relative times and the created_at values within one command all count from the same
// instant.
std::string run(Transaction& tx, const Args& a) {
    const std::int64_t now = server_now(tx);
    const std::string& what = arg(a, 0, "command (see --help)");
    // Read on demand, not up front, because "clock" alone is a complete command and would
    // otherwise fail for want of a second word.
    auto sub = [&]() -> const std::string& { return arg(a, 1, "what to do"); };

    if (what == "clock") {
        // Looks up the frozen state when called, which is after the branch has changed it, so the
        // answer tells how the clock was left. The time comes in as a parameter because now was
        // read before the change.
        auto shown = [&](std::int64_t t) {
            return "clock " + format_iso_utc(t) + (server_clock_frozen(tx) ? " frozen" : "");
        };
        // Has to come before the first sub(), which throws when there is no second word.
        if (a.size() == 1) return shown(now);
        if (sub() == "freeze") {
            std::int64_t t = a.size() > 2 ? instant(a, 2, "time", now) : now;
            freeze_server_clock(tx, t);
            return shown(t);
        }
        if (sub() == "run") {
            run_server_clock(tx);
            return shown(now);
        }
        if (sub() == "set") {
            std::int64_t t = instant(a, 2, "time", now);
            set_server_now(tx, t);
            return shown(t);
        }
        if (sub() == "advance") {
            // A negative number moves the clock back: with now at 1000, "advance -60" sets 940.
            std::int64_t by = integer(a, 2, "seconds", -100LL * 366 * 86400, 100LL * 366 * 86400);
            set_server_now(tx, now + by);
            return shown(now + by);
        }
        throw Bad{"clock [set TIME | advance SECONDS | freeze [TIME] | run]"};
    }
    if (what == "tournament") {
        if (sub() == "add") {
            std::string name = plain_text(a, 2, "name", 64);
            std::int64_t multi = integer(a, 3, "multiplier", 1, 1000);
            Schedule s;
            s.start = instant(a, 4, "start", now);
            s.duration = integer(a, 5, "duration seconds", 1, 366LL * 86400);
            // Zero means a single run, and the list command leaves out its "every" part for it. A
            // duration of 3600 with a period of 86400 is listed as "for 3600s every 86400s".
            s.period = integer(a, 6, "repeat seconds (0 = once)", 0, 366LL * 86400);
            std::string error;
            // The parser reports failure by an empty result and puts the reason in error, which
            // becomes the answer.
            auto prizes = PrizeTable::parse(arg(a, 7, "prizes (1:5000,2:2000,3-10:500)"), &error);
            if (!prizes) throw Bad{error};
            // The threshold is the one optional argument; 5 holds when the command stops at the
            // prizes.
            double threshold = 5;
            if (a.size() > 8) {
                auto v = parse_decimal(a[8]);
                if (!v || *v < 0) throw Bad{"threshold \"" + a[8] + "\" is not a number of 0 or more"};
                threshold = *v;
            }
            return "tournament " + std::to_string(add_tournament(tx, name, multi, s, *prizes, threshold));
        }
        if (sub() == "list") {
            std::string out;
            for (const Tournament& t : load_tournaments(tx)) {
                if (!out.empty()) out += "; ";
                out += std::to_string(t.id) + " " + t.name + " x" + std::to_string(t.multi) + " from " +
                       format_iso_utc(t.schedule.start) + " for " + std::to_string(t.schedule.duration) + "s";
                if (t.schedule.period > 0) out += " every " + std::to_string(t.schedule.period) + "s";
                out += " prizes " + (t.prizes.text().empty() ? std::string("none") : t.prizes.text());
                // Judged by the server's own clock, so a frozen or moved clock changes which
                // tournaments show as running.
                if (run_at(t.schedule, now)) out += " (running)";
            }
            return out.empty() ? "no tournaments" : out;
        }
        if (sub() == "close") {
            CloseResult r = close_all_ended(tx, now);
            return "closed " + std::to_string(r.runs) + " runs, " + std::to_string(r.prizes) + " prizes";
        }
        throw Bad{"tournament add|list|close"};
    }
    if (what == "coupon") {
        if (sub() == "add") {
            std::string code = plain_text(a, 2, "code", 32);
            // Codes are stored in capitals, so "abc-1" and "ABC-1" are the same coupon. The lambda
            // takes unsigned char because toupper is undefined for negative char values.
            std::transform(code.begin(), code.end(), code.begin(),
                           [](unsigned char c) { return std::toupper(c); });
            // Runs after the change to capitals, so isupper is enough to accept letters typed in
            // either case. The empty test is needed because all_of is true for an empty range.
            if (code.empty() || !std::all_of(code.begin(), code.end(), [](unsigned char c) {
                    return std::isupper(c) || std::isdigit(c) || c == '-' || c == '_';
                })) {
                throw Bad{"a code is letters, digits, - and _"};
            }
            std::int64_t kind = integer(a, 3, "kind (2 coins, 3 wheel spins, 4 boost minutes)", 2, 4);
            std::int64_t amount = integer(a, 4, "amount", 1, 1'000'000'000'000);
            std::int64_t expires = instant(a, 5, "expiry", now);
            std::int64_t uses = integer(a, 6, "uses", 1, 1'000'000'000);
            tx.exec(
                "INSERT INTO coupon (code, kind, amount, expires_at, max_uses) VALUES (?, ?, ?, ?, ?) ON "
                "CONFLICT "
                "(code) DO NOTHING",
                {code, kind, amount, expires, uses});
            // The insert skips a code that is already there instead of failing, so a count other
            // than 1 means a duplicate. The existing coupon keeps its amount, expiry and uses.
            if (tx.changes() != 1) throw Bad{"coupon " + code + " exists already"};
            return "coupon " + code;
        }
        if (sub() == "list") {
            std::string out;
            for (const Row& r :
                 tx.exec("SELECT code, kind, amount, expires_at, uses, max_uses FROM coupon ORDER BY code")) {
                if (!out.empty()) out += "; ";
                // The columns are read by position, so this line and the SELECT list must change
                // together.
                out += r.text_at(0) + " kind " + r.text_at(1) + " amount " + r.text_at(2) + " until " +
                       format_iso_utc(r.int_at(3)) + " used " + r.text_at(4) + "/" + r.text_at(5);
            }
            return out.empty() ? "no coupons" : out;
        }
        throw Bad{"coupon add|list"};
    }
    if (what == "coupon-button") {
        bool on = on_off(a, 1);
        set_setting(tx, setting_names::coupon_button, on ? "1" : "0");
        return on ? "coupon button on" : "coupon button off";
    }
    if (what == "maintenance") {
        bool on = on_off(a, 1);
        set_setting(tx, setting_names::maintenance, on ? "1" : "0");
        return on ? "maintenance on" : "maintenance off";
    }
    if (what == "message") {
        if (sub() != "add") throw Bad{"message add ACCOUNT|all TIPO TITLE BODY [BUTTON1 [BUTTON2]]"};
        // Stays at its default value for "all"; only a message to one account puts a number in it.
        Value to;
        if (arg(a, 2, "account or all") != "all") to = integer(a, 2, "account", 1, INT64_MAX);
        std::int64_t tipo = integer(a, 3, "message kind", 0, 1000);
        std::string title = plain_text(a, 4, "title", 256), body = plain_text(a, 5, "body", 2048);
        // Without button words the message gets a single "OK", and the second button's text stays
        // empty.
        std::string b1 = a.size() > 6 ? plain_text(a, 6, "button", 64) : "OK";
        std::string b2 = a.size() > 7 ? plain_text(a, 7, "button", 64) : "";
        Rows id = tx.exec(
            "INSERT INTO message (account_id, tipo, title, body, button1, button2, created_at) VALUES (?, ?, "
            "?, ?, ?, "
            "?, ?) RETURNING id",
            {to, tipo, title, body, b1, b2, now});
        return "message " + id.at(0).text_at(0);
    }
    if (what == "offer") {
        if (sub() != "set") throw Bad{"offer set TIPO DESCUENTO"};
        std::int64_t tipo = integer(a, 2, "offer kind", 0, 1000);
        std::int64_t descuento = integer(a, 3, "discount", 0, 100);
        set_setting(tx, setting_names::offer_tipo, std::to_string(tipo));
        set_setting(tx, setting_names::offer_descuento, std::to_string(descuento));
        return "offer " + std::to_string(tipo) + " discount " + std::to_string(descuento);
    }
    if (what == "symbols") {
        if (sub() != "set") throw Bad{"symbols set VERSION M1=TABLE [M2=TABLE ...]"};
        std::int64_t version = integer(a, 2, "version", 1, 2147483647);
        // The entries are gathered here first and the settings written only after every table has
        // passed, so version and tables change together.
        std::string entries;
        for (std::size_t i = 3; i < a.size(); ++i) {
            // Without "=" the position is npos and substr returns the whole word, so a bare "M1"
            // would pass as a machine key. That is why npos is tested as well, before eq + 1 is
            // used.
            std::size_t eq = a[i].find('=');
            std::string key = a[i].substr(0, eq);
            bool machine = key.size() == 2 && key[0] == 'M' && key[1] >= '1' && key[1] <= '9';
            if (eq == std::string::npos || !machine) throw Bad{"\"" + a[i] + "\" is not M1..M9=TABLE"};
            std::string entry = restore_entry(key, a[i].substr(eq + 1), "string");
            // An empty entry means the table could not be written in the restore format. The size
            // test catches a table left blank: "M3=" has size 3 and its "=" at 2, so nothing
            // follows it.
            if (entry.empty() || a[i].size() == eq + 1)
                throw Bad{"table of " + key + " is empty or holds # or -"};
            // "#" separates entries, which is why a table may not contain one.
            if (!entries.empty()) entries += "#";
            entries += entry;
        }
        // Reached with nothing gathered when the command stops after the version, since the loop
        // then never runs.
        if (entries.empty()) throw Bad{"no tables given"};
        set_setting(tx, setting_names::symbols_version, std::to_string(version));
        set_setting(tx, setting_names::symbols_tables, entries);
        return "symbols " + std::to_string(version);
    }
    if (what == "restore") {
        if (sub() != "set") throw Bad{"restore set ACCOUNT TEXT"};
        std::int64_t account = integer(a, 2, "account", 1, INT64_MAX);
        const std::string& text = arg(a, 3, "restore text (KEY-VALUE-TYPE#...)");
        std::string error;
        if (!valid_restore_text(text, &error)) throw Bad{error};
        // Looked up first so that a mistyped number is answered with a plain "no account".
        if (tx.exec("SELECT id FROM account WHERE id = ?", {account}).empty()) {
            throw Bad{"no account " + std::to_string(account)};
        }
        Rows id =
            tx.exec("INSERT INTO restore (account_id, payload, created_at) VALUES (?, ?, ?) RETURNING id",
                    {account, text, now});
        return "restore " + id.at(0).text_at(0) + " for account " + std::to_string(account);
    }
    if (what == "push") {
        if (sub() == "reward") {
            std::int64_t account = integer(a, 2, "account", 1, INT64_MAX);
            std::int64_t cash = integer(a, 3, "coins", 0, 1'000'000'000'000);
            std::int64_t tickets = integer(a, 4, "wheel tickets", 0, 1000);
            // Either amount may be zero, but not both, as such a claim would pay nothing.
            if (cash == 0 && tickets == 0) throw Bad{"a reward of no coins and no tickets"};
            if (tx.exec("SELECT id FROM account WHERE id = ?", {account}).empty()) {
                throw Bad{"no account " + std::to_string(account)};
            }
            const std::string id = add_push_claim(tx, account, cash, tickets, now);
            // What the campaign's notification carries: the id; the amounts only for the text shown.
            return "push claim " + id + " for account " + std::to_string(account) + " payload CLAIM=" + id +
                   " ADDCASH=" + std::to_string(cash) + " ADDTICKET=" + std::to_string(tickets);
        }
        if (sub() == "list") {
            std::int64_t account = integer(a, 2, "account", 1, INT64_MAX);
            std::string out;
            for (const Row& r :
                 tx.exec("SELECT id, cash, tickets, paid_at FROM push_claim WHERE account_id = ? "
                         "ORDER BY created_at, id",
                         {account})) {
                if (!out.empty()) out += "; ";
                // A claim with no paid_at is still open; once the column is filled its time is
                // shown instead.
                out += r.text_at(0) + " cash " + r.text_at(1) + " tickets " + r.text_at(2) +
                       (r.is_null(3) ? " open" : " paid " + format_iso_utc(r.int_at(3)));
            }
            return out.empty() ? "no push claims" : out;
        }
        throw Bad{"push reward ACCOUNT CASH TICKETS | push list ACCOUNT"};
    }
    if (what == "account") {
        if (sub() != "show") throw Bad{"account show ID"};
        std::int64_t account = integer(a, 2, "account", 1, INT64_MAX);
        // SUM over no rows is NULL in SQL, so COALESCE makes an account without purchases show 0.
        // The two ids that may be missing show as "-", which keeps the answer's words in their
        // places. The "paid" figure adds up purchase tiers, not coins.
        Rows r = tx.exec(
            "SELECT coins, level, exp, COALESCE(facebook_id, '-'), rank_seq, (SELECT COALESCE(SUM(tier), 0) "
            "FROM "
            "purchase WHERE account_id = account.id), COALESCE(onesignal_id, '-') FROM account WHERE id = ?",
            {account});
        if (r.empty()) throw Bad{"no account " + std::to_string(account)};
        return "account " + std::to_string(account) + " coins " + r[0].text_at(0) + " level " +
               r[0].text_at(1) + " exp " + r[0].text_at(2) + " facebook " + r[0].text_at(3) + " seq " +
               r[0].text_at(4) + " paid " + r[0].text_at(5) + " push " + r[0].text_at(6);
    }
    if (what == "gift") {
        // A friend's gift, as if that friend had sent it from his own game (his account is made when he
        // has none), for trying the intake without a second device.
        const std::string& from = arg(a, 1, "sender's Facebook id");
        const std::string& to = arg(a, 2, "recipient's Facebook id");
        // Both ids must pass the same format test, and a gift to oneself is refused.
        if (!facebook_id_text(from) || !facebook_id_text(to) || from == to)
            throw Bad{"gift FROM TO: two different Facebook ids of 1 to 32 digits"};
        Rows sender = tx.exec("SELECT id FROM account WHERE facebook_id = ?", {from});
        // The gift row needs a sender account, so one is made for an unknown id. Both ways leave a
        // row with the id in its first column, which the next step reads. The recipient needs no
        // account, as the gift names him by Facebook id alone.
        if (sender.empty()) {
            sender = tx.exec("INSERT INTO account (facebook_id, created_at) VALUES (?, ?) RETURNING id",
                             {from, now});
        }
        const std::int64_t account = sender.at(0).int_at(0);
        // The day is whole days since the epoch in UTC: 1700000000 / 86400 gives 19675, and the
        // number goes up at midnight UTC. Together with sender and recipient it allows one gift
        // per pair and day.
        Rows id = tx.exec(
            "INSERT INTO gift (sender_account, sender_facebook_id, recipient_facebook_id, utc_day, "
            "created_at) "
            "VALUES (?, ?, ?, ?, ?) ON CONFLICT (sender_account, recipient_facebook_id, utc_day) DO NOTHING "
            "RETURNING id",
            {account, from, to, now / 86400, now});
        // When the conflict rule skips the insert, RETURNING gives no row, so an empty result
        // means today's gift is already there.
        if (id.empty()) throw Bad{"a gift from " + from + " to " + to + " was sent today already"};
        return "gift " + id[0].text_at(0) + " from " + from + " to " + to;
    }
    throw Bad{"unknown command \"" + what + "\" (see --help)"};
}

}  // namespace

const std::string& admin_help() {
    // Built on the first call and kept until the program ends, so the reference handed out stays
    // valid. A command added to run needs its line here too, as the two are not linked.
    static const std::string text =
        "clock                                   the server's time\n"
        "clock set TIME                          move the server's clock (TIME: ISO 8601 UTC, now, "
        "+SECONDS)\n"
        "clock advance SECONDS                   move it forward (or back, negative)\n"
        "clock freeze [TIME]                     stop the clock (at TIME); set and advance still move it\n"
        "clock run                               let a frozen clock run on from where it stands\n"
        "tournament add NAME MULTI START DURATION_S REPEAT_S PRIZES [THRESHOLD]\n"
        "                                        PRIZES like 1:5000,2:2000,3-10:500; REPEAT_S 0 runs once\n"
        "tournament list                         every tournament\n"
        "tournament close                        pay every run that has ended (also done by any upload)\n"
        "coupon add CODE KIND AMOUNT EXPIRES USES  KIND 2 coins, 3 wheel spins, 4 boost minutes\n"
        "coupon list                             every coupon and its uses\n"
        "coupon-button on|off                    show or hide the game's coupon button\n"
        "maintenance on|off                      close or open the game\n"
        "message add ACCOUNT|all TIPO TITLE BODY [BUTTON1 [BUTTON2]]\n"
        "offer set TIPO DESCUENTO                the running offer\n"
        "symbols set VERSION M1=TABLE ...        symbol tables sent to games holding an older version\n"
        "restore set ACCOUNT TEXT                values (KEY-VALUE-TYPE#...) the game applies once\n"
        "account show ID                         an account's figures\n"
        "push reward ACCOUNT CASH TICKETS        a reward for a push campaign: prints its claim id and the\n"
        "                                        notification's data; the game pays it once, when opened\n"
        "push list ACCOUNT                       an account's push rewards, open or paid\n"
        "gift FROM TO                            a gift between two Facebook ids, as the sender's game sends "
        "it\n";
    return text;
}

std::string run_admin(Database& db, const std::vector<std::string>& args) {
    std::string answer;
    try {
        // A refusal leaves the callback as an exception, not as a returned text, so
        // run_transaction does not take it for a normal finish.
        run_transaction(db, TransactionMode::ReadWrite, [&](Transaction& tx) { answer = run(tx, args); });
    } catch (const Bad& bad) {
        return "error: " + bad.why;
    } catch (const std::exception& e) {
        return std::string("error: ") + e.what();
    }
    return answer;
}

}  // namespace zel::server
