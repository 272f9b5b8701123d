// The Facebook layer's rules: the share links, which ids and profile fields from outside are taken,
// how the first-login bonus and the gift intake count, and what of an outside text is shown.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zel::social {

inline constexpr std::int64_t kFirstLoginBonus = 10000;
inline constexpr int kPictureSize = 128;
inline constexpr std::size_t kMaxIdDigits = 32;
inline constexpr std::size_t kMaxFieldBytes = 128;
inline constexpr std::size_t kMaxPostId = 64;
inline constexpr std::size_t kMaxShownName = 16;
inline constexpr std::size_t kMaxShownResult = 40;

// A Graph id as the game takes it from outside before it names a path or a key: 1 to 32 digits.
bool valid_graph_id(std::string_view id);

// The win share's link: base + "facebook2.php?gano=" + the win grouped by threes with ",", whatever the
// device culture (its separators may be "." or a no-break space, which a link must not carry).
std::string win_share_link(std::string_view base_url, std::int64_t win);
std::string spin_share_link(std::string_view base_url);

// The profile fields kept under "USER_FB_" + name; any other field of the answer is dropped.
bool kept_profile_field(std::string_view name);
// A profile value as it is stored: valid UTF-8 cut to kMaxFieldBytes, control characters dropped.
std::string stored_profile_value(std::string_view value);

// The part of a share result sent to the game server: the post id when it is 1 to 64 of
// [A-Za-z0-9_.:-], else nothing.
std::string share_post_id(std::string_view post_id);

// A text from outside (a name, a share result) made safe to show in a style span, at most `max_chars`.
std::string shown_text(std::string_view text, std::size_t max_chars);

// One gift waiting on the server: its id there (increasing) and its sender's Graph id.
struct WaitingGift {
    std::int64_t id = 0;
    std::string from;
};
// What an intake adds: the gifts with an id above `last_taken` and a valid sender, in id order, each id
// once. `last_taken` becomes the highest id seen (even of a gift refused), so none comes twice.
std::vector<WaitingGift> new_gifts(std::vector<WaitingGift> answer, std::int64_t& last_taken);

}  // namespace zel::social
