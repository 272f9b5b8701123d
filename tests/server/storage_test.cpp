#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <thread>

#include "server/storage/database.h"
#include "server/storage/migrations.h"
#include "server/storage/sqlite_checkpointer.h"

namespace zel::server {
namespace {

std::string temp_db(const char* name) {
    auto path = std::filesystem::temp_directory_path() /
                ("zelvano_storage_" + std::to_string(getpid()) + "_" + name + ".db");
    for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(path.string() + suffix);
    return path.string();
}

const std::vector<Migration> two_steps = {
    {1, {"CREATE TABLE item (id INTEGER PRIMARY KEY, name TEXT NOT NULL UNIQUE, uses INTEGER NOT NULL)"}, {}},
    {2, {"ALTER TABLE item ADD COLUMN price REAL NOT NULL DEFAULT 0"}, {}},
};

TEST(SqliteStorage, MigratesAnEmptyFileAndOnlyCatchesUpOnReopen) {
    std::string path = temp_db("migrate");
    std::string error;
    {
        auto db = open_database("sqlite:" + path, &error);
        ASSERT_TRUE(db) << error;
        EXPECT_EQ(schema_version(*db), 0);
        EXPECT_EQ(migrate(*db, {two_steps[0]}), 1);
        run_transaction(*db, TransactionMode::ReadWrite, [](Transaction& tx) {
            tx.exec("INSERT INTO item (name, uses) VALUES (?, ?)", {std::string("kept"), std::int64_t{3}});
        });
    }
    auto db = open_database("sqlite:" + path, &error);
    ASSERT_TRUE(db) << error;
    EXPECT_EQ(migrate(*db, two_steps), 2);
    EXPECT_EQ(migrate(*db, two_steps), 2);  // nothing left to run
    auto tx = db->begin(TransactionMode::ReadOnly);
    Rows rows = tx->exec("SELECT name, uses, price FROM item");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].text_at(0), "kept");
    EXPECT_EQ(rows[0].int_at(1), 3);
    EXPECT_EQ(rows[0].real_at(2), 0.0);
    tx.reset();
    // A file written by a newer program is left alone.
    EXPECT_THROW(migrate(*db, {two_steps[0]}), DatabaseError);
}

TEST(SqliteStorage, RefusesWhatIsNotADatabase) {
    std::string path = temp_db("garbage");
    std::ofstream(path) << std::string(4096, 'x');
    std::string error;
    EXPECT_FALSE(open_database("sqlite:" + path, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(open_database("mysql://nowhere", &error));
    EXPECT_FALSE(open_database("postgresql://localhost/zelvano", &error));
    EXPECT_NE(error.find("not built"), std::string::npos);
}

TEST(SqliteStorage, ConflictsReturningAndFailedStatementsRollBack) {
    std::string error;
    auto db = open_database("sqlite:" + temp_db("conflict"), &error);
    ASSERT_TRUE(db) << error;
    migrate(*db, two_steps);
    run_transaction(*db, TransactionMode::ReadWrite, [](Transaction& tx) {
        Rows first =
            tx.exec("INSERT INTO item (name, uses) VALUES (?, 0) ON CONFLICT (name) DO NOTHING RETURNING id",
                    {std::string("a")});
        EXPECT_EQ(first.size(), 1u);
        Rows again =
            tx.exec("INSERT INTO item (name, uses) VALUES (?, 0) ON CONFLICT (name) DO NOTHING RETURNING id",
                    {std::string("a")});
        EXPECT_TRUE(again.empty());
    });
    {
        auto tx = db->begin(TransactionMode::ReadWrite);
        tx->exec("UPDATE item SET uses = 9");
        EXPECT_THROW(tx->exec("INSERT INTO nowhere VALUES (1)"), DatabaseError);
        EXPECT_THROW(tx->commit(), DatabaseError);  // finished by the failure
    }
    auto tx = db->begin(TransactionMode::ReadOnly);
    EXPECT_EQ(tx->exec("SELECT uses FROM item")[0].int_at(0), 0);
    EXPECT_THROW(tx->exec("UPDATE item SET uses = 1"), DatabaseError);  // a reader cannot write
    auto other = db->begin(TransactionMode::ReadOnly);
    EXPECT_THROW(other->exec("SELECT ?", {}), DatabaseError);  // parameters must match
}

// Two openers of one file stand for two server processes: a bounded counter taken by a conditional update
// gives out exactly its uses however the writers interleave.
TEST(SqliteStorage, ConditionalUpdateIsRaceSafeAcrossConnections) {
    std::string path = temp_db("race");
    std::string error;
    auto a = open_database("sqlite:" + path, &error);
    auto b = open_database("sqlite:" + path, &error);
    ASSERT_TRUE(a && b) << error;
    migrate(*a, two_steps);
    run_transaction(*a, TransactionMode::ReadWrite,
                    [](Transaction& tx) { tx.exec("INSERT INTO item (name, uses) VALUES ('c', 0)"); });
    std::atomic<int> won{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([&, t] {
            Database& db = t % 2 ? *a : *b;
            for (int i = 0; i < 20; ++i) {
                run_transaction(db, TransactionMode::ReadWrite, [&](Transaction& tx) {
                    tx.exec("UPDATE item SET uses = uses + 1 WHERE name = 'c' AND uses < 50");
                    if (tx.changes() == 1) ++won;
                });
            }
        });
    }
    for (auto& t : threads) t.join();
    EXPECT_EQ(won.load(), 50);
}

// Writes from many threads at once share transactions behind the scenes; each must still keep or lose
// its own work alone and hear its own outcome: a body that throws, or that ran a failing statement,
// leaves nothing, and the others' work beside it is kept.
TEST(SqliteStorage, WritesAtOnceKeepOrLoseOnlyTheirOwnWork) {
    std::string error;
    auto db = open_database("sqlite:" + temp_db("together"), &error);
    ASSERT_TRUE(db) << error;
    migrate(*db, two_steps);
    run_transaction(*db, TransactionMode::ReadWrite,
                    [](Transaction& tx) { tx.exec("INSERT INTO item (name, uses) VALUES ('taken', 0)"); });
    // More writers than the writer wakes itself, so some hear their outcome from another caller.
    constexpr int threads = 32, writes = 60;
    std::atomic<int> kept{0}, thrown{0}, refused{0};
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t) {
        workers.emplace_back([&, t] {
            for (int i = 0; i < writes; ++i) {
                std::string name = std::to_string(t) + "-" + std::to_string(i);
                int kind = i % 3;  // 0 kept, 1 throws after writing, 2 a statement fails after writing
                try {
                    run_transaction(*db, TransactionMode::ReadWrite, [&](Transaction& tx) {
                        tx.exec("INSERT INTO item (name, uses) VALUES (?, 1)", {name});
                        tx.exec("UPDATE item SET uses = uses + 1 WHERE name = 'taken'");
                        if (kind == 1) throw std::runtime_error("body failed");
                        if (kind == 2) {
                            try {
                                tx.exec("INSERT INTO item (name, uses) VALUES ('taken', 0)");
                            } catch (const DatabaseError&) {
                                // swallowed: the transaction is over all the same
                            }
                        }
                    });
                    ++kept;
                } catch (const std::runtime_error& e) {
                    if (dynamic_cast<const DatabaseError*>(&e)) {
                        ++refused;
                    } else {
                        ++thrown;
                    }
                }
            }
        });
    }
    for (auto& w : workers) w.join();
    EXPECT_EQ(kept.load(), threads * writes / 3);
    EXPECT_EQ(thrown.load(), threads * writes / 3);
    EXPECT_EQ(refused.load(), threads * writes / 3);
    auto tx = db->begin(TransactionMode::ReadOnly);
    EXPECT_EQ(tx->exec("SELECT COUNT(*) FROM item WHERE name <> 'taken'")[0].int_at(0), kept.load());
    EXPECT_EQ(tx->exec("SELECT uses FROM item WHERE name = 'taken'")[0].int_at(0), kept.load());
    Rows names = tx->exec("SELECT name FROM item WHERE name <> 'taken'");
    for (const Row& r : names) {
        std::string name = r.text_at(0);
        EXPECT_EQ(std::stoi(name.substr(name.find('-') + 1)) % 3, 0) << name;
    }
}

// The log copier: commits that keep coming (no quiet moment for the copy to reach the end of the log)
// still see the log copied into the file and started over, so it stays short and the file holds all.
TEST(SqliteStorage, LogIsCopiedBackAndStartedOverUnderSteadyCommits) {
    std::string path = temp_db("logcopy");
    sqlite3* writer = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &writer), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(writer,
                           "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; CREATE TABLE t (id INTEGER "
                           "PRIMARY KEY, body TEXT NOT NULL)",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    constexpr int pages = 20;
    std::string error;
    auto copier = SqliteCheckpointer::start(path, pages, &error);
    ASSERT_TRUE(copier) << error;
    copier->watch(writer);
    sqlite3_stmt* put = nullptr;
    ASSERT_EQ(
        sqlite3_prepare_v2(writer, "INSERT OR REPLACE INTO t (id, body) VALUES (?, ?)", -1, &put, nullptr),
        SQLITE_OK);
    const std::string body(3000, 'x');  // a page or so per row
    constexpr int commits = 2000;
    for (int i = 0; i < commits; ++i) {
        sqlite3_bind_int(put, 1, i % 200);
        sqlite3_bind_text(put, 2, body.c_str(), static_cast<int>(body.size()), SQLITE_STATIC);
        ASSERT_EQ(sqlite3_step(put), SQLITE_DONE);
        sqlite3_reset(put);
    }
    sqlite3_finalize(put);
    copier->copy_now_and_wait();
    EXPECT_GT(copier->copies(), 0u);
    EXPECT_EQ(copier->last_failure(), 0);
    // Never far past the length at which the writer copies whatever is left itself (a commit's pages
    // beyond it); the 2,000 commits wrote several times that.
    auto log_bytes = std::filesystem::file_size(path + "-wal");
    EXPECT_LT(log_bytes,
              static_cast<std::uintmax_t>(pages * SqliteCheckpointer::kCatchUpFactor * 2 + 20) * 4200);
    sqlite3_close(writer);
    copier.reset();
    // Reopened, every row is there.
    sqlite3* reader = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &reader), SQLITE_OK);
    sqlite3_stmt* count = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(reader, "SELECT COUNT(*) FROM t", -1, &count, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(count), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(count, 0), 200);
    sqlite3_finalize(count);
    sqlite3_close(reader);
}

TEST(StorageRow, ReadsConvertOnlyWhenUnambiguous) {
    Row row({std::string("42"), 2.0, 2.5, std::string("word"), Value{}});
    EXPECT_EQ(row.int_at(0), 42);
    EXPECT_EQ(row.int_at(1), 2);
    EXPECT_THROW(row.int_at(2), DatabaseError);
    EXPECT_THROW(row.int_at(3), DatabaseError);
    EXPECT_EQ(row.text_at(2), "2.5");
    EXPECT_EQ(row.int_at(4), 0);
    EXPECT_FALSE(row.optional_int_at(4));
    EXPECT_THROW(row.at(5), DatabaseError);
}

}  // namespace
}  // namespace zel::server
