// The headless driver: reads commands one per line and answers each with exactly one line, flushed at
// once, so another program (a test, a simulation, a QA script) can play the game line by line.
// Diagnostic lines, when echoed ("log on"), come before the answer and start with "# ". Answers and
// diagnostics are kept to one line by escaping (see one_line); a line longer than kMaxLineBytes is
// answered with one error line and skipped.
#pragma once

#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "engine/world.h"
#include "platform/headless/headless_platform.h"
#include "state/pref_store.h"

namespace zel {

class Driver {
public:
    // Renders the current scene into a PNG file; returns an empty text on success, else the reason.
    using ScreenshotFn = std::function<std::string(const std::string& path)>;

    Driver(HeadlessPlatform& platform, PrefStore& store, ScreenshotFn screenshot);

    // The longest command line read; a longer one is dropped unread, so no input grows memory unbounded.
    static constexpr std::size_t kMaxLineBytes = 64 * 1024;
    // `text` as one printable line: a backslash becomes \\, line feed \n, carriage return \r, tab \t,
    // and any other byte below 0x20, and 0x7f, \xHH. Other bytes (UTF-8 text) pass unchanged.
    static std::string one_line(std::string_view text);

    // Runs one command line and returns its answer as one line (without a newline). Blank lines and
    // lines starting with "#" answer "ok" and do nothing. A command whose change the profile refused to
    // save answers an error, whatever it did.
    std::string execute(std::string_view line);
    // Reads commands until the end of the input or "quit".
    void run(std::istream& in, std::ostream& out);
    bool quit_requested() const { return quit_; }

    // Where echoed diagnostic lines go while "log on" is in force.
    void set_echo(std::function<void(std::string_view)> echo) { echo_ = std::move(echo); }

    // A command of the driver: its name, what follows it, and a line for --help. Later parts of the game
    // add their own with add_command.
    struct Args {
        std::vector<std::string> words;  // after the command name
        std::string rest;                // the text after the command name, as typed
        // The typed text after the first n words, spaces inside it kept.
        std::string tail(std::size_t n) const;
        // Everything after the command name as one object name ("BOXF (3)"), without surrounding spaces.
        std::string name() const;
    };
    using Handler = std::function<std::string(const Args&)>;
    void add_command(std::string name, std::string usage, std::string help, Handler run);
    // Every command with its usage and help, one per line.
    std::string help() const;

    // Helpers for command handlers.
    static std::string error(std::string_view command, std::string_view what);
    GameObject* find_object(std::string_view name) const;

private:
    struct Command {
        std::string name, usage, help;
        Handler run;
    };
    void add_core_commands();
    std::string answer(std::string_view line);  // execute before escaping
    std::string tap_point(std::string_view command, const std::string& name, Vec2& at) const;

    HeadlessPlatform& platform_;
    PrefStore& store_;
    ScreenshotFn screenshot_;
    std::vector<Command> commands_;
    std::function<void(std::string_view)> echo_;
    bool log_on_ = false;
    bool quit_ = false;
    Vec2 last_pointer_{};
};

}  // namespace zel
