/*
 * Registers driver commands for the lobby and for the sandbox push and video services. The lobby
 * commands find the controller in the current scene on each call and answer with an error, or a
 * note, when there is none. Some act on the lobby's objects directly, while "preview" sends a real
 * press and release through the platform. The handlers keep references to the world, store, call
 * log and ad service, so these must outlive the driver.
 */
#include "app/zelvano/lobby_commands.h"

#include <charconv>
#include <string>

#include "app/zelvano/driver.h"
#include "engine/collider.h"
#include "engine/culture.h"
#include "engine/draw_list.h"
#include "engine/world.h"
#include "lobby/lobby_general_slot.h"
#include "lobby/scroll_strip.h"
#include "lobby/slot_all_view.h"
#include "platform/ads/sandbox_ad_service.h"
#include "platform/headless/headless_platform.h"
#include "services/sandbox_services.h"
#include "state/keys.h"
#include "state/pref_store.h"

namespace zel {
namespace {

// Null both when the scene has no such object and when the object lacks the component; callers
// test for it before use.
LOBBY_GENERAL_SLOT* lobby_of(World& world) {
    GameObject* o = world.find("LOBBY_GENERAL");
    return o ? o->get<LOBBY_GENERAL_SLOT>() : nullptr;
}

// Succeeds when the entire text is one whole number that fits an int: "7" passes, while "7a", ""
// and "+7" fail.
bool parse_int(std::string_view s, int& out) {
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc{} && end == s.data() + s.size();
}

}  // namespace

void add_lobby_commands(Driver& driver, HeadlessPlatform& platform, PrefStore& store, ServiceCalls& calls,
                        SandboxAdService& ads) {
    World& world = platform.world();
    driver.add_command(
        "server-date", "TEXT",
        "the game server's date arrives (ISO 8601 or the culture's form): stored in HOY, the lobby re-checks",
        [&world, &store](const Driver::Args& a) {
            const std::string text = a.name();
            if (text.empty()) return Driver::error("server-date", "expected a date");
            // The parse serves as a check; its result is dropped and the text is stored as typed.
            // A bad date leaves the store untouched.
            if (!read_date_text(culture_of(world), text)) {
                return Driver::error("server-date", "'" + text + "' is not a date; nothing changed");
            }
            // Stored before the lobby's check runs, so the new date is in place by then. Outside
            // the lobby it is still saved, and the answer says that no check was made.
            store.set(keys::HOY, text);
            LOBBY_GENERAL_SLOT* lobby = lobby_of(world);
            if (lobby) lobby->COMPROBAR_FECHA();
            return std::string(lobby ? "ok" : "ok (no lobby in this scene)");
        });
    driver.add_command("strip", "N", "scroll the lobby's strip so machine N's card (1-9) is in the middle",
                       [&world](const Driver::Args& a) {
                           int k = 0;
                           // The limits protect the array access below: machine 1 is index 0 and
                           // machine 9 is index 8.
                           if (a.words.size() != 1 || !parse_int(a.words[0], k) || k < 1 || k > 9)
                               return Driver::error("strip", "expected a machine number from 1 to 9");
                           LOBBY_GENERAL_SLOT* lobby = lobby_of(world);
                           GameObject* card =
                               lobby ? lobby->Previazoom[static_cast<std::size_t>(k - 1)] : nullptr;
                           if (!card || !lobby->SCROLL) return Driver::error("strip", "no lobby on screen");
                           // The strip moves opposite to the card's position: a card at local x
                           // 2.5 gives an offset of -2.4, and one at 0.1 gives 0.
                           lobby->SCROLL->set_offset(-(card->transform().local_position().x - 0.1f));
                           return std::string("ok");
                       });
    driver.add_command(
        "preview", "N", "scroll the lobby's strip to machine N's card (1-9) and tap it (or the lock over it)",
        [&world, &platform](const Driver::Args& a) {
            int k = 0;
            if (a.words.size() != 1 || !parse_int(a.words[0], k) || k < 1 || k > 9)
                return Driver::error("preview", "expected a machine number from 1 to 9");
            LOBBY_GENERAL_SLOT* lobby = lobby_of(world);
            GameObject* card = lobby ? lobby->Previazoom[static_cast<std::size_t>(k - 1)] : nullptr;
            if (!card) return Driver::error("preview", "no lobby on screen");
            // Unlike "strip", a missing scroller is no error here: the card is tapped where it
            // stands.
            if (lobby->SCROLL) {
                lobby->SCROLL->set_offset(-(card->transform().local_position().x - 0.1f));
            }
            const Camera* cam = world.main_camera();
            if (!cam) return Driver::error("preview", "no camera");
            // Taken after the scroll, since the tap has to land where the card is now.
            const Vec2 c = card->get<Collider2D>()->world_shape().center;
            // Pointer events are in screen coordinates, so the world position goes through the
            // camera's view. Tapping a point instead of calling the card lets a lock lying over it
            // receive the tap.
            const Vec2 at = camera_view(*cam, world.screen_size()).to_screen({c.x, c.y, 0});
            // Press and release each get a frame of their own, so the game sees the pointer go
            // down before it comes up.
            platform.pointer_down(at);
            platform.run_frames(1);
            platform.pointer_up(at);
            platform.run_frames(1);
            return std::string("ok");
        });
    driver.add_command("lobby", "",
                       "leave the machine for the lobby (as the slot screen's LOBBY button does)",
                       [&world](const Driver::Args& a) {
                           if (!a.words.empty()) return Driver::error("lobby", "takes no arguments");
                           LOBBY_GENERAL_SLOT* lobby = lobby_of(world);
                           if (!lobby) return Driver::error("lobby", "no lobby controller in this scene");
                           // machine_busy is a callback that may be unset; an unset one counts as
                           // not busy. A busy machine refuses the move before anything has
                           // changed.
                           if (lobby->machine_busy && lobby->machine_busy())
                               return Driver::error("lobby", "the machine is busy");
                           // Set before the load, because lobby and machine are faces of the same
                           // slot_all scene and this picks which one comes up.
                           set_slot_all_face(world, SlotAllView::Face::Lobby);
                           if (!world.load_scene("slot_all"))
                               return Driver::error("lobby", "no slot_all scene");
                           return std::string("ok");
                       });
    driver.add_command("services", "", "the calls made to the sandbox push service, oldest first",
                       [&calls](const Driver::Args& a) {
                           if (!a.words.empty()) return Driver::error("services", "takes no arguments");
                           if (calls.calls().empty()) return std::string("none");
                           std::string out;
                           // The separator goes in front of each entry but the first, so two calls
                           // read "a; b".
                           for (const auto& c : calls.calls()) out += (out.empty() ? "" : "; ") + c;
                           return out;
                       });
    driver.add_command(
        "ad", "[complete|skip|fail|noload|fill|down]",
        "the sandbox video service: its state ('loaded', 'showing', 'empty' or 'off'); complete or skip "
        "ends the video on screen as watched or skipped, fail breaks it; noload stops videos from loading, "
        "fill lets them load again, down makes its next start fail",
        [&ads](const Driver::Args& a) -> std::string {
            if (a.words.empty()) return ads.state();
            // More than one word leaves this empty, which matches no action and ends in the usage
            // error below.
            const std::string m = a.words.size() == 1 ? a.words[0] : "";
            // The service reports a refusal as text beginning with "no "; this turns such a text
            // into a driver error and passes other answers through.
            const auto done = [](const std::string& r) {
                return r.starts_with("no ") ? Driver::error("ad", r) : r;
            };
            if (m == "complete") return done(ads.complete());
            if (m == "skip") return done(ads.skip());
            if (m == "fail") return done(ads.fail());
            // These three set how the service behaves from here on, so they answer plain ok, while
            // the actions above return the service's own reply.
            if (m == "noload") {
                ads.set_fill(SandboxAdService::Fill::NoFill);
            } else if (m == "fill") {
                ads.set_fill(SandboxAdService::Fill::Loads);
            } else if (m == "down") {
                ads.set_fill(SandboxAdService::Fill::InitFails);
            } else {
                return Driver::error("ad", "expected complete, skip, fail, noload, fill or down");
            }
            return std::string("ok");
        });
}

}  // namespace zel
