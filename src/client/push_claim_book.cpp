// The stored book of push reward claims.
#include "client/push_claim_book.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <random>

#include "engine/log.h"
#include "state/balance.h"
#include "state/keys.h"

namespace zel {
namespace {

// The ids of the server's claims, and this device's tries: plain characters only.
bool plain(std::string_view s, std::size_t max) {
    if (s.empty() || s.size() > max) return false;
    for (char c : s) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                        c == '-' || c == '_' || c == '.';
        if (!ok) return false;
    }
    return true;
}

// Sixteen hex digits: each draw gives eight, lowest four bits first, so two draws fill the id. It
// must stay within what plain() accepts for a try (at most 32 characters), because waiting()
// leaves out an entry whose try fails that check.
std::string new_attempt() {
    // Not the game's stream: a try's id must not repeat between devices replaying the same seed.
    std::random_device rd;
    static constexpr char kHex[] = "0123456789abcdef";
    std::string id;
    while (id.size() < 16) {
        const unsigned v = rd();
        for (int i = 0; i < 8 && id.size() < 16; ++i) id += kHex[(v >> (4 * i)) & 0xf];
    }
    return id;
}

// Claim ids match whatever their letter case, so "Ab1" and "aB1" are one claim. The sizes are
// compared first because std::equal reads as many characters of b as a has. The casts keep a
// negative char away from std::tolower, which is undefined for it.
bool same_claim(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

}  // namespace

std::vector<WaitingClaim> PushClaimBook::waiting() const {
    std::vector<WaitingClaim> out;
    const std::string text = store_.get(keys::PUSH_CLAIMS_OUT);
    if (text.empty()) return out;
    // Parsing runs without exceptions: a broken text gives a discarded value, which is not an
    // array and so takes the branch below.
    const nlohmann::json all = nlohmann::json::parse(text, nullptr, false);
    if (!all.is_array()) {
        log_line("push claims: the stored list of waiting claims does not read; none sent from it");
        return out;
    }
    for (const nlohmann::json& e : all) {
        // A malformed entry is passed over without a log line. Since ask(), pay() and drop() write
        // back the list they got from here, their next write also removes it from the store.
        if (!e.is_object() || !e.contains("claim") || !e["claim"].is_string() || !e.contains("attempt") ||
            !e["attempt"].is_string())
            continue;
        WaitingClaim w{e["claim"].get<std::string>(), e["attempt"].get<std::string>()};
        if (plain(w.claim, 64) && plain(w.attempt, 32)) out.push_back(std::move(w));
    }
    return out;
}

std::vector<std::string> PushClaimBook::paid() const {
    std::vector<std::string> out;
    const std::string text = store_.get(keys::PUSH_CLAIMS_PAID);
    if (text.empty()) return out;
    const nlohmann::json all = nlohmann::json::parse(text, nullptr, false);
    if (!all.is_array()) {
        log_line("push claims: the stored list of paid claims does not read");
        return out;
    }
    for (const nlohmann::json& e : all)
        if (e.is_string()) out.push_back(e.get<std::string>());
    return out;
}

bool PushClaimBook::is_paid(std::string_view claim) const {
    const std::vector<std::string> all = paid();
    return std::any_of(all.begin(), all.end(), [&](const std::string& p) { return same_claim(p, claim); });
}

// The duplicate test comes before the limit, so a claim already in a full list still answers
// AlreadyWaiting, not Full. The try id first queued stays in place; the one given with a repeated
// ask is discarded.
PushClaimBook::Asked PushClaimBook::ask(const std::string& claim, const std::string& attempt) {
    if (is_paid(claim)) return Asked::AlreadyPaid;
    std::vector<WaitingClaim> all = waiting();
    for (const WaitingClaim& w : all)
        if (same_claim(w.claim, claim)) return Asked::AlreadyWaiting;
    if (all.size() >= kMaxWaitingClaims) return Asked::Full;
    all.push_back({claim, attempt});
    write_waiting(all);
    return Asked::Queued;
}

// The claim leaves the waiting list first, even when it turns out to be paid already. That removal
// is what stops a repeated confirmation: the second call finds the list unchanged in size and
// returns false before any credit.
bool PushClaimBook::pay(std::string_view claim, std::int64_t cash, std::int64_t tickets) {
    std::vector<WaitingClaim> all = waiting();
    const auto before = all.size();
    std::erase_if(all, [&](const WaitingClaim& w) { return same_claim(w.claim, claim); });
    const bool was_waiting = all.size() != before;
    if (was_waiting) write_waiting(all);
    if (!was_waiting || is_paid(claim)) return false;
    if (cash > 0) add_to_balance(store_, cash);
    // The cap is applied before the narrowing cast, so the value fits an int: 5000 tickets become
    // 1000. Amounts of zero or less credit nothing, but the claim is still marked paid.
    if (tickets > 0) store_.add_saturating(keys::V004, static_cast<int>(std::min(tickets, kMaxClaimTickets)));
    std::vector<std::string> done = paid();
    done.emplace_back(claim);
    // Keeps the newest 64 ids; with 65 in the list the range to erase is just the first, oldest
    // one.
    if (done.size() > kMaxPaidClaims) done.erase(done.begin(), done.end() - kMaxPaidClaims);
    store_.set(keys::PUSH_CLAIMS_PAID, nlohmann::json(done).dump());
    return true;
}

// Unlike pay(), this leaves no paid mark, so the same claim may be asked again later under a new
// try.
bool PushClaimBook::drop(std::string_view claim) {
    std::vector<WaitingClaim> all = waiting();
    const auto before = all.size();
    std::erase_if(all, [&](const WaitingClaim& w) { return same_claim(w.claim, claim); });
    if (all.size() == before) return false;
    write_waiting(all);
    return true;
}

void PushClaimBook::write_waiting(const std::vector<WaitingClaim>& all) {
    // Starts as an array so that an empty list is written as "[]". A default json value would be
    // written as "null", which waiting() reports as unreadable.
    nlohmann::json out = nlohmann::json::array();
    for (const WaitingClaim& w : all) out.push_back({{"claim", w.claim}, {"attempt", w.attempt}});
    store_.set(keys::PUSH_CLAIMS_OUT, out.dump());
}

std::string PushClaimBook::describe() const {
    std::string out = "waiting";
    const std::vector<WaitingClaim> w = waiting();
    if (w.empty()) out += " none";
    for (std::size_t i = 0; i < w.size(); ++i) out += (i ? ", " : " ") + w[i].claim;
    out += "; paid";
    const std::vector<std::string> p = paid();
    if (p.empty()) out += " none";
    for (std::size_t i = 0; i < p.size(); ++i) out += (i ? ", " : " ") + p[i];
    return out;
}

// True only when the claim was newly queued. Nothing is credited here; that waits for pay().
bool StoredPushClaims::claim(const std::string& claim) {
    PushClaimBook book(store_);
    switch (book.ask(claim, new_attempt())) {
        case PushClaimBook::Asked::Queued:
            log_line("push: reward " + claim + " asked of the game server");
            return true;
        case PushClaimBook::Asked::AlreadyPaid:
            log_line("push: reward " + claim + " was paid already; nothing more");
            return false;
        case PushClaimBook::Asked::AlreadyWaiting:
            log_line("push: reward " + claim + " is already waiting for the game server");
            return false;
        case PushClaimBook::Asked::Full:
            log_line("push: too many rewards waiting for the game server; " + claim + " not asked");
            return false;
    }
    return false;
}

}  // namespace zel
