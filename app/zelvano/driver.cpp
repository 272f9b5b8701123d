/*
 * Turns lines of text into commands and their answers. run() reads lines of bounded length and
 * gives them to execute(), which escapes whatever answer() returns. answer() splits the line,
 * finds the handler by name, runs it and commits the store before replying. The command table
 * starts with the core commands and can be extended or overridden through add_command(). Handlers
 * steer the loop through two flags, one to quit and one to echo diagnostics.
 */
#include "app/zelvano/driver.h"

#include <istream>
#include <ostream>
#include <sstream>

#include "engine/log.h"

namespace zel {

std::string Driver::one_line(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char ch : text) {
        // Where char is signed, UTF-8 bytes are negative and would pass the "< 0x20" test below;
        // as unsigned they stay at 0x80 or above and go out unchanged.
        const auto c = static_cast<unsigned char>(ch);
        switch (c) {
            // Escaped too, so a typed backslash followed by n stays distinct from a real line
            // feed.
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (c < 0x20 || c == 0x7f) {
                    static constexpr char kHex[] = "0123456789abcdef";
                    out += "\\x";
                    // High half first: byte 0x1b becomes \x1b.
                    out += kHex[c >> 4];
                    out += kHex[c & 0xf];
                } else {
                    out += ch;
                }
        }
    }
    return out;
}

Driver::Driver(HeadlessPlatform& platform, PrefStore& store, ScreenshotFn screenshot)
    : platform_(platform), store_(store), screenshot_(std::move(screenshot)) {
    add_core_commands();
}

void Driver::add_command(std::string name, std::string usage, std::string help_line, Handler run) {
    // A name already present is replaced where it stands, so the table holds no duplicates and the
    // help keeps its order.
    for (Command& c : commands_) {
        if (c.name == name) {
            c = {std::move(name), std::move(usage), std::move(help_line), std::move(run)};
            return;
        }
    }
    commands_.push_back({std::move(name), std::move(usage), std::move(help_line), std::move(run)});
}

std::string Driver::help() const {
    std::string out;
    for (const Command& c : commands_) {
        std::string head = c.name + (c.usage.empty() ? "" : " " + c.usage);
        // Lines the help texts up in one column; a longer head keeps its full length and pushes
        // its help to the right.
        if (head.size() < 40) head.resize(40, ' ');
        out += "  " + head + " " + c.help + "\n";
    }
    return out;
}

// Trims just the end, because answer() has already removed the blanks in front.
std::string Driver::Args::name() const {
    const std::size_t end = rest.find_last_not_of(" \t\r");
    return end == std::string::npos ? std::string() : rest.substr(0, end + 1);
}

// For the text "K string  a b" and n = 2 the position stops after "string", one blank is dropped
// and " a b" is returned. Empty when nothing follows the nth word.
std::string Driver::Args::tail(std::size_t n) const {
    std::size_t pos = 0;
    for (std::size_t i = 0; i < n; ++i) {
        pos = rest.find_first_not_of(" \t", pos);
        if (pos == std::string::npos) return {};
        pos = rest.find_first_of(" \t", pos);
        if (pos == std::string::npos) return {};
    }
    // One separator belongs to the command; a value may itself start with spaces.
    return pos < rest.size() ? rest.substr(pos + 1) : std::string();
}

std::string Driver::error(std::string_view command, std::string_view what) {
    return "error: " + std::string(command) + ": " + std::string(what);
}

GameObject* Driver::find_object(std::string_view name) const {
    return platform_.world().find_any(name);
}

std::string Driver::execute(std::string_view line) {
    return one_line(answer(line));
}

std::string Driver::answer(std::string_view line) {
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.remove_suffix(1);
    std::size_t start = line.find_first_not_of(" \t");
    if (start == std::string_view::npos || line[start] == '#') return "ok";
    line.remove_prefix(start);
    std::size_t end = line.find_first_of(" \t");
    std::string name(line.substr(0, end));
    Args args;
    if (end != std::string_view::npos) {
        std::string_view rest = line.substr(end);
        // With blanks alone after the name the search finds nothing, and the minimum turns that
        // into removing the whole rest.
        rest.remove_prefix(std::min(rest.find_first_not_of(" \t"), rest.size()));
        args.rest = std::string(rest);
        std::istringstream words{args.rest};
        for (std::string w; words >> w;) args.words.push_back(w);
    }
    for (const Command& c : commands_) {
        if (c.name != name) continue;
        // A command must never take the game down: anything thrown becomes the error answer.
        const std::uint64_t refused_before = store_.refused_saves();
        std::string answer;
        try {
            answer = c.run(args);
        } catch (const std::exception& e) {
            answer = error(name, e.what());
        } catch (...) {
            answer = error(name, "failed");
        }
        // An answer promises that the command's changes are on disk: none may still wait in a batch.
        store_.commit();
        // A change the profile refused would be lost at the next start: the command must not say ok.
        if (store_.refused_saves() != refused_before && store_.unsaved_count() > 0 &&
            answer.rfind("error:", 0) != 0) {
            // Reached when the refusal count moved during this command, something is still unsaved
            // and the handler gave no error of its own, which would be kept instead.
            const std::string why = store_.last_refusal();
            answer =
                error(name, std::to_string(store_.unsaved_count()) + " change(s) not saved to the profile" +
                                (why.empty() ? std::string() : " (" + why + ")") +
                                "; kept in memory, saved once the profile takes them");
        }
        return answer;
    }
    return "error: unknown command '" + name + "' (try help)";
}

namespace {

// Reads one line into `line`, keeping at most Driver::kMaxLineBytes of it; the rest of a longer line is
// read and dropped, and `too_long` says so. False at the end of the input.
bool read_line(std::istream& in, std::string& line, bool& too_long) {
    line.clear();
    too_long = false;
    // Reads the buffer directly, which leaves the stream's state untouched; the end of input
    // therefore has to be marked by hand below.
    std::streambuf* buf = in.rdbuf();
    if (buf == nullptr || !in.good()) return false;
    bool any = false;
    for (;;) {
        const int c = buf->sbumpc();
        if (c == std::char_traits<char>::eof()) {
            in.setstate(std::ios::eofbit);
            // A last line without a line feed still counts as a line; the next call then finds the
            // end mark and returns false.
            return any;
        }
        any = true;
        if (c == '\n') return true;
        if (line.size() < Driver::kMaxLineBytes) {
            line.push_back(static_cast<char>(c));
        } else {
            // Keeps reading up to the line feed, so the remainder is not taken for another
            // command.
            too_long = true;
        }
    }
}

}  // namespace

void Driver::run(std::istream& in, std::ostream& out) {
    // The sink refers to `out` and to this driver, so the previous one is kept here and put back
    // when the loop ends.
    auto sink = set_log_sink([this, &out](std::string_view l) {
        // "log on" sends diagnostics to the output; with it off they go to the echo function, if
        // one is set.
        if (log_on_) {
            out << "# " << one_line(l) << '\n';
            out.flush();
        } else if (echo_) {
            echo_(one_line(l));
        }
    });
    std::string line;
    bool too_long = false;
    // The quit flag is tested before reading, so "quit" still gets its answer and no later line is
    // consumed.
    while (!quit_ && read_line(in, line, too_long)) {
        if (too_long) {
            out << "error: line longer than " << kMaxLineBytes << " bytes, skipped" << '\n';
        } else {
            out << execute(line) << '\n';
        }
        out.flush();
    }
    set_log_sink(std::move(sink));
}

}  // namespace zel
