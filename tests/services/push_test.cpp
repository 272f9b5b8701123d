// Push: the reminders' send times in every time zone, the reading of a notification's reward data, and
// the controller against the sandbox - the device id kept and tagged, reminders for this device only
// that come due on the device's clock, and rewards paid only as the game server confirms them.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "client/push_claim_book.h"
#include "engine/world.h"
#include "platform/headless/headless_platform.h"
#include "platform/push/sandbox_push_service.h"
#include "services/one_signal_init.h"
#include "services/push_claims.h"
#include "services/rules/push_rules.h"
#include "session/game_session.h"
#include "state/balance.h"
#include "state/keys.h"

namespace zel {
namespace {

TEST(PushRules, SendAfterCarriesTheWholeOffset) {
    struct Case {
        int offset;
        const char* expected;
    };
    const Case cases[] = {{120, "2026-12-25 16:05:09 GMT+0200"},
                          {0, "2026-12-25 16:05:09 GMT+0000"},
                          {330, "2026-12-25 16:05:09 GMT+0530"},  // whole hours alone would be 30 minutes off
                          {-210, "2026-12-25 16:05:09 GMT-0330"}};
    for (const Case& c : cases) EXPECT_EQ(push::send_after(2026, 12, 25, 16, 5, 9, c.offset), c.expected);
}

TEST(PushRules, RewardDataIsReadStrictly) {
    using Data = std::map<std::string, std::string>;
    const push::RewardData r =
        push::read_reward_data({{"ADDCASH", "5000"}, {"ADDTICKET", "1"}, {"CLAIM", "c-17"}});
    EXPECT_EQ(r.cash, 5000);
    EXPECT_EQ(r.tickets, 1);
    EXPECT_EQ(r.claim, "c-17");
    for (const char* bad : {"5e3", "-5", "0", "abc", "", "99999999999999999999", " 5"}) {
        EXPECT_EQ(push::read_reward_data(Data{{"ADDCASH", bad}}).cash, 0) << bad;
    }
    EXPECT_EQ(push::read_reward_data(Data{{"CLAIM", "a&b=c"}}).claim, "");
    EXPECT_FALSE(push::read_reward_data(Data{{"OTHER", "1"}}).any());
}

struct PushGame {
    explicit PushGame(bool id_at_start = true) : platform(session.world()) {
        session.push().start_without_id(!id_at_start);
        World& w = session.world();
        w.register_scene("push_only",
                         [this](World& world) { push = &world.create("PUSH").add<ONE_signal_init>(); });
        SessionOptions o;
        w.load_scene("push_only");
        platform.run_frames(1);
    }
    static SessionOptions options() {
        SessionOptions o;
        o.clock_start = DateTime::from_civil({2026, 12, 25, 14, 5, 9});
        return o;
    }
    SandboxPushService& service() { return session.push(); }
    GameSession session{options()};
    HeadlessPlatform platform;
    ONE_signal_init* push = nullptr;
};

TEST(OneSignal, KeepsAndTagsTheDeviceIdAndTagsTheAccountWhenItIsMade) {
    PushGame g;
    EXPECT_EQ(g.session.store().get(keys::ONESIGNAL), SandboxPushService::kDeviceId);
    EXPECT_EQ(g.service().tags().at("ID_USER"), SandboxPushService::kDeviceId);
    EXPECT_EQ(g.service().tags().at("ID_USER_APP"), "0");
    EXPECT_EQ(g.service().tags().at("VERSION"), "");
    g.session.store().set(keys::V0018, 57);
    g.platform.run_frames(1);
    EXPECT_EQ(g.service().tags().at("ID_USER_APP"), "57");
}

TEST(OneSignal, AnIdGivenLateIsKeptInTheSameRunAndRemindersWaitForIt) {
    PushGame g(false);
    EXPECT_FALSE(g.session.store().has(keys::ONESIGNAL));
    g.push->enviarnotificacionAsync("BONUS", 7200);
    EXPECT_TRUE(g.service().bookings().empty()) << "no id yet: nothing is booked";
    g.service().register_device();
    EXPECT_EQ(g.session.store().get(keys::ONESIGNAL), SandboxPushService::kDeviceId);
    g.push->enviarnotificacionAsync("BONUS", 7200);
    EXPECT_EQ(g.service().bookings().size(), 1u);
}

TEST(OneSignal, AReminderIsForThisDeviceAndComesDueOnTheDevicesClock) {
    PushGame g;
    g.push->utc_offset_minutes = 120;
    g.push->enviarnotificacionAsync("BONUS", 7200);
    ASSERT_EQ(g.service().bookings().size(), 1u);
    const PushBooking& b = g.service().bookings()[0].booking;
    EXPECT_EQ(b.player_id, SandboxPushService::kDeviceId);
    EXPECT_EQ(b.send_after, "2026-12-25 16:05:09 GMT+0200");
    EXPECT_EQ(b.text_en, "Collect it now to earn FREE coins \xF0\x9F\x92\xB0 and keep playing");
    EXPECT_EQ(b.android_sound, "onesignal_default_sound");
    g.platform.run_seconds(7199);
    EXPECT_TRUE(g.service().shown().empty());
    g.platform.run_seconds(2);
    ASSERT_EQ(g.service().shown().size(), 1u);
    EXPECT_NE(ONE_signal_init::extraMessage.find("Notification received with text: Collect it now"),
              std::string::npos);
}

TEST(OneSignal, AnOpenedRewardIsAskedOfTheServerAndNeverPaidFromThePayload) {
    PushGame g;
    PrefStore& store = g.session.store();
    const auto open = [&](std::map<std::string, std::string> data) {
        g.service().send(data, "A gift");
        g.service().open(static_cast<int>(g.service().shown().size()));
    };
    open({{"ADDCASH", "5000"}, {"ADDTICKET", "1"}});  // forged: no claim id
    open({{"ADDCASH", "5000"}, {"CLAIM", "a&b=c"}});  // not an id the server could have made
    EXPECT_TRUE(PushClaimBook(store).waiting().empty());
    open({{"ADDCASH", "999999"}, {"CLAIM", "c1"}});
    open({{"CLAIM", "c1"}});  // the same notification again: one claim
    ASSERT_EQ(PushClaimBook(store).waiting().size(), 1u);
    EXPECT_EQ(PushClaimBook(store).waiting()[0].claim, "c1");
    // Nothing is paid until the server confirms; once paid, opening it again asks nothing.
    EXPECT_EQ(read_balance(store), 0);
    EXPECT_EQ(store.get(keys::V004), 0);
    EXPECT_TRUE(PushClaimBook(store).pay("c1", 700, 2));
    open({{"CLAIM", "c1"}});
    EXPECT_TRUE(PushClaimBook(store).waiting().empty());
    EXPECT_EQ(read_balance(store), 700);
    // Without a claims service (no game server in this build) nothing is asked or paid.
    g.session.world().set_service<PushRewardClaims>(nullptr);
    open({{"ADDCASH", "5000"}, {"CLAIM", "c2"}});
    EXPECT_TRUE(PushClaimBook(store).waiting().empty());
    EXPECT_EQ(read_balance(store), 700);
}

}  // namespace
}  // namespace zel
