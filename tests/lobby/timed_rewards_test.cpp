// The 24-hour wheel ticket and the 2-hour coin bonus against the server's clock: when they can be
// collected, what they pay, how their countdowns read, and what a damaged date or a clock that moves
// does to them.
#include <gtest/gtest.h>

#include "platform/ads/sandbox_ad_service.h"
#include "services/rewarded_ads.h"

#include <algorithm>

#include "lobby/lobby_fixture.h"
#include "lobby/rules/lobby_rules.h"

namespace zel {
namespace {

using testing::LobbyGame;

constexpr const char* kNoon = "2026-12-25T12:00:00Z";

TEST(LobbyTimedRewards, ANewPlayersLabelsShowReadyOnceTheServerDateArrives) {
    LobbyGame g(-1);                                                // first launch: level 0
    EXPECT_EQ(g.label("T_24H"), "<neon_yellow>24H</neon_yellow>");  // no date yet: the scene's text
    g.server_date(kNoon);
    g.platform.run_frames(1);
    EXPECT_EQ(g.label("T_24H"), "<neon_yellow><neon_icono>B</neon_icono>\nCOLLECT TICKET</neon_yellow>");
    EXPECT_EQ(g.label("T_1H"), "<neon_yellow><neon_icono>A</neon_icono>\nCOLLECT\n@500</neon_yellow>");
    EXPECT_EQ(g.lobby().Previazoom[3]->transform().local_position().x, 0.1f);  // machine 4 comes first
}

TEST(LobbyTimedRewards, NothingIsCollectedBeforeTheServersClockIsKnown) {
    LobbyGame g(12);
    const std::int64_t coins = g.balance();
    ASSERT_TRUE(g.tap("24H"));
    g.lobby().cobrar_basic();
    g.lobby().cobrar_full();
    ASSERT_TRUE(g.tap("1H"));
    EXPECT_EQ(g.store.get(keys::V004), 0);
    EXPECT_EQ(g.store.get(keys::V008), 0);
    EXPECT_EQ(g.store.get(keys::V0009), 0);
    EXPECT_EQ(g.balance(), coins);
    EXPECT_EQ(g.popups().EN_CARTEL, -1);
}

TEST(LobbyTimedRewards, TheTicketIsCollectedOnceAndComesBackADayLaterOnTheServersClock) {
    LobbyGame g(3);
    g.server_date(kNoon);
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(g.tap("24H"));  // a triple tap
    EXPECT_EQ(g.store.get(keys::V004), 1);
    EXPECT_EQ(g.store.get(keys::V008), 1);
    // A day from the server clock, which its first tick moved on a second when the date arrived.
    EXPECT_EQ(g.store.get(keys::V007), "12/26/2026 12:00:01 PM");
    EXPECT_EQ(g.session.service_calls().calls().front(), "push TICKET 86400");
    EXPECT_TRUE(g.world.find("RULETA"));  // the first ticket brings the HUD's wheel button in
    // The collection's tick and the frames since have moved the clock on a second or two.
    EXPECT_NE(g.label("T_24H").find("NEW TICKET 23:59:5"), std::string::npos) << g.label("T_24H");

    g.platform.run_seconds(10);
    EXPECT_NE(g.label("T_24H").find("NEW TICKET 23:59:4"), std::string::npos) << g.label("T_24H");
    // A date a day later: the countdown has passed, the ticket is ready again; the gifts flag clears.
    g.store.set(keys::V0037, 1);
    g.server_date("2026-12-26T12:00:05Z");
    EXPECT_EQ(g.store.get(keys::V008), 0);
    EXPECT_EQ(g.store.get(keys::V0037), 0);
    ASSERT_TRUE(g.tap("24H"));
    EXPECT_EQ(g.store.get(keys::V004), 2);
}

TEST(LobbyTimedRewards, ATicketThatExpiresDuringTheTickLeavesTheGiftsFlag) {
    LobbyGame g(3);
    g.server_date(kNoon);
    ASSERT_TRUE(g.tap("24H"));
    g.store.set(keys::V0037, 1);
    g.store.set(keys::V007, "12/25/2026 12:00:05 PM");  // five seconds left
    g.platform.run_seconds(8);
    EXPECT_EQ(g.store.get(keys::V008), 0);
    EXPECT_EQ(g.store.get(keys::V0037), 1);
    EXPECT_NE(g.label("T_24H").find("COLLECT TICKET"), std::string::npos);
}

TEST(LobbyTimedRewards, TheBonusPaysItsLevelsAmountOnceBasicOrDoubledByAWatchedVideo) {
    enum class Video { None, Watched, Skipped, Broken, NotLoading };
    struct Case {
        const char* button;
        Video video;
        std::int64_t paid;
        bool collected;
    };
    const Case cases[] = {
        {"COLLECT_BASIC", Video::None, 1100, true},
        {"COLLECT_ADS", Video::Watched, 2200, true},
        // A video skipped or broken off, or none to show: nothing is paid and the popup stays open.
        {"COLLECT_ADS", Video::Skipped, 0, false},
        {"COLLECT_ADS", Video::Broken, 0, false},
        {"COLLECT_ADS", Video::NotLoading, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.button) + " " + std::to_string(static_cast<int>(c.video)));
        LobbyGame g(12, 5000);
        if (c.video == Video::NotLoading) {
            g.session.ads().set_fill(SandboxAdService::Fill::NoFill);
            if (auto* ads = g.session.world().service<RewardedAds>()) {
                ads->ShowAd({});  // spend the video loaded at start
                g.session.ads().skip();
            }
        }
        g.server_date(kNoon);
        ASSERT_TRUE(g.tap("1H"));
        ASSERT_TRUE(g.tap("1H"));     // a second tap opens nothing more
        g.platform.run_seconds(0.2);  // the popup slides in
        EXPECT_EQ(g.popups().EN_CARTEL, 13);
        ASSERT_TRUE(g.tap(c.button));
        if (c.video == Video::Watched || c.video == Video::Skipped || c.video == Video::Broken) {
            EXPECT_EQ(g.session.ads().state(), "showing");
            EXPECT_EQ(g.balance(), 5000) << "nothing is paid while the video plays";
            g.tap(c.button);  // a second tap during the video starts nothing
            EXPECT_EQ(g.session.ads().videos_shown(), 1);
            if (c.video == Video::Watched) g.session.ads().complete();
            if (c.video == Video::Skipped) g.session.ads().skip();
            if (c.video == Video::Broken) g.session.ads().fail();
            g.platform.run_frames(2);
        }
        if (c.collected) {
            // Taps during and after the closing pay nothing again.
            g.tap(c.button);
            g.lobby().cobrar_basic();
            g.lobby().cobrar_full();
        }
        EXPECT_EQ(g.balance(), 5000 + c.paid);
        EXPECT_EQ(g.store.get(keys::V0009), c.collected ? 1 : 0);
        EXPECT_EQ(g.popups().EN_CARTEL, c.collected ? -1 : 13);
        if (c.collected) {
            EXPECT_NE(g.label("T_1H").find("NEXT 01:59:5"), std::string::npos) << g.label("T_1H");
            const auto& calls = g.session.service_calls().calls();
            EXPECT_NE(std::find(calls.begin(), calls.end(), "push BONUS 7200"), calls.end());
        }
    }
}

TEST(LobbyTimedRewards, AVideoThatPlaysToItsEndOnScreenPaysTheDoubledBonus) {
    LobbyGame g(12, 5000);
    g.server_date(kNoon);
    ASSERT_TRUE(g.tap("1H"));
    g.platform.run_seconds(0.2);  // the popup slides in
    ASSERT_TRUE(g.tap("COLLECT_ADS"));
    ASSERT_NE(g.session.world().find("AD_SKIP"), nullptr) << "the video screen is up";
    g.platform.run_seconds(SandboxAdService::kVideoSeconds + 0.2);
    EXPECT_EQ(g.balance(), 5000 + 2200);
    EXPECT_EQ(g.session.world().find("AD_SKIP"), nullptr);
    EXPECT_EQ(g.session.ads().state(), "loaded") << "the next video is loaded";
}

TEST(LobbyTimedRewards, TheBonusComesBackAfterTwoHoursOfServerTimeNotDeviceTime) {
    LobbyGame g(0);
    g.server_date(kNoon);
    ASSERT_TRUE(g.tap("1H"));
    g.platform.run_seconds(0.2);  // the popup slides in
    ASSERT_TRUE(g.tap("COLLECT_BASIC"));
    ASSERT_EQ(g.balance(), 1500);
    g.platform.run_seconds(0.2);            // the popup slides out
    g.server_date("2026-12-25T13:59:00Z");  // a minute short
    ASSERT_TRUE(g.tap("1H"));
    EXPECT_EQ(g.popups().EN_CARTEL, -1);
    g.server_date("2026-12-25T14:00:05Z");
    EXPECT_EQ(g.store.get(keys::V0009), 0);
    ASSERT_TRUE(g.tap("1H"));
    g.platform.run_seconds(0.2);
    EXPECT_EQ(g.popups().EN_CARTEL, 13);
}

TEST(LobbyTimedRewards, AServerClockThatMovesBackNeverMakesAWaitLongerThanAWholeOne) {
    LobbyGame g(0);
    g.server_date(kNoon);
    ASSERT_TRUE(g.tap("24H"));
    g.server_date("2026-12-20T12:00:00Z");  // five days back
    g.platform.run_frames(1);
    EXPECT_EQ(g.store.get(keys::V008), 1);
    EXPECT_EQ(g.store.get(keys::V007), "12/21/2026 12:00:00 PM");
    EXPECT_NE(g.label("T_24H").find("NEW TICKET 23:59:5"), std::string::npos) << g.label("T_24H");
    ASSERT_TRUE(g.tap("24H"));
    EXPECT_EQ(g.store.get(keys::V004), 1);
}

TEST(LobbyTimedRewards, AnEndDateThatDoesNotReadRestartsItsWaitInsteadOfEndingIt) {
    const char* damaged[] = {"", "garbage", "25.12.2026 12:00:00", "13/45/2026 99:00:00 PM"};
    for (const char* text : damaged) {
        SCOPED_TRACE(text);
        LobbyGame g(0);
        g.store.set(keys::V008, 1);
        g.store.set(keys::V007, text);
        g.store.set(keys::V0009, 1);
        g.store.set(keys::V0016, text);
        g.server_date(kNoon);
        EXPECT_EQ(g.store.get(keys::V008), 1);
        EXPECT_EQ(g.store.get(keys::V0009), 1);
        EXPECT_EQ(g.store.get(keys::V007), "12/26/2026 12:00:00 PM");
        EXPECT_EQ(g.store.get(keys::V0016), "12/25/2026 2:00:00 PM");
        ASSERT_TRUE(g.tap("24H"));
        EXPECT_EQ(g.store.get(keys::V004), 0);
    }
}

TEST(LobbyTimedRewards, StoredDatesReadInTheCulturesFormOrAsIso) {
    LobbyGame g(0);
    g.store.set(keys::V008, 1);
    g.store.set(keys::V007, "2026-12-25T12:30:00Z");  // ISO: half an hour left
    g.store.set(keys::V0009, 1);
    g.store.set(keys::V0016, "12/25/2026 12:10:00 PM");
    g.server_date("12/25/2026 12:00:00 PM");  // the culture's form works for the server date too
    g.platform.run_frames(1);
    EXPECT_NE(g.label("T_24H").find("00:29:5"), std::string::npos) << g.label("T_24H");
    EXPECT_NE(g.label("T_1H").find("00:09:5"), std::string::npos) << g.label("T_1H");
    // A server date that does not read changes nothing.
    g.store.set(keys::HOY, "yesterday");
    g.lobby().COMPROBAR_FECHA();
    EXPECT_EQ(g.store.get(keys::V008), 1);
    EXPECT_TRUE(g.lobby().clock_known());
}

}  // namespace
}  // namespace zel
