/*
 * Keeps the player's Facebook login, the account link on the game server, shares and friend gifts
 * in step. A login runs from LOGIN through load_profile and request_fields to on_fields, which
 * stores the id and calls send_link; update polls the service and repeats link or unlink requests
 * while their wait flags stay set. V0010 carries the login state between these steps: 0 before the
 * first login, 1 logged in, 2 logged out. Answers from the service reach the controller through
 * alive, so one that comes after its destruction does nothing.
 */
#include "services/facebook_mio.h"

#include <nlohmann/json.hpp>

#include <algorithm>

#include "engine/log.h"
#include "engine/world.h"
#include "services/rules/social_rules.h"
#include "services/social_server.h"
#include "state/balance.h"
#include "state/keys.h"
#include "state/pref_store.h"

namespace zel {
namespace {

// The controller behind a kept reference, or null once it is gone: SDK answers may come after it.
Facebook_mio* alive(const ObjectRef& self) {
    GameObject* o = self.get();
    return o ? o->get<Facebook_mio>() : nullptr;
}

// The stored id counts as missing both when it is empty and when it is the text "null".
bool linked(const PrefStore& s) {
    const std::string id = s.get(keys::ID_FACEBOOK);
    return !id.empty() && id != "null";
}

}  // namespace

SocialService* Facebook_mio::service() const {
    return world().service<SocialService>();
}

void Facebook_mio::start() {
    // One controller for the whole run: a copy made by a later load of the scene hands over that
    // scene's links and gives way to it.
    for (GameObject* o : world().objects()) {
        if (o == &object()) continue;
        // running_ is set only once a controller has got past this loop, so a copy that has not
        // started yet is not mistaken for the one to keep.
        if (Facebook_mio* other = o->get<Facebook_mio>(); other && other->running_) {
            other->scene_started(links);
            world().destroy(object());
            return;
        }
    }
    running_ = true;
    world().keep_across_loads(object());
    SocialService* s = service();
    if (!s) {
        log_line("facebook: no social service on this device; Facebook is off");
        return;
    }
    if (!static_bool) {
        static_bool = true;
        // When the service is already up, the follow-up step is called directly instead of waiting
        // for the initialise callback.
        if (s->is_initialised()) {
            initialised();
        } else {
            const ObjectRef self(&object());
            s->initialise(
                appId,
                [self](bool ok) {
                    if (Facebook_mio* f = alive(self); f && ok) f->initialised();
                },
                [self](bool shown) {
                    if (Facebook_mio* f = alive(self)) f->covered(shown);
                });
        }
    }
    show_picture();
}

void Facebook_mio::on_destroy() {
    // Destroyed while covered, it must give the clock its time scale back, or the game would stay
    // frozen at 0.
    if (covering_) covered(true);
}

void Facebook_mio::scene_started(const SceneLinks& scene_links) {
    links = scene_links;
    show_picture();
    // A time far in the past makes the next poll due; update still asks only when the player is
    // logged in and linked.
    gifts_asked_at_ = -1e9;  // a new scene asks for gifts again at once
}

void Facebook_mio::initialised() {
    if (SocialService* s = service()) s->activate_app();
    FACE();
}

// Stops game time while the service's own screen covers the game. covering_ makes repeated notices
// harmless: a second "hidden" would otherwise save the 0 set by the first. A scale of 2 is saved,
// set to 0 and put back as 2; a saved 0 comes back as 1, so the game does not return frozen.
void Facebook_mio::covered(bool game_shown) {
    FrameClock& clock = world().clock();
    if (!game_shown && !covering_) {
        covering_ = true;
        time_scale_before_ = clock.time_scale();
        clock.set_time_scale(0);
    } else if (game_shown && covering_) {
        covering_ = false;
        clock.set_time_scale(time_scale_before_ > 0 ? time_scale_before_ : 1);
    }
}

void Facebook_mio::update() {
    SocialService* s = service();
    if (!s) return;
    s->poll();
    const PrefStore* store = world().service<PrefStore>();
    if (!store || login_open_) return;
    // Unscaled time keeps the retry and gift timers running while covered holds the time scale at
    // 0.
    const double now = world().clock().unscaled_time();
    // A logout the server has not confirmed is sent again while the player stays logged out, so an
    // account does not stay linked because the logout happened offline.
    if (store->get(keys::V0010) == 2 && store->get(keys::FB_UNLINK_WAIT) != 0 &&
        (store->get(keys::V0018) != link_account_ || now - link_sent_at_ >= kLinkRetry)) {
        send_unlink();
    }
    if (store->get(keys::V0010) != 1 || !s->is_logged_in()) return;
    // Sent again after a while, and at once when the account it was sent for changed (it is made
    // after a first login that came before the account).
    const bool account_changed = store->get(keys::V0018) != link_account_;
    if (store->get(keys::FB_LINK_WAIT) != 0 && (account_changed || now - link_sent_at_ >= kLinkRetry)) {
        // Recorded here as well as in send_link, because request_fields records nothing and would
        // otherwise be called again on every frame until its answer came.
        link_sent_at_ = now;
        link_account_ = store->get(keys::V0018);
        if (linked(*store)) {
            send_link();
        } else {
            // Without a stored id there is nothing to link yet; on_fields sends the link once the
            // profile has supplied one.
            request_fields();
        }
    }
    if (now - gifts_asked_at_ >= kGiftPoll && linked(*store)) RECIBIR_REGALOS();
}

// Restores the profile of a player saved as logged in. load_profile still returns early if the
// service itself reports no login.
void Facebook_mio::FACE() {
    const PrefStore* store = world().service<PrefStore>();
    if (store && store->get(keys::V0010) == 1) load_profile();
}

void Facebook_mio::LOGIN() {
    SocialService* s = service();
    if (!s) {
        log_line("facebook: no social service; login not started");
        return;
    }
    if (login_open_) return;
    login_open_ = true;
    const ObjectRef self(&object());
    s->login({"public_profile", "email"}, [self](const SocialLogin& r) {
        Facebook_mio* f = alive(self);
        if (!f) return;
        f->login_open_ = false;
        SocialService* svc = f->service();
        // The waiting share is taken out before the result is checked, so a failed login drops it
        // rather than leaving it for a later one. It runs with login_open_ already false,
        // otherwise FEEDSHARE would only queue itself again.
        auto after = std::move(f->after_login_);
        f->after_login_ = nullptr;
        if (!r.logged_in || !svc || !svc->is_logged_in()) {
            log_line(r.error.empty() ? "User cancelled login" : "facebook: login failed: " + r.error);
            return;
        }
        // This answer is used only to log an error; the fields that are kept come from
        // request_fields.
        svc->graph_get("/me?fields=id,name,email", [](const GraphReply& g) {
            if (!g.ok) log_line("facebook: " + social::shown_text(g.error, 120));
        });
        f->load_profile();
        if (after) after();
    });
}

// Runs after a login and also from FACE at start-up for a saved login, so its steps must bear
// repeating. A malformed user id costs only the picture; the login is still recorded.
void Facebook_mio::load_profile() {
    SocialService* s = service();
    PrefStore* store = world().service<PrefStore>();
    if (!s || !store || !s->is_logged_in()) return;
    const std::string id = s->user_id();
    if (social::valid_graph_id(id)) {
        const ObjectRef self(&object());
        s->fetch_picture(id, social::kPictureSize, [self](std::optional<SpriteRef> picture) {
            Facebook_mio* f = alive(self);
            // A failed download leaves the picture as it was.
            if (!f || !picture) return;
            f->spritemio = *picture;
            f->show_picture();
        });
    } else {
        log_line("facebook: no picture for a user id that is not 1 to 32 digits");
    }
    request_fields();
    // The first login's bonus is asked of the server with the link rather than paid here.
    if (store->get(keys::V0010) == 0) store->set(keys::FB_LINK_WAIT, 2);
    // Must follow the test above, which needs the old value. LOGOUT stores 2, not 0, so logging in
    // again does not ask for the first login's bonus a second time.
    store->set(keys::V0010, 1);
    // The half of a tournament prize held for a Facebook login, paid in the step that logs in.
    if (const std::int32_t held = store->get(keys::V0032); held > 0) add_to_balance(*store, held);
    // Zeroed after paying, so the next run of load_profile finds nothing held and pays nothing.
    store->set(keys::V0032, 0);
    store->erase(keys::FB_UNLINK_WAIT);  // the link that follows rewrites what the server holds
}

void Facebook_mio::request_fields() {
    SocialService* s = service();
    if (!s) return;
    const ObjectRef self(&object());
    s->graph_get("/me?fields=first_name,email", [self](const GraphReply& r) {
        if (Facebook_mio* f = alive(self)) f->on_fields(r);
    });
}

void Facebook_mio::on_fields(const GraphReply& reply) {
    PrefStore* store = world().service<PrefStore>();
    if (!store) return;
    if (!reply.ok) {
        log_line("facebook: " + social::shown_text(reply.error, 120));
        return;
    }
    // With exceptions turned off, a malformed body gives a discarded value, which fails the
    // is_object test below instead of throwing.
    const auto j = nlohmann::json::parse(reply.body, nullptr, false);
    if (!j.is_object()) {
        log_line("facebook: the profile answer is not a JSON object; ignored");
        return;
    }
    FBUserDetails.clear();
    for (const auto& [name, value] : j.items()) {
        // Values that are not strings are skipped, since get<std::string> would throw on them.
        if (!social::kept_profile_field(name) || !value.is_string()) continue;
        FBUserDetails[name] = social::stored_profile_value(value.get<std::string>());
    }
    // An id already stored is not replaced by this answer; only FBUserDetails is refreshed, and a
    // link still owed is sent by update.
    if (linked(*store)) return;
    const std::string id = FBUserDetails.count("id") ? FBUserDetails["id"] : "";
    if (!social::valid_graph_id(id)) {
        log_line("facebook: the profile's id is not 1 to 32 digits; the account is not linked");
        return;
    }
    for (const auto& [name, value] : FBUserDetails) {
        if (auto key = keys::facebook_field(name)) store->set(*key, value);
    }
    store->set(keys::ID_FACEBOOK, id);
    // Indexing adds an empty entry for a field the answer lacked, so a missing name or email is
    // saved as empty text.
    store->set(keys::NAME_FACEBOOK, FBUserDetails["first_name"]);
    store->set(keys::EMAIL_FACEBOOK, FBUserDetails["email"]);
    // Only 0 becomes 1. A 2, the link that also asks for the first login's bonus, must survive
    // until then.
    if (store->get(keys::FB_LINK_WAIT) == 0) store->set(keys::FB_LINK_WAIT, 1);
    send_link();
}

void Facebook_mio::send_link() {
    const PrefStore* store = world().service<PrefStore>();
    SocialServer* server = world().service<SocialServer>();
    if (!store) return;
    // Time and account are noted before the server is looked up, so a missing server is also
    // retried at the kLinkRetry pace and not on every frame.
    link_sent_at_ = world().clock().unscaled_time();
    link_account_ = store->get(keys::V0018);
    if (!server) {
        log_line("facebook: no game server to link the account to; tried again later");
        return;
    }
    server->link_facebook(
        {store->get(keys::ID_FACEBOOK), store->get(keys::NAME_FACEBOOK), store->get(keys::EMAIL_FACEBOOK)});
}

void Facebook_mio::send_unlink() {
    const PrefStore* store = world().service<PrefStore>();
    link_sent_at_ = world().clock().unscaled_time();
    link_account_ = store ? store->get(keys::V0018) : 0;
    if (SocialServer* server = world().service<SocialServer>()) {
        server->unlink_facebook();
    } else {
        log_line("facebook: no game server to unlink the account from; tried again later");
    }
}

// The holder is looked up each time because it belongs to the scene and changes with it. Without a
// picture it is hidden, which is how LOGOUT removes the old face.
void Facebook_mio::show_picture() {
    GameObject* holder = world().find_any("TEMP_FACE_S");
    SpriteRenderer* r = holder ? holder->get<SpriteRenderer>() : nullptr;
    if (!r) return;
    if (spritemio) r->sprite = *spritemio;
    holder->set_active(spritemio.has_value());
}

void Facebook_mio::LOGOUT() {
    SocialService* s = service();
    PrefStore* store = world().service<PrefStore>();
    if (s) s->logout();
    if (!store) return;
    store->set(keys::V0010, 2);
    spritemio.reset();
    show_picture();
    // Raised before the request goes out, so update repeats the unlink if no confirmation clears
    // it.
    store->set(keys::FB_UNLINK_WAIT, 1);
    send_unlink();
    store->erase(keys::ID_FACEBOOK);
    store->erase(keys::NAME_FACEBOOK);
    store->erase(keys::EMAIL_FACEBOOK);
    // A plain link still owed goes with the account's Facebook id; a bonus not yet confirmed is kept
    // for the next login.
    if (store->get(keys::FB_LINK_WAIT) == 1) store->erase(keys::FB_LINK_WAIT);
}

void Facebook_mio::FEEDSHARE(std::int64_t ganado) {
    if (login_open_) {
        // Only one share is kept for after the login; a later request replaces an earlier one.
        after_login_ = [this, ganado] { FEEDSHARE(ganado); };
        return;
    }
    share(social::win_share_link(links.base_url ? links.base_url() : "", ganado), false);
}

void Facebook_mio::FEEDSHARE_SPIN() {
    if (login_open_) {
        after_login_ = [this] { FEEDSHARE_SPIN(); };
        return;
    }
    share(social::spin_share_link(links.base_url ? links.base_url() : ""), true);
}

// One share dialog at a time: share_open_ is cleared by the answer, whatever the result. The raw
// answer goes to the text box for failed and cancelled shares too.
void Facebook_mio::share(const std::string& url, bool for_spin) {
    SocialService* s = service();
    if (!s) {
        log_line("facebook: no social service; nothing shared");
        return;
    }
    if (share_open_) return;
    share_open_ = true;
    const ObjectRef self(&object());
    s->share_link(url, [self, for_spin](const ShareResult& r) {
        Facebook_mio* f = alive(self);
        if (!f) return;
        f->share_open_ = false;
        f->lastResponse = social::shown_text(r.raw, social::kMaxShownResult);
        if (GameObject* t = f->world().find_any("TEMP_FACE_T")) {
            if (auto* box = t->get<TextBox>()) box->text = "<CARTEL_SIN>" + f->lastResponse + "</CARTEL_SIN>";
        }
        if (!r.succeeded()) {
            log_line(r.cancelled ? "facebook: share cancelled"
                                 : "facebook: share failed: " + social::shown_text(r.error, 120));
            return;
        }
        log_line("ShareLink success!");
        // A win share ends here. Only a spin share is reported to the server and calls
        // share_reward, and that call is made with or without a server.
        if (!for_spin) return;
        if (SocialServer* server = f->world().service<SocialServer>())
            server->report_share(social::share_post_id(r.post_id));
        if (f->links.share_reward) f->links.share_reward();
    });
}

void Facebook_mio::ENVIAR_REGALOS() {
    SocialService* s = service();
    const PrefStore* store = world().service<PrefStore>();
    if (!s || !store || store->get(keys::V0010) != 1) return;
    if (store->get(keys::V0037) != 0) {
        log_line("facebook: gifts were sent today already");
        return;
    }
    const ObjectRef self(&object());
    s->pick_friends("A gift of coins for you!", [self](const std::vector<std::string>& ids) {
        Facebook_mio* f = alive(self);
        if (!f) return;
        std::vector<std::string> to;
        for (const std::string& id : ids) {
            if (!social::valid_graph_id(id)) {
                log_line("facebook: a friend id that is not 1 to 32 digits was left out");
                continue;
            }
            // Keeps the first of each id in the order picked, up to kMaxGiftsPerSend: 11, 22, 11
            // becomes 11, 22 when the limit allows two.
            if (std::find(to.begin(), to.end(), id) == to.end() && to.size() < kMaxGiftsPerSend)
                to.push_back(id);
        }
        // Nothing picked, or no valid id left, sends no request.
        if (to.empty()) return;
        if (SocialServer* server = f->world().service<SocialServer>()) {
            server->send_gifts(to);
        } else {
            log_line("facebook: no game server to send gifts through");
        }
    });
}

void Facebook_mio::RECIBIR_REGALOS() {
    // Noted even when there is no server, so update waits a full kGiftPoll before trying again.
    gifts_asked_at_ = world().clock().unscaled_time();
    if (SocialServer* server = world().service<SocialServer>()) server->fetch_gifts();
}

void Facebook_mio::inspect(FieldList& out) const {
    const SocialService* s = service();
    // Without a service both flags read false, so inspection works on devices that have none.
    out.add("initialised", s && s->is_initialised());
    out.add("logged_in", s && s->is_logged_in());
    out.add("login_open", login_open_);
    out.add("share_open", share_open_);
    out.add("picture", spritemio ? spritemio->name : std::string("none"));
    out.add("last_response", lastResponse);
}

}  // namespace zel
