/*
 * Adds the driver command that stands in for the player at the sandbox Facebook. Forms that act as
 * the game would, such as logging out, opening a share or moving gifts, go through the scene's
 * Facebook controller, while answers to dialogs and the choice of player go to the sandbox
 * service. The state form gathers the player store, the service and the controller into one line.
 * Each handler call looks up the controller again, so a scene without one still allows the forms
 * that do not need it.
 */
#include "app/zelvano/social_commands.h"

#include <charconv>
#include <optional>
#include <string>

#include "app/zelvano/driver.h"
#include "engine/world.h"
#include "platform/social/sandbox_social_service.h"
#include "scenes/social_scene.h"
#include "services/comparte.h"
#include "services/facebook_mio.h"
#include "services/rules/social_rules.h"
#include "state/keys.h"
#include "state/pref_store.h"

namespace zel {
namespace {

// Joins three sources: the saved values from the player store, the open dialogs from the service
// and the picture from the controller. Without a store there is nothing to report, so that is
// tested first.
std::string state_line(World& world, const SandboxSocialService& social) {
    const PrefStore* s = world.service<PrefStore>();
    if (!s) return "no player store";
    const Facebook_mio* f = running_facebook(world);
    std::string line = "V0010=" + std::to_string(s->get(keys::V0010));
    line += social.is_logged_in() ? " logged_in" : " logged_out";
    const std::string id = s->get(keys::ID_FACEBOOK);
    // An empty id is written as "-" so that the field never stands without a value. shown_text is
    // given 40 as its limit for the id, while the name has its own limit.
    line += " id=" + (id.empty() ? std::string("-") : social::shown_text(id, 40));
    const std::string name = s->get(keys::NAME_FACEBOOK);
    line += " name=" + (name.empty() ? std::string("-") : social::shown_text(name, social::kMaxShownName));
    const int wait = s->get(keys::FB_LINK_WAIT);
    // A stored 0 reads as confirmed and 1 as waiting; any other value reads as waiting with a
    // bonus.
    line += std::string(" link=") + (wait == 0 ? "confirmed" : wait == 1 ? "waiting" : "waiting+bonus");
    line += std::string(" login=") + (social.login_open() ? "open" : "closed");
    line += std::string(" share=") + (social.share_open() ? "open" : "none");
    // The picture field is left out altogether when the scene has no controller, while
    // "picture=none" means there is a controller without a picture.
    if (f) line += std::string(" picture=") + (f->spritemio ? f->spritemio->name : "none");
    line += " gifts=" + std::to_string(s->get(keys::GIFT_TOTAL)) +
            " opened=" + std::to_string(s->get(keys::GIFT_OPEN)) +
            " sent_today=" + std::to_string(s->get(keys::V0037));
    return line;
}

// Shared by the login and share forms. Nothing comes back for any other word, which lets each
// caller give its own error.
std::optional<SandboxSocialService::Answer> answer_of(const std::string& w) {
    if (w == "ok") return SandboxSocialService::Answer::Ok;
    if (w == "cancel") return SandboxSocialService::Answer::Cancel;
    if (w == "fail") return SandboxSocialService::Answer::Fail;
    return std::nullopt;
}

}  // namespace

void add_social_commands(Driver& driver, World& world, SandboxSocialService& social) {
    driver.add_command(
        "social",
        "[state|login ok|cancel|fail|logout|share ok|cancel|fail|share win N|share spin|as N|field "
        "id|first_name|email VALUE|graph fail|ok|gifts send|fetch]",
        "the sandbox Facebook: state shows V0010, the linked id and name, whether the server confirmed the "
        "link, open dialogs, the picture and the gift counts; login answers the open login dialog (opening "
        "one as FB_LOGIN would when none is); logout logs out as FB_EXIT does; share answers the open "
        "share dialog, share win N / share spin opens one; as N picks which of the four sandbox players "
        "logs in next; field makes the profile answer carry VALUE; graph fail makes graph requests fail; "
        "gifts send sends gifts to the player's friends, gifts fetch asks the server for waiting gifts "
        "(a friend's gift: server admin gift FROM TO)",
        [&world, &social](const Driver::Args& a) -> std::string {
            if (a.words.empty() || (a.words[0] == "state" && a.words.size() == 1))
                return state_line(world, social);
            const std::string& what = a.words[0];
            // May be null. Each form that uses the controller tests it first, and the others, such
            // as "as", "field" and "graph", work without it.
            Facebook_mio* f = running_facebook(world);
            if (what == "login" && a.words.size() == 2) {
                // The answer is checked before the dialog is dealt with, so a misspelt word does
                // not open a login.
                const auto answer = answer_of(a.words[1]);
                if (!answer) return Driver::error("social login", "expected ok, cancel or fail");
                // A dialog that is already open is answered as it stands. Otherwise the controller
                // is asked to log in first, so that the service has a login to answer.
                if (!social.login_open()) {
                    if (!f) return Driver::error("social login", "no Facebook controller in this scene");
                    f->LOGIN();
                }
                return social.answer_login(*answer);
            }
            if (what == "logout" && a.words.size() == 1) {
                if (!f) return Driver::error("social logout", "no Facebook controller in this scene");
                f->LOGOUT();
                return "logged out";
            }
            if (what == "share" && a.words.size() >= 2) {
                // Opening a share is tried before answering one. "share win" without a number
                // matches neither opening form, falls through to the answers and is refused there
                // with the list of allowed words.
                if (a.words[1] == "spin" && a.words.size() == 2) {
                    if (!f) return Driver::error("social share", "no Facebook controller in this scene");
                    f->FEEDSHARE_SPIN();
                    // The controller's call gives no result here, so the service is asked whether
                    // a share is open. The last link is read only in that case.
                    return social.share_open() ? "share open: " + social.shared_links().back()
                                               : Driver::error("social share", "no share opened");
                }
                if (a.words[1] == "win" && a.words.size() == 3) {
                    long long n = 0;
                    const std::string& t = a.words[2];
                    const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), n);
                    // Zero and negative wins are refused along with bad text, so "share win 0"
                    // never reaches the controller.
                    if (ec != std::errc() || end != t.data() + t.size() || n <= 0)
                        return Driver::error("social share win", "takes a positive number of coins");
                    if (!f) return Driver::error("social share", "no Facebook controller in this scene");
                    f->FEEDSHARE(n);
                    return social.share_open() ? "share open: " + social.shared_links().back()
                                               : Driver::error("social share", "no share opened");
                }
                const auto answer = answer_of(a.words[1]);
                if (!answer || a.words.size() != 2)
                    return Driver::error("social share", "expected ok, cancel, fail, win N or spin");
                // This goes to the service even when no share is open, and a refusal starting with
                // "no " becomes a driver error.
                const std::string r = social.answer_share(*answer);
                return r.starts_with("no ") ? Driver::error("social share", r) : r;
            }
            if (what == "as" && a.words.size() == 2) {
                int n = 0;
                const std::string& t = a.words[1];
                const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), n);
                if (ec != std::errc() || end != t.data() + t.size())
                    return Driver::error("social as", "takes a player number");
                // Only the number's form is checked here. Which player numbers exist is left to
                // the service.
                const std::string r = social.log_in_as(n);
                return r.starts_with("no ") ? Driver::error("social as", r) : r;
            }
            // Three words are the least, not the exact count, so a value such as a full name may
            // contain spaces.
            if (what == "field" && a.words.size() >= 3) {
                const std::string r = social.set_field(a.words[1], a.tail(2));
                return r.starts_with("no ") ? Driver::error("social field", r) : r;
            }
            // Both words use one call: "fail" passes true and "ok" passes false, which switches
            // the failures off again.
            if (what == "graph" && a.words.size() == 2 && (a.words[1] == "fail" || a.words[1] == "ok"))
                return social.fail_graph(a.words[1] == "fail");
            if (what == "gifts" && a.words.size() == 2 && (a.words[1] == "send" || a.words[1] == "fetch")) {
                if (!f) return Driver::error("social gifts", "no Facebook controller in this scene");
                if (a.words[1] == "send") {
                    f->ENVIAR_REGALOS();
                    // Reports that the controller was asked, not that any gift went out. The
                    // counts in the state form show what the store holds.
                    return "gifts asked for";
                }
                f->RECIBIR_REGALOS();
                return "gifts fetched";
            }
            // Known words with a wrong number of arguments also end here, for example "login"
            // without an answer.
            return Driver::error("social", "unknown form; see --help");
        });
}

}  // namespace zel
