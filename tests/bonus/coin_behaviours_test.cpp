// The small coin behaviours: the growing coin, the lift, and the decorative pusher with its dropper.
#include <gtest/gtest.h>

#include <cmath>

#include "bonus/mac_coins_move.h"
#include "bonus/mac_creador.h"
#include "bonus/movermonedas.h"
#include "bonus/pf_coin.h"
#include "coin_stage.h"
#include "physics/rigid_body_2d.h"

namespace zel::testing {
namespace {

// Steps four small coin components through virtual time in a headless world and reads their fields
// and transforms after a known number of frames or seconds. Three tests build a bare World of
// their own; the lift needs a falling body and a coin template, so it borrows CoinStage. On a bare
// world one frame runs first, so the component is set up before timing starts. Checks carry on
// from the time already spent, so changing one run shifts those after it.
TEST(CoinBehaviours, AGrowingCoinGainsTwoPercentEveryTwentiethOfASecondUntilItIsTwiceItsSize) {
    World world;
    HeadlessPlatform platform(world);
    GameObject& coin = world.create("coin");
    coin.transform().set_local_scale({0.75f, 0.75f, 0.5f});
    auto& grow = coin.add<pf_coin>();
    platform.run_frames(1);
    EXPECT_FLOAT_EQ(grow.MISIZEORIGEN, 0.75f);
    platform.run_seconds(1.0);
    // Twenty steps of 2 % in the first second.
    EXPECT_NEAR(coin.transform().local_scale().x, 0.75f * std::pow(1.02f, 20), 1e-4f);
    EXPECT_NEAR(coin.transform().local_scale().z, 0.5f * std::pow(1.02f, 20), 1e-4f)
        << "all three axes alike";
    platform.run_seconds(1.0);
    // 1.02 to the 35th is just under 2 and the 36th step, at 1.8 s, would pass it, so an exact 1.5
    // needs the last step cut to the limit.
    EXPECT_FLOAT_EQ(coin.transform().local_scale().x, 1.5f);
    EXPECT_FLOAT_EQ(grow.MISIZE, 1.5f);
    platform.run_seconds(2.0);
    EXPECT_FLOAT_EQ(coin.transform().local_scale().x, 1.5f) << "then it stays";
    EXPECT_FLOAT_EQ(coin.transform().local_scale().z, 1.0f);
}

TEST(CoinBehaviours, ACoinPassingThroughTheLiftComesForwardAndKeepsFalling) {
    CoinStage stage;
    GameObject& lift = stage.world.create("LIFT");
    lift.transform().set_local_position({0, -2, 0});
    auto& body = lift.add<RigidBody2D>();
    body.type = BodyType2D::Static;
    body.shape = Shape2D::Box;
    body.size = {4, 0.5f};
    // A sensor reports the overlap without stopping the coin; a solid box would hold it up and the
    // last check would fail.
    body.is_sensor = true;
    body.category = kSinkBodies;
    body.mask = kCoinBodies;
    lift.add<movermonedas>();
    GameObject& coin = stage.world.instantiate(*stage.world.find_template("pr_coin"));
    coin.transform().set_local_position({0.3f, 0, -4});
    stage.platform.run_seconds(0.3);
    // The lift is 2 units below the start: the coin has not reached it after 0.3 s and has met it
    // by 0.6 s.
    EXPECT_FLOAT_EQ(coin.transform().local_position().z, -4);
    stage.platform.run_seconds(0.3);
    EXPECT_FLOAT_EQ(coin.transform().local_position().z, -1.5f);
    EXPECT_FLOAT_EQ(coin.transform().local_position().x, 0.3f);
    const float y = coin.transform().position().y;
    stage.platform.run_frames(5);
    EXPECT_LT(coin.transform().position().y, y);
}

TEST(CoinBehaviours, ThePusherSlidesToAndFroForEverAlongItsCurve) {
    World world;
    HeadlessPlatform platform(world);
    GameObject& pusher = world.create("PALANCA");
    auto& move = pusher.add<MAC_COINS_MOVE>();
    move.curvapalanca = AnimationCurve::linear(0, 0.2f, 1, -0.6f);
    platform.run_frames(1);
    // The first frame sets the curve's start value, z 0.2, without using a step, so 200 more steps
    // end at t 1.
    EXPECT_EQ(pusher.transform().local_position(), (Vec3{0, -1.9f, 0.2f}));
    // A step of 0.005 each time: 200 steps a leg.
    platform.run_frames(200);
    EXPECT_FLOAT_EQ(move.t(), 1);
    EXPECT_FLOAT_EQ(pusher.transform().local_position().z, -0.6f);
    platform.run_frames(100);
    EXPECT_FLOAT_EQ(move.t(), 0.5f);
    platform.run_frames(100);
    EXPECT_FLOAT_EQ(move.t(), 0);
    platform.run_frames(1);
    EXPECT_FLOAT_EQ(move.t(), 0.005f) << "and back up";
}

TEST(CoinBehaviours, TheDropperMakesAHundredAndOneCoinsThenOneEveryTwoSeconds) {
    World world;
    HeadlessPlatform platform(world);
    GameObject& coin = world.create_template("moneda");
    coin.tag = "coin";
    GameObject& dropper = world.create("MAC_CREADOR");
    auto& drops = dropper.add<MAC_CREADOR>();
    drops.moneda = &coin;
    platform.run_frames(1);
    // Stops just short of the first coin, which is due one second after the set-up frame.
    platform.run_seconds(0.98);
    EXPECT_EQ(drops.count, 0);
    platform.run_seconds(0.02);
    EXPECT_EQ(drops.count, 1);
    platform.run_seconds(10.0);
    EXPECT_EQ(drops.count, 101);
    platform.run_seconds(1.95);
    EXPECT_EQ(drops.count, 101);
    platform.run_seconds(0.1);
    EXPECT_EQ(drops.count, 102);
    // About 0.05 s of the current pause is already spent, so 4 s more holds two drops: 102 becomes
    // 104.
    platform.run_seconds(4.0);
    EXPECT_EQ(drops.count, 104);
    int checked = 0;
    for (GameObject* c : dropper.children()) {
        const Transform& t = c->transform();
        EXPECT_GE(t.local_position().x, -0.5f);
        EXPECT_LE(t.local_position().x, 0.5f);
        EXPECT_FLOAT_EQ(t.local_position().y, -1);
        EXPECT_FLOAT_EQ(t.local_position().z, -0.45f);
        ++checked;
    }
    // Equality shows that the loop saw each coin counted, still a child of the dropper.
    EXPECT_EQ(checked, 104);
}

}  // namespace
}  // namespace zel::testing
