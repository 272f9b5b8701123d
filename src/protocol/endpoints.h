// The game server's endpoint names, appended to the base address (which ends in "/"), and the header
// that carries the player's credential.
#pragma once

#include <string_view>

namespace zel::protocol {

inline constexpr std::string_view kUserIni = "user_ini.php";
inline constexpr std::string_view kUserPaid = "v2_userpaid.php";
inline constexpr std::string_view kNewData = "v5_newdata.php";
inline constexpr std::string_view kUserRank = "v2_user_rank.php";
inline constexpr std::string_view kTestDebug = "v2_test_debug.php";
inline constexpr std::string_view kTierLogIntent = "tier_log_intent.php";
inline constexpr std::string_view kTierLog = "tier_log.php";
inline constexpr std::string_view kValidatorCode = "validator_code.php";
inline constexpr std::string_view kUserFace = "user_face2.php";
inline constexpr std::string_view kShareFacebook = "v3_share_facebook.php";
inline constexpr std::string_view kGiftSend = "gift_send.php";
// The reward of an opened push notification, asked for by the claim id it carried.
inline constexpr std::string_view kPushClaim = "push_claim.php";
// The device's push id, for an account made before the device had one.
inline constexpr std::string_view kPushId = "push_id.php";

// The gifts waiting for the player, after the last one his device took in ("AFTER").
inline constexpr std::string_view kGiftInbox = "gift_inbox.php";

inline constexpr std::string_view kAllEndpoints[] = {
    kUserIni,       kUserPaid, kNewData,       kUserRank, kTestDebug, kTierLogIntent, kTierLog,
    kValidatorCode, kUserFace, kShareFacebook, kGiftSend, kPushClaim, kPushId,        kGiftInbox};

// Every request after account creation carries the token here; never in a URL, a form or a log.
inline constexpr std::string_view kTokenHeader = "X-Zelvano-Token";

// Body of every request.
inline constexpr std::string_view kFormContentType = "application/x-www-form-urlencoded";

// The largest answer body the client accepts; anything longer is a transport failure.
inline constexpr std::size_t kMaxAnswerBytes = 1024 * 1024;

}  // namespace zel::protocol
