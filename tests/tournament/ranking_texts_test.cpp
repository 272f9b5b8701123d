/*
 * Pins down the text rules the tournament ranking is drawn with, by comparing inputs with the
 * exact strings, flags or line orders they must give, without a world or a screen. The tests share
 * no state, so their order does not matter. Text outside ASCII is spelled as UTF-8 bytes, because
 * several rules depend on where a character begins and ends.
 */
#include "tournament/rules/ranking_texts.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "engine/styled_text.h"

namespace zel {
namespace {

// 3725 s is 1 h 2 min 5 s and reads 02:05; 90061 s is 25 h 1 min 1 s and reads 01:01. A time below
// zero reads as zero.
TEST(RankingTexts, TheCountdownShowsMinutesAndSecondsAndDropsTheHours) {
    const struct {
        std::int64_t seconds;
        const char* shown;
    } cases[] = {{3725, "02:05"}, {3724, "02:04"}, {0, "00:00"},     {59, "00:59"}, {60, "01:00"},
                 {3599, "59:59"}, {3600, "00:00"}, {90061, "01:01"}, {-1, "00:00"}};
    for (const auto& c : cases) EXPECT_EQ(countdown_mm_ss(c.seconds), c.shown) << c.seconds;
}

// The rows fit a choice by the remainder of 7: 15 and INT_MAX leave 1, 12 leaves 5, and -7 leaves
// 0 like 7. In C++ -8 leaves -1, not 6, so a negative remainder must still find a word.
TEST(RankingTexts, GeneratedNamesTakeTheirWordFromTheNumberAndNegativesTakeSpinner) {
    const struct {
        std::int32_t n;
        const char* name;
    } cases[] = {{15, "LUCKY15"},
                 {0, "WINNER0"},
                 {7, "WINNER7"},
                 {6, "SPINNER6"},
                 {-1, "SPINNER-1"},
                 {-8, "SPINNER-8"},
                 {-7, "WINNER-7"},
                 {12, "JACKPOT12"},
                 {INT_MIN, "SPINNER-2147483648"},
                 {INT_MAX, "LUCKY2147483647"}};
    for (const auto& c : cases) EXPECT_EQ(NAMEDEF(c.n), c.name) << c.n;
}

TEST(RankingTexts, TheOutsideViewCountsUpToFivePointsUnlessTheServerHoldsThem) {
    EXPECT_FALSE(outside_shows_loading(0, 3.2f));
    EXPECT_FALSE(outside_shows_loading(0, 5.0f));  // "5.0 / 5": the threshold is "above 5"
    EXPECT_TRUE(outside_shows_loading(0, 5.5f));
    EXPECT_TRUE(outside_shows_loading(1, 0.0f));
}

TEST(RankingTexts, OtherPlayersFillTheLinesAroundThePlayersOwnInOrder) {
    std::array<int, 3> e{};
    ASSERT_TRUE(ranking_entries(1, e));
    EXPECT_EQ(e, (std::array<int, 3>{0, kOwnLine, 1}));
    ASSERT_TRUE(ranking_entries(0, e));
    EXPECT_EQ(e, (std::array<int, 3>{kOwnLine, 0, 1}));
    ASSERT_TRUE(ranking_entries(2, e));
    EXPECT_EQ(e, (std::array<int, 3>{0, 1, kOwnLine}));
    // Marker values show that a refused line writes nothing, not even a partial result.
    e = {7, 7, 7};
    EXPECT_FALSE(ranking_entries(3, e));
    EXPECT_FALSE(ranking_entries(-1, e));
    EXPECT_EQ(e, (std::array<int, 3>{7, 7, 7})) << "a line number that names no line changes nothing";
}

TEST(RankingTexts, ServerTextsCannotOpenStylesBreakLinesOrRunOn) {
    // Inside a span the cleaned text reads back as one run of plain text in that span's style.
    const std::string tagged = shown_server_text("<neon_red>BIG</neon_red>", 40);
    const auto runs = parse_styled_text("<CARTEL_BLANCO>" + tagged + "</CARTEL_BLANCO>");
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].style, "CARTEL_BLANCO");
    EXPECT_EQ(runs[0].text, "<neon_red>BIG</neon_red>") << "shown as it was sent";

    EXPECT_EQ(shown_server_text("ANA\nMARIA\r\t!", 40), "ANA MARIA  !");
    EXPECT_EQ(shown_server_text("bad\xff\xc3", 40), "bad??");
    EXPECT_EQ(shown_server_text("\xed\xa0\x80x", 40), "???x") << "an encoded surrogate is not UTF-8";
    EXPECT_EQ(shown_server_text("JOS\xc3\x89 \xf0\x9f\x8e\xb0", 40), "JOS\xc3\x89 \xf0\x9f\x8e\xb0");
    EXPECT_EQ(shown_server_text("ABCDEFGHIJKLMNOPQRSTUVWXYZ", kMaxNameChars), "ABCDEFGHIJKLMNOP");
    EXPECT_EQ(shown_server_text("\xc3\xa9\xc3\xa9\xc3\xa9", 2), "\xc3\xa9\xc3\xa9")
        << "caps count characters";
    EXPECT_EQ(shown_server_text("", 10), "");
}

TEST(RankingTexts, NamesAreUpperCasedWithoutBreakingOtherCharacters) {
    EXPECT_EQ(upper_name("maria jose"), "MARIA JOSE");
    EXPECT_EQ(upper_name("jos\xc3\xa9 \xc3\xb1"), "JOS\xc3\x89 \xc3\x91");
    // Both share the lead byte of the accented letters, so a blanket shift by 0x20 would turn the
    // division sign into a multiplication sign.
    EXPECT_EQ(upper_name("\xc3\xb7\xc3\xbf"), "\xc3\xb7\xc3\xbf") << "the division sign and y-diaeresis stay";
    // The literal is split because a hex escape takes every hex digit that follows, and abc would
    // be read as part of it.
    EXPECT_EQ(upper_name("\xe2\x82\xac"
                         "abc"),
              "\xe2\x82\xac"
              "ABC");
    // A lead byte with nothing after it is kept, and looking for its second byte must not run past
    // the end.
    EXPECT_EQ(upper_name("x\xc3"), "X\xc3");
}

TEST(RankingTexts, OnlyPlainDigitStringsAreTakenAsFacebookIds) {
    EXPECT_TRUE(is_facebook_id("100200300"));
    EXPECT_TRUE(is_facebook_id(std::string(32, '9')));
    for (const char* bad : {"", "12a4", "../me/picture", "1 2", "123?x=1", "-5"})
        EXPECT_FALSE(is_facebook_id(bad)) << bad;
    EXPECT_FALSE(is_facebook_id(std::string(33, '1')));
}

}  // namespace
}  // namespace zel
