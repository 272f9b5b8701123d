/*
 * Stateless rules between the Facebook layer and the outside: they build share links and filter
 * ids, profile values, post ids and gifts before the game uses them. Ids and post ids are refused
 * whole when one character does not fit, while profile values are repaired character by character.
 * The only thing carried between calls is the caller's last_taken, which new_gifts moves forward.
 */
#include "services/rules/social_rules.h"

#include <algorithm>

#include "tournament/rules/ranking_texts.h"

namespace zel::social {

bool valid_graph_id(std::string_view id) {
    // The empty check is needed because all_of holds for an empty range.
    if (id.empty() || id.size() > kMaxIdDigits) return false;
    return std::all_of(id.begin(), id.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::string win_share_link(std::string_view base_url, std::int64_t win) {
    const bool negative = win < 0;
    // Negated as unsigned, because the magnitude of the lowest 64-bit value does not fit a signed
    // one.
    std::uint64_t v = negative ? 0 - static_cast<std::uint64_t>(win) : static_cast<std::uint64_t>(win);
    std::string digits = std::to_string(v);
    std::string grouped;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A comma goes where the digits left are a multiple of three: 1234567 gets one before the
        // 2 and one before the 5. The test on i keeps 123456 from starting with a comma.
        if (i > 0 && (digits.size() - i) % 3 == 0) grouped += ',';
        grouped += digits[i];
    }
    return std::string(base_url) + "facebook2.php?gano=" + (negative ? "-" : "") + grouped;
}

std::string spin_share_link(std::string_view base_url) {
    return std::string(base_url) + "facebook_spin.php";
}

bool kept_profile_field(std::string_view name) {
    return name == "id" || name == "first_name" || name == "name" || name == "email";
}

std::string stored_profile_value(std::string_view value) {
    std::string out;
    std::size_t i = 0;
    while (i < value.size()) {
        const auto c = static_cast<unsigned char>(value[i]);
        // The lead byte gives the sequence length, 0 for a byte that cannot start one; 0xC3 gives
        // 2.
        std::size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xe ? 3 : (c >> 3) == 0x1e ? 4 : 0;
        // Checked before the loop below, which would otherwise read past the end when the text
        // stops inside a character.
        bool ok = n > 0 && i + n <= value.size();
        for (std::size_t k = 1; ok && k < n; ++k)
            ok = (static_cast<unsigned char>(value[i + k]) & 0xc0) == 0x80;
        if (!ok) {
            // Only one byte is skipped, so the next is tried as a new start: 0xC3 followed by "A"
            // still keeps the "A".
            ++i;  // a broken byte is dropped
            continue;
        }
        // Stops before a character that would not fit whole, so the cut does not split one: at 127
        // bytes a two-byte character ends the value.
        if (out.size() + n > kMaxFieldBytes) break;
        if (!(n == 1 && (c < 0x20 || c == 0x7f))) out.append(value.substr(i, n));
        i += n;
    }
    return out;
}

std::string share_post_id(std::string_view post_id) {
    if (post_id.empty() || post_id.size() > kMaxPostId) return {};
    for (char c : post_id) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                        c == '_' || c == '.' || c == ':' || c == '-';
        if (!ok) return {};
    }
    return std::string(post_id);
}

std::string shown_text(std::string_view text, std::size_t max_chars) {
    return shown_server_text(text, max_chars);
}

std::vector<WaitingGift> new_gifts(std::vector<WaitingGift> answer, std::int64_t& last_taken) {
    // The order matters because last_taken rises in the loop: unsorted, an 8 ahead of a 6 would
    // make the 6 look taken. With last_taken at 5, ids 8, 6, 6, 5 from valid senders give 6 and 8.
    std::sort(answer.begin(), answer.end(),
              [](const WaitingGift& a, const WaitingGift& b) { return a.id < b.id; });
    std::vector<WaitingGift> out;
    for (WaitingGift& g : answer) {
        if (g.id <= last_taken) continue;
        last_taken = g.id;
        if (valid_graph_id(g.from)) out.push_back(std::move(g));
    }
    return out;
}

}  // namespace zel::social
