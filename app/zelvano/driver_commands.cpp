// The driver's own commands: time, scenes, the player's store, touches, looks at objects, pictures.
#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>

#include "app/zelvano/driver.h"
#include "engine/collider.h"
#include "engine/draw_list.h"
#include "engine/render_components.h"
#include "engine/state_hash.h"

namespace zel {
namespace {

// A command runs at most a day of virtual time, so a mistyped number cannot hang a script.
constexpr double kMaxWaitSeconds = 86400;
// 86400 s at 60 frames each is 5,184,000 frames, the same day as the limit in seconds.
constexpr std::int64_t kMaxFrames = 86400 * 60;

}  // namespace

namespace {

// The whole text must be the number: "12x" stops before the end and fails, as do empty text and
// values too large for T. A leading plus is skipped because from_chars does not accept one. `out`
// may already be written when the answer is false, so use it only on true.
template <class T>
bool parse_number(const std::string& s, T& out) {
    const char* b = s.data();
    const char* e = b + s.size();
    if (b != e && *b == '+') ++b;
    auto [p, ec] = std::from_chars(b, e, out);
    return ec == std::errc() && p == e;
}

bool parse_float(const std::string& s, float& out) {
    if (!parse_number(s, out)) return false;
    // from_chars also reads "inf" and "nan", which must not reach the store, the clock or the
    // accelerometer.
    return std::isfinite(out);
}

// Gives the shortest text that reads back as the same float, so 0.1f prints as "0.1" and not with
// its rounding digits.
std::string format_float(float f) {
    char buf[32];
    auto [p, ec] = std::to_chars(buf, buf + sizeof buf, f);
    return ec == std::errc() ? std::string(buf, p) : "0";
}

}  // namespace

// Called from the constructor, so these come first in the help and later parts can replace them by
// name. The handlers capture `this`, so the driver must stay where it is while they can be called.
// They return std::string("ok") because all returns of such a lambda must have one type, and
// error() returns a string.
void Driver::add_core_commands() {
    add_command("seed", "N", "reseed the game's random numbers", [this](const Args& a) {
        // Unsigned, so a negative seed is refused by the parser rather than wrapped.
        std::uint64_t n = 0;
        if (a.words.size() != 1 || !parse_number(a.words[0], n))
            return error("seed", "expected a whole number");
        platform_.world().random().seed(n);
        return std::string("ok");
    });
    add_command("hash", "",
                "a digest of the scene's state (16 hex digits): the same play gives the same value",
                [this](const Args& a) {
                    if (!a.words.empty()) return error("hash", "takes no arguments");
                    // Sixteen digits and the terminator; zero padding keeps the width fixed, so
                    // digests can be compared as text.
                    char hex[17];
                    std::snprintf(hex, sizeof hex, "%016llx",
                                  static_cast<unsigned long long>(state_hash(platform_.world())));
                    return std::string(hex);
                });
    add_command("scene", "NAME", "load a scene now", [this](const Args& a) {
        if (a.words.size() != 1) return error("scene", "expected a scene name");
        if (!platform_.world().load_scene(a.words[0]))
            return error("scene", "unknown scene '" + a.words[0] + "'");
        return std::string("ok");
    });
    add_command("frames", "N", "run N frames of 1/60 s (at most a day's worth)", [this](const Args& a) {
        std::int64_t n = 0;
        // The parser runs before the sign test, so `n` is not judged until it holds a whole
        // number.
        if (a.words.size() != 1 || !parse_number(a.words[0], n) || n < 0) {
            return error("frames", "expected a whole number of frames");
        }
        if (n > kMaxFrames)
            return error("frames", "at most " + std::to_string(kMaxFrames) + " frames (a day) at once");
        platform_.run_frames(n);
        return std::string("ok");
    });
    add_command("wait", "SECONDS", "run the frames of that much virtual time (at most a day)",
                [this](const Args& a) {
                    float s = 0;
                    // Fractions are allowed, so "wait 0.5" is valid where "frames" needs a whole
                    // number.
                    if (a.words.size() != 1 || !parse_float(a.words[0], s) || !(s >= 0)) {
                        return error("wait", "expected seconds (a number, 0 or more)");
                    }
                    if (s > kMaxWaitSeconds) return error("wait", "at most 86400 seconds (a day) at once");
                    platform_.run_seconds(s);
                    return std::string("ok");
                });
    add_command("set", "KEY int|float|long|string|bool VALUE", "store a value (a string may hold spaces)",
                [this](const Args& a) {
                    // Two words are enough because a string may be empty: "set K string" stores an
                    // empty one, while "set K int" goes on to fail in the parser.
                    if (a.words.size() < 2) return error("set", "expected KEY TYPE VALUE");
                    const std::string& key = a.words[0];
                    const std::string& type = a.words[1];
                    // The value is everything after the type, spaces included.
                    std::string value = a.tail(2);
                    // The text is taken exactly as typed after one separator. That keeps the
                    // blanks of a string, but a number must stand alone: "set K int  5" with two
                    // blanks yields " 5" and is refused.
                    if (type == "string") {
                        store_.set_string(key, value);
                    } else if (type == "int") {
                        // The width decides what fits: 3000000000 is refused as an int and
                        // accepted as a long.
                        std::int32_t v = 0;
                        if (!parse_number(value, v)) return error("set", "'" + value + "' is not an int");
                        store_.set_int(key, v);
                    } else if (type == "long") {
                        std::int64_t v = 0;
                        if (!parse_number(value, v)) return error("set", "'" + value + "' is not a long");
                        store_.set_long(key, v);
                    } else if (type == "float") {
                        float v = 0;
                        if (!parse_float(value, v)) return error("set", "'" + value + "' is not a float");
                        store_.set_float(key, v);
                    } else if (type == "bool") {
                        // Spelled exactly, in lower case; anything else is refused instead of
                        // counting as false.
                        if (value != "true" && value != "false" && value != "1" && value != "0") {
                            return error("set", "'" + value + "' is not a bool (true, false, 1 or 0)");
                        }
                        store_.set_bool(key, value == "true" || value == "1");
                    } else {
                        return error("set", "unknown type '" + type + "'");
                    }
                    return std::string("ok");
                });
    add_command("get", "KEY int|float|long|string|bool", "print KEY=VALUE (the type's default when absent)",
                [this](const Args& a) {
                    // Exactly two words, so a key holding a blank cannot be asked for; "set" takes
                    // one word as its key as well.
                    if (a.words.size() != 2) return error("get", "expected KEY TYPE");
                    const std::string& key = a.words[0];
                    const std::string& type = a.words[1];
                    std::string v;
                    if (type == "int") {
                        v = std::to_string(store_.get_int(key));
                    } else if (type == "long") {
                        v = std::to_string(store_.get_long(key));
                    } else if (type == "float") {
                        v = format_float(store_.get_float(key));
                    } else if (type == "string") {
                        v = store_.get_string(key);
                    } else if (type == "bool") {
                        v = store_.get_bool(key) ? "true" : "false";
                    } else {
                        return error("get", "unknown type '" + type + "'");
                    }
                    // A missing key looks the same here as a stored default; "has" tells them
                    // apart. Line breaks in a string are escaped later by execute().
                    return key + "=" + v;
                });
    add_command("has", "KEY", "print 1 when a value is stored under KEY, else 0", [this](const Args& a) {
        if (a.words.size() != 1) return error("has", "expected KEY");
        return std::string(store_.has_key(a.words[0]) ? "1" : "0");
    });
    add_command("delete", "KEY", "remove a stored value", [this](const Args& a) {
        if (a.words.size() != 1) return error("delete", "expected KEY");
        store_.delete_key(a.words[0]);
        return std::string("ok");
    });
    add_command("tap", "NAME",
                "press and release on the object NAME (through the touch ray cast); a name may hold spaces",
                [this](const Args& a) {
                    const std::string name = a.name();
                    if (name.empty()) return error("tap", "expected an object name");
                    Vec2 at{};
                    // tap_point() returns an empty text on success. On an error the command ends
                    // before the pointer is touched, so a failed tap leaves no press behind.
                    if (auto e = tap_point("tap", name, at); !e.empty()) return e;
                    // One frame runs with the pointer down and one after it goes up. Without the
                    // first, press and release would fall between the same two frames; the second
                    // lets the game react before the answer goes out.
                    platform_.pointer_down(at);
                    platform_.run_frames(1);
                    platform_.pointer_up(at);
                    platform_.run_frames(1);
                    last_pointer_ = at;
                    return std::string("ok");
                });
    add_command("press", "NAME", "press on the object NAME and hold", [this](const Args& a) {
        const std::string name = a.name();
        if (name.empty()) return error("press", "expected an object name");
        Vec2 at{};
        if (auto e = tap_point("press", name, at); !e.empty()) return e;
        // The pointer stays down after this, across later commands, until a release.
        platform_.pointer_down(at);
        platform_.run_frames(1);
        // "release" has no name to look up, so it depends on this point.
        last_pointer_ = at;
        return std::string("ok");
    });
    add_command("release", "", "release the pointer where it was pressed", [this](const Args&) {
        // Uses the remembered point and does not look for the object again, so it holds even if
        // the object has moved or gone since the press.
        platform_.pointer_up(last_pointer_);
        platform_.run_frames(1);
        return std::string("ok");
    });
    add_command("back", "", "press the Back key", [this](const Args&) {
        // Gives the game a frame to act on the key before the answer.
        platform_.back_key();
        platform_.run_frames(1);
        return std::string("ok");
    });
    add_command("tilt", "X Y", "set the accelerometer (in g; 0 -1 is upright)", [this](const Args& a) {
        float x = 0, y = 0;
        if (a.words.size() != 2 || !parse_float(a.words[0], x) || !parse_float(a.words[1], y)) {
            return error("tilt", "expected two numbers");
        }
        // Runs no frame, unlike "back"; a script follows it with "frames" or "wait" to play on
        // with the new reading.
        platform_.tilt({x, y, 0});
        return std::string("ok");
    });
    add_command("active", "NAME", "print 1 when the object NAME is active in the scene, else 0",
                [this](const Args& a) {
                    const std::string name = a.name();
                    if (name.empty()) return error("active", "expected an object name");
                    GameObject* o = platform_.world().find_any(name);
                    // A missing object answers 0 just like an inactive one, not an error, so a
                    // script can ask about objects that are not there yet.
                    return std::string(o && o->active_in_hierarchy() ? "1" : "0");
                });
    add_command("text", "NAME", "print the styled text of the text box on NAME", [this](const Args& a) {
        const std::string name = a.name();
        if (name.empty()) return error("text", "expected an object name");
        GameObject* o = find_object(name);
        if (!o) return error("text", "no object '" + name + "'");
        auto* tb = o->get_in_children<TextBox>(true);
        // Told apart from a missing object, so a mistyped name is not mistaken for an object
        // without text.
        if (!tb) return error("text", "'" + name + "' has no text box");
        return tb->text;  // the driver writes a line break as \n
    });
    add_command("screenshot", "FILE.png", "write the current picture to a PNG file", [this](const Args& a) {
        if (a.words.size() != 1) return error("screenshot", "expected a file name");
        // An empty function means this driver was built without a way to draw.
        if (!screenshot_) return error("screenshot", "no renderer");
        std::string why = screenshot_(a.rest);
        return why.empty() ? std::string("ok") : error("screenshot", why);
    });
    add_command("log", "on|off", "echo diagnostic lines (as '# ' lines before each answer)",
                [this](const Args& a) {
                    if (a.words.size() != 1 || (a.words[0] != "on" && a.words[0] != "off"))
                        return error("log", "expected on or off");
                    // The log sink set up in run() reads this flag for each diagnostic line, so
                    // the change applies from the next one.
                    log_on_ = a.words[0] == "on";
                    return std::string("ok");
                });
    add_command("quit", "", "end the game", [this](const Args&) {
        // Just raises the flag: run() looks at it before reading another line, so this answer is
        // still written.
        quit_ = true;
        return std::string("ok");
    });
    add_command("help", "", "list the commands (on one line, separated by '; ')", [this](const Args&) {
        std::string h = help();
        std::string one;
        // The answer must be one line, and execute() would otherwise show each line feed as an
        // escaped \n. The help ends with a line feed, so the result ends with "; ".
        for (char c : h) one += c == '\n' ? std::string("; ") : std::string(1, c);
        return one;
    });
}

// Finds the screen point at which a touch would reach the named object, or says why none would. It
// goes from the name to an object with a touch area, to a camera that shows it, to the area's
// centre on screen, and last checks what a ray through that point hits. `at` is already written
// when the off-screen or covered error is returned, so it counts only when the returned text is
// empty.
std::string Driver::tap_point(std::string_view command, const std::string& name, Vec2& at) const {
    World& w = platform_.world();
    GameObject* o = w.find(name);
    if (!o) return error(command, "no active object '" + name + "'");
    if (!o->get<Collider2D>()) {
        // A touch target may share its name with an object that takes no touches ("SONIDO" is both
        // the sound player and the menu's sound switch): the first active one with a touch area.
        for (GameObject* other : w.objects()) {
            // The first lookup picked one object of that name; this accepts another only if it is
            // active and has a collider. If none qualifies, `o` stays as it was and the test below
            // reports it.
            if (other->name() == name && other->active_in_hierarchy() && other->get<Collider2D>()) {
                o = other;
                break;
            }
        }
    }
    // Fetched again because `o` may have changed. A collider that is present but switched off is
    // refused as well.
    auto* col = o->get<Collider2D>();
    if (!col || !col->active_and_enabled()) return error(command, "'" + name + "' has no touch area");
    // Through the camera that draws it: the main camera when it sees the object's layer.
    const Camera* cam = w.main_camera();
    // Layer 5 gives 0x20. A layer outside 0 to 31 gives 0, which matches no mask and ends as "no
    // camera shows"; shifting by such a number would be undefined.
    std::uint32_t bit = (o->layer >= 0 && o->layer < 32) ? (1u << o->layer) : 0;
    if (!cam || !(cam->layer_mask & bit)) {
        cam = nullptr;
        auto cams = w.cameras();
        // Searched from the end of the list, so where several cameras see the layer the last one
        // is taken.
        for (auto it = cams.rbegin(); it != cams.rend(); ++it) {
            if ((*it)->layer_mask & bit) {
                cam = *it;
                break;
            }
        }
    }
    if (!cam) return error(command, "no camera shows '" + name + "'");
    // The point comes from the centre of the collider's shape, not from the object's own position,
    // since the two can differ.
    CameraView view = camera_view(*cam, w.screen_size());
    Vec2 c = col->world_shape().center;
    at = view.to_screen({c.x, c.y, 0});
    if (!view.contains(at)) return error(command, "'" + name + "' is off screen");
    // Cast through the same camera that gave the point. If another object is hit first, a touch
    // there would go to it, so the command fails instead of pressing the wrong thing. Another
    // collider on the same object passes, and so does a ray that hits nothing.
    Collider2D* hit = w.raycast_screen(at, cam);
    if (hit && &hit->object() != o) {
        return error(command, "'" + name + "' is covered by '" + hit->object().name() + "'");
    }
    return {};
}

}  // namespace zel
