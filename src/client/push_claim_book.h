// The device's side of push rewards, kept in the player's store so nothing is lost to a failed post, a
// lost answer, a scene load or a restart: the claims the player opened and the server has not answered
// yet (each with the id of its try, sent again unchanged until an answer comes), and the last claims
// paid here. A claim pays only while it is waiting and not paid already, and the coins, the tickets
// and the mark are written together, so the same notification opened twice pays once even if the
// server repeats itself.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "services/push_claims.h"
#include "state/pref_store.h"

namespace zel {

// Most claims waiting for the server at once, and paid claims remembered.
inline constexpr std::size_t kMaxWaitingClaims = 16;
inline constexpr std::size_t kMaxPaidClaims = 64;
// Most wheel tickets one claim may pay.
inline constexpr std::int64_t kMaxClaimTickets = 1000;

struct WaitingClaim {
    std::string claim;
    std::string attempt;  // hex
};

class PushClaimBook {
public:
    explicit PushClaimBook(PrefStore& store) : store_(store) {}

    enum class Asked { Queued, AlreadyPaid, AlreadyWaiting, Full };
    Asked ask(const std::string& claim, const std::string& attempt);

    // Oldest first. A stored value that does not read gives none, with a diagnostic line.
    std::vector<WaitingClaim> waiting() const;
    std::vector<std::string> paid() const;
    bool is_paid(std::string_view claim) const;

    // The server confirmed the claim: credits it and marks it paid. False (nothing credited) when it was
    // not waiting or was paid already. Either way it stops waiting.
    bool pay(std::string_view claim, std::int64_t cash, std::int64_t tickets);
    // The server answered without paying (unknown, another player's, paid to another try). False when
    // the claim was not waiting.
    bool drop(std::string_view claim);

    // "waiting ID, ...; paid ID, ..." for the driver.
    std::string describe() const;

private:
    void write_waiting(const std::vector<WaitingClaim>& all);
    PrefStore& store_;
};

// The claims service the push controller calls: it only queues the claim in the book; the game-server
// client sends what waits and pays what the server confirms.
class StoredPushClaims : public PushRewardClaims {
public:
    explicit StoredPushClaims(PrefStore& store) : store_(store) {}
    bool claim(const std::string& claim) override;

private:
    PrefStore& store_;
};

}  // namespace zel
