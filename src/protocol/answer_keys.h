// Keys of the game server's answers that both sides name: the server writes them, the client's
// dispatcher applies them. Keys the client does not know are ignored, so the server may add any.
#pragma once

#include <string_view>

namespace zel::protocol::key {

inline constexpr std::string_view kIdUser = "ID_USER";
// The player's credential, right after "ID_USER" in the account answer: 64 hex digits.
inline constexpr std::string_view kToken = "TOKEN";
inline constexpr std::string_view kUserPaid = "USERPAID";
inline constexpr std::string_view kInfoBd = "INFO_BD";
inline constexpr std::string_view kTimeServer = "TIME_SERVER";
inline constexpr std::string_view kRestar = "RESTAR";
inline constexpr std::string_view kAcceso = "acceso";
inline constexpr std::string_view kHoy = "HOY";
inline constexpr std::string_view kCodeValor = "CODE_VALOR";
inline constexpr std::string_view kCodeOk = "CODE_OK";
inline constexpr std::string_view kCoupon = "COUPON";
inline constexpr std::string_view kDataRenew = "DATA_RENEW";
// A completed purchase recorded now, or one the server already had; the value is the transaction id.
inline constexpr std::string_view kPurchaseOk = "PURCHASE_OK";
inline constexpr std::string_view kPurchaseSeen = "PURCHASE_SEEN";
// A push reward: its coins and wheel tickets, then the claim id, marked as paid now ("PUSH_CLAIM_OK",
// also to the same try sent again) or paid before to another try ("PUSH_CLAIM_SEEN": pay nothing).
inline constexpr std::string_view kPushCash = "PUSH_CASH";
inline constexpr std::string_view kPushTickets = "PUSH_TICKETS";
inline constexpr std::string_view kPushClaimOk = "PUSH_CLAIM_OK";
inline constexpr std::string_view kPushClaimSeen = "PUSH_CLAIM_SEEN";
// The push id the server now holds for the account.
inline constexpr std::string_view kPushId = "PUSH_ID";
// In the Facebook link's answer: the first-login bonus when this account is the first the Facebook id
// was ever linked to, else 0.
inline constexpr std::string_view kFbBonus = "FB_BONUS";
// In the Facebook unlink's answer: the account is no longer linked.
inline constexpr std::string_view kFbUnlinked = "FB_UNLINKED";
// In the gift inbox's answer: an array of {"GIFT_ID": server id, "FROM": sender's Facebook id}.
inline constexpr std::string_view kGifts = "GIFTS";
inline constexpr std::string_view kGiftId = "GIFT_ID";
inline constexpr std::string_view kGiftFrom = "FROM";
// In the gift sending's answer: how many of the friends got a gift.
inline constexpr std::string_view kGiftSent = "GIFT_SENT";

}  // namespace zel::protocol::key
