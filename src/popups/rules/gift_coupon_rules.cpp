/*
 * Works out the numbers and texts behind gifts, coupons, the rating reward and the support mail,
 * from its arguments alone. A roll becomes a gift tier, and the tier and the player's level become
 * coins. For coupons it filters the typed code, limits and words the result, and turns owed
 * coupons into one string and back; the encoder and decoder share that format and must change
 * together. No state is kept between calls, so they can come in any order.
 */
#include "popups/rules/gift_coupon_rules.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace zel {
namespace {

std::int64_t level_or_zero(std::int64_t level) {
    return std::max<std::int64_t>(level, 0);
}

std::string span(std::string_view style, std::string_view text) {
    std::string out;
    out.append("<").append(style).append(">").append(text).append("</").append(style).append(">");
    return out;
}

}  // namespace

// Breaks lines by turning the last space into a newline, so the length never changes. With a limit
// of 5, "AB CD EF" breaks at the second space, giving "AB CD" and "EF". A word longer than the
// limit is not cut: its line runs on to the next space. Lengths are counted in bytes.
std::string wrap_words(std::string_view text, std::size_t line_chars) {
    std::string out(text);
    std::size_t line_start = 0, last_space = std::string::npos;
    for (std::size_t i = 0; i < out.size(); ++i) {
        if (out[i] == '\n') {
            line_start = i + 1;
            last_space = std::string::npos;
            continue;
        }
        if (out[i] == ' ') last_space = i;
        if (i - line_start >= line_chars && last_space != std::string::npos && last_space >= line_start) {
            out[last_space] = '\n';
            line_start = last_space + 1;
            last_space = std::string::npos;
        }
    }
    return out;
}

// Over an even roll of 0 to 99 the tiers get 50, 25, 15, 8 and 2 chances in a hundred. A roll
// outside the range is pulled to its nearer end, so it gives tier 1 or 5.
int gift_tier(int r) {
    r = std::clamp(r, 0, 99);
    if (r < 50) return 1;
    if (r < 75) return 2;
    if (r < 90) return 3;
    if (r <= 97) return 4;
    return 5;
}

std::int64_t gift_value(int tier, std::int64_t level) {
    // Levels are small; the clamp keeps a broken stored level from overflowing.
    const std::int64_t l = std::min<std::int64_t>(level_or_zero(level), 1'000'000'000);
    // Tier 3 at level 10 gives 3 * 10 * 50 + 250 = 1750; level 0 or below leaves the base 250. The
    // tier is widened first so the product is computed in 64 bits.
    return std::int64_t{tier} * l * 50 + 250;
}

int gift_shower_coins(int tier) {
    return tier * 25;
}

// A negative amount becomes 0 for every kind, but only a boost has an upper limit.
std::int32_t coupon_amount(int kind, std::int32_t amount) {
    amount = std::max<std::int32_t>(amount, 0);
    if (kind == kCouponBoost) amount = std::min(amount, kMaxCouponBoostMinutes);
    return amount;
}

// Kinds that pay carry the collect label and refusals the exit label; an unknown kind gives no
// texts at all. The amount is printed as given, since limiting it is coupon_amount's work.
std::optional<CouponResultTexts> coupon_result_texts(int kind, std::int32_t amount, std::string_view collect,
                                                     std::string_view exit) {
    const std::string exit_button = span("CARTEL_BLANCO", exit);
    const std::string collect_button = span("CARTEL_BLANCO", collect);
    const std::string reward = span("CARTEL_BLANCO", "CODE OK!\nYOUR REWARD:") + "\n";
    const std::string digits = std::to_string(amount);
    switch (kind) {
        case kCouponWrong:
            return CouponResultTexts{span("CARTEL_BLANCO", "WRONG CODE"), exit_button};
        case kCouponExpired:
            return CouponResultTexts{span("CARTEL_BLANCO", "EXPIRED COUPON"), exit_button};
        case kCouponCoins:
            return CouponResultTexts{reward + "<coin>A</coin>" + span("CARTEL_AMARILLO", digits),
                                     collect_button};
        case kCouponSpins:
            return CouponResultTexts{reward + "<coin>C</coin>" + span("CARTEL_AMARILLO", "+" + digits),
                                     collect_button};
        case kCouponBoost:
            return CouponResultTexts{reward + "<coin>D</coin>" + span("CARTEL_AMARILLO", digits),
                                     collect_button};
        case kCouponUsed:
            return CouponResultTexts{span("CARTEL_BLANCO", "ALREADY USED CODE"), exit_button};
        default:
            return std::nullopt;
    }
}

std::string encode_pending_coupons(const std::vector<PendingCoupon>& owed) {
    std::string out;
    // Over the limit, the entries at the front of the list are dropped and the last ones kept.
    const std::size_t first = owed.size() > kPendingCouponsKept ? owed.size() - kPendingCouponsKept : 0;
    for (std::size_t i = first; i < owed.size(); ++i) {
        if (!out.empty()) out += ',';
        out += std::to_string(owed[i].kind) + ":" + std::to_string(owed[i].amount);
    }
    return out;
}

std::vector<PendingCoupon> decode_pending_coupons(std::string_view text) {
    std::vector<PendingCoupon> out;
    while (!text.empty()) {
        const std::size_t comma = text.find(',');
        const std::string_view entry = text.substr(0, comma);
        text = comma == std::string_view::npos ? std::string_view{} : text.substr(comma + 1);
        // The kind is a single character before the colon and at least one digit must follow. A
        // malformed entry is skipped alone, and the rest are still read.
        if (entry.size() < 3 || entry[1] != ':') continue;
        const int kind = entry[0] - '0';
        const std::string_view digits = entry.substr(2);
        // The digit test also turns away a minus sign, which from_chars would accept for a signed
        // amount.
        if (!coupon_kind_pays(kind) ||
            !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
            continue;
        std::int32_t amount = 0;
        const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), amount);
        // Digits alone can still be too large: 2147483648 does not fit 32 bits, so from_chars
        // reports an error and the entry is dropped.
        if (ec != std::errc{} || end != digits.data() + digits.size()) continue;
        out.push_back({kind, amount});
        if (out.size() == kPendingCouponsKept) break;
    }
    return out;
}

// Applies keystrokes in order: with room left, "AB" followed by c, a hyphen, a backspace and 1
// becomes "ABC1". Letters are raised to capitals, and other characters or those past the limit are
// ignored.
std::string coupon_field_after(std::string_view field, std::string_view typed) {
    std::string out(field.substr(0, std::min(field.size(), kCouponCodeChars)));
    for (char c : typed) {
        if (c == '\b') {
            if (!out.empty()) out.pop_back();
            continue;
        }
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        const bool kept = (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-';
        if (kept && out.size() < kCouponCodeChars) out += c;
    }
    return out;
}

// Sizes scale with the width alone, in units of 1/511 of it. A 1022 by 1100 screen gives scale 2,
// x 161, y 250, a 700 by 200 field and font size 56.
CouponFieldRect coupon_field_rect(int width, int height) {
    CouponFieldRect r;
    const double g = static_cast<double>(width) / 511.0;
    r.scale = g;
    r.x = static_cast<double>(width / 2) - 175 * g;
    r.y = static_cast<double>(height / 2) - 50 * g - static_cast<double>(height) / 5.5;
    r.w = 350 * g;
    r.h = 100 * g;
    r.font_size = static_cast<int>(std::nearbyint(28 * g));  // the default rounding: halves to even
    return r;
}

// Level 4 gives 4 * 250 + 1000 = 2000; a negative level gives the base 1000.
std::int64_t rate_reward(std::int64_t level) {
    return std::min<std::int64_t>(level_or_zero(level), 1'000'000'000) * 250 + 1000;
}

std::string MyEscapeURL(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (char ch : text) {
        // Bytes above 127 must be unsigned here: as a negative char, the shift below would index
        // outside the hex table. Text is escaped byte by byte, so one accented UTF-8 letter
        // becomes several escapes, and a space becomes %20.
        const auto c = static_cast<unsigned char>(ch);
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                           c == '-' || c == '_' || c == '.';
        if (plain) {
            out += ch;
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 0x0f];
        }
    }
    return out;
}

std::string support_mail_link(std::string_view address, std::string_view subject_head, std::int32_t player_id,
                              std::string_view push_id, std::string_view body) {
    std::string subject(subject_head);
    // The subject is joined first and escaped whole, so the labels' spaces and colons are covered
    // too: " ID:7" becomes "%20ID%3A7". The address goes into the link as it is.
    subject.append(" ID:").append(std::to_string(player_id)).append(" O.S:").append(push_id);
    std::string link = "mailto:";
    link.append(address)
        .append("?subject=")
        .append(MyEscapeURL(subject))
        .append("&body=")
        .append(MyEscapeURL(body));
    return link;
}

}  // namespace zel
