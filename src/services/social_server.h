// What the Facebook controller asks of the game server. The game-server client of the scene on screen
// implements it and registers itself while it lives; the controller, which outlives scene loads, looks
// it up each time, so a request made between two scenes is simply not sent (and tried again where that
// matters). Answers are applied by the client's answer dispatcher, as for every request.
#pragma once

#include <string>
#include <vector>

namespace zel {

struct SocialProfile {
    std::string id, name, email;
};

class SocialServer {
public:
    virtual ~SocialServer() = default;
    // Links the account to the profile; the answer says whether the first-login bonus is this
    // account's ("FB_BONUS"). False when nothing went out (offline, no account yet).
    virtual bool link_facebook(const SocialProfile& who) = 0;
    virtual bool unlink_facebook() = 0;
    // A share that went out, by its post id.
    virtual void report_share(const std::string& post_id) = 0;
    // A gift to each of these friends (Facebook ids); the answer says how many the server took.
    virtual bool send_gifts(const std::vector<std::string>& friend_ids) = 0;
    // Asks for the gifts waiting for this player (those after the last one taken in).
    virtual bool fetch_gifts() = 0;
};

}  // namespace zel
