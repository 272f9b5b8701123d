// Push: the reward an operator's notification carries, paid once to the account it was made for, and
// the device's push id for an account made before the device had one.
#include <cctype>

#include "protocol/answer_keys.h"
#include "server/credentials.h"
#include "server/endpoint_call.h"
#include "server/push_claims.h"

namespace zel::server {
namespace {

constexpr std::size_t kClaimDigits = 32;
constexpr std::size_t kMaxAttempt = 32;
constexpr std::size_t kMaxPushId = 128;

bool attempt_ok(std::string_view attempt) {
    if (attempt.empty() || attempt.size() > kMaxAttempt) return false;
    for (char c : attempt)
        if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
    return true;
}

Answer reward(std::int64_t cash, std::int64_t tickets, std::string_view mark, const std::string& claim,
              std::int64_t now) {
    Answer answer = Answer::object();
    // The amounts first: the game pays them when it reads the claim's mark.
    answer[std::string(protocol::key::kPushCash)] = cash;
    answer[std::string(protocol::key::kPushTickets)] = tickets;
    answer[std::string(mark)] = claim;
    add_hoy(answer, now);
    return answer;
}

Answer nothing(std::int64_t now) {
    Answer answer = Answer::object();
    add_hoy(answer, now);
    return answer;
}

}  // namespace

std::string add_push_claim(Transaction& tx, std::int64_t account, std::int64_t cash, std::int64_t tickets,
                           std::int64_t now) {
    const std::string id = random_hex(kClaimDigits / 2);
    if (id.size() != kClaimDigits) throw DatabaseError("no random bytes for a push claim");
    tx.exec("INSERT INTO push_claim (id, account_id, cash, tickets, created_at) VALUES (?, ?, ?, ?, ?)",
            {id, account, cash, tickets, now});
    return id;
}

Answer push_claim(EndpointCall& call) {
    Transaction& tx = call.tx;
    std::string claim = call.field("CLAIM");
    for (char& c : claim) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (!is_hex(claim, kClaimDigits)) {
        call.note("refused a push claim id that is not " + std::to_string(kClaimDigits) + " hex digits");
        return nothing(call.now);
    }
    const std::string attempt = call.field("ATTEMPT");
    const bool has_attempt = attempt_ok(attempt);
    Rows rows =
        tx.exec("SELECT account_id, cash, tickets, paid_at, attempt FROM push_claim WHERE id = ?", {claim});
    // An unknown claim and another player's answer alike, so the answer tells a guesser nothing.
    if (rows.empty() || rows[0].int_at(0) != call.account) {
        call.note("account " + std::to_string(call.account) + " asked for push claim " + claim +
                  (rows.empty() ? ", which does not exist" : ", made for another account"));
        return nothing(call.now);
    }
    const std::int64_t cash = rows[0].int_at(1), tickets = rows[0].int_at(2);
    if (rows[0].is_null(3)) {
        tx.exec("UPDATE push_claim SET paid_at = ?, attempt = ? WHERE id = ? AND paid_at IS NULL",
                {call.now, has_attempt ? Value{attempt} : Value{}, claim});
        if (tx.changes() == 1) {
            call.note("push claim " + claim + " paid to account " + std::to_string(call.account));
            return reward(cash, tickets, protocol::key::kPushClaimOk, claim, call.now);
        }
        rows = tx.exec("SELECT account_id, cash, tickets, paid_at, attempt FROM push_claim WHERE id = ?",
                       {claim});
    }
    // Paid already: the same try sent again (its answer was lost) gets the same answer; any other try
    // hears that it was paid, and pays nothing.
    const bool same_try = has_attempt && !rows.at(0).is_null(4) && rows[0].text_at(4) == attempt;
    return reward(cash, tickets, same_try ? protocol::key::kPushClaimOk : protocol::key::kPushClaimSeen,
                  claim, call.now);
}

Answer push_id(EndpointCall& call) {
    Transaction& tx = call.tx;
    const std::string id = call.text("ID_ONESIGNAL", kMaxPushId);
    if (id.size() < 5 || id == "NULL") {
        call.note("ignored a push id that is not one");
    } else {
        tx.exec("UPDATE account SET onesignal_id = ? WHERE id = ?", {id, call.account});
    }
    Rows rows = tx.exec("SELECT COALESCE(onesignal_id, '') FROM account WHERE id = ?", {call.account});
    Answer answer = Answer::object();
    answer[std::string(protocol::key::kPushId)] = rows.empty() ? std::string() : rows[0].text_at(0);
    add_hoy(answer, call.now);
    return answer;
}

}  // namespace zel::server
