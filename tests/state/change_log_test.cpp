// The profile's change log: records read back exactly, a cut or damaged tail never read as changes, and
// a profile opened over a log that still holds records (as a killed game leaves it).
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <bit>
#include <chrono>
#include <cstdint>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include "platform/store/change_record.h"
#include "platform/store/sqlite_pref_backend.h"
#include "state/state_test_support.h"

namespace zel {
namespace {

namespace fs = std::filesystem;
using test::LogCapture;
using test::read_bytes;
using test::TempDir;
using test::with_suffix;
using test::write_bytes;

// One record of `seq` setting each key to its value (an absent value erases the key).
std::string record(std::uint64_t seq, const std::vector<Change>& changes) {
    ChangeRecordWriter w;
    w.begin(seq);
    for (const Change& c : changes) {
        if (c.value) {
            w.write(c.key, *c.value);
        } else {
            w.erase(c.key);
        }
    }
    return std::string(w.finish());
}

bool same_changes(const std::vector<Change>& a, const std::vector<Change>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i].key != b[i].key || a[i].value.has_value() != b[i].value.has_value()) return false;
        if (a[i].value && !same_value(*a[i].value, *b[i].value)) return false;
    }
    return true;
}

TEST(ChangeRecord, EveryKindOfValueReadsBackExactly) {
    const std::vector<Change> first = {
        {"imin", PrefValue(std::numeric_limits<std::int32_t>::min())},
        {"lmax", PrefValue(std::numeric_limits<std::int64_t>::max())},
        {"nan", PrefValue(std::bit_cast<float>(std::uint32_t{0xffc12345}))},
        {"negzero", PrefValue(-0.0f)},
        {std::string("k\0\xff", 3), PrefValue(std::in_place_type<std::string>, std::string("a\0b\n", 4))},
        {"", PrefValue(std::in_place_type<std::string>, "")},
        {"AVISO", PrefValue(true)},
        {"gone", std::nullopt},
    };
    const std::vector<Change> second = {{"V1000", PrefValue(std::in_place_type<std::string>, "5000")}};
    const std::string bytes = record(41, first) + record(42, second) + record(43, {});

    const ChangeLogContents c = read_change_records(bytes);
    EXPECT_EQ(c.tail, ChangeLogContents::Tail::Clean);
    EXPECT_EQ(c.valid_bytes, bytes.size());
    ASSERT_EQ(c.records.size(), 3u);
    EXPECT_EQ(c.records[0].seq, 41u);
    EXPECT_TRUE(same_changes(c.records[0].changes, first));
    EXPECT_TRUE(same_changes(c.records[1].changes, second));
    EXPECT_TRUE(c.records[2].changes.empty());
}

// Whatever follows the whole records, no change is ever made up from it.
TEST(ChangeRecord, ACutOrDamagedTailIsNeverReadAsChanges) {
    using Tail = ChangeLogContents::Tail;
    const std::string whole =
        record(7, {{"A", PrefValue(std::int32_t{1})}}) + record(8, {{"B", PrefValue(std::int64_t{2})}});
    const std::string last =
        record(9, {{"C", PrefValue(std::in_place_type<std::string>, "three")}, {"A", {}}});

    // A write cut short anywhere (a killed game) is a torn tail.
    for (std::size_t cut = 1; cut < last.size(); ++cut) {
        const ChangeLogContents c = read_change_records(whole + last.substr(0, cut));
        EXPECT_EQ(c.records.size(), 2u) << "cut at " << cut;
        EXPECT_EQ(c.valid_bytes, whole.size());
        EXPECT_EQ(c.tail, Tail::Torn) << "cut at " << cut;
    }
    // Any byte changed: the record is dropped (a length made longer reads as torn, anything else damaged).
    for (std::size_t at = 0; at < last.size(); ++at) {
        std::string bad = last;
        bad[at] = static_cast<char>(bad[at] ^ 0x10);
        const ChangeLogContents c = read_change_records(whole + bad);
        EXPECT_EQ(c.records.size(), 2u) << "byte " << at;
        EXPECT_NE(c.tail, Tail::Clean) << "byte " << at;
    }
    struct Case {
        const char* name;
        std::string tail;
    };
    const Case cases[] = {
        {"a record out of sequence", record(11, {{"D", PrefValue(true)}})},
        {"an old record again", record(7, {{"A", PrefValue(std::int32_t{1})}})},
        {"text", std::string("coins=5000\nlevel=3\n coins=5000\nlevel=3\n")},
        {"zeros", std::string(4096, '\0')},
    };
    for (const Case& k : cases) {
        const ChangeLogContents c = read_change_records(whole + k.tail);
        EXPECT_EQ(c.records.size(), 2u) << k.name;
        EXPECT_EQ(c.tail, Tail::Damaged) << k.name;
    }
}

// A log left as a killed game leaves it: records the file has not taken yet, and what followed them.
void write_log(const fs::path& profile, const std::string& suffix, const std::string& bytes) {
    write_bytes(with_suffix(profile, suffix), bytes);
}

void make_profile(const fs::path& path) {
    PrefStore s = open_pref_store(path);
    s.set_int("A", 1);
    s.set_int("B", 1);
}

TEST(ChangeLog, WholeRecordsLeftInTheLogAreThereAtTheNextStartAndATornTailIsDroppedQuietly) {
    TempDir dir;
    const fs::path path = dir.file("player.db");
    make_profile(path);
    const std::string torn = record(3, {{"A", PrefValue(std::int32_t{99})}});
    write_log(path, "-changes",
              record(1, {{"A", PrefValue(std::int32_t{2})}, {"B", std::nullopt}}) +
                  record(2, {{"C", PrefValue(std::in_place_type<std::string>, "new")}}) +
                  torn.substr(0, torn.size() / 2));

    LogCapture logs;
    {
        PrefStore s = open_pref_store(path);
        EXPECT_EQ(s.get_int("A"), 2);
        EXPECT_FALSE(s.has_key("B"));
        EXPECT_EQ(s.get_string("C"), "new");
        // Records after the dropped tail must be read at the next start, not hidden behind it.
        s.set_int("D", 4);
    }
    PrefStore s = open_pref_store(path);
    EXPECT_EQ(s.get_int("A"), 2);
    EXPECT_EQ(s.get_string("C"), "new");
    EXPECT_EQ(s.get_int("D"), 4);
    EXPECT_TRUE(logs.lines().empty()) << logs.lines().front();
}

TEST(ChangeLog, ADamagedLogIsKeptAsideWithADiagnosticAndItsWholeRecordsApplied) {
    TempDir dir;
    const fs::path path = dir.file("player.db");
    make_profile(path);
    const std::string log =
        record(5, {{"A", PrefValue(std::int32_t{5})}}) + std::string("\x01garbage here, not a record");
    write_log(path, "-changes", log);

    LogCapture logs;
    {
        PrefStore s = open_pref_store(path);
        EXPECT_EQ(s.get_int("A"), 5);
        EXPECT_EQ(s.get_int("B"), 1);
        s.set_int("E", 6);
    }
    ASSERT_EQ(logs.lines().size(), 1u);
    EXPECT_NE(logs.lines()[0].find("damaged after 1 whole records"), std::string::npos) << logs.lines()[0];
    EXPECT_EQ(read_bytes(with_suffix(path, "-changes.broken-1")), log);

    logs.clear();
    PrefStore s = open_pref_store(path);
    EXPECT_EQ(s.get_int("A"), 5);
    EXPECT_EQ(s.get_int("E"), 6);
    EXPECT_TRUE(logs.lines().empty());
}

TEST(ChangeLog, TheFileLeftBehindIsReadBeforeTheCurrentOne) {
    TempDir dir;
    const fs::path path = dir.file("player.db");
    make_profile(path);
    // The older records are in the second file: the newer ones must win whichever file holds them.
    write_log(
        path, "-changes2",
        record(10, {{"A", PrefValue(std::int32_t{10})}}) + record(11, {{"B", PrefValue(std::int32_t{11})}}));
    write_log(path, "-changes", record(12, {{"A", PrefValue(std::int32_t{12})}}));
    {
        PrefStore s = open_pref_store(path);
        EXPECT_EQ(s.get_int("A"), 12);
        EXPECT_EQ(s.get_int("B"), 11);
        s.set_int("B", 13);
    }
    PrefStore s = open_pref_store(path);
    EXPECT_EQ(s.get_int("A"), 12);
    EXPECT_EQ(s.get_int("B"), 13);
}

// What the database file holds without the change log.
std::int32_t int_in_database(const fs::path& path, const std::string& key) {
    sqlite3* db = nullptr;
    std::int32_t out = -1;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = ?1", -1, &st, nullptr);
        sqlite3_bind_blob(st, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        if (sqlite3_step(st) == SQLITE_ROW) out = sqlite3_column_int(st, 0);
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return out;
}

TEST(ChangeLog, TheThreadCarriesChangesIntoTheDatabaseAndEmptiesTheLog) {
    TempDir dir;
    const fs::path path = dir.file("player.db");
    std::unique_ptr<SqlitePrefBackend> owned = SqlitePrefBackend::open(path);
    SqlitePrefBackend* backend = owned.get();
    ASSERT_NE(backend->change_log(), nullptr);
    PrefStore s(std::move(owned));
    s.begin_batch();
    s.set_int("A", 7);
    s.commit();
    // No flush: the thread carries it over by itself. A record the game could not hand over at once (the
    // thread held the queue just then) goes with the game's next one, so later frames change another key.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    int later_frames = 0;
    while (int_in_database(path, "A") != 7 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        s.set_int("LATER", ++later_frames);
    }
    EXPECT_EQ(int_in_database(path, "A"), 7);
    EXPECT_GT(backend->change_log()->rounds(), 0u);

    // Values far larger than a log file's share move the game to the other file and back (frames a few
    // milliseconds apart, so the thread empties the file left behind meanwhile).
    // However loaded the machine, within a few seconds.
    const std::string big(ChangeLogApplier::kRotateBytes / 4, 'x');
    int frames = 0;
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (backend->change_log()->switches() < 4 && std::chrono::steady_clock::now() < give_up) {
        s.set_string("BIG", big + std::to_string(++frames));
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_GE(backend->change_log()->switches(), 4u);
    EXPECT_TRUE(backend->flush());
    EXPECT_EQ(fs::file_size(with_suffix(path, "-changes")), 0u);
    EXPECT_EQ(fs::file_size(with_suffix(path, "-changes2")), 0u);
    s = PrefStore();
    EXPECT_EQ(open_pref_store(path).get_string("BIG"), big + std::to_string(frames));
}

TEST(ChangeLog, ADatabaseThatRefusesKeepsTheChangesInTheLogUntilItTakesThem) {
    TempDir dir;
    const fs::path path = dir.file("player.db");
    std::unique_ptr<SqlitePrefBackend> owned = SqlitePrefBackend::open(path);
    SqlitePrefBackend* backend = owned.get();
    PrefStore s(std::move(owned));
    LogCapture logs;

    // Another connection holding the write lock makes every transaction of the thread fail (busy).
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    s.set_int("A", 1);
    EXPECT_EQ(s.unsaved_count(), 0u);  // in the log: safe, whatever the database does
    EXPECT_FALSE(backend->flush());
    EXPECT_EQ(logs.count_containing("could not carry the change log"), 1u);
    EXPECT_EQ(open_pref_store(path).get_int("A"), 1);  // read through the log

    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_TRUE(backend->flush());
    EXPECT_EQ(int_in_database(path, "A"), 1);
}

}  // namespace
}  // namespace zel
