#include "app/zelvano/driver.h"

#include <istream>
#include <ostream>
#include <sstream>

#include "engine/log.h"

namespace zel {

Driver::Driver(HeadlessPlatform& platform, PrefStore& store, ScreenshotFn screenshot)
    : platform_(platform), store_(store), screenshot_(std::move(screenshot)) {
    add_core_commands();
}

void Driver::add_command(std::string name, std::string usage, std::string help_line, Handler run) {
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
        if (head.size() < 40) head.resize(40, ' ');
        out += "  " + head + " " + c.help + "\n";
    }
    return out;
}

std::string Driver::Args::name() const {
    const std::size_t end = rest.find_last_not_of(" \t\r");
    return end == std::string::npos ? std::string() : rest.substr(0, end + 1);
}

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
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.remove_suffix(1);
    std::size_t start = line.find_first_not_of(" \t");
    if (start == std::string_view::npos || line[start] == '#') return "ok";
    line.remove_prefix(start);
    std::size_t end = line.find_first_of(" \t");
    std::string name(line.substr(0, end));
    Args args;
    if (end != std::string_view::npos) {
        std::string_view rest = line.substr(end);
        rest.remove_prefix(std::min(rest.find_first_not_of(" \t"), rest.size()));
        args.rest = std::string(rest);
        std::istringstream words{args.rest};
        for (std::string w; words >> w;) args.words.push_back(w);
    }
    for (const Command& c : commands_) {
        if (c.name != name) continue;
        // A command must never take the game down: anything thrown becomes the error answer.
        try {
            return c.run(args);
        } catch (const std::exception& e) {
            return error(name, e.what());
        } catch (...) {
            return error(name, "failed");
        }
    }
    return "error: unknown command '" + name + "' (try help)";
}

void Driver::run(std::istream& in, std::ostream& out) {
    auto sink = set_log_sink([this, &out](std::string_view l) {
        if (log_on_) {
            out << "# " << l << '\n';
            out.flush();
        } else if (echo_) {
            echo_(l);
        }
    });
    for (std::string line; !quit_ && std::getline(in, line);) {
        out << execute(line) << '\n';
        out.flush();
    }
    set_log_sink(std::move(sink));
}

}  // namespace zel
