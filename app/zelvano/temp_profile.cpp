// Headless profile folders: making one with its lock, and clearing those whose run is gone.
#include "app/zelvano/temp_profile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <system_error>

#include "engine/log.h"

namespace zel {
namespace {

namespace fs = std::filesystem;

constexpr const char* kRunPrefix = "run-";
constexpr const char* kLockName = "lock";
constexpr auto kUnlockedGrace = std::chrono::minutes(1);

// The parent must be ours: a directory we own, not a link another user planted.
bool usable_parent(const fs::path& parent) {
    if (mkdir(parent.c_str(), 0700) != 0 && errno != EEXIST) return false;
    struct stat st {};
    if (lstat(parent.c_str(), &st) != 0) return false;
    return S_ISDIR(st.st_mode) && st.st_uid == getuid() && (st.st_mode & 0077) == 0;
}

// Removes `dir` if its run has ended: its lock can be taken, or it never got one and is old.
bool remove_if_stale(const fs::path& dir) {
    const fs::path lock = dir / kLockName;
    const int fd = open(lock.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC);
    std::error_code ec;
    if (fd < 0) {
        if (errno != ENOENT) return false;
        const auto written = fs::last_write_time(dir, ec);
        if (ec || fs::file_time_type::clock::now() - written < kUnlockedGrace) return false;
    } else if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        close(fd);
        return false;  // its run is alive
    }
    fs::remove_all(dir, ec);
    if (fd >= 0) close(fd);
    return !ec;
}

}  // namespace

fs::path headless_profile_parent() {
    std::error_code ec;
    fs::path base = fs::temp_directory_path(ec);  // $TMPDIR when set
    if (ec) base = "/tmp";
    return base / ("zelvano-headless-" + std::to_string(getuid()));
}

int remove_stale_profiles(const fs::path& parent) {
    int removed = 0;
    std::error_code ec;
    for (fs::directory_iterator it(parent, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.rfind(kRunPrefix, 0) != 0 || !it->is_directory(ec) || it->is_symlink(ec)) continue;
        if (remove_if_stale(it->path())) ++removed;
    }
    return removed;
}

TempProfile::TempProfile(const fs::path& parent_in) {
    const fs::path parent = parent_in.empty() ? headless_profile_parent() : parent_in;
    if (!usable_parent(parent)) {
        log_line("headless profile: cannot use " + parent.string() + "; keeping values in memory only");
        return;
    }
    remove_stale_profiles(parent);
    std::string templ = (parent / (std::string(kRunPrefix) + "XXXXXX")).string();
    if (mkdtemp(templ.data()) == nullptr) {
        log_line("headless profile: cannot make a folder in " + parent.string() +
                 "; keeping values in memory only");
        return;
    }
    dir_ = templ;
    // Locked before it takes its name, so a cleaner never finds the lock file unlocked while we live.
    const fs::path fresh = dir_ / "lock.new";
    lock_fd_ = open(fresh.c_str(), O_CREAT | O_EXCL | O_RDWR | O_CLOEXEC, 0600);
    if (lock_fd_ >= 0 && flock(lock_fd_, LOCK_EX) == 0 &&
        rename(fresh.c_str(), (dir_ / kLockName).c_str()) == 0) {
        // The pid is for a person looking in; the lock is what counts.
        const std::string pid = std::to_string(getpid()) + "\n";
        [[maybe_unused]] const ssize_t written = write(lock_fd_, pid.data(), pid.size());
    } else {
        log_line("headless profile: cannot lock " + dir_.string() +
                 "; it may be left behind if the run is killed");
    }
}

TempProfile::~TempProfile() {
    std::error_code ec;
    if (!dir_.empty()) fs::remove_all(dir_, ec);
    if (lock_fd_ >= 0) close(lock_fd_);
}

fs::path TempProfile::file() const {
    return dir_.empty() ? fs::path() : dir_ / "profile.db";
}

}  // namespace zel
