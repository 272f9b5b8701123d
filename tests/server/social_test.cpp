// The Facebook link's first-login bonus and gifts between players: the bonus once per Facebook id
// whatever account links it, gifts once per friend and day within a daily cap, and the inbox handing
// each gift over until the device says it has it, then never again.
#include "server/server_fixture.h"

namespace zel::server::testing {
namespace {

class SocialTest : public ServerTest {
protected:
    Json link(const Account& a, const std::string& facebook_id) {
        return post_as(server(), a, "user_face2.php",
                       {{"ID_FACEBOOK", facebook_id}, {"NAME_FACEBOOK", "Ana"}, {"EMAIL_FACEBOOK", "a@b.c"}});
    }
    Json send(const Account& a, const std::string& ids) {
        return post_as(server(), a, "gift_send.php", {{"IDS", ids}});
    }
    Json inbox(const Account& a, std::int64_t after) {
        return post_as(server(), a, "gift_inbox.php", {{"AFTER", std::to_string(after)}});
    }
};

TEST_F(SocialTest, TheFirstLoginBonusGoesOnceToTheFirstAccountAFacebookIdIsLinkedTo) {
    Account first = create_account(server());
    EXPECT_EQ(link(first, "10001")["FB_BONUS"], 10000);
    // The same account asking again (its answer was lost) hears the same; the device pays it once.
    EXPECT_EQ(link(first, "10001")["FB_BONUS"], 10000);
    EXPECT_EQ(post_as(server(), first, "user_face2.php", {{"DELETE", "OK"}})["FB_UNLINKED"], 1);
    // A reinstall or a second device: a new account linking the same id gets nothing.
    Account reinstall = create_account(server());
    EXPECT_EQ(link(reinstall, "10001")["FB_BONUS"], 0);
    EXPECT_NE(admin({"account", "show", std::to_string(reinstall.id)}).find("facebook 10001"),
              std::string::npos);
    // A refused id and an id held by another account answer 0 too, so the device stops asking.
    EXPECT_EQ(link(first, "1/../2")["FB_BONUS"], 0);
    EXPECT_EQ(link(first, "10001")["FB_BONUS"], 0);
    EXPECT_EQ(link(first, "20002")["FB_BONUS"], 10000);
}

TEST_F(SocialTest, GiftsGoOncePerFriendAndDayWithinTheDailyCapAndBadIdsAreRefused) {
    Account ana = create_account(server());
    Account guest = create_account(server());
    link(ana, "500");
    EXPECT_EQ(send(guest, "600")["GIFT_SENT"], 0);  // not linked: no sender to name
    EXPECT_EQ(send(ana, "600,600,abc,500,1/../2,,600")["GIFT_SENT"], 1);
    EXPECT_EQ(send(ana, "600")["GIFT_SENT"], 0);  // that friend had today's gift
    std::string many;
    for (int k = 0; k < 60; ++k) many += (many.empty() ? "" : ",") + std::to_string(7000 + k);
    EXPECT_EQ(send(ana, many)["GIFT_SENT"], 49);  // 50 friends a day, the first one included
    ASSERT_EQ(admin({"clock", "advance", "86400"}).rfind("error", 0), std::string::npos);
    EXPECT_EQ(send(ana, "600")["GIFT_SENT"], 1);
}

TEST_F(SocialTest, TheInboxListsWaitingGiftsUntilTakenInAndNeverAgain) {
    Account ana = create_account(server());
    Account bea = create_account(server());
    link(ana, "500");
    link(bea, "600");
    send(ana, "600");
    ASSERT_EQ(admin({"gift", "700", "600"}).rfind("gift ", 0), 0u);
    EXPECT_EQ(admin({"gift", "700", "600"}).rfind("error", 0), 0u);  // one a day from that friend

    const Json first = inbox(bea, 0);
    ASSERT_EQ(first["GIFTS"].size(), 2u);
    EXPECT_EQ(first["GIFTS"][0]["FROM"], "500");
    EXPECT_EQ(first["GIFTS"][1]["FROM"], "700");
    const std::int64_t last = first["GIFTS"][1]["GIFT_ID"].get<std::int64_t>();
    // The answer was lost: asked again from the same point, the same gifts come.
    EXPECT_EQ(inbox(bea, 0)["GIFTS"], first["GIFTS"]);
    EXPECT_TRUE(inbox(bea, last)["GIFTS"].empty());
    // Delivered now: even a device that forgot where it was gets them no more.
    EXPECT_TRUE(inbox(bea, 0)["GIFTS"].empty());
    EXPECT_TRUE(inbox(ana, 0)["GIFTS"].empty());
}

}  // namespace
}  // namespace zel::server::testing
