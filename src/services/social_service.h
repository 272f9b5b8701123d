// The social network, as the game needs it: its SDK (initialise, log in with read permissions, log out,
// share a link, pick friends for a request) and its graph (the player's profile, pictures, the player's
// app requests). A phone build implements it over the network's own library; the desktop and headless
// builds use our sandbox. Every answer comes back on the main thread, later or at once.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/render_components.h"

namespace zel {

struct SocialLogin {
    bool logged_in = false;  // false: the player cancelled, or the login failed (then `error` says why)
    std::string error;
};

struct GraphReply {
    bool ok = false;   // false: a transport or graph error, in `error`
    std::string body;  // the graph's JSON answer
    std::string error;
};

struct ShareResult {
    bool cancelled = false;
    std::string error;    // empty when the post went out
    std::string raw;      // the SDK's own result text, for diagnostics only
    std::string post_id;  // the post's id when it went out
    bool succeeded() const { return !cancelled && error.empty(); }
};

class SocialService {
public:
    virtual ~SocialService() = default;
    using Initialised = std::function<void(bool initialised)>;
    // `game_shown` hears false while the SDK covers the game with its own screens, true when it is back.
    virtual void initialise(const std::string& app_id, Initialised done,
                            std::function<void(bool shown)> game_shown) = 0;
    virtual bool is_initialised() const = 0;
    virtual void activate_app() = 0;

    virtual void login(const std::vector<std::string>& read_permissions,
                       std::function<void(const SocialLogin&)> done) = 0;
    virtual void logout() = 0;
    virtual bool is_logged_in() const = 0;
    // The logged-in player's id ("" when logged out). The access token never leaves the service: the
    // graph calls below carry it themselves, in a header.
    virtual std::string user_id() const = 0;

    // A graph GET of `path` ("/me?fields=first_name,email").
    virtual void graph_get(const std::string& path, std::function<void(const GraphReply&)> done) = 0;
    virtual void graph_delete(const std::string& path, std::function<void(const GraphReply&)> done) = 0;
    // The square picture of the player `user_id` (digits only), `size` pixels a side; nothing on failure.
    virtual void fetch_picture(const std::string& user_id, int size,
                               std::function<void(std::optional<SpriteRef>)> done) = 0;

    // The share dialog for a link, with no title, description or picture of its own.
    virtual void share_link(const std::string& url, std::function<void(const ShareResult&)> done) = 0;
    // The friend picker of an app request: the ids of the friends the player chose (empty when he
    // cancelled).
    virtual void pick_friends(const std::string& message,
                              std::function<void(const std::vector<std::string>& ids)> done) = 0;

    // Called every frame: a real SDK answers on its own; the sandbox hands over what is due.
    virtual void poll() {}
};

}  // namespace zel
