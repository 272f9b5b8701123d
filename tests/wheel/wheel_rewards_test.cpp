// Bought and shared spins: played at their multiplier without a ticket, kept owed while the wheel is
// busy or away (even across a restart of the game), and the share reward granted once.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/culture.h"
#include "popups/load_cartel.h"
#include "wheel/rules/wheel_prizes.h"
#include "wheel_stage.h"

namespace zel::testing {
namespace {

namespace fs = std::filesystem;

// Plays spins that cost no ticket and checks their multiplier, the owed list and the coins paid.
// ProfileDir lends a temporary folder to a profile that must outlive one session. The tests start
// from a grant or a ready-written owed list, run frames where a spin should play, then compare
// store and wheel. A free wheel plays a grant at once; otherwise its number joins the
// comma-separated RULETA_PENDIENTE, which is emptied as the spins are played. At level 1 the
// multiplier is 1 x 2 + 10 = 12, so a 10x spin plays at 120.
class ProfileDir {
public:
    ProfileDir() {
        std::string pattern =
            (fs::temp_directory_path() / ("zelvano-wheel-" + std::to_string(getpid()) + "-XXXXXX")).string();
        // mkdtemp fills in the X's inside the string's own buffer, so pattern holds the real path
        // afterwards. On failure path_ stays empty and the destructor removes nothing.
        if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
    }
    // The error-code form keeps remove_all from throwing out of a destructor. Declared before the
    // stages that use it, the folder is removed after their sessions have ended.
    ~ProfileDir() {
        std::error_code ec;
        if (!path_.empty()) fs::remove_all(path_, ec);
    }
    fs::path file() const { return path_ / "profile.db"; }

private:
    fs::path path_;
};

TEST(BoughtSpin, PlaysAtOnceAtItsMultiplierWithoutATicket) {
    WheelStage stage(with_tickets(0));
    grant_bought_spin(stage.world, 10);
    RULETA& wheel = stage.wheel();
    // finish_spin returns true at once on a free wheel, so only this check proves that a spin
    // really started.
    EXPECT_TRUE(wheel.busy());
    EXPECT_EQ(wheel.puntos[0], "30000");
    EXPECT_EQ(wheel.puntos[5], "5400");
    EXPECT_EQ(stage.store().get(keys::RULETA_PENDIENTE), "");
    ASSERT_TRUE(stage.finish_spin());
    EXPECT_EQ(wheel.last_prize(), wheel::segment_prize(wheel.last_segment(), 120));
    EXPECT_EQ(stage.balance(), wheel.last_prize());
    EXPECT_EQ(stage.store().get(keys::V004), 0);

    // A confirmation the purchase controller wrote straight into the owed list is played as well.
    stage.store().set(keys::RULETA_PENDIENTE, std::string("25"));
    // No grant call here: one frame is enough for the free wheel to find the list and start the
    // spin.
    stage.platform.run_frames(1);
    EXPECT_TRUE(wheel.busy());
    EXPECT_EQ(wheel.multi, 300);
    EXPECT_EQ(stage.store().get(keys::RULETA_PENDIENTE), "");
}

TEST(BoughtSpin, ArrivingDuringASpinWaitsForItAndLeavesTheRunningPrizesAlone) {
    WheelStage stage;
    RULETA& wheel = stage.wheel();
    stage.tap("SPIN");
    grant_bought_spin(stage.world, 10);  // during the hub's pulse
    stage.platform.run_seconds(3);
    EXPECT_EQ(stage.store().get(keys::RULETA_PENDIENTE), "10");
    EXPECT_EQ(wheel.puntos[0], "3000");
    ASSERT_TRUE(stage.run_until([&] { return wheel.spins_paid() == 1; }));
    // Kept aside because last_prize will hold only the second prize once the owed spin has paid.
    const std::int64_t first = wheel.last_prize();
    EXPECT_EQ(first, wheel::segment_prize(wheel.last_segment(), 12));
    // The owed spin follows as soon as the wheel is free, and the offer of more spins waits for it.
    ASSERT_TRUE(stage.run_until([&] { return wheel.spins_paid() == 2; }));
    EXPECT_EQ(wheel.last_prize(), wheel::segment_prize(wheel.last_segment(), 120));
    EXPECT_EQ(stage.balance(), first + wheel.last_prize());
    EXPECT_EQ(stage.store().get(keys::V004), 0);
    EXPECT_EQ(stage.store().get(keys::RULETA_PENDIENTE), "");
    const auto& requests = stage.get<LOAD_CARTEL>("LOAD_CARTEL").requests();
    ASSERT_FALSE(requests.empty());
    // The last request carries modo 0 for the offer, whereas an offer made after a lone ticket
    // spin carries modo 1.
    EXPECT_EQ(requests.back(), (PopupRequest{PopupRequest::Kind::Cartel, 0, RULETA::kSpinOfferPopup}));
}

TEST(BoughtSpin, ConfirmedAfterThePlayerLeftIsPlayedOnTheNextVisitEvenAfterARestart) {
    ProfileDir dir;
    WheelSetup setup;
    setup.profile = dir.file();
    {
        // The inner block ends the first session before the second one opens the same profile
        // file.
        WheelStage stage(setup);
        stage.tap("EXIT");
        grant_bought_spin(stage.world, 25);  // while the wheel fades out
        ASSERT_TRUE(stage.run_until([&] { return stage.world.scene_name() == "slot_all"; }, 2));
        grant_bought_spin(stage.world, 10);  // and in the lobby
        EXPECT_EQ(stage.store().get(keys::RULETA_PENDIENTE), "25,10");
        EXPECT_EQ(stage.balance(), 0);
    }
    setup.open = false;
    // The stage writes one ticket into V004 again over the saved profile. This hook runs after
    // that, so only the owed list can pay for the spins.
    setup.before_start = [](PrefStore& store) { store.set(keys::V004, 0); };
    WheelStage stage(setup);
    EXPECT_EQ(stage.store().get(keys::RULETA_PENDIENTE), "25,10");
    stage.open_wheel();
    RULETA& wheel = stage.wheel();
    ASSERT_TRUE(stage.run_until([&] { return wheel.spins_paid() == 2; }));
    ASSERT_TRUE(stage.finish_spin());
    EXPECT_EQ(wheel.multi, 120);  // the later one played last
    EXPECT_EQ(stage.store().get(keys::RULETA_PENDIENTE), "");
    // A floor of 2 x 5400 = 10800, since last_prize no longer tells what the first spin paid.
    EXPECT_GE(stage.balance(), 2 * wheel::segment_prize(5, 120));
}

TEST(BoughtSpin, ABrokenOwedListPlaysWhatCanBeReadOfIt) {
    WheelSetup setup;
    setup.tickets = 0;
    // Split at the commas this gives x, 10, an empty entry and -4. Only 10 is played, at 12 x 10 =
    // 120, and the rest is dropped with the list.
    setup.before_start = [](PrefStore& store) { store.set(keys::RULETA_PENDIENTE, std::string("x,10,,-4")); };
    WheelStage stage(setup);
    RULETA& wheel = stage.wheel();
    ASSERT_TRUE(stage.run_until([&] { return wheel.spins_paid() == 1; }));
    EXPECT_EQ(wheel.multi, 120);
    EXPECT_EQ(stage.store().get(keys::RULETA_PENDIENTE), "");
    stage.platform.run_seconds(3);
    EXPECT_EQ(wheel.spins_paid(), 1);
}

TEST(ShareReward, PaysTheLevelBonusThenSpinsAt25AndOnlyOnce) {
    WheelSetup setup;
    setup.level = 10;
    setup.tickets = 0;
    const Culture culture = Culture::en_us();
    // Six days ahead of the session clock, so the stored date shows which one was counted from:
    // March 20 plus 15 days is April 4, 9:30.
    const DateTime hoy = DateTime::from_civil({2026, 3, 20, 9, 30, 0});
    setup.before_start = [&](PrefStore& store) { store.set(keys::HOY, culture.format_date_time(hoy)); };
    WheelStage stage(setup);
    RULETA& wheel = stage.wheel();
    grant_share_reward(stage.world);
    // 750 x (10 x 2 + 10) = 22500, in the balance before a single frame has run.
    EXPECT_EQ(stage.balance(), 22500);
    EXPECT_EQ(stage.store().get(keys::V_FB), 1);
    EXPECT_EQ(stage.store().get(keys::V_FB_DATE), culture.format_date_time(hoy.plus_seconds(15 * 86400)));
    EXPECT_TRUE(wheel.busy());
    EXPECT_EQ(wheel.multi, 750);  // (10 x 2 + 10) x 25
    ASSERT_TRUE(stage.finish_spin());
    const std::int64_t after = stage.balance();
    EXPECT_EQ(after, 22500 + wheel.last_prize());

    // With V_FB already 1, a second grant brings neither coins nor a spin.
    grant_share_reward(stage.world);
    stage.platform.run_seconds(1);
    EXPECT_FALSE(wheel.busy());
    EXPECT_EQ(stage.balance(), after);
    EXPECT_EQ(wheel.spins_paid(), 1);
}

TEST(ShareReward, AMissingOrStaleServerDateCountsTheOfferFromNow) {
    const Culture culture = Culture::en_us();
    // Empty, unreadable, and readable but years before the session clock: all three fall back to
    // the clock.
    for (const char* hoy : {"", "not a date", "1/1/2020 1:00:00 AM"}) {
        WheelSetup setup;
        setup.before_start = [&](PrefStore& store) { store.set(keys::HOY, std::string(hoy)); };
        WheelStage stage(setup);
        grant_share_reward(stage.world);
        const auto date = culture.parse_date_time(stage.store().get(keys::V_FB_DATE));
        ASSERT_TRUE(date) << hoy;
        EXPECT_NEAR(static_cast<double>(date->seconds_since(test_now())), 15 * 86400, 2) << hoy;
    }
}

TEST(ShareReward, AwayFromTheWheelTheCoinsComeAtOnceAndTheSpinIsOwed) {
    WheelSetup setup;
    setup.open = false;
    WheelStage stage(setup);
    grant_share_reward(stage.world);
    // The same rule at level 1: 750 x 12 = 9000.
    EXPECT_EQ(stage.balance(), 9000);
    EXPECT_EQ(stage.store().get(keys::RULETA_PENDIENTE), "25");
}

}  // namespace
}  // namespace zel::testing
