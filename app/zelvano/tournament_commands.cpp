/*
 * Registers the driver commands that stand in for the game server and the picture source. The
 * ranking-entry and ranking-me commands only store values in the panel's fields, and ranking-draw
 * then has the panel redraw from them, so a script fills first and draws last. The pictures and
 * picture commands work on the SandboxPictures object instead and need no panel in the scene.
 */
#include "app/zelvano/tournament_commands.h"

#include <charconv>
#include <string>

#include "app/zelvano/driver.h"
#include "engine/world.h"
#include "tournament/sandbox_pictures.h"
#include "tournament/torneo_ranking.h"

namespace zel {
namespace {

// Looked up afresh by each command rather than kept, so no pointer outlives a scene's objects.
// Null when the scene has no TORNEO object or that object lacks the component; callers must check.
TORNEO_RANKING* panel(World& world) {
    GameObject* o = world.find("TORNEO");
    return o ? o->get<TORNEO_RANKING>() : nullptr;
}

// The whole text must be a number that fits 32 bits: "12" passes, while "12x", an empty word and
// 3000000000 fail. The leading plus is dropped by hand because from_chars does not accept one, so
// "+7" gives 7.
bool parse_int(std::string_view s, std::int32_t& out) {
    if (!s.empty() && s[0] == '+') s.remove_prefix(1);
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc{} && end == s.data() + s.size();
}

}  // namespace

// The handlers hold world and pictures by reference, so both must outlive the driver's use of
// these commands.
void add_tournament_commands(Driver& driver, World& world, SandboxPictures& pictures) {
    driver.add_command(
        "ranking-entry", "N PLACE POINTS PRIZE NAME|#K [FBID]",
        "fill standings entry N (1 or 2) of the tournament panel as the server's answer does (#K: generated "
        "name K); FBID asks for the player's picture",
        [&world](const Driver::Args& a) {
            TORNEO_RANKING* t = panel(world);
            if (!t) return Driver::error("ranking-entry", "no tournament panel in this scene");
            std::int32_t n = 0, prize = 0, generated = 0;
            // The word count is tested first, since the later tests index into the words. All
            // checks come before the first assignment, so a rejected command leaves the panel as
            // it was.
            if (a.words.size() < 5 || a.words.size() > 6 || !parse_int(a.words[0], n) || (n != 1 && n != 2))
                return Driver::error("ranking-entry",
                                     "expected N (1 or 2), PLACE, POINTS, PRIZE, NAME and maybe FBID");
            if (!parse_int(a.words[3], prize))
                return Driver::error("ranking-entry", "PRIZE is not a whole number");
            const std::string& name = a.words[4];
            // "#12" sets generated to 12. A lone "#" is too short for this form and is taken as a
            // plain name.
            if (name.size() > 1 && name[0] == '#' && !parse_int(std::string_view(name).substr(1), generated))
                return Driver::error("ranking-entry", "#K needs a whole number K");
            // Entry 1 lives in slot 0 of the panel's arrays and entry 2 in slot 1.
            const auto e = static_cast<std::size_t>(n - 1);
            t->id_pos[e] = a.words[1];
            t->id_puntos[e] = a.words[2];
            t->id_win[e] = prize;
            // A generated name is stored as its number with the text left empty; a plain name is
            // stored as text with the number 0. Both fields are written each time, so nothing of
            // the entry's previous name remains.
            t->id_names[e] = generated != 0 ? std::string() : name;
            t->id_names_I[e] = generated;
            // Without an FBID the id is cleared, so the slot does not keep that of an earlier
            // player.
            t->id_facebook[e] = a.words.size() == 6 ? a.words[5] : std::string();
            if (a.words.size() == 6) t->createimg(a.words[5]);
            return std::string("ok");
        });
    driver.add_command(
        "ranking-me", "LINE PRIZE", "the player's ranking line (0-2) and prize on the tournament panel",
        [&world](const Driver::Args& a) {
            TORNEO_RANKING* t = panel(world);
            if (!t) return Driver::error("ranking-me", "no tournament panel in this scene");
            std::int32_t line = 0, prize = 0;
            if (a.words.size() != 2 || !parse_int(a.words[0], line) || !parse_int(a.words[1], prize))
                return Driver::error("ranking-me", "expected LINE and PRIZE as whole numbers");
            // Nothing is redrawn here; ranking-draw does that.
            t->yo = line;
            t->premio = prize;
            return std::string("ok");
        });
    driver.add_command("ranking-draw", "", "redraw the tournament panel from the stored standings",
                       [&world](const Driver::Args& a) {
                           if (!a.words.empty()) return Driver::error("ranking-draw", "takes no arguments");
                           TORNEO_RANKING* t = panel(world);
                           if (!t) return Driver::error("ranking-draw", "no tournament panel in this scene");
                           t->actualizarranking();
                           return std::string("ok");
                       });
    driver.add_command(
        "pictures", "hold|succeed|fail",
        "how the sandbox answers players' picture requests: keep them waiting, or answer at once",
        [&pictures](const Driver::Args& a) {
            if (a.words.size() != 1) return Driver::error("pictures", "expected hold, succeed or fail");
            const std::string& m = a.words[0];
            if (m == "hold") {
                pictures.mode = SandboxPictures::Mode::Hold;
            } else if (m == "succeed") {
                pictures.mode = SandboxPictures::Mode::Succeed;
            } else if (m == "fail") {
                pictures.mode = SandboxPictures::Mode::Fail;
            } else {
                return Driver::error("pictures", "expected hold, succeed or fail");
            }
            return std::string("ok");
        });
    driver.add_command("picture", "FBID ok|fail",
                       "answer the waiting picture requests for FBID; prints how many were answered",
                       [&pictures](const Driver::Args& a) {
                           if (a.words.size() != 2 || (a.words[1] != "ok" && a.words[1] != "fail"))
                               return Driver::error("picture", "expected FBID and ok or fail");
                           // The handler's reply is the count as text, not "ok", so a script can
                           // check how many requests were waiting.
                           return std::to_string(pictures.answer(a.words[0], a.words[1] == "ok"));
                       });
}

}  // namespace zel
