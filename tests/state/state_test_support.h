// Test helpers for the store tests: capturing diagnostic lines and a scratch directory per test.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/log.h"

namespace zel::test {

// Collects every diagnostic line written while it lives.
class LogCapture {
public:
    LogCapture() {
        // The sink captures this, so the object must stay where it was built, which is why copying
        // is deleted. Captures that overlap have to end in reverse order, since each puts back the
        // sink it replaced.
        previous_ = set_log_sink([this](std::string_view line) { lines_.emplace_back(line); });
    }
    ~LogCapture() { set_log_sink(std::move(previous_)); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<std::string>& lines() const { return lines_; }
    // Counts lines, not occurrences: a line holding the text twice adds one.
    std::size_t count_containing(std::string_view part) const {
        std::size_t n = 0;
        for (const std::string& l : lines_) n += l.find(part) != std::string::npos ? 1 : 0;
        return n;
    }
    void clear() { lines_.clear(); }

private:
    LogSink previous_;
    std::vector<std::string> lines_;
};

class TempDir {
public:
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "zelvano-state-XXXXXX").string();
        // mkdtemp fills in the X characters in place, so it needs a writable buffer; on failure
        // path_ stays empty and the destructor removes nothing.
        if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
    }
    ~TempDir() {
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path file(std::string_view name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

// A file that cannot be opened reads as an empty string, the same as an empty file.
inline std::string read_bytes(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void write_bytes(const std::filesystem::path& p, std::string_view bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::filesystem::path with_suffix(const std::filesystem::path& p, std::string_view suffix) {
    std::filesystem::path out = p;
    // Appends to the name itself: "a.ini" with ".bak" gives "a.ini.bak", where operator/ would
    // make a child path.
    out += std::string(suffix);
    return out;
}

}  // namespace zel::test
