// The profile of a headless run that names no --store: a fresh folder, removed when the run ends.
//
// Every such folder lives under one parent per user ($TMPDIR/zelvano-headless-<uid>) and holds a file
// "lock" that its run keeps locked while it lives. The kernel drops that lock however the process
// ends, SIGKILL included, so each new run removes the folders whose lock it can take: those of runs
// that are gone.
#pragma once

#include <filesystem>

namespace zel {

class TempProfile {
public:
    // Makes the folder under `parent` (empty: headless_profile_parent()), after removing stale ones.
    explicit TempProfile(const std::filesystem::path& parent = {});
    ~TempProfile();
    TempProfile(const TempProfile&) = delete;
    TempProfile& operator=(const TempProfile&) = delete;

    // The profile file inside the folder; empty when no folder could be made (the run then keeps its
    // values in memory).
    std::filesystem::path file() const;
    const std::filesystem::path& dir() const { return dir_; }

private:
    std::filesystem::path dir_;
    int lock_fd_ = -1;
};

// $TMPDIR (else /tmp)/zelvano-headless-<uid>.
std::filesystem::path headless_profile_parent();

// Removes the run folders under `parent` whose run has ended; returns how many it removed. A folder
// with no lock file yet is left alone unless it is older than a minute (its run died while making it).
int remove_stale_profiles(const std::filesystem::path& parent);

}  // namespace zel
