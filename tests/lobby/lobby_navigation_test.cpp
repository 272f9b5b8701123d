// Getting around from the lobby: the strip's order and locks, a card zooming into its machine and the
// reload landing on it, the way back, and the way into the wheel.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "lobby/lobby_fixture.h"
#include "lobby/rules/lobby_rules.h"
#include "slots/slot_1.h"
#include "slots/slot_c.h"

namespace zel {
namespace {

using testing::LobbyGame;

// Plays a session through taps and direct calls, then reads the outcome from the world, the store
// and the popup requests. Lobby and machine are two faces of the same scene, so the scene name
// cannot tell them apart; on_machine does it by the objects present, SLOT there and the card
// previa_1 gone. Changing face replaces the scene's objects, so the tests look the lobby up again
// through the fixture after a change instead of keeping a reference. Time is run between steps
// because zooms, fades and sliding panels must finish before the next tap can land.
bool on_machine(World& w) {
    return w.find("SLOT") != nullptr && w.find("previa_1") == nullptr;
}

TEST(LobbyNavigation, LocksFollowTheLevelAndALockedCardOpensTheLockedMachinePopup) {
    struct Case {
        int level;
        // Machine numbers, counted from 1. The levels sit on and beside the thresholds: at 4 only
        // machine 4 is open, at 5 machine 5 joins it.
        std::vector<int> open;
    };
    const Case cases[] = {{0, {4}},
                          {4, {4}},
                          {5, {4, 5}},
                          {14, {2, 4, 5}},
                          {20, {1, 2, 3, 4, 5}},
                          {40, {1, 2, 3, 4, 5, 6, 7, 8, 9}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        LobbyGame g(c.level);
        for (int k = 1; k <= 9; ++k) {
            const bool open = std::find(c.open.begin(), c.open.end(), k) != c.open.end();
            GameObject* lock = g.lobby().block[static_cast<std::size_t>(k - 1)];
            // A machine may have no lock object at all; that counts as open, the same as a lock
            // switched off.
            EXPECT_EQ(lock != nullptr && lock->active_self(), !open) << "machine " << k;
        }
    }
    LobbyGame g(0);
    // The card has to be on screen first, or tap finds no point to press and returns false.
    g.scroll_to(5);
    ASSERT_TRUE(g.tap("previa_5"));  // the lock over it takes the tap
    g.platform.run_seconds(1);
    EXPECT_EQ(g.popups().requests().back(), (PopupRequest{PopupRequest::Kind::Cartel, 1, 2}));
    // The tap leads to a popup request and nothing else: no zoom has begun.
    EXPECT_FALSE(g.lobby().leaving());
    EXPECT_FALSE(on_machine(g.world));
    // Even asked for directly, a locked machine is not entered.
    g.lobby().cargar_slot(9, 9);
    g.platform.run_seconds(1);
    EXPECT_FALSE(on_machine(g.world));
    EXPECT_EQ(g.label("tx_level_5"), "<CARTEL_AMARILLO>LEVEL 5</CARTEL_AMARILLO>");
}

TEST(LobbyNavigation, ACardZoomsIntoItsMachineAndTheReloadLandsOnIt) {
    // Level 25 is enough for machine 6, which the table above shows locked at 20.
    LobbyGame g(25);
    g.scroll_to(6);
    ASSERT_TRUE(g.tap("previa_6"));
    ASSERT_TRUE(g.tap("previa_6"));  // a second tap during the zoom starts nothing more
    ASSERT_TRUE(g.lobby().leaving());
    // Short enough to catch the zoom half way: the size has left 5 but is not yet down at 2.6.
    g.platform.run_seconds(0.15);
    const Camera& cam = *g.world.main_camera();
    EXPECT_LT(cam.size, 5.0f);
    EXPECT_GT(cam.size, 2.6f);
    g.platform.run_seconds(0.5);
    ASSERT_TRUE(on_machine(g.world));
    EXPECT_EQ(g.store.get(keys::V0017), 6);
    EXPECT_EQ(g.world.find("SLOT")->get<SLOT_1>()->IDSLOT, 6);

    // Back to the lobby: machine 6 now leads the strip and the others keep their order behind it.
    g.platform.run_seconds(2);  // the HUD with its lobby tag slides in
    ASSERT_TRUE(g.tap("IR_LOBBY"));
    g.platform.run_frames(2);
    ASSERT_FALSE(on_machine(g.world));
    // Entry k - 1 is the place of machine k. By default the strip runs 4, 5, 2, 3, 1, 6, 7, 8, 9;
    // with 6 taken to the front, those before it move back by one, so machine 4 goes from place 1
    // to 2 and machine 1 from 5 to 6, while 7 to 9 stay.
    const int expected[9] = {6, 4, 5, 2, 3, 1, 7, 8, 9};
    for (int k = 1; k <= 9; ++k) EXPECT_EQ(g.store.get(keys::kLobbyPlaces[k - 1]), expected[k - 1]) << k;
    EXPECT_FALSE(g.store.has(keys::V0024));
    EXPECT_EQ(g.lobby().Previazoom[5]->transform().local_position().x, 0.1f);
}

TEST(LobbyNavigation, TheLobbyTagWaitsWhileTheMachineSpins) {
    LobbyGame g(0);
    g.lobby().cargar_slot(4, 4);
    // Covers the zoom, the reload and the slide of the HUD, whose lobby tag is tapped below.
    g.platform.run_seconds(3);
    ASSERT_TRUE(on_machine(g.world));
    SLOT_C& slotc = *g.world.find("SLOTS")->get<SLOT_C>();
    slotc.spin();
    ASSERT_TRUE(slotc.SPIN_BOO);
    // The tag is there and takes the press, so tap returns true; it is the running spin that keeps
    // the machine in place.
    ASSERT_TRUE(g.tap("IR_LOBBY"));
    g.platform.run_frames(2);
    EXPECT_TRUE(on_machine(g.world));
    // Long enough for the spin to end. The reference to the machine is still good because the
    // first tap changed nothing.
    g.platform.run_seconds(8);
    ASSERT_FALSE(slotc.SPIN_BOO);
    ASSERT_TRUE(g.tap("IR_LOBBY"));
    g.platform.run_frames(2);
    EXPECT_FALSE(on_machine(g.world));
}

TEST(LobbyNavigation, AReloadAfterMachineSevenPutsItFirstAndDamagedPlacesFallBackToTheDefault) {
    const lobby::Places after7 = lobby::move_to_front(lobby::kDefaultPlaces, 7).places;
    // Entry 7 is 1, so machine 7 comes first; machine 6, once sixth, is now seventh, and 8 and 9
    // are untouched.
    EXPECT_EQ(after7, (lobby::Places{6, 4, 5, 2, 3, 7, 1, 8, 9}));
    // Place 1 occurs twice and 9 is missing, so this is no valid order. The result is the plain
    // default, without machine 9 moved to the front.
    const lobby::Reordered damaged = lobby::move_to_front({1, 1, 2, 3, 4, 5, 6, 7, 8}, 9);
    EXPECT_TRUE(damaged.reset);
    EXPECT_EQ(damaged.places, lobby::kDefaultPlaces);

    LobbyGame g(40);
    for (int k = 0; k < 9; ++k) g.store.set(keys::kLobbyPlaces[k], 3);  // every machine in one place
    g.store.set(keys::V0024, 2);
    // The same repair through the real way back: the stored places are rewritten, not just
    // ignored.
    g.lobby().ir_lobby();
    g.platform.run_frames(2);
    for (int k = 0; k < 9; ++k) EXPECT_EQ(g.store.get(keys::kLobbyPlaces[k]), lobby::kDefaultPlaces[k]);
}

TEST(LobbyNavigation, TheWheelIsEnteredThroughAFadeAndLeftBackToTheLobby) {
    LobbyGame g(0);
    ASSERT_TRUE(g.tap("irarueda"));
    // The button is still on screen during the fade, so the press lands, but the lobby is already
    // leaving.
    ASSERT_TRUE(g.tap("irarueda"));  // one fade, one scene change
    ASSERT_TRUE(g.lobby().leaving());
    g.platform.run_seconds(0.1);
    // The fade is under way while the old scene is still up; the change of scene comes only after
    // it.
    EXPECT_GT(g.lobby().FADE->color.a, 0.3f);
    EXPECT_EQ(g.world.scene_name(), "slot_all");
    g.platform.run_seconds(0.5);
    ASSERT_EQ(g.world.scene_name(), "ruleta");
    g.platform.run_seconds(1);
    ASSERT_TRUE(g.tap("EXIT"));
    g.platform.run_seconds(1);
    EXPECT_EQ(g.world.scene_name(), "slot_all");
    EXPECT_TRUE(g.world.find("previa_4"));  // the lobby, not a machine
    // This is a newly built lobby, so the flag set on the old one must not carry over.
    EXPECT_FALSE(g.lobby().leaving());
}

TEST(LobbyNavigation, ADragAlongTheStripIsNoTapAndBehindAPopupTheLobbyTakesNone) {
    LobbyGame g(40);
    GameObject* card = g.world.find("previa_4");
    // Turns world points into screen points, so that the finger can be placed relative to the
    // card.
    const CameraView view = camera_view(*g.world.main_camera(), g.world.screen_size());
    const Vec2 c = card->get<Collider2D>()->world_shape().center;
    g.platform.pointer_down(view.to_screen({c.x, c.y, 0}));
    g.platform.run_frames(1);
    // Down, move and up fall in separate frames, so the strip sees the movement before the release
    // that would otherwise count as a tap.
    g.platform.pointer_move(view.to_screen({c.x - 0.5f, c.y, 0}));
    g.platform.run_frames(1);
    g.platform.pointer_up(view.to_screen({c.x - 0.5f, c.y, 0}));
    g.platform.run_frames(1);
    EXPECT_FALSE(g.lobby().leaving());
    g.platform.run_seconds(0.5);
    EXPECT_NEAR(g.lobby().SCROLL->offset(), 0.0f, 1e-4f);  // half a card: it settles back

    // Opened directly, so the popup is up before the next press without waiting for a request to
    // be served.
    g.lobby().LOAD_CARTEL->go_CARTELES(1, 15);
    ASSERT_EQ(g.popups().EN_CARTEL, 15);
    g.platform.pointer_down(view.to_screen({c.x, c.y - 1.9f, 0}));  // below the welcome popup's panel
    g.platform.run_frames(1);
    g.platform.pointer_up(view.to_screen({c.x, c.y - 1.9f, 0}));
    g.platform.run_frames(1);
    EXPECT_FALSE(g.lobby().leaving());
}

TEST(LobbyNavigation, UpsideDownTheZoomRunsOnANegativeSize) {
    LobbyGame g(0);
    g.platform.tilt({0, 1, 0});  // the device held upside down turns the picture
    g.platform.run_seconds(0.5);
    ASSERT_EQ(g.store.get(keys::DEV_POS), 2);
    ASSERT_EQ(g.world.main_camera()->size, -5.0f);
    g.lobby().cargar_slot(4, 4);
    // Seeded outside the expected range on the far side, so the first sample replaces both.
    float lowest = 0, highest = -10;
    for (int i = 0; i < 20 && !on_machine(g.world); ++i) {
        g.platform.run_frames(1);
        // The reload can happen inside the frame just run; the camera then belongs to the machine
        // and its size says nothing about the zoom.
        if (on_machine(g.world)) break;
        lowest = std::min(lowest, g.world.main_camera()->size);
        highest = std::max(highest, g.world.main_camera()->size);
    }
    // Upside down the zoom goes from -5 up towards -2.5, so the size stays negative throughout and
    // the picture does not flip over on the way.
    EXPECT_LT(highest, -2.5f);
    EXPECT_GE(lowest, -5.0f);
}

TEST(LobbyNavigation, TournamentAnnouncementsSlideInAndCountDownToGo) {
    LobbyGame g(0);
    g.server_date("2026-12-25T12:00:00Z");
    g.lobby().M_NEXT_TORNEO(1, "WEEKEND CUP", 2, 1);
    EXPECT_FALSE(g.world.find("TORNEO_NEXT"));  // it slides in after a second
    g.platform.run_seconds(2);
    ASSERT_TRUE(g.world.find("TORNEO_NEXT"));
    EXPECT_EQ(g.label("TITULO_TORNEO"),
              "<neon_yellow>NEXT TOURNAMENT</neon_yellow><neon_red>\nWEEKEND CUP</neon_red>");
    // The countdown starts from a minute, and after two seconds it reads fifty-odd seconds.
    // Matching only the leading digits leaves the exact second open.
    EXPECT_NE(g.label("TIME_TORNEO").find("00:00:5"), std::string::npos) << g.label("TIME_TORNEO");
    // Carries the clock beyond the end of that minute, where the time gives way to GO.
    g.platform.run_seconds(61);
    EXPECT_EQ(g.label("TIME_TORNEO"), "<neon_yellow>GO</neon_yellow>");
    g.lobby().M_NOW_TORNEO(2, "WEEKEND CUP");
    // No frame is run in between: the running announcement replaces the coming one within the
    // call.
    EXPECT_FALSE(g.world.find("TORNEO_NEXT"));
    ASSERT_TRUE(g.world.find("TORNEO_NOW"));
    EXPECT_EQ(g.label("TITULO_TORNEO_NOW"),
              "<neon_yellow>RUNNING TOURNAMENT</neon_yellow><neon_red>\nWEEKEND CUP</neon_red>");
}

}  // namespace
}  // namespace zel
