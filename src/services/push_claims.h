// The game server's side of a reward notification: the notification carries only a claim id, and the
// server says what it is worth - once per id - so a payload made up outside pays nothing.
#pragma once

#include <string>

namespace zel {

class PushRewardClaims {
public:
    virtual ~PushRewardClaims() = default;
    // Asks the server for the reward of `claim`, now or as soon as it can be reached; what the server
    // confirms is paid then, once (nothing when the claim is unknown, paid already or another
    // player's). False when it was not asked: paid here already, or already waiting.
    virtual bool claim(const std::string& claim) = 0;
};

}  // namespace zel
