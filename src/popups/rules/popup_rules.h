// Plain rules of the popups: the machine a level unlocks, the tournament prize's collections, the
// Facebook popup's offer by connection state, the rewards of the level-up and the 2-hour bonus, and
// the cleaning of texts that come from the game server.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zel {

// The eight machines that levels 5, 10, ..., 40 unlock, in that order (the new-machine pictures).
inline constexpr int kUnlockPictures = 8;

// The picture of the machine that level `level` unlocks: level / 5 - 1 for a multiple of 5 from 5 to 40,
// nothing for any other level.
std::optional<int> unlock_picture(std::int64_t level);

// The machine "play now" opens at `level`: below 9 machine 5; 9-13: 2; 14-18: 3; 19-23: 1; 24-28: 6;
// 29-33: 7; 34-38: 8; 39-43: 9; from 44 on the machine being played (`current`) stays.
int machine_for_level(std::int64_t level, int current);

// What one collection of a tournament prize pays now and holds back for a later Facebook logout.
struct PrizeCollection {
    std::int64_t coins = 0;
    std::int32_t held = 0;  // becomes "V0032"
};
enum class PrizeChoice { Collect, WithoutFacebook, WithFacebook };
// Collect: the whole prize; WithoutFacebook: half (cut down); WithFacebook: the whole prize, and half of
// it held back. A negative prize (a broken stored value) pays nothing.
PrizeCollection collect_prize(std::int32_t prize, PrizeChoice choice);

// The Facebook popup by connection state "V0010" (0 never, 1 connected, 2 logged out; any other value
// reads as never): which group shows and the text indexes of its two buttons.
struct FacebookOffer {
    bool earn_shown = true;     // `EARN_GO`: the reward for a first connection
    bool prices_shown = false;  // `PRICES_GO`
    int first_text = 27;        // "CONNECT WITH FACEBOOK"
    int second_text = 28;       // "OR PLAY AS A GUEST"
};
FacebookOffer facebook_offer(std::int32_t state);

// Coins of the level-up popup at level L: L x 250 (0 for a negative level).
std::int64_t level_up_reward(std::int64_t level);
// The 2-hour bonus at level L: L x 50 + 500, and twice that with an ad (L x 100 + 1000).
std::int64_t two_hour_bonus(std::int64_t level);
std::int64_t two_hour_bonus_with_ad(std::int64_t level);

// What the popups show at most of a text from the game server.
inline constexpr std::size_t kServerMessageChars = 200;  // a message's body, the tournament message
inline constexpr std::size_t kServerTitleChars = 40;
inline constexpr std::size_t kServerButtonChars = 16;
inline constexpr std::size_t kServerNameChars = 24;  // a player's or a sender's name

// A text from the game server made safe to show inside a style span: shown as it was sent (a "<coin>"
// or an unclosed tag reads literally), control characters but line breaks as spaces, broken UTF-8 as
// "?", and at most `max_chars` characters. Every popup text that comes from the server goes through it.
std::string popup_server_text(std::string_view text, std::size_t max_chars);

}  // namespace zel
