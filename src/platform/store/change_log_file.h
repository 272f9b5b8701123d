// One of the two files beside a profile ("<profile>-changes", "<profile>-changes2") that a frame's
// changes are appended to before they reach the database. An append is one write(): once it returns the
// record is in the kernel's hands and survives a kill of the process. One store at a time owns the pair
// (an exclusive lock on the first).
#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace zel {

class ChangeLogFile {
public:
    enum class Opened { Owned, InUse, Failed };

    // Opens or creates the file (owner-only) and, with `lock`, locks it. `InUse`: another store holds
    // the lock (the file is still readable with read_all); `Failed`: with the reason in `why`.
    static Opened open(const std::filesystem::path& path, bool lock, std::unique_ptr<ChangeLogFile>& out,
                       std::string& why);
    // The whole file as it is now (a missing file is empty); nothing, with the reason, when unreadable.
    static std::optional<std::string> read_all(const std::filesystem::path& path, std::string& why);

    ChangeLogFile(const ChangeLogFile&) = delete;
    ChangeLogFile& operator=(const ChangeLogFile&) = delete;
    ~ChangeLogFile();

    // Appends `bytes` at the end; on failure (errno in `error`) the file is cut back to where it was, so
    // a half-written record never sits before the next one.
    bool append(std::string_view bytes, int& error);
    // Cuts the file to `size` bytes.
    bool truncate(std::size_t size, int& error);
    std::size_t size() const { return size_; }

private:
    ChangeLogFile(int fd, std::size_t size) : fd_(fd), size_(size) {}
    int fd_;
    std::size_t size_;
    bool cut_pending_ = false;  // a failed append could not be cut back yet
};

}  // namespace zel
