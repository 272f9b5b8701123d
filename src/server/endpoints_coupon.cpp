// Coupon redemption: once per account, and never more than the coupon's uses in all, even when many
// players redeem it at the same moment (the use counter moves only by a conditional update).
#include <algorithm>
#include <cctype>

#include "server/endpoint_call.h"

namespace zel::server {
namespace {

enum CouponResult : int { Wrong = 0, Expired = 1, Used = 5 };

bool code_ok(std::string_view code) {
    return !code.empty() && code.size() <= 32 && std::all_of(code.begin(), code.end(), [](unsigned char c) {
        return std::isupper(c) || std::isdigit(c) || c == '-' || c == '_';
    });
}

Answer result(std::int64_t amount, int code) {
    Answer answer = Answer::object();
    answer["CODE_VALOR"] = amount;  // first: the result uses it
    answer["CODE_OK"] = code;
    return answer;
}

}  // namespace

Answer validator_code(EndpointCall& call) {
    Transaction& tx = call.tx;
    std::string code = call.field("CODE");
    std::transform(code.begin(), code.end(), code.begin(), [](unsigned char c) { return std::toupper(c); });
    if (!code_ok(code)) return result(0, Wrong);
    Rows rows = tx.exec("SELECT kind, amount, expires_at FROM coupon WHERE code = ?", {code});
    if (rows.empty()) return result(0, Wrong);
    std::int64_t kind = rows[0].int_at(0), amount = rows[0].int_at(1), expires = rows[0].int_at(2);
    if (call.now >= expires) return result(0, Expired);
    const std::string attempt = call.field("ATTEMPT");
    const bool attempt_ok =
        !attempt.empty() && attempt.size() <= 32 &&
        std::all_of(attempt.begin(), attempt.end(), [](unsigned char c) { return std::isxdigit(c); });
    tx.exec(
        "INSERT INTO coupon_redemption (code, account_id, redeemed_at, attempt) VALUES (?, ?, ?, ?) ON "
        "CONFLICT "
        "(code, account_id) DO NOTHING",
        {code, call.account, call.now, attempt_ok ? attempt : std::string()});
    if (tx.changes() != 1) {
        // The same try again (the request was sent twice): the answer it had the first time.
        Rows first = tx.exec("SELECT attempt FROM coupon_redemption WHERE code = ? AND account_id = ?",
                             {code, call.account});
        if (attempt_ok && !first.empty() && first[0].text_at(0) == attempt)
            return result(amount, static_cast<int>(kind));
        return result(0, Used);
    }
    tx.exec("UPDATE coupon SET uses = uses + 1 WHERE code = ? AND uses < max_uses", {code});
    if (tx.changes() != 1) {
        tx.exec("DELETE FROM coupon_redemption WHERE code = ? AND account_id = ?", {code, call.account});
        return result(0, Used);
    }
    call.note("coupon " + code + " redeemed by account " + std::to_string(call.account));
    return result(amount, static_cast<int>(kind));
}

}  // namespace zel::server
