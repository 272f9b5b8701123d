// A change the profile file refuses must not be answered "ok": the player would lose it at the next
// start. The refusal comes from a second connection holding the file's write lock, which stops writes
// even for root (file modes do not).
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <string>

#include <unistd.h>

#include "app/zelvano/driver.h"
#include "engine/log.h"
#include "engine/world.h"
#include "platform/headless/headless_platform.h"
#include "platform/store/sqlite_pref_backend.h"
#include "session/game_session.h"
#include "support/world_fixture.h"

namespace zel {
namespace {

// Another process's hold on the profile: a write transaction left open.
class WriteLock {
public:
    explicit WriteLock(const std::filesystem::path& path) {
        EXPECT_EQ(sqlite3_open(path.c_str(), &db_), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    }
    ~WriteLock() { release(); }
    WriteLock(const WriteLock&) = delete;
    WriteLock& operator=(const WriteLock&) = delete;
    void release() {
        if (db_ == nullptr) return;
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(db_);
        db_ = nullptr;
    }

private:
    sqlite3* db_ = nullptr;
};

bool starts_with(const std::string& s, const std::string& head) {
    return s.rfind(head, 0) == 0;
}

TEST(DriverStore, ARefusedWriteAnswersAnErrorAndIsSavedOnceTheProfileTakesIt) {
    const std::filesystem::path path =
        ::testing::TempDir() + std::to_string(getpid()) + "_driver_refused_profile.db";
    for (const char* s : {"", "-wal", "-shm"}) std::filesystem::remove(path.string() + s);
    open_pref_store(path).set_string("V1000", "100");

    std::vector<std::string> log;
    LogSink previous = set_log_sink([&](std::string_view l) { log.emplace_back(l); });
    World world;
    HeadlessPlatform platform(world);
    PrefStore store = open_pref_store(path);
    Driver driver(platform, store, nullptr);
    {
        WriteLock other(path);
        EXPECT_TRUE(starts_with(driver.execute("set V1000 string 250"),
                                "error: set: 1 change(s) not saved to the profile (database is locked"));
        EXPECT_EQ(driver.execute("get V1000 string"), "V1000=250") << "the game goes on with the value";
        EXPECT_TRUE(starts_with(driver.execute("set V0017 int 7"), "error: set: 2 change(s) not saved"));
        EXPECT_TRUE(starts_with(driver.execute("delete V0017"), "error: delete: 2 change(s) not saved"));
        EXPECT_EQ(driver.execute("get V0017 int"), "V0017=0");
        EXPECT_EQ(driver.execute("set V0017 int 12abc").rfind("error: set: '12abc' is not an int", 0), 0u)
            << "a command's own error stands";
        EXPECT_EQ(driver.execute("frames 2"), "ok") << "a command that changed nothing was not refused";
    }
    std::size_t refusals = 0;
    for (const auto& l : log) refusals += l.find("could not save") != std::string::npos;
    EXPECT_EQ(refusals, 1u) << "one diagnostic line, not one per refused write";

    // The lock is gone: the next change saves, and the ones kept in memory with it.
    EXPECT_EQ(driver.execute("set V0018 int 5"), "ok");
    EXPECT_EQ(store.unsaved_count(), 0u);
    store = PrefStore();
    set_log_sink(std::move(previous));

    PrefStore reopened = open_pref_store(path);
    EXPECT_EQ(reopened.get_string("V1000"), "250");
    EXPECT_FALSE(reopened.has_key("V0017"));
    EXPECT_EQ(reopened.get_int("V0018"), 5);
}

// In a game the frame's changes are saved at its end: a refused frame commit is the command's error too.
TEST(DriverStore, AFrameWhoseCommitIsRefusedAnswersAnErrorAndALaterFrameSavesIt) {
    const std::filesystem::path path =
        ::testing::TempDir() + std::to_string(getpid()) + "_driver_refused_frame_profile.db";
    for (const char* s : {"", "-wal", "-shm"}) std::filesystem::remove(path.string() + s);
    LogSink previous = set_log_sink([](std::string_view) {});
    SessionOptions options;
    options.store = path;
    {
        GameSession session(options);
        HeadlessPlatform platform(session.world());
        Driver driver(platform, session.store(), nullptr);
        std::int32_t frame = 0;
        session.world().create("writer").add<testing::Probe>().on_update = [&](testing::Probe&) {
            session.store().set_int("F", ++frame);
            session.store().set_int("G", -frame);
        };
        {
            WriteLock other(path);
            EXPECT_TRUE(starts_with(driver.execute("frames 2"), "error: frames: 2 change(s) not saved"));
        }
        EXPECT_EQ(driver.execute("frames 1"), "ok");
        EXPECT_EQ(session.store().unsaved_count(), 0u);
    }
    set_log_sink(std::move(previous));
    PrefStore reopened = open_pref_store(path);
    EXPECT_EQ(reopened.get_int("F"), 3);
    EXPECT_EQ(reopened.get_int("G"), -3);
}

}  // namespace
}  // namespace zel
