// The change log's file: locking, reading, appending and cutting.
#include "platform/store/change_log_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace zel {

// Keeps an append-only file whose length is tracked in memory, so that a write failing part way
// can be cut back to the last whole record. open() seeds that length from fstat(); append() moves
// it on only when all its bytes are in, and truncate() resets it. When a cut fails, cut_pending_
// carries it over to the next append, which must manage it before writing anything.
ChangeLogFile::Opened ChangeLogFile::open(const std::filesystem::path& path, bool lock,
                                          std::unique_ptr<ChangeLogFile>& out, std::string& why) {
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0) {
        why = std::strerror(errno);
        return Opened::Failed;
    }
    // flock() belongs to this open of the file, so a second open is refused even within one
    // process; LOCK_NB reports that at once instead of waiting.
    if (lock && flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int e = errno;
        ::close(fd);
        if (e == EWOULDBLOCK) return Opened::InUse;
        why = std::string("cannot lock it: ") + std::strerror(e);
        return Opened::Failed;
    }
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        why = S_ISREG(st.st_mode) ? std::strerror(errno) : "not a regular file";
        ::close(fd);
        return Opened::Failed;
    }
    out.reset(new ChangeLogFile(fd, static_cast<std::size_t>(st.st_size)));
    return Opened::Owned;
}

// Reads through a descriptor of its own and takes no lock, so it works while a store holds the
// file.
std::optional<std::string> ChangeLogFile::read_all(const std::filesystem::path& path, std::string& why) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) return std::string();
        why = std::strerror(errno);
        return std::nullopt;
    }
    std::string bytes;
    char buf[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            why = std::strerror(errno);
            ::close(fd);
            return std::nullopt;
        }
        bytes.append(buf, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return bytes;
}

ChangeLogFile::~ChangeLogFile() {
    ::close(fd_);  // and with it the lock
}

bool ChangeLogFile::append(std::string_view bytes, int& error) {
    if (cut_pending_) {
        if (!truncate(size_, error)) return false;
    }
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            error = n < 0 ? errno : ENOSPC;
            // Whatever part went in must go again, or the next record would follow a broken one.
            if (done > 0 || n < 0) {
                // With size_ at 100 and 12 of 30 bytes written, this cuts 112 back to 100. The
                // caller gets the write's error, not the cut's.
                int ignored = 0;
                if (!truncate(size_, ignored)) cut_pending_ = true;
            }
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    size_ += bytes.size();
    return true;
}

// On failure size_ keeps its old value, the length append() cuts to when it tries again.
bool ChangeLogFile::truncate(std::size_t size, int& error) {
    while (ftruncate(fd_, static_cast<off_t>(size)) != 0) {
        if (errno == EINTR) continue;
        error = errno;
        cut_pending_ = true;
        return false;
    }
    size_ = size;
    cut_pending_ = false;
    return true;
}

}  // namespace zel
