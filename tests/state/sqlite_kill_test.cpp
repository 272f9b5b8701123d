// Killing the game with SIGKILL while it writes: the profile file must still open, undamaged, with
// every value set before the last frame that finished; with the frame's changes batched, with every
// acknowledged frame whole and nothing of a frame half saved.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform/store/sqlite_pref_backend.h"
#include "state/state_test_support.h"

namespace zel {
namespace {

namespace fs = std::filesystem;

std::string frame_text(std::int64_t i) {
    return "frame text " + std::to_string(i);
}

// The child: continues from the stored frame, and after each frame's sets reports the frame number.
[[noreturn]] void write_frames(const fs::path& path, int report_fd) {
    alarm(10);  // never outlive a parent that failed to kill us
    PrefStore store = open_pref_store(path);
    for (std::int64_t i = store.get_long("frame") + 1;; ++i) {
        store.set_long("K", i);
        store.set_string("S", frame_text(i));
        store.set_int("I", static_cast<std::int32_t>(i % 1000000));
        store.set_long("frame", i);
        if (write(report_fd, &i, sizeof i) != static_cast<ssize_t>(sizeof i)) _exit(3);
    }
}

// Reads the child's reports until the deadline; returns the last complete one seen so far.
void read_reports(int fd, std::chrono::steady_clock::time_point until, std::string& pending,
                  std::optional<std::int64_t>& last) {
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, left.count() > 0 ? static_cast<int>(left.count()) : 0) <= 0) return;
        char buf[4096];
        const ssize_t n = read(fd, buf, sizeof buf);
        if (n <= 0) return;
        pending.append(buf, static_cast<std::size_t>(n));
        const std::size_t whole = pending.size() / sizeof(std::int64_t) * sizeof(std::int64_t);
        if (whole > 0) {
            std::int64_t v = 0;
            std::memcpy(&v, pending.data() + whole - sizeof v, sizeof v);
            last = v;
            pending.erase(0, whole);
        }
    }
}

// One round: starts `writer` in a child process that reports on `report_fd`, kills it with SIGKILL at a
// random moment and returns the last frame it reported. Most rounds wait for the first report, however
// slow the machine is to start the child, and kill it a random moment later; every fifth kills it at
// once, perhaps before any frame.
template <typename Writer>
std::optional<std::int64_t> kill_at_random(int round, std::mt19937& rng, Writer writer) {
    std::uniform_int_distribution<int> delay_ms(0, 40);
    int fds[2];
    if (pipe(fds) != 0) {
        ADD_FAILURE() << "pipe";
        return std::nullopt;
    }
    const pid_t pid = fork();
    if (pid < 0) {
        ADD_FAILURE() << "fork";
        return std::nullopt;
    }
    if (pid == 0) {
        close(fds[0]);
        writer(fds[1]);
    }
    close(fds[1]);

    std::string pending;
    std::optional<std::int64_t> reported;
    if (round % 5 != 0) {
        const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!reported && std::chrono::steady_clock::now() < give_up) {
            read_reports(fds[0], std::chrono::steady_clock::now() + std::chrono::milliseconds(20), pending,
                         reported);
        }
    }
    read_reports(fds[0], std::chrono::steady_clock::now() + std::chrono::milliseconds(delay_ms(rng)), pending,
                 reported);
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    read_reports(fds[0], std::chrono::steady_clock::now(), pending, reported);  // what was in the pipe
    close(fds[0]);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "writer ended on its own: " << status;
    return reported;
}

// Opens the file after a kill: it must open as it is, with no diagnostic (nothing damaged or moved aside).
PrefStore reopen_after_kill(const fs::path& path) {
    test::LogCapture logs;
    PrefStore s = open_pref_store(path);
    EXPECT_TRUE(s.persistent());
    EXPECT_TRUE(logs.lines().empty()) << logs.lines().front();
    return s;
}

void expect_no_broken_copies(const fs::path& dir) {
    for (const auto& e : fs::directory_iterator(dir)) {
        EXPECT_EQ(e.path().filename().string().find("broken"), std::string::npos) << e.path();
    }
}

TEST(SqlitePrefKill, KilledWriterLosesNothingFromFinishedFrames) {
    test::TempDir dir;
    const fs::path path = dir.file("player.db");
    std::mt19937 rng(20261222);
    std::int64_t verified = 0;
    int rounds_with_frames = 0;

    for (int round = 0; round < 50; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const std::optional<std::int64_t> reported =
            kill_at_random(round, rng, [&](int fd) { write_frames(path, fd); });
        PrefStore s = reopen_after_kill(path);
        const std::int64_t frame = s.get_long("frame");
        const std::int64_t k = s.get_long("K");
        if (reported) {
            ++rounds_with_frames;
            // Everything of the reported frame is there; at most the next frame's sets follow it.
            EXPECT_GE(frame, *reported);
            EXPECT_LE(frame, *reported + 1);
        }
        EXPECT_GE(frame, verified);
        if (frame > 0 || k > 0) {
            EXPECT_TRUE(k == frame || k == frame + 1) << "K " << k << ", frame " << frame;
            const std::string text = s.get_string("S");
            EXPECT_TRUE(text == frame_text(k) || (k == frame + 1 && text == frame_text(frame))) << text;
            if (k == frame) {
                EXPECT_EQ(s.get_int("I"), static_cast<std::int32_t>(frame % 1000000));
            }
        }
        verified = frame;
    }
    EXPECT_GT(rounds_with_frames, 25);
    EXPECT_GT(verified, 0);
    expect_no_broken_copies(dir.path());
}

// The game's way: each frame's changes in one batch, committed at the frame's end, and only then
// acknowledged (as the driver answers ok only for what is committed). Every frame touches a different
// slice of keys and drops one, so a half-saved frame would show.
constexpr int kSlots = 40;

std::string slot_key(int n) {
    return "slot" + std::to_string(n);
}

// A text of `size` bytes that tells its frame apart from the one before and after it.
std::string big_text(std::int64_t frame, std::size_t size) {
    return std::string(size, static_cast<char>('a' + frame % 26));
}

// With `big` > 0 every frame also rewrites a text of that size: records span pages (a kill may cut one
// anywhere) and the change log moves from file to file every few frames.
[[noreturn]] void write_batched_frames(const fs::path& path, int report_fd, std::size_t big) {
    alarm(10);
    PrefStore store = open_pref_store(path);
    for (std::int64_t i = store.get_long("frame") + 1;; ++i) {
        store.begin_batch();
        for (int n = 0; n < 6; ++n) store.set_long(slot_key(static_cast<int>((i * 7 + n) % kSlots)), i);
        store.delete_key(slot_key(static_cast<int>((i * 7 + 6) % kSlots)));
        store.set_string("S", frame_text(i));
        if (big > 0) store.set_string("BIG", big_text(i, big));
        store.set_long("frame", i);
        if (!store.commit()) _exit(4);
        if (write(report_fd, &i, sizeof i) != static_cast<ssize_t>(sizeof i)) _exit(3);
    }
}

// What the file must hold after frame `f` committed, slot by slot (0: absent), replayed from scratch.
std::vector<std::int64_t> slots_after(std::int64_t f) {
    std::vector<std::int64_t> slots(kSlots, 0);
    for (std::int64_t i = 1; i <= f; ++i) {
        for (int n = 0; n < 6; ++n) slots[static_cast<std::size_t>((i * 7 + n) % kSlots)] = i;
        slots[static_cast<std::size_t>((i * 7 + 6) % kSlots)] = 0;
    }
    return slots;
}

void kill_batched_writers(std::uint32_t seed, std::size_t big) {
    test::TempDir dir;
    const fs::path path = dir.file("player.db");
    std::mt19937 rng(seed);
    std::int64_t verified = 0;
    int rounds_with_frames = 0;

    for (int round = 0; round < 50; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const std::optional<std::int64_t> acknowledged =
            kill_at_random(round, rng, [&](int fd) { write_batched_frames(path, fd, big); });
        PrefStore s = reopen_after_kill(path);
        const std::int64_t frame = s.get_long("frame");
        if (acknowledged) {
            ++rounds_with_frames;
            // Every acknowledged frame is there; only the one committed but not yet reported may follow.
            EXPECT_GE(frame, *acknowledged);
            EXPECT_LE(frame, *acknowledged + 1);
        }
        EXPECT_GE(frame, verified);
        // The file holds exactly the state after a whole frame: nothing of a later one, nothing missing.
        const std::vector<std::int64_t> expected = slots_after(frame);
        for (int n = 0; n < kSlots; ++n) {
            const std::int64_t want = expected[static_cast<std::size_t>(n)];
            EXPECT_EQ(s.has_key(slot_key(n)), want != 0) << slot_key(n) << " after frame " << frame;
            EXPECT_EQ(s.get_long(slot_key(n)), want) << slot_key(n) << " after frame " << frame;
        }
        if (frame > 0) {
            EXPECT_EQ(s.get_string("S"), frame_text(frame));
            if (big > 0) {
                EXPECT_TRUE(s.get_string("BIG") == big_text(frame, big)) << "BIG after frame " << frame;
            }
        }
        verified = frame;
    }
    EXPECT_GT(rounds_with_frames, 25);
    EXPECT_GT(verified, 0);
    expect_no_broken_copies(dir.path());
}

TEST(SqlitePrefKill, KilledGameKeepsEveryAcknowledgedFrameWhole) {
    kill_batched_writers(20261225, 0);
}

TEST(SqlitePrefKill, KilledGameKeepsEveryAcknowledgedFrameWholeWhenFramesSpanPagesAndFiles) {
    kill_batched_writers(20261226, 20000);
}

}  // namespace
}  // namespace zel
