// The gift intake and the first-login bonus as the client applies the server's answers: each gift
// once whatever repeats, senders that are not plain ids left out, the counts the gifts popup reads,
// and the bonus only for a link that was owed one.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "client/answer_dispatcher.h"
#include "client/client_fakes.h"
#include "state/balance.h"
#include "state/keys.h"

namespace zel {
namespace {

TEST(SocialAnswers, GiftsAreTakenInOnceEachAfterTheGiftsAlreadyThere) {
    PrefStore store;
    testing::RecordingHooks hooks;
    AnswerDispatcher d{store, hooks};
    store.set(keys::GIFT_TOTAL, 2);  // two older gifts, one opened
    store.set(keys::GIFT_OPEN, 1);
    const std::string answer =
        R"({"GIFTS":[{"GIFT_ID":4,"FROM":"100"},{"GIFT_ID":5,"FROM":"1/../x"},{"GIFT_ID":6,"FROM":"300"},)"
        R"({"GIFT_ID":"7","FROM":"400"},{"FROM":"500"}],"HOY":"2026-12-25T09:00:00Z"})";
    ASSERT_TRUE(d.dispatch(answer));
    ASSERT_TRUE(d.dispatch(answer));  // the same answer again: nothing twice
    EXPECT_EQ(store.get(keys::GIFT_TOTAL), 4);
    EXPECT_EQ(store.get(*keys::gift_sender(2)), "100");
    EXPECT_EQ(store.get(*keys::gift_sender(3)), "300");
    EXPECT_FALSE(store.has(*keys::gift_sender(4)));
    EXPECT_EQ(store.get(keys::GIFT_LAST_ID), 6);
    EXPECT_EQ(std::count(hooks.calls.begin(), hooks.calls.end(), "gifts_changed"), 1);

    EXPECT_TRUE(d.dispatch(R"({"GIFTS":"lots"})"));  // refused with a line; nothing else changes
    EXPECT_EQ(d.outcome().keys_refused, 1);
    EXPECT_EQ(store.get(keys::GIFT_TOTAL), 4);
}

TEST(SocialAnswers, TheFirstLoginBonusIsPaidOnlyForALinkThatOwedItAndOnlyOnce) {
    struct Case {
        int waiting;
        const char* answer;
        std::int64_t coins;
    };
    const Case cases[] = {{2, R"({"FB_BONUS":10000})", 10100},
                          {2, R"({"FB_BONUS":999999})", 10100},  // the server says yes; the amount is ours
                          {2, R"({"FB_BONUS":0})", 100},
                          {1, R"({"FB_BONUS":10000})", 100},  // a later login: no bonus owed
                          {0, R"({"FB_BONUS":10000})", 100},
                          {2, R"({"FB_BONUS":"10000"})", 100}};  // a number in the wrong form pays nothing
    for (const Case& c : cases) {
        PrefStore store;
        testing::RecordingHooks hooks;
        AnswerDispatcher d{store, hooks};
        write_balance(store, 100);
        store.set(keys::FB_LINK_WAIT, c.waiting);
        d.dispatch(c.answer);
        d.dispatch(c.answer);
        EXPECT_EQ(read_balance(store), c.coins) << c.answer << " owed " << c.waiting;
    }
}

}  // namespace
}  // namespace zel
