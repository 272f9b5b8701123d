// What the tournament panel writes, worked out from the standings: the countdown, generated player
// names, which standings entry goes on which ranking line, and the cleaning of texts that come from
// the game server (player and tournament names, points, places) before they meet the styled-text
// reader.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace zel {

// "MM:SS" of a time left in seconds: minutes = (s / 60) mod 60, seconds = s mod 60, each two digits.
// Hours are not shown (3725 reads "02:05"); a negative time has no countdown and reads "00:00".
std::string countdown_mm_ss(std::int64_t seconds);

// The generated player name of n: a word chosen by n mod 7 (0 WINNER, 1 LUCKY, 2 SLOT, 3 GAMBLER,
// 4 RISKY, 5 JACKPOT, 6 SPINNER; a negative remainder takes SPINNER) followed by n ("LUCKY15").
std::string NAMEDEF(std::int32_t n);

// Points at which a player enters the ranking; the outside view counts up to it.
inline constexpr float kEntryPoints = 5;
// The outside view shows "LOADING" instead of the count once the server holds the points (dentro) or
// the points gathered pass the entry threshold.
bool outside_shows_loading(int dentro, float points);

// For each of the three ranking lines, the standings entry it shows: -1 for the player's own line
// (`yo`), else 0 for the first other line and 1 for the second. A `yo` outside 0..2 gives nothing.
inline constexpr int kOwnLine = -1;
bool ranking_entries(int yo, std::array<int, 3>& entries);

// A text from the game server made safe to show inside a style span, on one line: at most `max_chars`
// code points, broken UTF-8 bytes become "?", control characters (line breaks included) become spaces,
// and "<" and "&" are escaped so the text shows as it is and no text can open, close or fake a style.
std::string shown_server_text(std::string_view text, std::size_t max_chars);
// Caps for what the panel shows of each server text.
inline constexpr std::size_t kMaxNameChars = 16;        // a player's name
inline constexpr std::size_t kMaxTournamentChars = 24;  // the tournament's name
inline constexpr std::size_t kMaxNumberChars = 10;      // points and places

// Upper case for names: ASCII letters and the Latin-1 lower-case letters (U+00E0..U+00FE, but not
// the division sign U+00F7); other characters, and any broken UTF-8, pass unchanged.
std::string upper_name(std::string_view name);

// A Facebook user id as the panel accepts it for a picture: 1 to 32 decimal digits.
bool is_facebook_id(std::string_view id);

}  // namespace zel
