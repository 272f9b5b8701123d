// The SQLite profile file: values surviving a reopen, damaged files moved aside, bad rows skipped and
// failing disk writes.
#include "platform/store/sqlite_pref_backend.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <bit>
#include <chrono>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "state/state_test_support.h"

namespace zel {
namespace {

namespace fs = std::filesystem;
using test::LogCapture;
using test::read_bytes;
using test::TempDir;
using test::with_suffix;
using test::write_bytes;

// Copies each key with its typed value into a sorted map, so a test can compare a whole store at
// once: a snapshot taken before closing against one taken after reopening, or against a literal
// list. The keys come from the store itself, so the result of find is dereferenced without a
// check.
std::map<std::string, PrefValue> contents(const PrefStore& s) {
    std::map<std::string, PrefValue> out;
    for (const std::string& k : s.keys()) out.emplace(k, *s.find(k));
    return out;
}

// Equal sizes plus every key of `a` found in `b` prove the maps equal, so `b` need not be searched
// for extra keys. Values go through same_value because a stored NaN would not equal itself under
// ==.
bool same_contents(const std::map<std::string, PrefValue>& a, const std::map<std::string, PrefValue>& b) {
    if (a.size() != b.size()) return false;
    for (const auto& [k, v] : a) {
        auto it = b.find(k);
        if (it == b.end() || !same_value(v, it->second)) return false;
    }
    return true;
}

// Runs statements over a plain SQLite connection, past the store's own code, to build files the
// store would not write itself. A failed ASSERT here returns from this helper alone; the calling
// test goes on.
void run_sql(const fs::path& path, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    char* err = nullptr;
    const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err);
    EXPECT_EQ(rc, SQLITE_OK) << (err != nullptr ? err : "");
    // sqlite3_free accepts null, so the successful case, where `err` stays null, needs no check.
    sqlite3_free(err);
    sqlite3_close(db);
}

// Finds files that were moved aside by the mark in their names. A moved log such as
// player.db.broken-1-wal counts as well.
std::vector<fs::path> broken_copies(const TempDir& dir) {
    std::vector<fs::path> out;
    for (const auto& e : fs::directory_iterator(dir.path())) {
        if (e.path().filename().string().find(".broken-") != std::string::npos) out.push_back(e.path());
    }
    // directory_iterator gives no fixed order, so the paths are sorted to keep results the same on
    // each machine.
    std::sort(out.begin(), out.end());
    return out;
}

// The first store lives in an inner block, so it is closed before the file is opened again; what
// the second store holds can then come from disk alone.
TEST(SqlitePrefStore, EveryValueAndKeySurvivesReopening) {
    TempDir dir;
    const fs::path path = dir.file("player.db");
    std::map<std::string, PrefValue> want;
    {
        PrefStore s = open_pref_store(path);
        ASSERT_TRUE(s.persistent());
        s.set_int("imin", std::numeric_limits<std::int32_t>::min());
        s.set_int("imax", std::numeric_limits<std::int32_t>::max());
        s.set_long("lmin", std::numeric_limits<std::int64_t>::min());
        s.set_long("lmax", std::numeric_limits<std::int64_t>::max());
        // One past the largest 32-bit int, so a long squeezed through 32 bits would come back
        // changed.
        s.set_long("l2^31", std::int64_t{1} << 31);
        s.set_float("f", 0.1f);
        s.set_float("negzero", -0.0f);
        s.set_float("denorm", std::numeric_limits<float>::denorm_min());
        s.set_float("fmax", std::numeric_limits<float>::max());
        s.set_float("inf", -std::numeric_limits<float>::infinity());
        // bit_cast fixes the exact bits, a NaN with its sign bit set and extra payload bits,
        // instead of whichever NaN the library would supply.
        s.set_float("nan", std::bit_cast<float>(std::uint32_t{0xffc12345}));
        s.set_string("empty", "");
        // The length is passed because the text holds a zero byte; built from the bare literal it
        // would end after "a". The 0xff byte is also not valid UTF-8.
        s.set_string("bytes", std::string("a\0b\xff\n", 5));
        s.set_string("V1000", "9223372036854775807");
        s.set_bool("AVISO", true);
        s.set_bool("off", false);
        s.set_int("", 1);
        // This two-byte key differs from "a" by its trailing zero byte alone, so keys must be
        // stored with their length.
        s.set_int(std::string("a\0", 2), 2);
        // Pasted into a statement as text, this key or value would end the quoted string and run
        // as SQL. Both must come back as plain data.
        s.set_string("x'); DROP TABLE prefs; --", "'; DELETE FROM prefs; --");
        s.set_int("\"quoted\"", 3);
        s.set_int("\xff\xfe", 4);
        // Longer than a 4096-byte page, so this row cannot fit on a single page.
        s.set_int(std::string(5000, 'k'), 5);
        // Later changes must win over earlier ones in the file too.
        s.set_int("retyped", 1);
        s.set_string("retyped", "now text");
        s.set_int("deleted", 1);
        s.delete_key("deleted");
        // Taken after the last change, so the snapshot has "retyped" as text and no "deleted".
        want = contents(s);
    }
    // After closing, the log must be gone or empty. The exists check comes first because file_size
    // throws for a missing file.
    EXPECT_FALSE(fs::exists(with_suffix(path, "-wal")) && fs::file_size(with_suffix(path, "-wal")) > 0);

    LogCapture logs;
    PrefStore s = open_pref_store(path);
    EXPECT_TRUE(s.persistent());
    EXPECT_TRUE(same_contents(contents(s), want));
    EXPECT_EQ(s.type_of("retyped"), PrefType::String);
    EXPECT_EQ(s.type_of("AVISO"), PrefType::Bool);
    EXPECT_EQ(s.type_of("empty"), PrefType::String);
    EXPECT_FALSE(s.has_key("deleted"));
    EXPECT_TRUE(logs.lines().empty());
}

// Under mask 022 a file created in the usual way gets 0644, so finding 0600 shows that the store
// narrows the mode itself. The mask belongs to the whole process, which is why the old one is put
// back at the end.
TEST(SqlitePrefStore, ANewProfileAndItsJournalAreTheOwnersAloneAnOldOneKeepsItsMode) {
    TempDir dir;
    const mode_t old_mask = umask(022);  // the usual mask, which leaves files readable by all
    auto mode = [](const fs::path& p) {
        struct stat st {};
        // A missing file gives -1, which matches no expected mode, so its absence fails the check
        // too. The 0777 mask drops the file type bits.
        return stat(p.c_str(), &st) == 0 ? static_cast<int>(st.st_mode & 0777) : -1;
    };
    const fs::path fresh = dir.file("new.db");
    {
        PrefStore s = open_pref_store(fresh);
        s.set_int("V0017", 3);
        // Checked while the store is open, because SQLite normally removes the -wal and -shm files
        // when the last connection closes.
        for (const char* f : {"", "-wal", "-shm", "-changes"})
            EXPECT_EQ(mode(with_suffix(fresh, f)), 0600) << "new.db" << f;
    }
    const fs::path shared = dir.file("shared.db");
    { PrefStore s = open_pref_store(shared); }
    // 0640 differs from the 0600 of a new profile and from the 0644 the mask would give, so a mode
    // reset on opening would show.
    ASSERT_EQ(chmod(shared.c_str(), 0640), 0);
    {
        PrefStore s = open_pref_store(shared);
        s.set_int("V0017", 4);
        EXPECT_EQ(mode(shared), 0640) << "a file the player set up stays as it is";
    }
    umask(old_mask);
}

// A file of zero bytes counts as new, not damaged: nothing is moved aside and nothing is logged.
TEST(SqlitePrefStore, EmptyFileIsANewStore) {
    TempDir dir;
    const fs::path path = dir.file("player.db");
    write_bytes(path, "");
    LogCapture logs;
    {
        PrefStore s = open_pref_store(path);
        EXPECT_TRUE(s.persistent());
        EXPECT_EQ(s.size(), 0u);
        s.set_int("A", 1);
    }
    EXPECT_EQ(open_pref_store(path).get_int("A"), 1);
    EXPECT_TRUE(broken_copies(dir).empty());
    EXPECT_TRUE(logs.lines().empty());
}

// The directory does not exist, so the file can be neither opened nor created. The store still
// takes values, reports itself as not persistent and logs the reason once.
TEST(SqlitePrefStore, UnopenableFileKeepsValuesInMemoryOnly) {
    TempDir dir;
    LogCapture logs;
    PrefStore s = open_pref_store(dir.file("no-such-dir/player.db"));
    EXPECT_FALSE(s.persistent());
    s.set_int("A", 3);
    EXPECT_EQ(s.get_int("A"), 3);
    EXPECT_EQ(logs.count_containing("cannot use"), 1u);
}

// A profile file with a few values and enough text to span several pages.
void write_real_store(const fs::path& path) {
    PrefStore s = open_pref_store(path);
    // 400 texts of 100 bytes are 40,000 bytes, about ten pages of 4096, so halving the file or
    // overwriting its second page destroys real content.
    for (int i = 0; i < 400; ++i)
        s.set_string("KEY" + std::to_string(i), std::string(100, static_cast<char>('a' + i % 26)));
    s.set_string("V1000", "5000");
}

// One way to produce a file the store must refuse. `make` gets a path where no file exists yet and
// has to create it; `name` labels the case in a failure message.
struct Damage {
    const char* name;
    std::function<void(const fs::path&)> make;
};

// The cases fall into three groups: bytes that are no SQLite database, databases cut short or
// overwritten, and sound databases with the wrong schema. The last group shows that a file which
// opens without an error is not accepted for that alone.
const std::vector<Damage>& damages() {
    static const std::vector<Damage> d = {
        {"garbage bytes",
         [](const fs::path& p) {
             // The fixed seed gives the same garbage on each run, so a failure can be repeated.
             std::mt19937 rng(7);
             std::string bytes(8192, '\0');
             for (char& c : bytes) c = static_cast<char>(rng());
             write_bytes(p, bytes);
         }},
        {"text file", [](const fs::path& p) { write_bytes(p, "coins=5000\nlevel=3\n"); }},
        {"short file", [](const fs::path& p) { write_bytes(p, "SQLite"); }},
        {"header only",
         [](const fs::path& p) {
             write_real_store(p);
             // The first 100 bytes are the SQLite file header, so the file still looks like a
             // database but has no complete page.
             fs::resize_file(p, 100);
         }},
        {"truncated database",
         [](const fs::path& p) {
             write_real_store(p);
             fs::resize_file(p, fs::file_size(p) / 2);
         }},
        {"damaged page",
         [](const fs::path& p) {
             write_real_store(p);
             std::string bytes = read_bytes(p);
             // Offsets 4096 to 4107 are overwritten. The first of them is the page type, and 0x5a
             // is no type SQLite knows.
             for (std::size_t i = 4096; i < 4096 + 12; ++i) bytes[i] = '\x5a';  // the second page's header
             write_bytes(p, bytes);
         }},
        {"another program's database",
         [](const fs::path& p) {
             run_sql(p, "CREATE TABLE settings(name, value); INSERT INTO settings VALUES(1, 2);");
         }},
        {"our table and a trigger",
         [](const fs::path& p) {
             write_real_store(p);
             // The table itself is right, but with this trigger each saved row would empty it, so
             // an extra schema object is enough to refuse the file.
             run_sql(p, "CREATE TRIGGER wipe AFTER INSERT ON prefs BEGIN DELETE FROM prefs; END;");
         }},
        {"prefs table with other columns",
         [](const fs::path& p) {
             run_sql(p, "CREATE TABLE prefs(key TEXT, value); INSERT INTO prefs VALUES('V1000', 5);");
         }},
    };
    return d;
}

TEST(SqlitePrefStore, DamagedFileIsMovedAsideAndANewStoreStarts) {
    for (const Damage& d : damages()) {
        SCOPED_TRACE(d.name);
        // A fresh directory for each case, so the copy is numbered 1 every time.
        TempDir dir;
        const fs::path path = dir.file("player.db");
        d.make(path);
        // Read before the store opens the file, since opening moves it; the copy is compared with
        // these bytes below.
        const std::string damaged = read_bytes(path);

        LogCapture logs;
        {
            PrefStore s = open_pref_store(path);
            EXPECT_TRUE(s.persistent());
            EXPECT_EQ(s.size(), 0u);
            s.set_string("V1000", "10");
        }
        // ASSERT rather than EXPECT, because the next lines index the first log line. A failure
        // here also ends the remaining cases.
        ASSERT_EQ(logs.lines().size(), 1u);
        EXPECT_NE(logs.lines()[0].find("damaged"), std::string::npos) << logs.lines()[0];
        EXPECT_NE(logs.lines()[0].find("player.db.broken-1"), std::string::npos) << logs.lines()[0];

        // The damaged bytes are kept as they were, and the new file works.
        const fs::path copy = with_suffix(path, ".broken-1");
        ASSERT_TRUE(fs::exists(copy));
        EXPECT_EQ(read_bytes(copy), damaged);
        logs.clear();
        EXPECT_EQ(open_pref_store(path).get_string("V1000"), "10");
        EXPECT_TRUE(logs.lines().empty());
    }
}

// The second damage finds number 1 taken and moves on to 2, so the first copy keeps its bytes.
TEST(SqlitePrefStore, LaterDamageNeverReplacesAnEarlierBrokenCopy) {
    TempDir dir;
    const fs::path path = dir.file("player.db");
    LogCapture logs;
    write_bytes(path, "first damage");
    // The log has to move together with its database; left behind, it would lie beside the new
    // player.db under the name SQLite looks for.
    write_bytes(with_suffix(path, "-wal"), "first wal");
    (void)open_pref_store(path);
    write_bytes(path, "second damage");
    (void)open_pref_store(path);

    EXPECT_EQ(read_bytes(with_suffix(path, ".broken-1")), "first damage");
    EXPECT_EQ(read_bytes(with_suffix(path, ".broken-1-wal")), "first wal");
    EXPECT_EQ(read_bytes(with_suffix(path, ".broken-2")), "second damage");
    EXPECT_EQ(logs.count_containing("broken-2"), 1u);
}

TEST(SqlitePrefStore, BadRowsAreSkippedAndTheRestLoads) {
    TempDir dir;
    const fs::path path = dir.file("player.db");
    {
        PrefStore s = open_pref_store(path);
        s.set_string("V1000", "777");
        s.set_int("V0011", 3);
    }
    // Each of the seven rows breaks one rule: an unknown type tag, a value of the wrong SQL type
    // or out of range, or, in the last, a key stored as text instead of a blob. 4294967296 is
    // 2^32, which would become 0 if cut to 32 bits.
    run_sql(path,
            "INSERT INTO prefs VALUES(CAST('odd tag' AS BLOB), 'decimal', 1);"
            "INSERT INTO prefs VALUES(CAST('text int' AS BLOB), 'int', 'seven');"
            "INSERT INTO prefs VALUES(CAST('wide int' AS BLOB), 'int', 4294967296);"
            "INSERT INTO prefs VALUES(CAST('neg float' AS BLOB), 'float', -1);"
            "INSERT INTO prefs VALUES(CAST('two bool' AS BLOB), 'bool', 2);"
            "INSERT INTO prefs VALUES(CAST('real long' AS BLOB), 'long', 1.5);"
            "INSERT INTO prefs VALUES(CAST('text key' AS TEXT), 'int', 9);");

    LogCapture logs;
    {
        PrefStore s = open_pref_store(path);
        EXPECT_EQ(s.get_string("V1000"), "777");
        EXPECT_EQ(s.get_int("V0011"), 3);
        EXPECT_EQ(s.size(), 2u);
        // One line for each bad row, while the size above counts the two good ones alone.
        EXPECT_EQ(logs.lines().size(), 7u);
        EXPECT_EQ(logs.count_containing("\"odd tag\": unknown type tag \"decimal\""), 1u);
        EXPECT_EQ(logs.count_containing("\"text int\""), 1u);
        s.set_int("odd tag", 1);  // a later set replaces the bad row
    }
    EXPECT_TRUE(broken_copies(dir).empty());
    logs.clear();
    EXPECT_EQ(open_pref_store(path).get_int("odd tag"), 1);
    // Seven bad rows minus "odd tag", which the set above replaced. The other six stay in the file
    // and are reported at each opening.
    EXPECT_EQ(logs.lines().size(), 6u);
}

// Lowers the largest file size this process may write, so the next write past it fails like a full disk.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &old_);
        // A write past the limit raises SIGXFSZ, which by default ends the process. Ignored, it
        // lets the write fail with an error the store can handle.
        old_handler_ = signal(SIGXFSZ, SIG_IGN);
        rlimit lowered = old_;
        // Only the soft limit is lowered; an unprivileged process could not raise the hard limit
        // again in the destructor.
        lowered.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &lowered);
    }
    // The limit is restored before the signal handler, so no write in between can meet the low
    // limit with the signal active again.
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &old_);
        signal(SIGXFSZ, old_handler_);
    }

private:
    rlimit old_{};
    sighandler_t old_handler_ = nullptr;
};

// A store whose change log is empty, so a file size limit of 0 refuses its next change.
std::pair<PrefStore, SqlitePrefBackend*> open_flushed(const fs::path& path) {
    std::unique_ptr<SqlitePrefBackend> backend = SqlitePrefBackend::open(path);
    // The store takes ownership of the backend in the next line. This pointer merely borrows it
    // and is dead once the store that holds the backend is gone.
    SqlitePrefBackend* raw = backend.get();
    PrefStore s(std::move(backend));
    s.set_int("before", 1);
    EXPECT_TRUE(raw->flush());
    return {std::move(s), raw};
}

// While writes fail, reads still give the newest values. The first set after the disk recovers
// also saves what was held back.
TEST(SqlitePrefStore, FailingDiskKeepsValuesInMemoryAndSavesThemLater) {
    TempDir dir;
    const fs::path path = dir.file("player.db");
    LogCapture logs;
    auto [s, backend] = open_flushed(path);

    std::int32_t a = 0, b = 0;
    std::size_t unsaved = 0;
    {
        // The limit covers every file the process writes, even a redirected test log, so results
        // are read into locals here and checked after the block.
        FileSizeLimit limit(0);
        s.set_int("A", 10);
        s.set_string("B", "twenty");
        s.set_int("A", 11);
        a = s.get_int("A");
        b = static_cast<std::int32_t>(s.get_string("B").size());
        unsaved = s.unsaved_count();
    }
    EXPECT_EQ(a, 11);
    EXPECT_EQ(b, 6);
    // Three sets but two keys: "A" was set twice and counts once, with 11 as the value still to
    // save.
    EXPECT_EQ(unsaved, 2u);
    EXPECT_EQ(logs.count_containing("could not save"), 1u);  // one line for the kind, not one per write

    s.set_int("after", 3);
    EXPECT_EQ(s.unsaved_count(), 0u);
    const auto saved = contents(s);
    // Assigning an empty store destroys the old one and closes its file, so the next line reads
    // what is on disk.
    s = PrefStore();
    EXPECT_TRUE(same_contents(contents(open_pref_store(path)), saved));
}

TEST(SqlitePrefStore, ABatchReachesTheFileWholeAtItsCommit) {
    TempDir dir;
    const fs::path path = dir.file("player.db");
    PrefStore s = open_pref_store(path);
    // Set outside a batch, so both keys are already in the file when the batch begins and form the
    // state the second connection must see.
    s.set_int("A", 1);
    s.set_string("GONE", "soon");
    s.begin_batch();
    s.set_int("A", 2);
    s.set_string("B", "two");
    s.delete_key("GONE");
    // Another connection sees the file as it was before the batch, not a part of it.
    EXPECT_TRUE(same_contents(contents(open_pref_store(path)),
                              {{"A", std::int32_t{1}}, {"GONE", std::string("soon")}}));
    EXPECT_TRUE(s.commit());
    EXPECT_TRUE(
        same_contents(contents(open_pref_store(path)), {{"A", std::int32_t{2}}, {"B", std::string("two")}}));
}

TEST(SqlitePrefStore, FailingDiskAtTheCommitKeepsTheFramesKeysAndALaterFrameSavesThem) {
    TempDir dir;
    const fs::path path = dir.file("player.db");
    LogCapture logs;
    auto [s, backend] = open_flushed(path);

    bool committed = true;
    std::size_t unsaved = 0;
    {
        FileSizeLimit limit(0);
        s.begin_batch();
        s.set_int("A", 10);
        s.set_string("B", "twenty");
        committed = s.commit();
        unsaved = s.unsaved_count();
    }
    EXPECT_FALSE(committed);
    EXPECT_EQ(unsaved, 2u);
    EXPECT_EQ(logs.count_containing("could not save"), 1u);
    // The failed frame left nothing in the file, not even its first key.
    EXPECT_TRUE(same_contents(contents(open_pref_store(path)), {{"before", std::int32_t{1}}}));

    s.begin_batch();
    // This batch names "C" alone, yet its commit must also carry "A" and "B" from the failed
    // frame: with "before" that makes the four keys checked at the end.
    s.set_int("C", 30);
    EXPECT_TRUE(s.commit());
    EXPECT_EQ(s.unsaved_count(), 0u);
    const auto saved = contents(s);
    s = PrefStore();
    EXPECT_TRUE(same_contents(contents(open_pref_store(path)), saved));
    EXPECT_EQ(saved.size(), 4u);
}

// What the file holds without its log: the state as of the last copy of the log into it.
std::map<std::string, PrefValue> file_alone(const fs::path& path, const TempDir& dir) {
    const fs::path alone = dir.file("alone.db");
    fs::copy_file(path, alone, fs::copy_options::overwrite_existing);
    // Opening alone.db may leave companions beside it. Left over from an earlier call, they would
    // be taken for the log of the new copy. Removing a missing file is no error.
    for (const char* c : {"-wal", "-shm"}) fs::remove(with_suffix(alone, c));
    return contents(open_pref_store(alone));
}

// Two promises are checked: commits do not wait for the copying thread, and no commit is lost,
// whether it sits in the log or already in the file.
TEST(SqlitePrefStore, TheLogIsCopiedIntoTheFileOnItsOwnThreadOnceItFills) {
    TempDir dir;
    const fs::path path = dir.file("player.db");
    std::unique_ptr<SqlitePrefBackend> owned = SqlitePrefBackend::open(path);
    ASSERT_NE(owned, nullptr);
    SqlitePrefBackend* backend = owned.get();
    // Borrowed from the backend, so it may be used until `s` is replaced near the end.
    WalCheckpointer* copier = backend->checkpointer();
    ASSERT_NE(copier, nullptr);
    PrefStore s(std::move(owned));
    constexpr int kFill = SqlitePrefBackend::kCheckpointPages;
    // Each change carried into the file in a transaction of its own: one page of log or so.
    auto set_n = [&](int i) {
        s.set_int("N", i);
        backend->flush();
    };

    // Half the log's size copies nothing yet.
    for (int i = 1; i <= kFill / 2; ++i) set_n(i);
    EXPECT_EQ(copier->copies(), 0u);
    EXPECT_FALSE(file_alone(path, dir).contains("N"));

    // Past its size the thread copies without the writer waiting for it.
    for (int i = kFill / 2 + 1; i <= 3 * kFill; ++i) set_n(i);
    // The copy runs on another thread, so the test polls for it. The deadline turns a thread that
    // never copies into a failed check instead of a hang.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (copier->copies() == 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_GE(copier->copies(), 1u);
    EXPECT_EQ(copier->last_failure(), 0);

    // The copy seen above may have started before the last changes were written, so one more is
    // requested and awaited before the file alone is expected to hold 3 * kFill.
    copier->copy_now_and_wait();
    EXPECT_TRUE(same_contents(file_alone(path, dir), {{"N", std::int32_t{3 * kFill}}}));
    // Every commit is still there after a reopen, whatever the copies did.
    s = PrefStore();
    EXPECT_TRUE(same_contents(contents(open_pref_store(path)), {{"N", std::int32_t{3 * kFill}}}));
}

}  // namespace
}  // namespace zel
