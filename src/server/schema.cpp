#include "server/schema.h"

#include <string>

namespace zel::server {
namespace {

// The first schema, written once with three placeholders for the types that differ.
std::vector<std::string> first_schema(const std::string& id, const std::string& big,
                                      const std::string& real) {
    return {
        "CREATE TABLE server_setting (name TEXT PRIMARY KEY, value TEXT NOT NULL)",
        "CREATE TABLE account (id " + id + ", install_id TEXT UNIQUE, onesignal_id TEXT, coins " + big +
            " NOT NULL DEFAULT 0, level " + big + " NOT NULL DEFAULT 1, exp " + real +
            " NOT NULL DEFAULT 0, created_at " + big + " NOT NULL, rank_at " + big +
            " NOT NULL DEFAULT 0, rank_seq " + big + " NOT NULL DEFAULT 0, rank_seq_taken " + real +
            " NOT NULL DEFAULT 0, facebook_id TEXT UNIQUE, facebook_name TEXT, facebook_email TEXT, "
            "version " +
            real + ")",
        "CREATE TABLE account_token (token_hash TEXT PRIMARY KEY, account_id " + big +
            " NOT NULL REFERENCES account(id), created_at " + big + " NOT NULL)",
        "CREATE INDEX account_token_account ON account_token (account_id, created_at)",
        "CREATE TABLE tournament (id " + id + ", name TEXT NOT NULL, multi " + big + " NOT NULL, start_at " +
            big + " NOT NULL, duration_s " + big + " NOT NULL, period_s " + big +
            " NOT NULL, prizes TEXT NOT NULL, threshold " + real + " NOT NULL DEFAULT 5, closed_through " +
            big + " NOT NULL DEFAULT -9223372036854775807)",
        "CREATE TABLE score (tournament_id " + big + " NOT NULL REFERENCES tournament(id), run_start " + big +
            " NOT NULL, account_id " + big + " NOT NULL REFERENCES account(id), points " + real +
            " NOT NULL, updated_at " + big + " NOT NULL, PRIMARY KEY (tournament_id, run_start, account_id))",
        "CREATE INDEX score_rank ON score (tournament_id, run_start, points DESC, updated_at, account_id)",
        "CREATE TABLE prize (id " + id + ", account_id " + big +
            " NOT NULL REFERENCES account(id), tournament_id " + big + " NOT NULL, run_start " + big +
            " NOT NULL, place " + big + " NOT NULL, coins " + big +
            " NOT NULL, message TEXT NOT NULL, delivered_at " + big +
            ", UNIQUE (tournament_id, run_start, account_id))",
        "CREATE INDEX prize_pending ON prize (account_id, delivered_at)",
        "CREATE TABLE coupon (code TEXT PRIMARY KEY, kind " + big +
            " NOT NULL CHECK (kind IN (2, 3, 4)), amount " + big + " NOT NULL, expires_at " + big +
            " NOT NULL, max_uses " + big + " NOT NULL, uses " + big + " NOT NULL DEFAULT 0)",
        "CREATE TABLE coupon_redemption (code TEXT NOT NULL REFERENCES coupon(code), account_id " + big +
            " NOT NULL REFERENCES account(id), redeemed_at " + big +
            " NOT NULL, PRIMARY KEY (code, account_id))",
        "CREATE TABLE message (id " + id + ", account_id " + big + ", tipo " + big +
            " NOT NULL, title TEXT NOT NULL, body TEXT NOT NULL, button1 TEXT NOT NULL, button2 TEXT "
            "NOT NULL, created_at " +
            big + " NOT NULL)",
        "CREATE TABLE restore (id " + id + ", account_id " + big +
            " NOT NULL REFERENCES account(id), payload TEXT "
            "NOT NULL, created_at " +
            big + " NOT NULL, delivered_at " + big + ")",
        "CREATE TABLE purchase (transaction_id TEXT PRIMARY KEY, account_id " + big +
            " NOT NULL REFERENCES account(id), market TEXT NOT NULL, product TEXT NOT NULL, tier " + big +
            " NOT NULL, tipo " + big + " NOT NULL, valor " + big + " NOT NULL, created_at " + big +
            " NOT NULL)",
        "CREATE INDEX purchase_account ON purchase (account_id)",
        "CREATE TABLE purchase_report (id " + id + ", account_id " + big +
            " NOT NULL, kind TEXT NOT NULL, market "
            "TEXT NOT NULL, tier " +
            big + " NOT NULL, tipo " + big + " NOT NULL, valor " + big + " NOT NULL, created_at " + big +
            " NOT NULL)",
        "CREATE TABLE machine_stat (account_id " + big + " NOT NULL REFERENCES account(id), machine " + big +
            " NOT NULL, spins " + big + " NOT NULL, wins " + real + " NOT NULL, version " + real +
            " NOT NULL, updated_at " + big + " NOT NULL, PRIMARY KEY (account_id, machine))",
        "CREATE TABLE social_event (id " + id + ", account_id " + big +
            " NOT NULL, kind TEXT NOT NULL, detail TEXT "
            "NOT NULL, created_at " +
            big + " NOT NULL)",
    };
}

// Head counts per tournament run, kept beside the scores (counted once from them for runs already going).
std::vector<std::string> run_counts(const std::string& big) {
    return {
        "CREATE TABLE run_count (tournament_id " + big + " NOT NULL, run_start " + big +
            " NOT NULL, players " + big + " NOT NULL, ranked " + big +
            " NOT NULL, PRIMARY KEY (tournament_id, run_start))",
        "INSERT INTO run_count (tournament_id, run_start, players, ranked) SELECT s.tournament_id, "
        "s.run_start, "
        "COUNT(*), SUM(CASE WHEN s.points >= t.threshold THEN 1 ELSE 0 END) FROM score s JOIN tournament t "
        "ON t.id = "
        "s.tournament_id GROUP BY s.tournament_id, s.run_start",
    };
}

// Rewards an operator sends in a push campaign: the notification carries only the claim's id, the
// server pays it once to the account it was made for.
std::vector<std::string> push_claims(const std::string& big) {
    return {
        "CREATE TABLE push_claim (id TEXT PRIMARY KEY, account_id " + big +
            " NOT NULL REFERENCES account(id), cash " + big + " NOT NULL, tickets " + big +
            " NOT NULL, created_at " + big + " NOT NULL, paid_at " + big + ", attempt TEXT)",
        "CREATE INDEX push_claim_account ON push_claim (account_id, created_at)",
    };
}

// The first-login bonus, once per Facebook id whatever account or device links it (accounts linked
// before it are counted as paid), and gifts between players, one per sender, friend and day.
std::vector<std::string> social_records(const std::string& id, const std::string& big) {
    return {
        "CREATE TABLE facebook_bonus (facebook_id TEXT PRIMARY KEY, account_id " + big +
            " NOT NULL, granted_at " + big + " NOT NULL)",
        "INSERT INTO facebook_bonus (facebook_id, account_id, granted_at) SELECT facebook_id, id, "
        "created_at FROM account WHERE facebook_id IS NOT NULL",
        "CREATE TABLE gift (id " + id + ", sender_account " + big +
            " NOT NULL REFERENCES account(id), sender_facebook_id TEXT NOT NULL, recipient_facebook_id "
            "TEXT NOT NULL, utc_day " +
            big + " NOT NULL, created_at " + big + " NOT NULL, delivered_at " + big +
            ", UNIQUE (sender_account, recipient_facebook_id, utc_day))",
        "CREATE INDEX gift_inbox ON gift (recipient_facebook_id, id)",
        "CREATE INDEX gift_sender_day ON gift (sender_account, utc_day)",
    };
}

// The head counts split over a few rows per run, each player's changes going to the row his account
// picks: on PostgreSQL two transactions that change the same row make one of them start again, and
// every new player of a run changed the one row.
std::vector<std::string> run_tallies(const std::string& big) {
    return {
        "CREATE TABLE run_tally (tournament_id " + big + " NOT NULL, run_start " + big + " NOT NULL, shard " +
            big + " NOT NULL, players " + big + " NOT NULL, ranked " + big +
            " NOT NULL, PRIMARY KEY (tournament_id, run_start, shard))",
        "INSERT INTO run_tally (tournament_id, run_start, shard, players, ranked) SELECT tournament_id, "
        "run_start, 0, players, ranked FROM run_count",
        "DROP TABLE run_count",
    };
}

}  // namespace

const std::vector<Migration>& server_migrations() {
    static const std::vector<Migration> steps = {
        {1, first_schema("INTEGER PRIMARY KEY", "INTEGER", "REAL"),
         first_schema("BIGINT GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY", "BIGINT", "DOUBLE PRECISION")},
        {2, run_counts("INTEGER"), run_counts("BIGINT")},
        // The game's own id for each try at a code, so a request sent twice (a connection that died
        // before the answer) gets its first answer again instead of "already used".
        {3, {"ALTER TABLE coupon_redemption ADD COLUMN attempt TEXT"}, {}},
        {4, push_claims("INTEGER"), push_claims("BIGINT")},
        {5, social_records("INTEGER PRIMARY KEY", "INTEGER"),
         social_records("BIGINT GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY", "BIGINT")},
        {6, run_tallies("INTEGER"), run_tallies("BIGINT")},
    };
    return steps;
}

}  // namespace zel::server
