// A game's store changes during a frame reach the profile file together once the frame is over, and
// changes between frames at once, whichever way the frame ends.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <stdexcept>
#include <string>

#include "platform/headless/headless_platform.h"
#include "platform/store/sqlite_pref_backend.h"
#include "session/game_session.h"
#include "support/world_fixture.h"

namespace zel {
namespace {

namespace fs = std::filesystem;
using testing::Probe;

class ProfileDir {
public:
    ProfileDir() {
        std::string pattern = (fs::temp_directory_path() / "zelvano-session-XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
    }
    ~ProfileDir() {
        std::error_code ec;
        if (!path_.empty()) fs::remove_all(path_, ec);
    }
    fs::path file() const { return path_ / "profile.db"; }

private:
    fs::path path_;
};

// What another process would find in the file now.
std::int32_t on_disk(const fs::path& path, const std::string& key) {
    return open_pref_store(path).get_int(key);
}

TEST(SessionStore, AFramesChangesAreOnDiskWhenTheFrameEndsAndNotBefore) {
    ProfileDir dir;
    SessionOptions options;
    options.store = dir.file();
    GameSession session(options);
    PrefStore& store = session.store();
    HeadlessPlatform platform(session.world());

    int frame = 0;
    std::int32_t seen_during_frame = -1;
    bool batch_open_in_frame = false;
    Probe& probe = session.world().create("writer").add<Probe>();
    probe.on_update = [&](Probe&) {
        ++frame;
        store.set_int("A", frame);
        store.set_int("B", frame * 10);
        batch_open_in_frame = store.batch_open();
        seen_during_frame = on_disk(dir.file(), "A");
    };
    platform.run_frames(2);
    EXPECT_TRUE(batch_open_in_frame);
    EXPECT_EQ(seen_during_frame, 1);  // frame 1's value: frame 2's is still in the batch
    EXPECT_FALSE(store.batch_open());
    EXPECT_EQ(on_disk(dir.file(), "A"), 2);
    EXPECT_EQ(on_disk(dir.file(), "B"), 20);

    // Between frames (a driver command, a scene opened, the app paused) a change is saved at once.
    store.set_int("A", 99);
    EXPECT_EQ(on_disk(dir.file(), "A"), 99);
}

TEST(SessionStore, AFrameLeftByAnExceptionStillCommitsAndClosesItsBatch) {
    ProfileDir dir;
    SessionOptions options;
    options.store = dir.file();
    GameSession session(options);
    PrefStore& store = session.store();
    Probe& probe = session.world().create("thrower").add<Probe>();
    probe.on_update = [&](Probe&) {
        store.set_int("A", 7);
        throw std::runtime_error("behaviour failed");
    };
    EXPECT_THROW(session.world().step(testing::kStep), std::runtime_error);
    EXPECT_FALSE(store.batch_open());
    EXPECT_FALSE(session.world().in_frame());
    EXPECT_EQ(on_disk(dir.file(), "A"), 7);
    probe.on_update = nullptr;
    store.set_int("A", 8);  // outside a frame again: at once
    EXPECT_EQ(on_disk(dir.file(), "A"), 8);
}

}  // namespace
}  // namespace zel
