#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>

#include "server/rules/run_standings.h"

namespace zel::server {
namespace {

TEST(RunStandings, TiesGoToWhoeverGotThereFirstThenTheLowerAccount) {
    RunStandings s;
    s.reset({{10, 100, 7}, {10, 90, 9}, {20, 200, 3}, {10, 100, 5}}, {});
    std::vector<std::int64_t> order;
    for (std::int64_t p = 1; p <= s.size(); ++p) order.push_back(s.at(p)->account);
    EXPECT_EQ(order, (std::vector<std::int64_t>{3, 9, 5, 7}));
    EXPECT_EQ(s.at(0), nullptr);
    EXPECT_EQ(s.at(5), nullptr);
    // Level with the leader but later: second. Past him: first.
    EXPECT_EQ(s.place({20, 300, 7}, 5), 2);
    EXPECT_EQ(s.place({25, 301, 7}, 5), 1);
    EXPECT_EQ(s.place({25, 301, 7}, 5), 1);  // placed again unchanged
    // Below the threshold a player is out, and the others close up.
    EXPECT_EQ(s.place({4, 400, 42}, 5), 0);
    EXPECT_EQ(s.size(), 4);
}

TEST(RunStandings, AReadHandingTheSameAccountTwiceKeepsItsLaterScore) {
    RunStandings s;
    s.reset({{10, 100, 1}, {30, 200, 1}, {20, 150, 2}}, {{2, {"fb2", "Ana"}}});
    ASSERT_EQ(s.size(), 2);
    EXPECT_EQ(s.at(1)->account, 1);
    EXPECT_EQ(s.at(1)->points, 30);
    EXPECT_EQ(s.name(2)->facebook_name, "Ana");
    EXPECT_EQ(s.name(1), nullptr);
}

// Random uploads against a plain sort of everyone's latest score: every place answered and the whole
// order must agree, whichever way and however far a player moves.
TEST(RunStandings, PlacesAgreeWithSortingEveryoneAfterEachUpload) {
    std::mt19937 random(7);
    RunStandings s;
    std::map<std::int64_t, RankedScore> latest;
    const double threshold = 5;
    for (int step = 0; step < 4000; ++step) {
        std::int64_t account = std::uniform_int_distribution<std::int64_t>(1, 60)(random);
        RankedScore& mine = latest[account];
        mine.account = account;
        // Few distinct points and times, so ties are common.
        mine.points += std::uniform_int_distribution<int>(0, 3)(random);
        mine.updated_at = step / 50;
        std::int64_t place = s.place(mine, threshold);

        std::vector<RankedScore> expected;
        for (const auto& [a, score] : latest)
            if (score.points >= threshold) expected.push_back(score);
        std::sort(expected.begin(), expected.end(), ranks_ahead);
        auto at = std::find_if(expected.begin(), expected.end(),
                               [&](const RankedScore& e) { return e.account == account; });
        std::int64_t want = at == expected.end() ? 0 : at - expected.begin() + 1;
        ASSERT_EQ(place, want) << "step " << step;
        ASSERT_EQ(s.size(), static_cast<std::int64_t>(expected.size())) << "step " << step;
        for (std::size_t i = 0; i < expected.size(); ++i)
            ASSERT_EQ(s.at(static_cast<std::int64_t>(i) + 1)->account, expected[i].account)
                << "step " << step;
    }
}

}  // namespace
}  // namespace zel::server
