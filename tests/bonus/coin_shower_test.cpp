// The coin showers in virtual time: how many coins each makes, at what pace, where each spawner puts
// them and how it pushes them, and that the sinks leave no coin behind.
#include <gtest/gtest.h>

#include <cmath>
#include <numeric>
#include <set>
#include <string>

#include "bonus/lanzador_monedas.h"
#include "coin_stage.h"
#include "physics/rigid_body_2d.h"

namespace zel::testing {
namespace {

// Starts coin showers on a fresh CoinStage and steps it frame by frame, so that the coins made per
// frame show when a shower starts, its pace and its total. The small helpers reduce those
// per-frame lists to sums, batches and first frames. Tests of single spawners call them directly
// and read temp, temp_up and temp_right straight after the call, since the next spawn replaces
// them. The remaining tests let coins fly into the sinks, compare runs by seed, reload the scene
// and drive a separate thrower.
int total(const std::vector<int>& v) {
    return std::accumulate(v.begin(), v.end(), 0);
}

// Keeps the order but drops the empty frames, so pauses between batches can't be seen in the
// result; tests that care about pauses look at the per-frame list itself.
std::vector<int> nonzero(const std::vector<int>& v) {
    std::vector<int> out;
    for (int n : v) {
        if (n) out.push_back(n);
    }
    return out;
}

// The index counts from 0, so 29 means the 30th frame run; -1 means that no coin was made.
int first_nonzero(const std::vector<int>& v) {
    for (std::size_t i = 0; i < v.size(); ++i) {
        if (v[i]) return static_cast<int>(i);
    }
    return -1;
}

// Batches as the slot shower is meant to make them: 3 coins while fewer than 24 are out, 2 while fewer
// than 50, then 1, until the count is reached or passed.
std::vector<int> batches_for(int count) {
    std::vector<int> out;
    for (int made = 0; made < count;) {
        // The size depends on the coins made before the batch, and the last batch is not cut
        // short: a count of 10 gives 3, 3, 3, 3, which is 12 coins. A count of 75 takes 8 batches
        // to reach 24, 13 more to reach 50 and 25 single coins, 46 in all.
        const int n = made < 24 ? 3 : made < 50 ? 2 : 1;
        out.push_back(n);
        made += n;
    }
    return out;
}

TEST(CoinShowers, TheSlotShowerWaitsHalfASecondThenThrowsOneBatchAFrameUntilItsCountIsReached) {
    struct Case {
        int count, made, batches;
    };
    for (const Case c : {Case{75, 75, 46}, Case{150, 150, 121}, Case{10, 12, 4}}) {
        CoinStage stage;
        stage.coins().tirarmonedas_SLOT(c.count, true);
        // 240 frames leave room for the longest case: 29 empty frames and 121 batches end at frame
        // 150.
        const std::vector<int> per_frame = stage.made_per_frame(240);
        EXPECT_EQ(total(per_frame), c.made) << c.count;
        // 0.5 s at 60 frames a second: the 30th frame after the call.
        EXPECT_EQ(first_nonzero(per_frame), 29) << c.count;
        const std::vector<int> batches = nonzero(per_frame);
        EXPECT_EQ(static_cast<int>(batches.size()), c.batches) << c.count;
        EXPECT_EQ(batches, batches_for(c.count)) << c.count;
        // One batch in every frame from the first to the last: no frame is skipped.
        EXPECT_EQ(per_frame[static_cast<std::size_t>(29 + c.batches - 1)], batches.back()) << c.count;
        // Asserted rather than expected, because the next line reads element 0.
        ASSERT_EQ(stage.coins().showers().size(), 1u);
        EXPECT_EQ(stage.coins().showers()[0], (ShowerRequest{c.count, true, "tirarmonedas_SLOT"}));
    }
}

TEST(CoinShowers, TheWheelShowerMakesItsFirstCoinAtOnceThenOneEveryFiftiethOfASecond) {
    CoinStage stage;
    stage.coins().RULETAmonedas(250);
    // The first coin comes inside the call, before any frame has run, so the per-frame list lacks
    // it and the total below adds 1.
    EXPECT_EQ(stage.coins().coins_made(), 1);
    const std::vector<int> per_frame = stage.made_per_frame(420);
    EXPECT_EQ(1 + total(per_frame), 250);
    int last = 0;
    for (std::size_t i = 0; i < per_frame.size(); ++i) {
        // A frame lasts about 0.0167 s, less than the 0.02 s between coins, so a single shower
        // never owes two coins in one frame.
        EXPECT_LE(per_frame[i], 1) << "frame " << i;
        // Stores the index plus one, which is the number of frames run when the coin appeared, so
        // that dividing by 60 gives seconds.
        if (per_frame[i]) last = static_cast<int>(i) + 1;
    }
    // 249 more at 0.02 s: 4.98 s after the first.
    EXPECT_NEAR(last / 60.0, 4.98, 1.5 / 60);
    EXPECT_EQ(stage.coins().count, 250);
}

TEST(CoinShowers, ASecondWheelShowerRestartsTheCountAndBothTicksStopAtTheNewTarget) {
    CoinStage stage;
    stage.coins().RULETAmonedas(250);
    stage.platform.run_seconds(1);
    // coins_made runs on across showers while count starts again with a new one, so the second
    // shower is measured as a difference from here.
    const std::int64_t before = stage.coins().coins_made();
    ASSERT_GT(before, 40);
    // The first shower's tick is still running and now adds to the same count. Two ticks of 0.02 s
    // make about 100 coins a second, so 50 take half a second.
    stage.coins().RULETAmonedas(50);
    const std::vector<int> per_frame = stage.made_per_frame(300);
    EXPECT_EQ(stage.coins().coins_made() - before, 50);
    EXPECT_EQ(stage.coins().count, 50);
    // Twice as fast: the 50 are out in about half a second, not one.
    const int last =
        static_cast<int>(per_frame.size()) - 1 -
        static_cast<int>(std::find_if(per_frame.rbegin(), per_frame.rend(), [](int n) { return n > 0; }) -
                         per_frame.rbegin());
    // The reverse search gives the number of empty frames at the end; taking it and 1 from the
    // list size leaves the index of the last frame with a coin.
    EXPECT_NEAR(last / 60.0, 0.5, 0.05);
}

TEST(CoinShowers, AGiftOfTheLargestClassMakesItsSmallCoinsAfterHalfASecond) {
    CoinStage stage;
    stage.coins().tirarmonedas2(25 * 5);
    // Stops on the frame that makes the first coin, so temp still holds a coin whose name and
    // scale can be read.
    std::vector<int> per_frame = stage.made_per_frame(30);
    ASSERT_NE(stage.coins().temp.get(), nullptr);
    EXPECT_EQ(stage.coins().temp->name(), "pr_coin(Clone)");
    EXPECT_FLOAT_EQ(stage.coins().temp->transform().local_scale().x, 0.5f);
    const std::vector<int> rest = stage.made_per_frame(270);
    // Joins the two runs into one list, so that indexes still count from the call.
    per_frame.insert(per_frame.end(), rest.begin(), rest.end());
    EXPECT_EQ(total(per_frame), 125);
    EXPECT_EQ(first_nonzero(per_frame), 29);
    for (int n : per_frame) EXPECT_LE(n, 1);
}

TEST(CoinShowers, TheLobbyBurstThrowsOneCoinAtOnceThenOneAfterEachShortPause) {
    CoinStage stage;
    stage.coins().TIRARMONEDAS(60, nullptr, 0.65f);
    EXPECT_EQ(stage.coins().coins_made(), 1);
    const GameObject* first = stage.coins().temp.get();
    ASSERT_NE(first, nullptr);
    // With a null parent the coin hangs under no object, so its position below is in world space.
    EXPECT_EQ(first->parent(), nullptr);
    EXPECT_FLOAT_EQ(first->transform().local_scale().x, 0.65f);
    const Vec3 at = first->transform().position();
    EXPECT_FLOAT_EQ(at.x, -2);
    EXPECT_FLOAT_EQ(at.y, -4);
    // Pauses of 0.01 to 0.04 s: one to three frames each.
    const std::vector<int> per_frame = stage.made_per_frame(240);
    EXPECT_EQ(1 + total(per_frame), 60);
    for (int n : per_frame) EXPECT_LE(n, 1);
    // The list size less the empty frames at its end: how many frames it took to reach the last
    // coin.
    const int frames =
        static_cast<int>(per_frame.size()) -
        static_cast<int>(std::find_if(per_frame.rbegin(), per_frame.rend(), [](int n) { return n > 0; }) -
                         per_frame.rbegin());
    EXPECT_GE(frames, 59);
    // 59 coins follow the first. The longest pause, 0.04 s, is 2.4 frames and so ends on the
    // third, which bounds the burst at 177 frames, well within the 240 run.
    EXPECT_LE(frames, 59 * 3);
}

TEST(CoinShowers, TheOtherShowersMakeTheirCountsAtTheirOwnPace) {
    {
        CoinStage stage;
        stage.coins().tirarmonedasLOBBY(30);
        // No frame is run before this check, so the coins must all come from the call itself.
        EXPECT_EQ(stage.coins().coins_made(), 30) << "all in the same frame";
    }
    {
        // Exactly 25: small coins, one every 0.03 s (two frames).
        CoinStage stage;
        stage.coins().tirarmonedas(25);
        std::vector<int> per_frame = stage.made_per_frame(30);
        ASSERT_NE(stage.coins().temp.get(), nullptr);
        EXPECT_EQ(stage.coins().temp->name(), "pr_coin2(Clone)");
        const std::vector<int> rest = stage.made_per_frame(210);
        per_frame.insert(per_frame.end(), rest.begin(), rest.end());
        EXPECT_EQ(total(per_frame), 25);
        EXPECT_EQ(first_nonzero(per_frame), 29);
        // 0.03 s is 1.8 frames, so after the coin at index 29 the next one skips index 30 and
        // lands on 31.
        EXPECT_EQ(per_frame[30], 0);
        EXPECT_EQ(per_frame[31], 1);
    }
    {
        // Any other count: the batch rule.
        CoinStage stage;
        stage.coins().tirarmonedas(10);
        // The four batches fall on indexes 29 to 32; stopping soon after leaves the last coin in
        // temp for the name check.
        const std::vector<int> per_frame = stage.made_per_frame(34);
        EXPECT_EQ(nonzero(per_frame), (std::vector<int>{3, 3, 3, 3}));
        ASSERT_NE(stage.coins().temp.get(), nullptr);
        EXPECT_EQ(stage.coins().temp->name(), "pr_coin3(Clone)");
    }
    {
        CoinStage stage;
        EXPECT_TRUE(stage.coins().call_shower("tirarmonedasLOBBY", 5));
        // An unknown name is refused with false and makes no coins, as the total of 5 at the end
        // confirms.
        EXPECT_FALSE(stage.coins().call_shower("tirarmonedasMUCHAS", 5));
        for (int bad : {0, -3}) {
            stage.coins().tirarmonedas_SLOT(bad, true);
            stage.coins().RULETAmonedas(bad);
            stage.coins().tirarmonedas2(bad);
            stage.coins().tirarmonedas(bad);
        }
        // Two seconds outlast the half-second wait of the delayed showers, so a bad count that had
        // started one would show up in the total.
        stage.platform.run_seconds(2);
        EXPECT_EQ(stage.coins().coins_made(), 5) << "counts below one make nothing";
    }
}

// What each spawner draws, checked over many coins: the template, where the coin starts in the
// creator's frame, its scale, its turn and its two forces, each range with both ends reached.
TEST(CoinShowers, EachSpawnerPlacesTurnsScalesAndPushesItsCoinsWithinItsRanges) {
    // Both ends are included: {-45, 44} stands for 90 whole values.
    struct Range {
        int lo, hi;
    };
    struct Case {
        const char* name;
        void (CREADOR_COINS::*spawn)();
        const char* coin;
        // The low end of a span one unit wide: an offset of -0.5 allows x from -0.5 to 0.5 in the
        // parent's frame.
        float x_offset, y, z;
        float scale;  // 0: the template's own (1)
        Range turn, up, right;
    };
    const Case cases[] = {
        {"getcoin2",
         &CREADOR_COINS::getcoin2,
         "pr_coin(Clone)",
         -0.5f,
         -4.5f,
         -4,
         0.75f,
         {-45, 44},
         {28, 41},
         {-6, 5}},
        {"getcoinmini2",
         &CREADOR_COINS::getcoinmini2,
         "pr_coin(Clone)",
         -0.5f,
         0.49f,
         -8.16f,
         0.5f,
         {-45, 44},
         {23, 24},
         {-6, 5}},
        {"getcoin_slot",
         &CREADOR_COINS::getcoin_slot,
         "pr_coin3(Clone)",
         -0.5f,
         -0.35f,
         -7.3f,
         0.75f,
         {-45, 44},
         {10, 17},
         {-4, 3}},
        {"getcoin",
         &CREADOR_COINS::getcoin,
         "pr_coin3(Clone)",
         -0.5f,
         0.85f,
         -7.3f,
         0,
         {-45, 44},
         {20, 29},
         {-6, 5}},
        {"getcoinmini",
         &CREADOR_COINS::getcoinmini,
         "pr_coin2(Clone)",
         -0.5f,
         0.85f,
         -4.375f,
         0,
         {-45, 44},
         {20, 29},
         {-6, 5}},
        {"getcoinlobby",
         &CREADOR_COINS::getcoinlobby,
         "pr_coin(Clone)",
         -2.5f,
         -3.5f,
         -4.75f,
         0,
         {-60, 59},
         {10, 34},
         {-3, 8}},
    };
    for (const Case& c : cases) {
        CoinStage stage;
        CREADOR_COINS& creator = stage.coins();
        std::set<int> turns, ups, rights;
        float xmin = 1e9f, xmax = -1e9f;
        // The widest range has 120 values, so 2000 draws give each about 17 chances to appear. The
        // stage's seed is fixed, so the outcome repeats from run to run. No frame runs inside the
        // loop, so the coins are read where they were placed.
        for (int i = 0; i < 2000; ++i) {
            (creator.*c.spawn)();
            GameObject* coin = creator.temp.get();
            ASSERT_NE(coin, nullptr) << c.name;
            ASSERT_EQ(coin->name(), c.coin) << c.name;
            ASSERT_EQ(coin->parent(), &creator.object()) << c.name;
            const Transform& t = coin->transform();
            EXPECT_FLOAT_EQ(t.local_position().y, c.y) << c.name;
            EXPECT_FLOAT_EQ(t.local_position().z, c.z) << c.name;
            EXPECT_FLOAT_EQ(t.local_scale().x, c.scale > 0 ? c.scale : 1) << c.name;
            xmin = std::min(xmin, t.local_position().x - c.x_offset);
            xmax = std::max(xmax, t.local_position().x - c.x_offset);
            float turn = t.local_euler().z;
            // Brings angles from the 0 to 360 form back to signed ones, so 315 becomes -45 and can
            // be compared with the table.
            if (turn > 180) turn -= 360;
            EXPECT_FLOAT_EQ(turn, std::round(turn)) << c.name << ": whole degrees";
            turns.insert(static_cast<int>(std::lround(turn)));
            ups.insert(static_cast<int>(creator.temp_up));
            rights.insert(static_cast<int>(creator.temp_right));
            EXPECT_EQ(creator.temp_up, std::round(creator.temp_up)) << c.name;
            ASSERT_NE(creator.rbrtemp(), nullptr) << c.name;
        }
        EXPECT_GE(xmin, 0) << c.name;
        EXPECT_LE(xmax, 1) << c.name;
        EXPECT_LT(xmin, 0.01f) << c.name;
        EXPECT_GT(xmax, 0.99f) << c.name;
        // The set is sorted, so its first and last elements are the smallest and largest values
        // drawn. The loop then looks for gaps, which the two ends alone would not reveal.
        auto spans = [&](const std::set<int>& seen, Range r, const char* what) {
            EXPECT_EQ(*seen.begin(), r.lo) << c.name << " " << what;
            EXPECT_EQ(*seen.rbegin(), r.hi) << c.name << " " << what;
            for (int v = r.lo; v <= r.hi; ++v)
                EXPECT_TRUE(seen.count(v)) << c.name << " " << what << " never " << v;
        };
        spans(turns, c.turn, "turn");
        spans(ups, c.up, "up");
        spans(rights, c.right, "right");
    }
}

TEST(CoinShowers, TheCreatorsOwnBurstStartsFromOneWorldPointWithRealForces) {
    CoinStage stage;
    CREADOR_COINS& creator = stage.coins();
    float up_lo = 1e9f, up_hi = -1e9f, right_lo = 1e9f, right_hi = -1e9f;
    bool fractional = false;
    for (int i = 0; i < 400; ++i) {
        creator.lanzadorbonus(0.65f);
        const GameObject* coin = creator.temp.get();
        ASSERT_NE(coin, nullptr);
        EXPECT_EQ(coin->parent(), nullptr);
        EXPECT_EQ(coin->transform().local_position(), (Vec3{-2, -4, 6}));
        up_lo = std::min(up_lo, creator.temp_up);
        up_hi = std::max(up_hi, creator.temp_up);
        right_lo = std::min(right_lo, creator.temp_right);
        right_hi = std::max(right_hi, creator.temp_right);
        // One value with a fraction is enough to tell these forces from the whole-number ones of
        // the other spawners.
        fractional = fractional || creator.temp_up != std::round(creator.temp_up);
    }
    EXPECT_TRUE(fractional);
    EXPECT_GE(up_lo, 10);
    EXPECT_LE(up_hi, 35);
    // Real values seldom hit an end exactly, so the extremes need only come within half a unit of
    // 10 and 35.
    EXPECT_LT(up_lo, 10.5f);
    EXPECT_GT(up_hi, 34.5f);
    EXPECT_GE(right_lo, -1);
    EXPECT_LE(right_hi, 6);
}

TEST(CoinShowers, ThePushMakesTheSlotCoinsRiseOverTheReelsAndFallBackDown) {
    CoinStage stage;
    stage.coins().getcoin_slot();
    GameObject* coin = stage.coins().temp.get();
    const RigidBody2D* body = stage.coins().rbrtemp();
    ASSERT_NE(body, nullptr);
    const float up = stage.coins().temp_up, right = stage.coins().temp_right;
    const Vec3 start = coin->transform().position();
    // The push acts during this step, so the velocity is still zero-based and can be worked out by
    // hand: an up force of 10 gives 10 / 60 / 0.0265, about 6.29, less 0.25 for gravity.
    stage.platform.run_frames(1);
    // One 1/60 s step of the push on the template's mass, less a step of gravity.
    EXPECT_NEAR(body->velocity().y, up / 60 / 0.0265f - 15.0f / 60, 0.2f);
    EXPECT_NEAR(body->velocity().x, right / 60 / 0.0265f, 0.2f);
    float top = start.y;
    for (int i = 0; i < 60 && stage.coins().temp.get(); ++i) {
        stage.platform.run_frames(1);
        // temp is asked again after the frame because a sink may have taken the coin during it;
        // the raw pointer must not be read after that.
        if (stage.coins().temp.get()) top = std::max(top, coin->transform().position().y);
    }
    EXPECT_GT(top, start.y + 1.0f);
    // 4.8 is the stage camera's size, and the camera is centred on y 0.
    EXPECT_LT(top, 4.8f) << "stays in the picture";
}

TEST(CoinShowers, TheSinksTakeEveryCoinOfTheLargestShowerAfterThePlayerHasSeenIt) {
    // Upright; on its side (the camera rolled a quarter turn, framing as the slot screen does); upside
    // down by a half-turn roll and by a negative size. The picture is turned because the device is, so
    // the world's down stays the player's down and every coin leaves through the floor.
    struct Case {
        const char* name;
        Vec3 at;
        // The roll is in degrees about z. The size is the camera's own, so the landscape rows
        // widen 4.8 by 960 / 540 to about 8.53.
        float roll, size;
    };
    const Case cases[] = {{"upright", {0, 0, -10}, 0, 4.8f},
                          {"landscape", {-0.75f, 0, -10}, 90, 4.8f * 960 / 540},
                          {"landscape the other way", {-0.75f, 0, -10}, -90, 4.8f * 960 / 540},
                          {"upside down", {0, 0, -10}, 180, 4.8f},
                          {"flipped", {0, 0, -10}, 0, -4.8f}};
    for (const Case& c : cases) {
        CoinStage stage;
        stage.camera_object().transform().set_local_position(c.at);
        stage.camera_object().transform().set_local_euler({0, 0, c.roll});
        stage.camera().size = c.size;
        stage.platform.run_frames(1);
        // The flag is true for the two rows without roll, upright and flipped, and false for the
        // rolled ones.
        stage.coins().tirarmonedas_SLOT(150, c.roll == 0);
        const CoinStage::Flight f = stage.fly();
        EXPECT_TRUE(f.settled) << c.name;
        EXPECT_EQ(stage.live(), 0u) << c.name;
        EXPECT_EQ(stage.coins().coins_made(), 150) << c.name;
        // All 150 in this one sink means that none left through another.
        EXPECT_EQ(stage.taken_by("destruyertodo"), 150) << c.name;
        EXPECT_GT(f.peak_seen, 60u) << c.name << ": the shower is seen";
        // Goes through the world's objects by tag, as a check independent of the live count.
        for (const GameObject* o : stage.world.objects()) EXPECT_NE(o->tag, "coin") << c.name;
    }
}

TEST(CoinShowers, TheLargestShowerKeepsItsBodiesFewAndTheSameRunComesOutTheSame) {
    // Builds a new stage for each run, so nothing but the seed can differ between the results.
    auto run = [](std::uint64_t seed) {
        CoinStage stage(seed);
        stage.coins().tirarmonedas_SLOT(150, true);
        stage.coins().RULETAmonedas(250);
        std::size_t peak = 0;
        // 90 frames are 1.5 s. Both showers are still throwing then, so the hash covers bodies in
        // flight and not a settled, empty world.
        for (int i = 0; i < 90; ++i) {
            stage.platform.run_frames(1);
            peak = std::max(peak, stage.live());
        }
        return std::pair{stage.physics().state_hash(), peak};
    };
    const auto a = run(3), b = run(3), c = run(4);
    EXPECT_EQ(a.first, b.first);
    EXPECT_EQ(a.second, b.second);
    EXPECT_NE(a.first, c.first);
    // Guards against two equal results that come from runs without coins.
    EXPECT_GT(a.second, 0u);
}

TEST(CoinShowers, LeavingTheSceneEndsItsShowersAndRemovesItsCoins) {
    CoinStage stage;
    stage.coins().tirarmonedas_SLOT(150, true);
    stage.coins().RULETAmonedas(250);
    // One second in, both showers have coins left to make: the slot one needs about 2.5 s and the
    // wheel one about 5 s.
    stage.platform.run_seconds(1);
    ASSERT_GT(stage.live(), 0u);
    // Loading runs the stage's builder again, which points coins() at the new creator; a reference
    // taken before this line would still mean the old one.
    stage.world.load_scene("stage");
    EXPECT_EQ(stage.live(), 0u);
    // Long enough for a surviving shower of the old scene to go on making coins and be noticed.
    stage.platform.run_seconds(3);
    EXPECT_EQ(stage.coins().coins_made(), 0) << "the new scene's creator";
    EXPECT_EQ(stage.live(), 0u);
}

TEST(CoinShowers, TheMarqueeThrowerBurstsItsCoinsOutOfItsOrigin) {
    CoinStage stage;
    GameObject& marquee = stage.world.create("MARQUESINA");
    marquee.transform().set_local_position({1.5f, 2, -1});
    auto& thrower = stage.world.create("LANZADOR").add<lanzador_monedas>();
    thrower.PF_COIN = stage.world.find_template("pr_coin2");
    thrower.TIRARMONEDAS(25, &marquee, 0.35f);
    // Starts at 1 for the coin thrown inside the call, which the loop below can't see as a change.
    int made = 1;
    for (int i = 0; i < 200; ++i) {
        const GameObject* before = thrower.temp.get();
        stage.platform.run_frames(1);
        const GameObject* coin = thrower.temp.get();
        // A new coin is recognised by temp changing during the frame, which counts correctly as
        // long as a frame makes at most one. An empty temp is skipped because there is nothing to
        // measure.
        if (!coin || coin == before) continue;
        ++made;
        EXPECT_EQ(coin->parent(), &marquee);
        EXPECT_FLOAT_EQ(coin->transform().local_scale().x, 0.35f);
        const Vec3 at = coin->transform().position();
        // The marquee stands at x 1.5, so a coin may start anywhere from 1 to 2; the extra 1e-4 is
        // for rounding.
        EXPECT_NEAR(at.x, 1.5f, 0.5f + 1e-4f);
        EXPECT_NEAR(at.y, 2, 1e-5f);
        // Just made (the body moves it from the next step on).
        EXPECT_FLOAT_EQ(at.z, -1 + 0.35f);
        EXPECT_GE(thrower.temp_up, 15);
        EXPECT_LE(thrower.temp_up, 20);
        EXPECT_GE(thrower.temp_right, -2.5f);
        EXPECT_LE(thrower.temp_right, 2.5f);
    }
    EXPECT_EQ(made, 25);
}

}  // namespace
}  // namespace zel::testing
