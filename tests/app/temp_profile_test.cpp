// A headless run without --store keeps its profile in a folder of its own and removes it at the end; a
// run killed outright leaves the folder, and the next run clears it, never the folder of a live run.
// The runs are the game itself, started as child processes and killed with SIGKILL.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "app/zelvano/temp_profile.h"

namespace zel {
namespace {

namespace fs = std::filesystem;

// The game running headless, its temporary folder under `tmpdir`, commands through a pipe.
class HeadlessChild {
public:
    explicit HeadlessChild(const fs::path& tmpdir) {
        int to_child[2], from_child[2];
        if (pipe(to_child) != 0 || pipe(from_child) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            dup2(to_child[0], 0);
            dup2(from_child[1], 1);
            close(to_child[1]);
            close(from_child[0]);
            setenv("TMPDIR", tmpdir.c_str(), 1);
            setenv("SDL_AUDIODRIVER", "dummy", 1);
            execl(ZELVANO_EXE, ZELVANO_EXE, "--headless", "--scene", "demo", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(to_child[0]);
        close(from_child[1]);
        in_ = to_child[1];
        out_ = from_child[0];
    }
    ~HeadlessChild() {
        if (in_ >= 0) close(in_);
        if (out_ >= 0) close(out_);
        if (pid_ > 0 && !waited_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }
    HeadlessChild(const HeadlessChild&) = delete;
    HeadlessChild& operator=(const HeadlessChild&) = delete;

    // Sends one command and returns its answer line; by then the game has made its profile folder.
    std::string ask(const std::string& command) {
        const std::string line = command + "\n";
        if (write(in_, line.data(), line.size()) != static_cast<ssize_t>(line.size()))
            return "(write failed)";
        std::string answer;
        char c = 0;
        while (read(out_, &c, 1) == 1 && c != '\n') answer += c;
        return answer;
    }
    int kill_outright() {
        kill(pid_, SIGKILL);
        return wait_exit();
    }
    int quit() {
        ask("quit");
        return wait_exit();
    }

private:
    int wait_exit() {
        int status = 0;
        waitpid(pid_, &status, 0);
        waited_ = true;
        return status;
    }
    pid_t pid_ = -1;
    int in_ = -1, out_ = -1;
    bool waited_ = false;
};

std::set<std::string> run_folders(const fs::path& parent) {
    std::set<std::string> out;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(parent, ec)) out.insert(e.path().filename().string());
    return out;
}

TEST(TempProfile, AKilledRunsFolderIsClearedByTheNextRunAndALiveRunsIsKept) {
    const fs::path tmp = fs::path(::testing::TempDir()) / ("temp_profile_test_" + std::to_string(getpid()));
    fs::remove_all(tmp);
    fs::create_directories(tmp);
    const fs::path parent = tmp / ("zelvano-headless-" + std::to_string(getuid()));

    HeadlessChild alive(tmp);
    ASSERT_EQ(alive.ask("set V0017 int 3"), "ok");
    const auto after_alive = run_folders(parent);
    ASSERT_EQ(after_alive.size(), 1u);
    {
        HeadlessChild killed(tmp);
        ASSERT_EQ(killed.ask("set V0017 int 4"), "ok");
        const int status = killed.kill_outright();
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    }
    ASSERT_EQ(run_folders(parent).size(), 2u) << "a killed run cannot clean up after itself";

    // A folder whose run died before it locked it: cleared once it is old, left while it is new.
    fs::create_directories(parent / "run-unlocked-old");
    fs::last_write_time(parent / "run-unlocked-old",
                        fs::file_time_type::clock::now() - std::chrono::hours(1));
    fs::create_directories(parent / "run-unlocked-new");
    fs::create_directories(parent / "someone-else");  // not a run folder: never touched

    HeadlessChild next(tmp);
    EXPECT_EQ(next.ask("get V0017 int"), "V0017=0") << "a fresh profile, not the killed run's";
    const auto during = run_folders(parent);
    EXPECT_EQ(during.size(), 4u);
    EXPECT_TRUE(during.count(*after_alive.begin())) << "the live run's folder stays";
    EXPECT_TRUE(during.count("run-unlocked-new"));
    EXPECT_TRUE(during.count("someone-else"));
    EXPECT_EQ(alive.ask("get V0017 int"), "V0017=3") << "and its profile still works";

    EXPECT_EQ(next.quit(), 0);
    EXPECT_EQ(alive.quit(), 0);
    EXPECT_EQ(run_folders(parent), (std::set<std::string>{"run-unlocked-new", "someone-else"}))
        << "a run that ends removes its own folder";
    fs::remove_all(tmp);
}

TEST(TempProfile, AParentThatIsNotOursIsNotUsed) {
    const fs::path tmp = fs::path(::testing::TempDir()) / ("temp_profile_parent_" + std::to_string(getpid()));
    fs::remove_all(tmp);
    fs::create_directories(tmp / "elsewhere");
    // A link planted where the parent would be, and a parent others can write to.
    fs::create_directory_symlink(tmp / "elsewhere", tmp / "linked");
    fs::create_directories(tmp / "open");
    fs::permissions(tmp / "open", fs::perms::all);
    for (const char* name : {"linked", "open"}) {
        TempProfile p(tmp / name);
        EXPECT_TRUE(p.file().empty()) << name;
    }
    EXPECT_TRUE(fs::is_empty(tmp / "elsewhere"));
    TempProfile ours(tmp / "ours");
    EXPECT_FALSE(ours.file().empty());
    EXPECT_TRUE(fs::is_directory(ours.dir()));
    fs::remove_all(tmp);
}

}  // namespace
}  // namespace zel
