// Plain rules of the gift box, the coupon popups and the rate-us popup: what an opened gift pays, the
// coupon results' texts and rewards, the coupon field's place and what may be typed into it, the
// rating reward and the support e-mail link.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zel {

// `text` with its spaces turned into line breaks where a line would pass `line_chars` characters
// (counted in bytes; a word longer than a line stays whole). Existing line breaks stay.
std::string wrap_words(std::string_view text, std::size_t line_chars);

// ---- Gifts ----------------------------------------------------------------------------------------

// The tier of an opened gift for a draw r in [0, 100): 1 below 50, 2 below 75, 3 below 90, 4 up to 97,
// 5 above (chances 50, 25, 15, 8 and 2 %). A draw outside [0, 100) is clamped into it.
int gift_tier(int r);
// What a gift of tier `tier` pays at level L: tier x L x 50 + 250 (a negative level counts as 0).
std::int64_t gift_value(int tier, std::int64_t level);
// Coins in the shower of an opened gift: 25 per tier.
int gift_shower_coins(int tier);

// ---- Coupons --------------------------------------------------------------------------------------

// The results the server gives a coupon code.
enum CouponKind : int {
    kCouponWrong = 0,
    kCouponExpired = 1,
    kCouponCoins = 2,
    kCouponSpins = 3,
    kCouponBoost = 4,
    kCouponUsed = 5
};
inline bool coupon_kind_known(int kind) {
    return kind >= kCouponWrong && kind <= kCouponUsed;
}
// Kinds 2 (coins), 3 (wheel spins) and 4 (boost minutes) pay on collect; the others only tell.
inline bool coupon_kind_pays(int kind) {
    return kind >= kCouponCoins && kind <= kCouponBoost;
}
// Longest boost a coupon can add: a year, so the boost's end always stays a date the game can write.
inline constexpr std::int32_t kMaxCouponBoostMinutes = 366 * 24 * 60;
// The amount a paying coupon really gives: never negative, and boost minutes at most a year.
std::int32_t coupon_amount(int kind, std::int32_t amount);

// The result popup's title and button for a known kind, with the amount as plain digits; `collect`
// and `exit` are the button words in the player's language. Nothing for an unknown kind.
struct CouponResultTexts {
    std::string title;
    std::string button;
};
std::optional<CouponResultTexts> coupon_result_texts(int kind, std::int32_t amount, std::string_view collect,
                                                     std::string_view exit);

// Paying coupon results kept in the profile until they are collected, oldest first: "kind:amount"
// entries joined by ",", at most kPendingCouponsKept of them (the oldest go first beyond that).
struct PendingCoupon {
    int kind = 0;
    std::int32_t amount = 0;
    friend bool operator==(const PendingCoupon&, const PendingCoupon&) = default;
};
inline constexpr std::size_t kPendingCouponsKept = 16;
std::string encode_pending_coupons(const std::vector<PendingCoupon>& owed);
// The entries that read as a paying kind, ':' and a non-negative 32-bit amount; others are skipped.
std::vector<PendingCoupon> decode_pending_coupons(std::string_view text);

// What the coupon field keeps: upper case letters, digits and '-', at most this many.
inline constexpr std::size_t kCouponCodeChars = 16;
inline constexpr std::string_view kCouponPlaceholder = "ENTER CODE HERE";
// The field's text after `typed` arrives: letters upper-cased, other characters outside A-Z, 0-9 and
// '-' dropped (any non-ASCII byte too), '\b' erases the last character, and nothing beyond the limit.
std::string coupon_field_after(std::string_view field, std::string_view typed);

// The coupon field's rectangle on a W x H pixel screen (top-left origin, y down): x = W/2 - 175g,
// y = H/2 - 50g - H/5.5, 350g wide and 100g high with g = W/511 (W/2 and H/2 whole divisions), and its
// font size 28g rounded half to even.
struct CouponFieldRect {
    double x = 0, y = 0, w = 0, h = 0;
    double scale = 0;  // g
    int font_size = 0;
};
CouponFieldRect coupon_field_rect(int width, int height);

// ---- Rate us --------------------------------------------------------------------------------------

// Coins for going to rate the game at level L: L x 250 + 1000 (a negative level counts as 0).
std::int64_t rate_reward(std::int64_t level);

// The support e-mail's escaping: every byte but letters, digits, '-', '_' and '.' as %XX, a space as
// "%20" (never '+').
std::string MyEscapeURL(std::string_view text);
// "mailto:" + address + "?subject=" + subject + "&body=" + body, subject and body escaped; the subject
// is `subject_head` + " ID:" + the player id + " O.S:" + the push id.
std::string support_mail_link(std::string_view address, std::string_view subject_head, std::int32_t player_id,
                              std::string_view push_id, std::string_view body);

}  // namespace zel
