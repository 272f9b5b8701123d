/*
 * Plays a social network in memory, with a fixed set of players and no real requests. Requests are
 * noted in `calls_` and their replies handed to later(), while poll() runs the functions waiting
 * in `due_`. Login and share instead open a pretend dialog that holds the caller's callback until
 * answer_login or answer_share is called, by hand or by poll() when an automatic answer is set.
 * The login state, profile overrides and graph failure switch are shared, and queued replies read
 * them when they run, not when the request was made.
 */
#include "platform/social/sandbox_social_service.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace zel {
namespace {

const char* answer_word(SandboxSocialService::Answer a) {
    switch (a) {
        case SandboxSocialService::Answer::Ok:
            return "ok";
        case SandboxSocialService::Answer::Cancel:
            return "cancel";
        case SandboxSocialService::Answer::Fail:
            return "fail";
    }
    return "?";
}

// The fields a "fields=" query asks for, in its order.
std::vector<std::string> asked_fields(const std::string& path) {
    // For "/me?fields=id,name&x=1" the text after the 7 characters of "fields=" is cut at the '&',
    // and the result is id and name. Without a '&', find returns npos and the whole rest is kept.
    std::vector<std::string> out;
    const std::size_t at = path.find("fields=");
    if (at == std::string::npos) return out;
    std::string rest = path.substr(at + 7);
    rest = rest.substr(0, rest.find('&'));
    std::size_t start = 0;
    while (start <= rest.size()) {
        const std::size_t comma = rest.find(',', start);
        // At the last field `comma` is npos, so the count is huge and substr takes what is left.
        // Empty names are dropped: "id,,name" gives two fields.
        const std::string f = rest.substr(start, comma - start);
        if (!f.empty()) out.push_back(f);
        // Must leave before the next line, where npos + 1 would wrap to 0 and start the scan
        // again.
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return out;
}

}  // namespace

SandboxSocialService::SandboxSocialService() {
    // `logged_in_` and `next_player_` are indices into this list, while friends are named by id.
    // Friendships are entered on both sides, so a change to one player's list needs its match in
    // the other's.
    players_ = {
        {"100000000000001",
         "Lucia",
         "Lucia Ferrandi",
         "lucia@example.com",
         {"100000000000002", "100000000000003"},
         "player_1"},
        {"100000000000002",
         "Marco",
         "Marco Vidal",
         "marco@example.com",
         {"100000000000001", "100000000000003", "100000000000004"},
         "player_2"},
        {"100000000000003",
         "Ines",
         "Ines Soto",
         "ines@example.com",
         {"100000000000001", "100000000000002"},
         "player_3"},
        {"100000000000004", "Teo", "Teo Lindqvist", "teo@example.com", {"100000000000002"}, "player_4"},
    };
}

void SandboxSocialService::initialise(const std::string& /*app_id*/, Initialised done,
                                      std::function<void(bool shown)> game_shown) {
    game_shown_ = std::move(game_shown);
    calls_.push_back("social initialise");
    // The lambda holds `this`, so the service must outlive the replies it has queued.
    // `initialised_` turns true only when the reply runs.
    later([this, done = std::move(done)] {
        initialised_ = true;
        if (done) done(true);
    });
}

// The callback is told whether the game is shown, the opposite of `covered`.
void SandboxSocialService::cover(bool covered) {
    if (game_shown_) game_shown_(!covered);
}

void SandboxSocialService::login(const std::vector<std::string>& read_permissions,
                                 std::function<void(const SocialLogin&)> done) {
    std::string asked;
    for (const std::string& p : read_permissions) asked += (asked.empty() ? "" : ",") + p;
    calls_.push_back("social login " + asked);
    if (login_done_) {
        // One login dialog at a time: a second asks for nothing and hears it failed.
        later([done = std::move(done)] { done({false, "a login is already open"}); });
        return;
    }
    // A stored callback is what marks the login dialog as open; there is no separate flag.
    login_done_ = std::move(done);
    cover(true);
}

std::string SandboxSocialService::answer_login(Answer a) {
    if (!login_done_) return "no login is open";
    auto done = std::move(login_done_);
    // Cleared before the callback is called, so that the callback may open a new login. The
    // explicit reset is needed because a moved-from std::function has no specified state.
    login_done_ = nullptr;
    SocialLogin r;
    // Cancel sets neither field, so the caller tells it from a failure by the missing error. A
    // login that does not succeed leaves an earlier one in force.
    if (a == Answer::Ok) {
        logged_in_ = next_player_;
        // Makes the token differ from the last one even when the same player logs in again.
        ++token_serial_;
        r.logged_in = true;
    } else if (a == Answer::Fail) {
        r.error = "the network could not be reached";
    }
    // The game is shown again before the caller hears the answer, so a dialog opened from the
    // callback covers it afresh.
    cover(false);
    done(r);
    return std::string("login answered ") + answer_word(a);
}

void SandboxSocialService::logout() {
    calls_.push_back("social logout");
    // -1 stands for nobody. Open dialogs, overrides and the token counter are left as they are.
    logged_in_ = -1;
}

std::string SandboxSocialService::user_id() const {
    if (logged_in_ < 0) return "";
    const auto it = overrides_.find("id");
    return it != overrides_.end() ? it->second : players_[static_cast<std::size_t>(logged_in_)].id;
}

std::string SandboxSocialService::token_for_tests() const {
    if (logged_in_ < 0) return "";
    return "sbx-fb-" + players_[static_cast<std::size_t>(logged_in_)].id + "-" +
           std::to_string(token_serial_);
}

std::string SandboxSocialService::profile_json(const std::string& path) const {
    // Needs a logged-in player: an index of -1 would fall far outside the list. graph_get checks
    // this first.
    const Player& p = players_[static_cast<std::size_t>(logged_in_)];
    // The ordered type keeps the keys in the order they were asked for; plain json would sort
    // them.
    nlohmann::ordered_json j = nlohmann::ordered_json::object();
    std::vector<std::string> fields = asked_fields(path);
    // The graph always names whose profile it is.
    if (std::find(fields.begin(), fields.end(), "id") == fields.end()) fields.insert(fields.begin(), "id");
    // An override wins over the player's own value, and an unknown field is left out without an
    // error. "/me?fields=email,age" answers with id and email.
    for (const std::string& f : fields) {
        const auto o = overrides_.find(f);
        if (o != overrides_.end()) {
            j[f] = o->second;
        } else if (f == "id") {
            j[f] = p.id;
        } else if (f == "first_name") {
            j[f] = p.first_name;
        } else if (f == "name") {
            j[f] = p.name;
        } else if (f == "email") {
            j[f] = p.email;
        }
    }
    return j.dump();
}

void SandboxSocialService::graph_get(const std::string& path, std::function<void(const GraphReply&)> done) {
    calls_.push_back("social graph GET " + path);
    // The failure switch is tested first, then the login, then the path, so a logout before the
    // reply runs still gives the token error. Only "/me", alone or with a query, is known; "/menu"
    // is refused.
    later([this, path, done = std::move(done)] {
        GraphReply r;
        if (graph_fails_) {
            r.error = "graph: service unavailable";
        } else if (logged_in_ < 0) {
            r.error = "graph: no access token";
        } else if (path.starts_with("/me?") || path == "/me") {
            r.ok = true;
            r.body = profile_json(path);
        } else {
            r.error = "graph: unknown path " + path;
        }
        done(r);
    });
}

void SandboxSocialService::graph_delete(const std::string& path,
                                        std::function<void(const GraphReply&)> done) {
    calls_.push_back("social graph DELETE " + path);
    // The path is only recorded. The answer depends on the failure switch and the login, and no
    // player data changes.
    later([this, done = std::move(done)] {
        GraphReply r;
        r.ok = !graph_fails_ && logged_in_ >= 0;
        if (r.ok) {
            r.body = "{\"success\":true}";
        } else {
            r.error = "graph: delete refused";
        }
        done(r);
    });
}

void SandboxSocialService::fetch_picture(const std::string& user_id, int size,
                                         std::function<void(std::optional<SpriteRef>)> done) {
    // The token goes in the request's Authorization header, never in its address.
    calls_.push_back("social picture /" + user_id + "/picture?height=" + std::to_string(size) +
                     "&width=" + std::to_string(size) + " (token in header)");
    // Searches by the players' own ids, ignoring an overridden one, and needs no login. An unknown
    // id gets an empty result.
    later([this, user_id, done = std::move(done)] {
        if (graph_fails_) return done(std::nullopt);
        for (const Player& p : players_)
            if (p.id == user_id) return done(SpriteRef{"social", p.picture});
        done(std::nullopt);
    });
}

void SandboxSocialService::share_link(const std::string& url, std::function<void(const ShareResult&)> done) {
    calls_.push_back("social share " + url);
    if (share_done_) {
        later([done = std::move(done)] { done({false, "a share is already open", "", ""}); });
        return;
    }
    // Reached only when the dialog really opens, so `shared_` leaves out refused shares that
    // `calls_` does contain.
    shared_.push_back(url);
    share_done_ = std::move(done);
    cover(true);
}

std::string SandboxSocialService::answer_share(Answer a) {
    if (!share_done_) return "no share is open";
    auto done = std::move(share_done_);
    // Emptied before the callback runs, as in answer_login, so that it can start another share.
    share_done_ = nullptr;
    ShareResult r;
    if (a == Answer::Ok) {
        // Post numbers are used up by successful shares alone.
        r.post_id = "sbx_post_" + std::to_string(next_post_++);
        r.raw = "{\"postId\":\"" + r.post_id + "\"}";
    } else if (a == Answer::Cancel) {
        r.cancelled = true;
        r.raw = "{\"cancelled\":true}";
    } else {
        r.error = "share: the post could not be made";
        r.raw = "{\"error\":\"share failed\"}";
    }
    cover(false);
    done(r);
    return std::string("share answered ") + answer_word(a);
}

void SandboxSocialService::pick_friends(const std::string& /*message*/,
                                        std::function<void(const std::vector<std::string>& ids)> done) {
    calls_.push_back("social pick friends");
    // No dialog opens here: the reply holds the whole friend list of whoever is logged in when it
    // runs, or an empty list when nobody is.
    later([this, done = std::move(done)] {
        std::vector<std::string> ids;
        if (logged_in_ >= 0) ids = players_[static_cast<std::size_t>(logged_in_)].friends;
        done(ids);
    });
}

void SandboxSocialService::poll() {
    // Only what was due before this frame: an answer that asks for more waits for the next one.
    std::deque<std::function<void()>> now;
    // Swapping also keeps the loop valid, since callbacks may add to `due_` while `now` is being
    // walked.
    now.swap(due_);
    for (auto& f : now) f();
    if (!auto_answer_ || (!login_done_ && !share_done_)) {
        // With no dialog open the count starts over, so the next dialog gets its full wait.
        open_polls_ = 0;
        return;
    }
    // With `auto_polls_` at 3, the dialog is answered on the third poll that finds one open; 1 or
    // less answers on the first.
    if (++open_polls_ < auto_polls_) return;
    open_polls_ = 0;
    // One dialog is answered at a time, login first. A share open alongside it then waits through
    // a new count.
    if (login_done_) {
        answer_login(*auto_answer_);
    } else {
        answer_share(*auto_answer_);
    }
}

std::string SandboxSocialService::log_in_as(int n) {
    // Players are numbered from 1 here but from 0 in the list. A number out of range leaves the
    // earlier choice in place, and a valid one takes effect at the next successful login.
    if (n < 1 || n > static_cast<int>(players_.size()))
        return "no player " + std::to_string(n) + " (1 to " + std::to_string(players_.size()) + ")";
    next_player_ = n - 1;
    const Player& p = players_[static_cast<std::size_t>(next_player_)];
    return "next login: " + p.first_name + " " + p.id;
}

std::string SandboxSocialService::set_field(const std::string& field, const std::string& value) {
    if (field != "id" && field != "first_name" && field != "email")
        return "no field " + field + " (id, first_name or email)";
    // Overrides belong to the service, not to a player, so they carry over to whoever logs in
    // next. An empty value is stored as an override too.
    overrides_[field] = value;
    return "profile " + field + " overridden";
}

std::string SandboxSocialService::fail_graph(bool yes) {
    // Also affects graph and picture requests already queued, because they test the flag when they
    // run.
    graph_fails_ = yes;
    return yes ? "graph requests fail" : "graph requests answer";
}

std::string SandboxSocialService::describe() const {
    std::string out = initialised_ ? "initialised" : "not initialised";
    if (logged_in_ >= 0) {
        const Player& p = players_[static_cast<std::size_t>(logged_in_)];
        out += ", logged in as " + p.first_name + " " + p.id;
    } else {
        out += ", logged out";
    }
    out += ", next login " + players_[static_cast<std::size_t>(next_player_)].id;
    if (login_done_) out += ", login open";
    if (share_done_) out += ", share open";
    if (graph_fails_) out += ", graph failing";
    return out;
}

}  // namespace zel
