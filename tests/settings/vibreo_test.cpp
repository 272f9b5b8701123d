// The blinking light swaps its colours every 0.1 s, except while machine 9 is played.
#include <gtest/gtest.h>

#include "engine/render_components.h"
#include "engine/world.h"
#include "platform/headless/headless_platform.h"
#include "session/game_session.h"
#include "settings/vibreo.h"
#include "state/keys.h"
#include "state/pref_store.h"

namespace zel {
namespace {

// kOff is neither of the two blinking colours, so a sprite still showing it has not been touched.
constexpr Color kDim{0.2f, 0.2f, 0.2f, 1}, kLit{1, 0.9f, 0.3f, 1}, kOff{0, 0, 0, 1};

struct Light {
    explicit Light(int machine) : store(session.store()), world(session.world()), platform(world) {
        // The machine is stored before the light is created and before any frame runs, so the
        // first update already sees it.
        store.set(keys::V0017, machine);
        GameObject& o = world.create("LUZ");
        sprite = &o.add<SpriteRenderer>();
        sprite->color = kOff;
        blink = &o.add<vibreo>();
        blink->sprite = sprite;
        blink->color1 = kDim;
        blink->color2 = kLit;
    }
    GameSession session;
    PrefStore& store;
    World& world;
    HeadlessPlatform platform;
    SpriteRenderer* sprite = nullptr;
    vibreo* blink = nullptr;
};

TEST(Vibreo, AlternatesItsColoursEveryTenthOfASecondStartingOnTheSecond) {
    Light light(3);
    light.platform.run_frames(1);
    // The first swap comes with the first frame, without waiting 0.1 s. Odd counts show color2 and
    // even ones color1.
    EXPECT_EQ(light.sprite->color, kLit);
    EXPECT_EQ(light.blink->count, 1);
    light.platform.run_seconds(0.1);
    EXPECT_EQ(light.sprite->color, kDim);
    light.platform.run_seconds(0.1);
    EXPECT_EQ(light.sprite->color, kLit);
    light.platform.run_seconds(0.8);
    // One swap on the first frame and ten in the 0.1 + 0.1 + 0.8 s after it.
    EXPECT_EQ(light.blink->count, 11);
}

TEST(Vibreo, StaysStillOnMachineNine) {
    Light light(9);
    light.platform.run_seconds(1);
    // The starting colour together with a count of 0 shows that no swap ran at all.
    EXPECT_EQ(light.sprite->color, kOff);
    EXPECT_EQ(light.blink->count, 0);
}

}  // namespace
}  // namespace zel
