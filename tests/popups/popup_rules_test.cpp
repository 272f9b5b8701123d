// The popups' rules: unlocks, the machine "play now" opens, prize collections, the Facebook offer and
// server texts made safe to show.
#include "popups/rules/popup_rules.h"

#include <gtest/gtest.h>

#include "engine/styled_text.h"

namespace zel {
namespace {

TEST(PopupRules, LevelsUnlockPicturesAndPlayNowPicksTheLevelsMachine) {
    struct Case {
        std::int64_t level;
        std::optional<int> picture;
        int machine;
    };
    const Case cases[] = {{0, std::nullopt, 5},
                          {4, std::nullopt, 5},
                          {5, 0, 5},
                          {8, std::nullopt, 5},
                          {9, std::nullopt, 2},
                          {10, 1, 2},
                          {13, std::nullopt, 2},
                          {14, std::nullopt, 3},
                          {23, std::nullopt, 1},
                          {24, std::nullopt, 6},
                          {35, 6, 8},
                          {40, 7, 9},
                          {43, std::nullopt, 9},
                          {44, std::nullopt, 4},
                          {45, std::nullopt, 4},
                          {-5, std::nullopt, 5}};
    for (const Case& c : cases) {
        EXPECT_EQ(unlock_picture(c.level), c.picture) << c.level;
        EXPECT_EQ(machine_for_level(c.level, 4), c.machine) << c.level;  // 4: the machine being played
    }
}

TEST(PopupRules, APrizeOfTenThousandAndOneSplitsByTheChoice) {
    EXPECT_EQ(collect_prize(10001, PrizeChoice::Collect).coins, 10001);
    EXPECT_EQ(collect_prize(10001, PrizeChoice::WithoutFacebook).coins, 5000);
    const PrizeCollection with = collect_prize(10001, PrizeChoice::WithFacebook);
    EXPECT_EQ(with.coins, 5001);
    EXPECT_EQ(with.held, 5000);  // paid by a Facebook login: never more than the prize in all
    for (PrizeChoice c : {PrizeChoice::Collect, PrizeChoice::WithoutFacebook, PrizeChoice::WithFacebook}) {
        EXPECT_EQ(collect_prize(-300, c).coins, 0) << "a broken stored prize pays nothing";
        EXPECT_EQ(collect_prize(-300, c).held, 0);
    }
}

TEST(PopupRules, TheFacebookOfferFollowsTheConnectionState) {
    struct Case {
        int state;
        bool earn;
        int first, second;
    };
    const Case cases[] = {{0, true, 27, 28}, {2, false, 29, 28}, {1, false, 30, 31}, {7, true, 27, 28}};
    for (const Case& c : cases) {
        const FacebookOffer o = facebook_offer(c.state);
        EXPECT_EQ(o.earn_shown, c.earn) << c.state;
        EXPECT_EQ(o.prices_shown, !c.earn) << c.state;
        EXPECT_EQ(o.first_text, c.first) << c.state;
        EXPECT_EQ(o.second_text, c.second) << c.state;
    }
}

TEST(PopupRules, ServerTextsShowAsTheyWereSentAndAreCutAtACharacter) {
    struct Case {
        const char* sent;
        std::size_t cap;
        const char* shown;  // what a reader sees inside a span
    };
    const Case cases[] = {
        {"<coin>A</coin>FREE <b>500</b>", 100, "<coin>A</coin>FREE <b>500</b>"},
        {"unclosed <CARTEL_ROJO>red", 100, "unclosed <CARTEL_ROJO>red"},
        {"fake </CARTEL_BLANCO><coin>A</coin>", 100, "fake </CARTEL_BLANCO><coin>A</coin>"},
        {"&lt; stays &amp; as typed", 100, "&lt; stays &amp; as typed"},
        {"line one\nline\ttwo\x01", 100, "line one"},  // first line; the break is kept (below)
        {"\xC3\xA9t\xC3\xA9", 2, "\xC3\xA9t"},         // two characters, not bytes
        {"ok\xC3", 5, "ok?"},
        {"", 5, ""},
    };
    for (const Case& c : cases) {
        const std::string shown = popup_server_text(c.sent, c.cap);
        const auto runs = parse_styled_text("<CARTEL_BLANCO>" + shown + "</CARTEL_BLANCO>");
        ASSERT_FALSE(c.shown[0] != 0 && runs.empty()) << c.sent;
        if (runs.empty()) continue;
        EXPECT_EQ(runs[0].style, "CARTEL_BLANCO") << c.sent;
        EXPECT_EQ(runs[0].text, c.shown) << c.sent;
    }
    const auto lines = parse_styled_text(popup_server_text("line one\nline\ttwo\x01", 100));
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_TRUE(lines[1].line_break);
    EXPECT_EQ(lines[2].text, "line two ");
    EXPECT_EQ(count_visible_chars(popup_server_text(std::string(500, '<'), kServerMessageChars)),
              kServerMessageChars);
}

TEST(PopupRules, RewardsGrowWithTheLevelAndABrokenLevelPaysTheFloor) {
    EXPECT_EQ(level_up_reward(4), 1000);
    EXPECT_EQ(two_hour_bonus(0), 500);
    EXPECT_EQ(two_hour_bonus_with_ad(12), 2200);
    EXPECT_EQ(level_up_reward(-3), 0);
    EXPECT_GT(level_up_reward(std::int64_t{1} << 62), 0) << "no overflow";
}

}  // namespace
}  // namespace zel
