// The PostgreSQL backend against a real cluster: values both ways, failures that leave nothing behind,
// the isolation that keeps read-then-write steps safe, and the connection pool.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <limits>
#include <thread>

#include "server/postgres/postgres_database.h"
#include "server_pg/pg_test_database.h"

namespace zel::server {
namespace {

using testing::PgTestDatabase;

void run(Database& db, const char* sql, const std::vector<Value>& params = {}) {
    run_transaction(db, TransactionMode::ReadWrite, [&](Transaction& tx) { tx.exec(sql, params); });
}

Rows query(Database& db, const char* sql, const std::vector<Value>& params = {}) {
    Rows rows;
    run_transaction(db, TransactionMode::ReadOnly, [&](Transaction& tx) { rows = tx.exec(sql, params); });
    return rows;
}

TEST(PostgresStorage, ValuesComeBackAsTheyWentIn) {
    PgTestDatabase pg;
    auto db = pg.open();
    run(*db, "CREATE TABLE t (k INTEGER PRIMARY KEY, i BIGINT, r DOUBLE PRECISION, s TEXT, b BOOLEAN)");
    const std::int64_t big = std::numeric_limits<std::int64_t>::max();
    run(*db, "INSERT INTO t VALUES (1, ?, ?, ?, ?)", {big, 0.1, std::string("ñ €'\"?;--"), std::int64_t{1}});
    run(*db, "INSERT INTO t VALUES (2, ?, ?, ?, ?)", {std::int64_t{-7}, 1e300, std::string(), null_value()});
    run(*db, "INSERT INTO t VALUES (3, NULL, NULL, NULL, false)");

    Rows rows = query(*db, "SELECT i, r, s, b FROM t ORDER BY k");
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(std::get<std::int64_t>(rows[0].at(0)), big);
    EXPECT_EQ(std::get<double>(rows[0].at(1)), 0.1);
    EXPECT_EQ(std::get<std::string>(rows[0].at(2)), "ñ €'\"?;--");
    EXPECT_EQ(rows[0].int_at(3), 1);
    EXPECT_EQ(std::get<double>(rows[1].at(1)), 1e300);
    EXPECT_EQ(std::get<std::string>(rows[1].at(2)), "");
    EXPECT_TRUE(rows[1].is_null(3));
    for (int c = 0; c < 3; ++c) EXPECT_TRUE(rows[2].is_null(c)) << c;
    EXPECT_EQ(rows[2].int_at(3), 0);

    // SUM of integers is numeric in PostgreSQL; whole sums stay exact integers.
    Rows sum = query(*db, "SELECT SUM(i), COUNT(*), SUM(r) FROM t WHERE k IN (?, ?)",
                     {std::int64_t{2}, std::int64_t{3}});
    EXPECT_EQ(std::get<std::int64_t>(sum[0].at(0)), -7);
    EXPECT_EQ(std::get<std::int64_t>(sum[0].at(1)), 2);
    EXPECT_EQ(sum[0].real_at(2), 1e300);
}

TEST(PostgresStorage, AFailedStatementRollsBackItsTransactionAndFreesTheConnection) {
    PgTestDatabase pg;
    auto db = pg.open(1);  // one connection: a leaked one would block the next transaction
    run(*db, "CREATE TABLE t (k TEXT PRIMARY KEY)");
    run(*db, "INSERT INTO t VALUES ('taken')");

    struct Case {
        const char* why;
        const char* sql;
        std::vector<Value> params;
    };
    const Case cases[] = {
        {"syntax", "INSERT INTO t VALUES (?) garbage", {std::string("a")}},
        {"zero byte in text", "INSERT INTO t VALUES (?)", {std::string("a\0b", 3)}},
        {"too few parameters", "INSERT INTO t VALUES (?)", {}},
        {"too many parameters", "INSERT INTO t VALUES (?)", {std::string("a"), std::string("b")}},
        {"wrong type", "SELECT * FROM t WHERE length(k) = ?", {std::string("seven")}},
    };
    for (const Case& c : cases) {
        auto tx = db->begin(TransactionMode::ReadWrite);
        tx->exec("INSERT INTO t VALUES ('before')");
        try {
            tx->exec(c.sql, c.params);
            ADD_FAILURE() << c.why << ": no error";
        } catch (const RetryableError& e) {
            ADD_FAILURE() << c.why << ": reported as worth retrying: " << e.what();
        } catch (const DatabaseError& e) {
            // The first line only: PostgreSQL's DETAIL repeats the values.
            EXPECT_EQ(std::string(e.what()).find("DETAIL"), std::string::npos) << e.what();
        }
        EXPECT_THROW(tx->exec("SELECT 1"), DatabaseError) << c.why << ": usable after its failure";
        EXPECT_THROW(tx->commit(), DatabaseError) << c.why;
        tx.reset();
        Rows rows = query(*db, "SELECT k FROM t ORDER BY k");
        ASSERT_EQ(rows.size(), 1u) << c.why << ": the statement before the failure was kept";
        EXPECT_EQ(rows[0].text_at(0), "taken");
    }
}

TEST(PostgresStorage, ReadTransactionsRefuseWritesAndUncommittedWorkIsDropped) {
    PgTestDatabase pg;
    auto db = pg.open(1);
    run(*db, "CREATE TABLE t (k BIGINT)");
    {
        auto tx = db->begin(TransactionMode::ReadOnly);
        EXPECT_THROW(tx->exec("INSERT INTO t VALUES (1)"), DatabaseError);
    }
    {
        auto tx = db->begin(TransactionMode::ReadWrite);
        tx->exec("INSERT INTO t VALUES (2)");
        EXPECT_EQ(tx->changes(), 1);
    }  // neither committed nor rolled back
    {
        auto tx = db->begin(TransactionMode::ReadWrite);
        tx->exec("INSERT INTO t VALUES (3)");
        tx->rollback();
    }
    EXPECT_TRUE(query(*db, "SELECT k FROM t").empty());
}

// Two server processes (here: two storage objects with their own connections) read a value and write
// what they computed from it. Every increment must survive: a lost one is a coin paid twice or a
// coupon used once too often. Both write levels must hold this.
TEST(PostgresStorage, ReadThenWriteStepsRacingFromTwoPoolsLoseNothing) {
    for (bool serializable : {false, true}) {
        PgTestDatabase pg;
        PostgresOptions options;
        options.pool_size = 4;
        options.serializable_writes = serializable;
        std::string error;
        auto first = open_postgresql_database(pg.url(), &error, options);
        auto second = open_postgresql_database(pg.url(), &error, options);
        ASSERT_TRUE(first && second) << error;
        run(*first, "CREATE TABLE counter (id INTEGER PRIMARY KEY, n BIGINT)");
        run(*first, "INSERT INTO counter VALUES (1, 0)");
        constexpr int threads = 4, steps = 40;
        std::atomic<int> retries{0}, committed{0};
        // The first step of the first two workers reads before either writes, so the race happens at
        // least once however the machine schedules the rest.
        std::atomic<int> read_first{0};
        std::vector<std::thread> workers;
        for (int t = 0; t < threads; ++t) {
            Database& db = t % 2 == 0 ? *first : *second;
            workers.emplace_back([&, &db = db, t] {
                for (int i = 0; i < steps; ++i) {
                    int attempt = 0;
                    // A step whose transaction lost every try is refused, not lost; the player asks again.
                    for (int ask = 0; ask < 20; ++ask) {
                        try {
                            run_transaction(db, TransactionMode::ReadWrite, [&](Transaction& tx) {
                                if (attempt++ > 0) ++retries;
                                std::int64_t n = tx.exec("SELECT n FROM counter WHERE id = 1")[0].int_at(0);
                                if (i == 0 && attempt == 1 && t < 2) {
                                    read_first.fetch_add(1);
                                    while (read_first.load() < 2) std::this_thread::yield();
                                }
                                tx.exec("UPDATE counter SET n = ? WHERE id = 1", {n + 1});
                            });
                            ++committed;
                            break;
                        } catch (const RetryableError&) {
                        }
                    }
                }
            });
        }
        for (auto& w : workers) w.join();
        EXPECT_EQ(committed.load(), threads * steps) << serializable;
        EXPECT_EQ(query(*first, "SELECT n FROM counter")[0].int_at(0), committed.load()) << serializable;
        EXPECT_GT(retries.load(), 0) << "the race never happened; the test proves nothing";
    }
}

// Two requests for the same new key (one install creating its account twice at once): both look, find
// nothing and insert; the loser's duplicate key runs its transaction again, which now finds the row.
TEST(PostgresStorage, ALostRaceForAUniqueKeyRunsAgainAndFindsTheWinner) {
    PgTestDatabase pg;
    auto first = pg.open(2);
    auto second = pg.open(2);
    run(*first,
        "CREATE TABLE account (id BIGINT GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY, install TEXT UNIQUE)");
    for (int round = 0; round < 10; ++round) {
        std::string install = "install-" + std::to_string(round);
        std::atomic<int> ready{0};
        std::int64_t ids[2] = {0, 0};
        auto create = [&](Database& db, std::int64_t& id) {
            run_transaction(db, TransactionMode::ReadWrite, [&](Transaction& tx) {
                Rows found = tx.exec("SELECT id FROM account WHERE install = ?", {install});
                // Both look before either inserts, the first time round.
                if (ready.fetch_add(1) < 2) {
                    while (ready.load() < 2) std::this_thread::yield();
                }
                if (!found.empty()) {
                    id = found[0].int_at(0);
                    return;
                }
                id = tx.exec("INSERT INTO account (install) VALUES (?) RETURNING id", {install})[0].int_at(0);
            });
        };
        std::thread a([&] { create(*first, ids[0]); });
        std::thread b([&] { create(*second, ids[1]); });
        a.join();
        b.join();
        EXPECT_EQ(ids[0], ids[1]) << install;
    }
    EXPECT_EQ(query(*first, "SELECT COUNT(*) FROM account")[0].int_at(0), 10);
}

TEST(PostgresStorage, APoolOfOneMakesTheNextTransactionWaitThenTimesOut) {
    PgTestDatabase pg;
    PostgresOptions options;
    options.pool_size = 1;
    options.acquire_timeout_ms = 300;
    std::string error;
    auto db = open_postgresql_database(pg.url(), &error, options);
    ASSERT_TRUE(db) << error;

    auto held = db->begin(TransactionMode::ReadOnly);
    auto started = std::chrono::steady_clock::now();
    EXPECT_THROW(db->begin(TransactionMode::ReadOnly), DatabaseError);
    EXPECT_GE(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(250));

    std::thread later([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        held.reset();
    });
    EXPECT_NO_THROW(query(*db, "SELECT 1"));
    later.join();
}

TEST(PostgresStorage, ABrokenConnectionIsReplacedAndTheTransactionRunsAgain) {
    PgTestDatabase pg;
    auto db = pg.open(1);
    std::int64_t pid = query(*db, "SELECT pg_backend_pid()")[0].int_at(0);
    PgTestDatabase::admin("SELECT pg_terminate_backend(" + std::to_string(pid) + ")");
    std::int64_t now_pid = 0;
    run_transaction(*db, TransactionMode::ReadOnly,
                    [&](Transaction& tx) { now_pid = tx.exec("SELECT pg_backend_pid()")[0].int_at(0); });
    EXPECT_NE(now_pid, pid);
}

TEST(PostgresStorage, OpeningAnUnreachableDatabaseAnswersWhyWithoutThePassword) {
    std::string cluster = testing::cluster_url();
    ASSERT_FALSE(cluster.empty());
    std::string url = testing::url_with_database(cluster, "no_such_database");
    url.replace(url.find("zelvano@"), 8, "zelvano:hunter2@");
    std::string error;
    auto db = open_postgresql_database(url, &error);
    EXPECT_FALSE(db);
    EXPECT_NE(error.find("no_such_database"), std::string::npos) << error;
    EXPECT_EQ(error.find("hunter2"), std::string::npos) << error;
}

TEST(PostgresStorage, UrlsAreShownWithoutPasswords) {
    const std::pair<const char*, const char*> cases[] = {
        {"postgresql://u:secret@db.example:5432/zelvano", "postgresql://u:***@db.example:5432/zelvano"},
        {"postgresql://u@host/db?password=secret&sslmode=require",
         "postgresql://u@host/db?password=***&sslmode=require"},
        {"postgresql://host/db", "postgresql://host/db"},
        {"postgresql:///db?host=/tmp/x", "postgresql:///db?host=/tmp/x"},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(redact_database_url(in), out);
}

}  // namespace
}  // namespace zel::server
