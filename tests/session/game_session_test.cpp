// A game session: what it registers with its world, how it opens scenes, and that two share nothing.
#include "session/game_session.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/wall_clock.h"
#include "scenes/slot_scene.h"
#include "state/keys.h"
#include "state/state_test_support.h"

namespace zel {
namespace {

TEST(GameSession, RegistersWhatTheGameReachesThroughItsWorld) {
    SessionOptions o;
    o.culture = *Culture::by_name("de-DE");
    // Nothing steps the world in this test, so the clock must still read exactly this start time
    // when it is checked below.
    o.clock_start = DateTime::from_civil({2026, 3, 14, 12, 0, 0});
    GameSession s(o);
    World& w = s.world();
    // Comparing addresses shows that the world hands out the session's own store, not a second one
    // holding equal values.
    EXPECT_EQ(w.service<PrefStore>(), &s.store());
    EXPECT_EQ(w.service<Culture>(), &s.culture());
    EXPECT_EQ(w.service<Culture>()->name(), "de-DE");
    ASSERT_NE(w.service<WallClock>(), nullptr);
    EXPECT_EQ(w.service<WallClock>(), s.wall_clock());
    EXPECT_EQ(w.service<WallClock>()->now(), *o.clock_start);
    ASSERT_NE(w.service<OncePerRun>(), nullptr);
    EXPECT_FALSE(w.service<OncePerRun>()->done);
    EXPECT_TRUE(w.has_scene(kSlotScene));

    GameSession without_clock;
    EXPECT_EQ(without_clock.world().service<WallClock>(), nullptr) << "no clock start, no time passes";
}

TEST(GameSession, OpensANamedSceneOrTheFirstAndRefusesAnUnknownOne) {
    GameSession s;
    std::string error;
    EXPECT_FALSE(s.open_scene("nowhere", error));
    EXPECT_EQ(error, "unknown scene 'nowhere'");
    // An empty name is not an error: it opens the slot scene, whereas the unknown name above
    // returns false and fills in the message.
    EXPECT_TRUE(s.open_scene("", error));
    EXPECT_EQ(s.world().scene_name(), kSlotScene);
    EXPECT_TRUE(s.open_scene("demo", error));
    EXPECT_EQ(s.world().scene_name(), "demo");
}

TEST(GameSession, TwoSessionsShareNothingAndTheSameSeedDrawsTheSame) {
    SessionOptions o;
    o.seed = 99;
    GameSession a(o), b(o);
    EXPECT_EQ(a.random(), b.random());
    // The order matters: a draws first, so if both sessions shared one generator, b's later draw
    // would give the second number of the sequence instead of this one.
    const std::uint64_t first = a.random().next_u64();
    EXPECT_NE(a.random(), b.random()) << "a draw from one leaves the other where it was";
    EXPECT_EQ(b.random().next_u64(), first);
    a.store().set(keys::V003, 7);
    EXPECT_FALSE(b.store().has(keys::V003));
    EXPECT_NE(a.world().service<OncePerRun>(), b.world().service<OncePerRun>());

    GameSession unseeded;
    EXPECT_EQ(unseeded.random(), Random(Random::kDefaultSeed));
}

TEST(GameSession, AProfileFileKeepsThePlayersValuesForTheNextSession) {
    // Declared before the sessions, so it is destroyed after them and the profile's directory
    // outlasts both.
    test::TempDir dir;
    SessionOptions o;
    o.store = dir.file("profile.db");
    {
        // The inner block ends the first session before the second is made, so 1234 can only
        // arrive through the file.
        GameSession first(o);
        first.store().set(keys::V0012L, 1234);
    }
    GameSession second(o);
    EXPECT_EQ(second.store().get(keys::V0012L), 1234);
}

}  // namespace
}  // namespace zel
