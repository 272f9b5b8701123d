// A change the profile refuses must not be answered "ok": the player would lose it at the next start.
// The refusal comes from a file size limit of zero, which stops every write that would grow a file, even
// for root (file modes do not), as a full disk would.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "app/zelvano/driver.h"
#include "engine/log.h"
#include "engine/world.h"
#include "platform/headless/headless_platform.h"
#include "platform/store/sqlite_pref_backend.h"
#include "session/game_session.h"
#include "support/world_fixture.h"

namespace zel {
namespace {

// No file may grow while it lives: the profile's next change cannot be saved anywhere.
class FullDisk {
public:
    FullDisk() {
        getrlimit(RLIMIT_FSIZE, &old_);
        old_handler_ = signal(SIGXFSZ, SIG_IGN);
        rlimit none = old_;
        none.rlim_cur = 0;
        setrlimit(RLIMIT_FSIZE, &none);
    }
    ~FullDisk() {
        setrlimit(RLIMIT_FSIZE, &old_);
        signal(SIGXFSZ, old_handler_);
    }
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

private:
    rlimit old_{};
    sighandler_t old_handler_ = nullptr;
};

bool starts_with(const std::string& s, const std::string& head) {
    return s.rfind(head, 0) == 0;
}

TEST(DriverStore, ARefusedWriteAnswersAnErrorAndIsSavedOnceTheProfileTakesIt) {
    const std::filesystem::path path =
        ::testing::TempDir() + std::to_string(getpid()) + "_driver_refused_profile.db";
    for (const char* s : {"", "-wal", "-shm", "-changes", "-changes2"})
        std::filesystem::remove(path.string() + s);
    open_pref_store(path).set_string("V1000", "100");

    std::vector<std::string> log;
    LogSink previous = set_log_sink([&](std::string_view l) { log.emplace_back(l); });
    World world;
    HeadlessPlatform platform(world);
    PrefStore store = open_pref_store(path);
    Driver driver(platform, store, nullptr);
    {
        FullDisk full;
        EXPECT_TRUE(starts_with(driver.execute("set V1000 string 250"),
                                "error: set: 1 change(s) not saved to the profile (File too large"));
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

    // The disk has room again: the next change saves, and the ones kept in memory with it.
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
    for (const char* s : {"", "-wal", "-shm", "-changes", "-changes2"})
        std::filesystem::remove(path.string() + s);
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
            FullDisk full;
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
