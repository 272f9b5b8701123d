// The game server's side of a reward notification: the notification carries only a claim id, and the
// server says what it is worth - once per id - so a payload made up outside pays nothing.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace zel {

class PushRewardClaims {
public:
    virtual ~PushRewardClaims() = default;
    // Asks the server for the reward of `claim`; `granted` hears the coins and wheel tickets it grants
    // (nothing when the claim is unknown, already paid or another player's).
    virtual void claim(const std::string& claim,
                       std::function<void(std::int64_t cash, std::int64_t tickets)> granted) = 0;
};

}  // namespace zel
