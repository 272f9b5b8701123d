/*
 * Parses the command line into one Options value and holds the help text. The parser walks the
 * arguments once from left to right, checks values as it reads them, and after the walk refuses
 * options that exclude each other. The first fault ends the parse: the reason goes into the
 * caller's error string and no options come back. The number and date helpers accept a value only
 * when the whole text is used up.
 */
#include "app/zelvano/options.h"

#include <charconv>
#include <fstream>
#include <utility>

#include "scenes/slot_scene.h"
#include "slots/rules/machine_catalogue.h"

namespace zel {
namespace {

// from_chars skips no leading spaces and takes no plus sign, and comparing p with the end refuses
// leftovers: "12x" stops at the x and fails, as does an empty string. After such a failure out may
// already hold the 12, so callers must test the result before using it.
bool to_int(const std::string& s, int& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}

// "YYYY-MM-DDTHH:MM:SS" (a space may stand for the T), a real date and time.
std::optional<DateTime> to_date_time(const std::string& s) {
    // The length is tested first, which keeps the fixed positions below inside the string. The 19
    // characters are 10 for the date, 1 for the separator and 8 for the time.
    if (s.size() != 19 || s[4] != '-' || s[7] != '-' || (s[10] != 'T' && s[10] != ' ') || s[13] != ':' ||
        s[16] != ':') {
        return std::nullopt;
    }
    CivilTime c;
    // Each pair is a start position and the field it fills. In 2031-04-09T18:05:30 the month is
    // read at 5 and the minute at 14.
    const std::pair<std::size_t, int*> fields[] = {{0, &c.year},  {5, &c.month},   {8, &c.day},
                                                   {11, &c.hour}, {14, &c.minute}, {17, &c.second}};
    for (const auto& [at, out] : fields) {
        const std::size_t len = at == 0 ? 4 : 2;
        const char* b = s.data() + at;
        auto [p, ec] = std::from_chars(b, b + len, *out);
        // A field must fill its whole width. If the two characters for the hour are "7:", parsing
        // stops after one, p falls short of b + len and the text is refused.
        if (ec != std::errc() || p != b + len) return std::nullopt;
    }
    // The loop proves only the shape, so a month of 13 gets this far. The validity check has to
    // come before the conversion to a DateTime.
    if (!is_valid(c)) return std::nullopt;
    return DateTime::from_civil(c);
}

}  // namespace

// An option given twice keeps the later value, since each one simply overwrites its field. Help
// does not stop the walk, so a bad option next to it is still reported as an error.
std::optional<Options> parse_options(const std::vector<std::string>& args, std::string& error) {
    Options o;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next argument whatever it looks like and moves i past it, so the loop does not
        // read the value as an option. "--script --headless" therefore names a script called
        // "--headless" and leaves headless off. As the last argument, an option that needs a value
        // fails here with the error already set.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--script") {
            if (!value(o.script)) return std::nullopt;
        } else if (a == "--store") {
            if (!value(o.store)) return std::nullopt;
        } else if (a == "--scene") {
            if (!value(o.scene)) return std::nullopt;
        } else if (a == "--assets") {
            if (!value(o.assets)) return std::nullopt;
        } else if (a == "--culture") {
            if (!value(o.culture)) return std::nullopt;
        } else if (a == "--seed") {
            if (!value(v)) return std::nullopt;
            std::uint64_t s = 0;
            // The target is unsigned, so a minus sign is refused, and a number beyond 64 bits
            // comes back as an error instead of wrapping round.
            auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), s);
            if (ec != std::errc() || p != v.data() + v.size()) {
                error = "--seed needs a whole number, got '" + v + "'";
                return std::nullopt;
            }
            o.seed = s;
        } else if (a == "--now") {
            if (!value(v)) return std::nullopt;
            o.now = to_date_time(v);
            if (!o.now) {
                error = "--now needs a date and time as YYYY-MM-DDTHH:MM:SS, got '" + v + "'";
                return std::nullopt;
            }
        } else if (a == "--machine") {
            if (!value(v)) return std::nullopt;
            int id = 0;
            // The parse comes first so that the catalogue is asked only about a number that was
            // really read.
            if (!to_int(v, id) || !valid_machine(id)) {
                error = "--machine needs a machine number from 1 to 9, got '" + v + "'";
                return std::nullopt;
            }
            o.machine = id;
        } else if (a == "--size") {
            if (!value(v)) return std::nullopt;
            auto x = v.find('x');
            // "540x960" splits at position 3 into "540" and "960". The npos test must stay first,
            // because npos + 1 wraps to 0 and the second half would be the whole text. A second x,
            // as in "540x960x2", stays in the height and fails there. The limits are compared only
            // once both numbers have parsed.
            if (x == std::string::npos || !to_int(v.substr(0, x), o.width) ||
                !to_int(v.substr(x + 1), o.height) || o.width < 64 || o.height < 64 || o.width > 8192 ||
                o.height > 8192) {
                error = "--size needs WIDTHxHEIGHT (64 to 8192 pixels each), got '" + v + "'";
                return std::nullopt;
            }
        } else if (a == "--server") {
            if (!value(o.server)) return std::nullopt;
        } else if (a == "--offline") {
            o.offline = true;
        } else if (a == "--server-secret-file") {
            if (!value(o.server_secret_file)) return std::nullopt;
        } else if (a == "--server-ca") {
            if (!value(o.server_ca)) return std::nullopt;
            // The file is opened and closed at once, just to report an unreadable path at the
            // start. Its contents are not examined here.
            if (!std::ifstream(o.server_ca)) {
                error = "--server-ca: cannot read '" + o.server_ca + "'";
                return std::nullopt;
            }
        } else {
            error = "unknown option '" + a + "' (try --help)";
            return std::nullopt;
        }
    }
    // Checked after the walk so that the order of the two options makes no difference. Naming the
    // slot scene together with a machine is allowed, because both ask for the same screen.
    if (o.machine && !o.scene.empty() && o.scene != kSlotScene) {
        error = "--machine opens the slot screen; it cannot go with --scene " + o.scene;
        return std::nullopt;
    }
    // An empty server address counts as none given, so it does not clash with offline play.
    if (o.offline && !o.server.empty()) {
        error = "--offline plays without a server; it cannot go with --server";
        return std::nullopt;
    }
    return o;
}

// The text ends with the rules for headless commands because main prints the driver's own command
// list straight after it. The defaults and ranges are written out by hand, so a change to Options
// or to the checks in parse_options has to be repeated here.
std::string options_help() {
    return "Usage: zelvano [options]\n"
           "\n"
           "Plays Zelvano in a window, or headless for tests and scripted play.\n"
           "\n"
           "Options:\n"
           "  --headless          no window: virtual time in 1/60 s frames, commands from a script\n"
           "  --script FILE       headless: read commands from FILE (default: standard input)\n"
           "  --store PATH        the player's profile file (default: headless a fresh temporary file,\n"
           "                      window the profile in the user's data folder)\n"
           "  --scene NAME        open this scene first\n"
           "  --seed N            seed the game's random numbers\n"
           "  --machine N         open the slot screen on machine N (1-9), as the 'machine' command does\n"
           "  --now TIME          the device's local time at the start, as YYYY-MM-DDTHH:MM:SS (default:\n"
           "                      the machine's); with --seed a headless run replays the same game\n"
           "  --size WxH          window (or headless screen) size in pixels, default 540x960\n"
           "  --assets DIR        folder holding sheets/ and fonts/ (default: the installed art)\n"
           "  --culture NAME      number and date forms, e.g. en-US (default), de-DE, fr-FR\n"
           "  --server URL        play against the game server at URL (default: the game's own server,\n"
           "                      started inside the game on 127.0.0.1, its data beside the profile)\n"
           "  --offline           play without a game server (what needs one waits)\n"
           "  --server-secret-file FILE  the shared secret of the server (its first line); the game's own\n"
           "                      server makes one up when none is given. Also read from\n"
           "                      $ZELVANO_PASW. Never shown.\n"
           "  --server-ca FILE    trust the certificate authorities in FILE (PEM) for the game server\n"
           "                      instead of the system's; the server is still verified\n"
           "  --help              this text\n"
           "\n"
           "Keys in the window: Escape is the Back key. Without an accelerometer the window stands for the\n"
           "device: taller than wide is upright, wider than tall is on its side; U turns it upside down\n"
           "and N upright again.\n"
           "\n"
           "Headless commands (one per line; each answers exactly one line, 'ok' when there is no value,\n"
           "'error: ...' when it could not be done, or when a change it made could not be saved to the\n"
           "profile). In answers and '# ' lines a backslash is written \\\\, a line feed \\n, a carriage "
           "return\n"
           "\\r, a tab \\t and any other control byte \\xHH. A line longer than 64 KiB is answered with one\n"
           "error and skipped.\n";
}

}  // namespace zel
