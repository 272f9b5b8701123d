// The Facebook layer's rules: share links whatever the culture, which ids and texts from outside are
// taken, and the gift intake taking each gift once.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/styled_text.h"
#include "services/rules/social_rules.h"

namespace zel {
namespace {

TEST(SocialRules, ShareLinksGroupTheWinWithCommasWhateverTheCulture) {
    struct Case {
        std::int64_t win;
        const char* tail;
    };
    const Case cases[] = {{1'200'000, "facebook2.php?gano=1,200,000"},
                          {999, "facebook2.php?gano=999"},
                          {1000, "facebook2.php?gano=1,000"},
                          {0, "facebook2.php?gano=0"},
                          {INT64_MAX, "facebook2.php?gano=9,223,372,036,854,775,807"}};
    for (const Case& c : cases)
        EXPECT_EQ(social::win_share_link("https://zelvano.example/api/", c.win),
                  std::string("https://zelvano.example/api/") + c.tail);
    EXPECT_EQ(social::spin_share_link("https://zelvano.example/api/"),
              "https://zelvano.example/api/facebook_spin.php");
}

TEST(SocialRules, OnlyPlainIdsAndShortCleanTextsAreTakenFromOutside) {
    for (const char* good : {"1", "100000000000001", "12345678901234567890123456789012"})
        EXPECT_TRUE(social::valid_graph_id(good)) << good;
    for (const char* bad : {"", "123456789012345678901234567890123", "12a", "1/../2", "-5", " 1", "1%2F"})
        EXPECT_FALSE(social::valid_graph_id(bad)) << bad;

    EXPECT_EQ(social::share_post_id("1234_5678"), "1234_5678");
    EXPECT_EQ(social::share_post_id("a b"), "");
    EXPECT_EQ(social::share_post_id("{\"postId\":\"1\",\"token\":\"x\"}"), "");
    EXPECT_EQ(social::share_post_id(std::string(65, 'a')), "");

    EXPECT_TRUE(social::kept_profile_field("first_name"));
    EXPECT_FALSE(social::kept_profile_field("access_token"));
    EXPECT_EQ(social::stored_profile_value("Ana\n\x01"), "Ana");
    EXPECT_EQ(social::stored_profile_value("Jos\xc3\xa9"), "Jos\xc3\xa9");
    EXPECT_EQ(social::stored_profile_value("bad\xc3"), "bad");  // a cut-off character is dropped
    EXPECT_EQ(social::stored_profile_value(std::string(500, 'x')).size(), social::kMaxFieldBytes);
    // A name cannot open or close a style span when shown: it reads as it was sent.
    const std::string shown = social::shown_text("<b>Eve</CARTEL_SIN>", social::kMaxShownName);
    const auto runs = parse_styled_text("<CARTEL_SIN>" + shown + "</CARTEL_SIN>");
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].style, "CARTEL_SIN");
    EXPECT_EQ(runs[0].text, std::string("<b>Eve</CARTEL_SIN>").substr(0, social::kMaxShownName));
}

TEST(SocialRules, EachWaitingGiftIsTakenOnceInIdOrderAndBadSendersAreSkipped) {
    std::int64_t last = 0;
    auto first = social::new_gifts({{7, "200"}, {5, "100"}, {6, "x/../y"}}, last);
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(first[0].id, 5);
    EXPECT_EQ(first[1].from, "200");
    EXPECT_EQ(last, 7);
    // The same list again (an answer repeated after a lost one), then a newer gift with it.
    EXPECT_TRUE(social::new_gifts({{5, "100"}, {7, "200"}}, last).empty());
    auto later = social::new_gifts({{7, "200"}, {9, "300"}, {9, "300"}}, last);
    ASSERT_EQ(later.size(), 1u);
    EXPECT_EQ(later[0].id, 9);
    EXPECT_EQ(last, 9);
}

}  // namespace
}  // namespace zel
