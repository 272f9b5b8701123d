// The control buttons played through the touch ray cast, and the welcome popup of a first launch.
#include <gtest/gtest.h>

#include "engine/draw_list.h"
#include "engine/game_object.h"
#include "engine/render_components.h"
#include "slot_screen_fixture.h"
#include "state/keys.h"

namespace zel::testing {
namespace {

// Plays the slot screen through simulated touches and checks the state, stored values and text
// that result. A control's world position is projected through the main camera into a screen
// point, so a press reaches it by the same route as a finger. The press helper holds, slides and
// releases, with simulated time running in between so long presses can fire. The named control
// must exist, as its lookup is used unchecked.
Vec2 screen_point(World& world, const char* name) {
    const Camera* cam = world.main_camera();
    return camera_view(*cam, world.screen_size()).to_screen(world.find(name)->transform().position());
}

// Holds the pointer on `name` for `seconds`, then releases it over `release_on` (or off every control).
void press(SlotScreen& s, const char* name, double seconds, const char* release_on) {
    s.platform.pointer_down(screen_point(s.world, name));
    // Time runs with the pointer still down; a hold past 0.5 s must trigger auto-spin here, before
    // the release.
    s.platform.run_seconds(seconds);
    const Vec2 off{5, 5};  // the top left corner, where nothing is touchable
    const Vec2 up = release_on ? screen_point(s.world, release_on) : off;
    // Moved before lifting, so the release happens over the new point and not where the press
    // began.
    s.platform.pointer_move(up);
    s.platform.pointer_up(up);
    s.platform.run_frames(1);
}

TEST(SlotButtons, ShortAndLongPressesDoWhatThePlayerExpects) {
    struct Case {
        const char* name;
        double hold;
        const char* release_on;
        int spins_after_10s;
        bool auto_spin;
    };
    const Case cases[] = {
        {"SPIN", 0.1, "SPIN", 1, false},   // a tap spins once
        {"SPIN", 0.1, nullptr, 0, false},  // slid off before 0.5 s: nothing
        {"SPIN", 0.7, "SPIN", 3, true},    // held: auto-spin from 0.5 s, even with the finger down
        {"SPIN", 0.7, nullptr, 3, true},   // the long press fired before the finger left
    };
    for (const Case& c : cases) {
        SlotScreen screen(1);
        press(screen, c.name, c.hold, c.release_on);
        screen.platform.run_seconds(10);
        EXPECT_EQ(screen.slotc().SPIN_HOLD, c.auto_spin) << c.name << " held " << c.hold;
        // Auto-spin keeps going, so its count is only a minimum; without it the count must match
        // exactly, as checked below.
        EXPECT_GE(screen.store.get(*keys::spin_count(1)), c.spins_after_10s) << c.name << " held " << c.hold;
        if (!c.auto_spin) {
            EXPECT_EQ(screen.store.get(*keys::spin_count(1)), c.spins_after_10s);
        }
    }
}

TEST(SlotButtons, APressDuringAutoSpinStopsItAndChangesNoBetWhileTheSpinRuns) {
    for (const char* name : {"BET+", "SPIN"}) {
        SlotScreen screen(1);
        press(screen, "SPIN", 0.7, "SPIN");
        ASSERT_TRUE(screen.slotc().SPIN_HOLD);
        screen.platform.run_seconds(0.5);
        // Confirms that the spin is still running, or the press below would not test the locked
        // bet.
        ASSERT_TRUE(screen.slotc().SPIN_BOO);
        // Already includes the running spin, so the count must stay the same once it ends.
        const int spins = screen.store.get(*keys::spin_count(1));
        press(screen, name, 0.1, name);
        EXPECT_FALSE(screen.slotc().SPIN_HOLD) << name;
        EXPECT_EQ(screen.slotc().DENOM, 25) << name << ": the bet is locked while a spin runs";
        ASSERT_TRUE(screen.run_until_idle());
        // Leaves time for another automatic spin to start if the press had failed to cancel it.
        screen.platform.run_seconds(5);
        EXPECT_EQ(screen.store.get(*keys::spin_count(1)), spins) << name << ": no spin after the one running";
        EXPECT_TRUE(screen.world.find("SPIN_NORMAL")->active_self()) << "the spin button shows released";
    }
}

TEST(SlotButtons, BetButtonsStepAndMaxBetPicksTheHighestAffordable) {
    SlotScreen screen(1, 9999);
    press(screen, "BET+", 0.1, "BET+");
    EXPECT_EQ(screen.slotc().DENOM, 50);
    press(screen, "BET-", 0.1, "BET-");
    // The first BET- returns from 50 to 25, the lowest bet; the second wraps round.
    press(screen, "BET-", 0.1, "BET-");
    EXPECT_EQ(screen.slotc().DENOM, 5000000) << "down from the lowest wraps to the top";
    press(screen, "BETMAX", 0.1, "BETMAX");
    // The screen was created with 9999, and 5000 is the highest bet that covers.
    EXPECT_EQ(screen.slotc().DENOM, 5000);
    EXPECT_EQ(screen.store.get(keys::V0019), 7);
    EXPECT_EQ(screen.get<TextBox>("T_DENOM").text, "<cash>5,000</cash>");
}

TEST(SlotButtons, AFirstLaunchWelcomesThePlayerWithTheirFirstCoins) {
    // Uses a bare session instead of the SlotScreen fixture, so the store begins as on a first
    // launch.
    GameSession session;
    PrefStore& store = session.store();
    World& world = session.world();
    HeadlessPlatform platform(world);
    world.load_scene(kSlotScene);
    platform.run_seconds(0.5);
    EXPECT_EQ(read_balance(store), 0);
    ASSERT_TRUE(world.find("CARTEL_15") != nullptr);
    platform.pointer_down(screen_point(world, "WELCOME_COLLECT"));
    platform.pointer_up(screen_point(world, "WELCOME_COLLECT"));
    platform.run_frames(2);
    // The coins are credited within two frames, before the popup has finished sliding out.
    EXPECT_EQ(read_balance(store), 1000);
    platform.run_seconds(0.3);
    EXPECT_EQ(world.find("CARTEL_15"), nullptr) << "the popup slid out";
}

}  // namespace
}  // namespace zel::testing
