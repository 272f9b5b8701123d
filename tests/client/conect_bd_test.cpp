// The game-server client's behaviour over frames: its start, the account creation, the loops and the
// purchase outbox, against a transport the test answers by hand.
#include "client/conect_bd.h"

#include <gtest/gtest.h>

#include <string>

#include "client/client_game.h"
#include "client/purchase_outbox.h"
#include "state/keys.h"

namespace zel {
namespace {

using testing::ClientGame;
using testing::field;

// Drives a client through simulated time at 60 frames a second and checks which requests it posts,
// when, and what the answers change in the store. Each test prepares the stored keys before the
// first frame, steps frames, settles a waiting request by hand, then steps again so the link's
// pump can deliver the reply. Timing is checked by bracketing: no post just before the expected
// moment, one just after it. Periods can thus be tested exactly without real waiting.
const std::string kToken(64, 'c');

// created(57) gives {"ID_USER":57,"TOKEN":"ccc..."}, with the 64-character token that the account
// test later expects in the store and on requests.
std::string created(int id) {
    return R"({"ID_USER":)" + std::to_string(id) + R"(,"TOKEN":")" + kToken + R"("})";
}

TEST(ClientStart, CountsTheStartOncePerRunAndAsksForTheStartPopups) {
    struct Case {
        int starts_before, facebook, rated;
        std::vector<std::string> calls;
    };
    // The stored count is the one before this start, so 6 means the 7th. 84 is the smallest number
    // divisible by both 7 and 12, which makes it the case that shows which popup takes precedence.
    const std::vector<Case> cases = {
        {6, 0, 0, {"go_CARTELES 1 8"}},                       // 7th start, never on Facebook
        {6, 1, 0, {}},                                        // 7th start, on Facebook
        {11, 0, 0, {"reset_rate_page", "go_CARTELES 1 16"}},  // 12th start, not rated
        {11, 0, 1, {}},
        {83, 0, 0, {"go_CARTELES 1 8"}},  // 84th: both multiples, the invitation wins
        {2, 0, 0, {}},
    };
    for (const Case& c : cases) {
        ClientGame g;
        g.store.set(keys::V0011, c.starts_before);
        g.store.set(keys::V0010, c.facebook);
        g.store.set(keys::V0015, c.rated);
        // Stored as text and expected back as a number under V0012L. The value does not fit in 32
        // bits, so a narrower conversion would show up here.
        g.store.set(keys::V1000, "123456789012");
        g.store.set(keys::DEV_POS, 2);
        g.frames(1);
        EXPECT_EQ(g.store.get(keys::V0011), c.starts_before + 1);
        // Compares the complete list, so an extra hook call fails the case just as a missing one
        // does.
        EXPECT_EQ(g.hooks.calls, c.calls) << c.starts_before;
        EXPECT_EQ(g.store.get(keys::V0012L), 123456789012);
        EXPECT_FALSE(g.store.has(keys::DEV_POS));
        // The next scene's client does not count again.
        g.add_client();
        // Both clients share the world's OncePerRun service and store, which is what keeps the
        // second one from adding to the count.
        g.frames(1);
        EXPECT_EQ(g.store.get(keys::V0011), c.starts_before + 1);
    }
}

TEST(ClientAccount, TwoStartsOfTheCreationPostOnceAndTheAnswerIsTakenOnce) {
    ClientGame g;  // the panel is active: the creation is started twice
    // With the push id already there the creation need not wait for one, so four seconds are
    // enough for the post.
    g.store.set(keys::ONESIGNAL, "push-id-123");
    g.seconds(4);
    ASSERT_EQ(g.transport.sent_to("user_ini.php"), 1u);
    const ServerRequest& r = g.transport.last_to("user_ini.php");
    EXPECT_EQ(field(r, "ID_ONESIGNAL"), "push-id-123");
    EXPECT_EQ(field(r, "ID_USER"), "0");
    EXPECT_EQ(field(r, "PASW"), "secret-pasw");
    const std::string install = field(r, "INSTALL");
    EXPECT_EQ(install.size(), 32u);
    // The id sent must also be the stored one, since a later try has to read it back.
    EXPECT_EQ(g.store.get(keys::INSTALL_ID), install);
    EXPECT_TRUE(r.token.empty());

    EXPECT_EQ(g.transport.sent_to("v2_user_rank.php"), 0u) << "nothing the server would turn away";
    EXPECT_EQ(g.transport.sent_to("v5_newdata.php"), 0u) << "the news wait for the account";
    g.transport.answer(created(57), "user_ini.php");
    g.frames(2);
    EXPECT_EQ(g.store.get(keys::V0018), 57);
    EXPECT_EQ(g.store.get(keys::TOKEN_USER), kToken);
    // Later requests name the account and carry its credential.
    g.seconds(3);
    EXPECT_EQ(field(g.transport.last_to("v5_newdata.php"), "ID_USER"), "57");
    const ServerRequest& later = g.transport.last_to("v2_user_rank.php");
    EXPECT_EQ(field(later, "ID_USER"), "57");
    EXPECT_EQ(later.token, kToken);
    // A pause starts no new creation once there is an account.
    g.link.paused();
    // Well beyond the four seconds the first creation needed, so a second one would have been
    // posted by now.
    g.seconds(10);
    EXPECT_EQ(g.transport.sent_to("user_ini.php"), 1u);
}

TEST(ClientAccount, WithoutAPushIdAfterFiveSecondsPostsNull) {
    ClientGame g(false);
    // The checks bracket two moments: at 4.9 s no id is stored, at 5.1 s it is "NULL"; at 7.9 s
    // nothing is posted, at 8.1 s the creation is out.
    g.seconds(1 + 3.9);
    EXPECT_FALSE(g.store.has(keys::ONESIGNAL));
    g.seconds(0.2);
    EXPECT_EQ(g.store.get(keys::ONESIGNAL), "NULL");
    g.seconds(2.8);
    EXPECT_EQ(g.transport.sent_to("user_ini.php"), 0u);
    g.seconds(0.2);
    ASSERT_EQ(g.transport.sent_to("user_ini.php"), 1u);
    EXPECT_EQ(field(g.transport.last_to("user_ini.php"), "ID_ONESIGNAL"), "NULL");
}

TEST(ClientAccount, AFailedCreationIsTriedAgainOnPauseWithTheSameInstallId) {
    ClientGame g(false);
    g.store.set(keys::ONESIGNAL, "NULL");
    g.seconds(4);
    ASSERT_TRUE(g.transport.fail("user_ini.php"));
    g.frames(2);
    EXPECT_EQ(g.store.get(keys::V0018), 0);
    // Copied before the pause, so the comparison below would catch a retry that made a new id and
    // stored it over the old one.
    const std::string install = g.store.get(keys::INSTALL_ID);
    g.link.paused();
    g.seconds(4);
    ASSERT_EQ(g.transport.sent_to("user_ini.php"), 2u);
    EXPECT_EQ(field(g.transport.last_to("user_ini.php"), "INSTALL"), install);
}

TEST(ClientLoops, ManyPausesLeaveOneRankingAndOneStatisticsLoop) {
    ClientGame g;
    g.store.set(keys::V0018, 9);
    // Gives the ranking loop its 10 s pace; the tests that leave this key unset see the next
    // upload within 2.2 s of a "{}" answer.
    g.store.set(keys::V0034, 10.0f);
    g.seconds(1.5);
    for (int i = 0; i < 20; ++i) {
        g.link.paused();
        g.frames(3);
    }
    // Answer every upload at once; in 61 s a single loop posts about every 10 s.
    for (int s = 0; s < 61 * 4; ++s) {
        // Empties the queue completely, so a surplus loop would not be held back by an unanswered
        // post and would show in the totals.
        while (g.transport.answer("{}", "v2_user_rank.php")) {
        }
        while (g.transport.answer("{}", "v2_test_debug.php")) {
        }
        g.seconds(0.25);
    }
    // 61 s at one post per 10 s makes about six, plus room for the uploads around the pauses. A
    // second loop would bring it to about twelve.
    EXPECT_GE(g.transport.sent_to("v2_user_rank.php"), 6u);
    EXPECT_LE(g.transport.sent_to("v2_user_rank.php"), 8u);
    EXPECT_EQ(g.transport.sent_to("v2_test_debug.php"), 2u);
    EXPECT_TRUE(g.client->ranking_loop_running());
    EXPECT_TRUE(g.client->stats_loop_running());
}

TEST(ClientLoops, TheRankingPeriodFollowsTheServerWithinBounds) {
    struct Case {
        const char* answer;
        double expected;  // seconds between two uploads
    };
    // 0 and -40 are raised to 2 s, 1e9 is cut to 300 s, and 7 is taken as it is. The refusal
    // carries no period and leads to 15 s.
    const std::vector<Case> cases = {
        {R"({"TIME_SERVER":0})", 2},     {R"({"TIME_SERVER":-40})", 2}, {R"({"TIME_SERVER":7})", 7},
        {R"({"TIME_SERVER":1e9})", 300}, {R"({"acceso":false})", 15},
    };
    for (const Case& c : cases) {
        ClientGame g;
        g.store.set(keys::V0018, 9);
        g.seconds(1.1);
        ASSERT_EQ(g.transport.sent_to("v2_user_rank.php"), 1u) << c.answer;
        g.transport.answer(c.answer, "v2_user_rank.php");
        // Delivers the answer, from which the period is measured. For 7, there must be no second
        // upload after 6.9 s and one after 7.1 s.
        g.frames(1);
        g.seconds(c.expected - 0.1);
        EXPECT_EQ(g.transport.sent_to("v2_user_rank.php"), 1u) << c.answer;
        g.seconds(0.2);
        EXPECT_EQ(g.transport.sent_to("v2_user_rank.php"), 2u) << c.answer;
    }
}

TEST(ClientLoops, FailedUploadsBackOffAndASuccessResetsThePace) {
    ClientGame g;
    g.store.set(keys::V0018, 9);
    g.seconds(1.1);
    std::vector<double> gaps;
    double last = 1.1, now = 1.1;
    std::size_t seen = 1;
    // Stops at six gaps, or at 400 simulated seconds so that a loop which no longer posts fails
    // the size check instead of hanging.
    while (gaps.size() < 6 && now < 400) {
        // Returns false and changes nothing while no upload is waiting, so it can be called on
        // each 0.05 s step.
        g.transport.fail("v2_user_rank.php");
        g.seconds(0.05);
        now += 0.05;
        if (g.transport.sent_to("v2_user_rank.php") > seen) {
            seen = g.transport.sent_to("v2_user_rank.php");
            gaps.push_back(now - last);
            last = now;
        }
    }
    ASSERT_EQ(gaps.size(), 6u);
    // Growth is checked over the first four gaps alone, because later ones may already be held at
    // the limit tested below.
    for (std::size_t i = 1; i < 4; ++i) EXPECT_GT(gaps[i], gaps[i - 1] * 1.4) << i;
    EXPECT_LE(gaps.back(), kRetryMax * 1.25 + 0.2);
    g.transport.answer("{}", "v2_user_rank.php");
    // The post that closed the sixth gap was still waiting and has now succeeded, so the next
    // comes after about 2 s, not after another long wait.
    g.seconds(2.2);
    EXPECT_EQ(g.transport.sent_to("v2_user_rank.php"), seen + 1);
}

TEST(ClientLoops, TheUploadNumberMovesOnlyAfterAnAnswerWasApplied) {
    ClientGame g;
    g.store.set(keys::V0018, 9);
    g.store.set(keys::V0026, 4.0f);
    g.seconds(1.1);
    EXPECT_EQ(field(g.transport.last_to("v2_user_rank.php"), "SEQ"), "1");
    g.transport.fail("v2_user_rank.php");  // lost: the same number again
    g.seconds(2.5);
    EXPECT_EQ(field(g.transport.last_to("v2_user_rank.php"), "SEQ"), "1");
    g.transport.answer("not json", "v2_user_rank.php");  // unreadable: not applied either
    g.seconds(5);
    EXPECT_EQ(field(g.transport.last_to("v2_user_rank.php"), "SEQ"), "1");
    // The amount arrives as text and is taken off V0026: 4 - 4 leaves 0, which the next upload
    // reports as WIN_XP together with the new number.
    g.transport.answer(R"({"RESTAR":"4"})", "v2_user_rank.php");
    g.seconds(2.5);
    EXPECT_EQ(g.store.get(keys::RANK_SEQ), 2);
    EXPECT_EQ(g.store.get(keys::V0026), 0.0f);
    EXPECT_EQ(field(g.transport.last_to("v2_user_rank.php"), "SEQ"), "2");
    EXPECT_EQ(field(g.transport.last_to("v2_user_rank.php"), "WIN_XP"), "0");
}

TEST(ClientScenes, TheWheelSceneStopsBeforeTheLobbyRequests) {
    ClientGame g(false, true);
    g.store.set(keys::ONESIGNAL, "NULL");
    // A zero here keeps the paid-total request away, so any post at all in these five seconds
    // counts as a failure.
    g.store.set(keys::V0040, 0);
    g.seconds(5);
    EXPECT_TRUE(g.transport.sent.empty());
}

TEST(ClientScenes, AClientThatGoesForgetsItsRequests) {
    ClientGame g(false);
    g.store.set(keys::V0018, 9);
    g.seconds(1.1);
    // Proves that a request was open; without it the final check would also pass for a client that
    // had never posted.
    ASSERT_EQ(g.transport.sent_to("v5_newdata.php"), 1u);
    g.world.destroy(g.client->object());
    g.frames(1);
    EXPECT_EQ(g.transport.waiting_for("v5_newdata.php"), 0u);
}

TEST(ClientPurchases, AReportIsCountedOnceAndRetriedUntilAcknowledged) {
    ClientGame g(false);
    g.store.set(keys::V0018, 9);
    g.store.set(keys::V0040, 100);
    g.frames(1);
    ASSERT_TRUE(g.client->COMPRADO(500, 1, 60000, "GPA.77", "pack500"));
    // The repeat still returns true, but 100 + 500 is credited once and the sound plays once.
    EXPECT_TRUE(g.client->COMPRADO(500, 1, 60000, "GPA.77", "pack500"));  // the store told us twice
    EXPECT_EQ(g.store.get(keys::V0040), 600);
    EXPECT_EQ(g.hooks.count("purchase_sound"), 1);
    g.frames(20);
    ASSERT_EQ(g.transport.sent_to("tier_log.php"), 1u);
    // Points into the sent list, so it is read before more frames can add a post and move the
    // elements.
    const ServerRequest* r = nullptr;
    for (const ServerRequest& s : g.transport.sent)
        if (s.endpoint == "tier_log.php") r = &s;
    EXPECT_EQ(field(*r, "TRANSACTION"), "GPA.77");
    EXPECT_EQ(field(*r, "PRODUCT"), "pack500");
    EXPECT_EQ(field(*r, "TIER"), "500");

    g.transport.fail("tier_log.php");
    g.seconds(4);
    EXPECT_EQ(g.transport.sent_to("tier_log.php"), 2u) << "retried after a short wait";
    g.transport.answer("{}", "tier_log.php");  // answered without acknowledging: still queued
    g.seconds(8);
    EXPECT_EQ(g.transport.sent_to("tier_log.php"), 3u);
    g.transport.answer(R"({"PURCHASE_SEEN":"GPA.77"})", "tier_log.php");
    g.frames(2);
    // A fresh outbox over the same store reads what was saved, not something the client holds in
    // memory.
    EXPECT_FALSE(PurchaseOutbox(g.store).contains("GPA.77"));
    // Far longer than the retry waits seen above, so a report still queued would have been sent a
    // fourth time.
    g.seconds(120);
    EXPECT_EQ(g.transport.sent_to("tier_log.php"), 3u);
    EXPECT_EQ(g.store.get(keys::V0040), 600);
}

TEST(ClientPurchases, AQueuedReportSurvivesARestart) {
    ClientGame g(false);
    g.store.set(keys::V0018, 9);
    // Put in the store before the client's first frame, as a report left from an earlier run would
    // be.
    PurchaseOutbox(g.store).add({100, 1, 12000, "tx-1", "pack100"});
    g.seconds(1);
    EXPECT_EQ(g.transport.sent_to("tier_log.php"), 1u);
    EXPECT_FALSE(g.client->COMPRADO(100, 1, 1, "bad id!", "pack100"));
}

TEST(ClientCoupons, OnlyPlainCodesAreSent) {
    ClientGame g(false);
    g.store.set(keys::V0018, 9);
    g.frames(1);
    // An empty code, a three-letter one, one with form separators that could pass for another
    // field, and one of 33 characters. Each must be refused before a post is made.
    for (const char* bad : {"", "abc", "X&ID_USER=5", "TOO-LONG-0123456789-0123456789-01"})
        EXPECT_FALSE(g.client->CARGAR_VALIDATOR(bad)) << bad;
    EXPECT_EQ(g.transport.sent_to("validator_code.php"), 0u);
    EXPECT_TRUE(g.client->CARGAR_VALIDATOR("XMAS-2026"));
    ASSERT_EQ(g.transport.sent_to("validator_code.php"), 1u);
    const ServerRequest& r = g.transport.last_to("validator_code.php");
    // The three fields of the request, then this try's id so a request sent twice is answered alike.
    ASSERT_EQ(r.fields.size(), 4u);
    EXPECT_EQ(r.fields[0], (std::pair<std::string, std::string>{"CODE", "XMAS-2026"}));
    EXPECT_EQ(r.fields[3].first, "ATTEMPT");
    EXPECT_EQ(r.fields[3].second.size(), 16u);
    g.transport.answer(R"({"CODE_VALOR":500,"CODE_OK":2})", "validator_code.php");
    g.frames(1);
    // The hook takes the mode first: CODE_OK 2, then CODE_VALOR 500, the reverse of their order in
    // the answer.
    EXPECT_EQ(g.hooks.count("coupon 2 500"), 1);
}

}  // namespace
}  // namespace zel
