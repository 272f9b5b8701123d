// The celebrations of a big win on the slot screen itself: the shower and the banner the controller
// asks for, seen by the player and gone afterwards, upright and on its side.
#include <gtest/gtest.h>

#include "bonus/animar_cartel.h"
#include "bonus/destruyertodo.h"
#include "engine/draw_list.h"
#include "settings/orientacion.h"
#include "slots/slot_screen_fixture.h"

namespace zel::testing {
namespace {

std::vector<int> middle(std::initializer_list<int> symbols) {
    std::vector<int> w;
    for (int s : symbols) w.insert(w.end(), {0, s, 0});
    return w;
}

std::size_t coins_on_screen(const World& world) {
    const CameraView view = camera_view(*world.main_camera(), world.screen_size());
    std::size_t n = 0;
    for (const GameObject* o : world.objects()) {
        if (o->tag == "coin" && !o->pending_destroy() &&
            view.contains(view.to_screen(o->transform().position())))
            ++n;
    }
    return n;
}

struct Seen {
    std::size_t peak_seen = 0;
    std::size_t peak_live = 0;
    std::string last_amount;
    float banner_scale = 0;
};

// Spins the forced window and plays on until every coin is gone.
Seen celebrate(SlotScreen& screen, const std::vector<int>& window) {
    Seen seen;
    const std::string why = screen.slot().force_window(window);
    EXPECT_EQ(why, "");
    screen.slotc().spin();
    for (int frame = 0; frame < 60 * 20; ++frame) {
        screen.platform.run_frames(1);
        seen.peak_seen = std::max(seen.peak_seen, coins_on_screen(screen.world));
        seen.peak_live = std::max(seen.peak_live, live_coins(screen.world));
        if (GameObject* b = screen.world.find("MEGAWIN(Clone)")) {
            seen.last_amount = b->get<ANIMAR_CARTEL>()->tx_win->text;
            seen.banner_scale = b->transform().local_scale().x;
        }
        if (!screen.slotc().SPIN_BOO && live_coins(screen.world) == 0 &&
            !screen.world.find("MEGAWIN(Clone)") && seen.peak_live > 0) {
            break;
        }
    }
    return seen;
}

TEST(SlotCelebration, AMegaWinRainsTheLargestShowerUnderACountingBannerAndLeavesNothingBehind) {
    SlotScreen screen(1);
    const Seen seen = celebrate(screen, middle({6, 5, 4}));  // 200 times the bet of 25
    CREADOR_COINS& coins = screen.get<CREADOR_COINS>("TIRARCOINS");
    ASSERT_EQ(coins.showers().size(), 1u);
    EXPECT_EQ(coins.showers()[0].count, 150);
    EXPECT_EQ(coins.coins_made(), 150);
    EXPECT_EQ(seen.last_amount, "<win>5,000</win>");
    EXPECT_FLOAT_EQ(seen.banner_scale, 1);
    EXPECT_GT(seen.peak_seen, 60u);
    EXPECT_EQ(live_coins(screen.world), 0u);
    EXPECT_EQ(screen.world.find("MEGAWIN(Clone)"), nullptr);
}

TEST(SlotCelebration, OnItsSideTheShowerStartsInTheViewAndStillFallsThroughTheFloor) {
    for (int angle : {90, -90}) {
        SlotScreen screen(1);
        screen.get<ORIENTACION>("accelerometro").POSICION_H = angle;
        screen.slotc().HORIZONTAL(true, true);
        screen.platform.run_seconds(0.5);
        ASSERT_FALSE(screen.slotc().POSICION_VERTICAL);
        const Seen seen = celebrate(screen, middle({6, 5, 4}));
        EXPECT_FALSE(screen.get<CREADOR_COINS>("TIRARCOINS").showers().at(0).vertical);
        EXPECT_FLOAT_EQ(seen.banner_scale, 0.75f) << angle;
        EXPECT_GT(seen.peak_seen, 60u) << angle;
        EXPECT_EQ(live_coins(screen.world), 0u) << angle;
        EXPECT_EQ(screen.world.find("TIRARCOINS/destruyertodo")->get<destruyertodo>()->destroyed(), 150)
            << angle;
    }
}

// The controller keeps hold of the last banner it made; the banner removes itself when it is done, and
// what the controller holds must then read as gone rather than point at a freed banner.
TEST(SlotCelebration, TheControllersHoldOnABannerEmptiesWhenTheBannerRemovesItself) {
    SlotScreen screen(1);
    ASSERT_EQ(screen.slot().force_window(middle({1, 1, 1})), "");  // 3 times the bet: the mini banner
    screen.slotc().spin();
    SLOT_C& c = screen.slotc();
    bool held_while_shown = false;
    for (int frame = 0; frame < 60 * 10 && !(held_while_shown && !c.WIN_TEMP); ++frame) {
        screen.platform.run_frames(1);
        if (GameObject* shown = screen.world.find("MINIWIN(Clone)")) {
            held_while_shown =
                c.WIN_TEMP.get() == shown && c.ANIMAR_CARTEL_C.get() == shown->get<ANIMAR_CARTEL>();
        }
    }
    ASSERT_TRUE(held_while_shown);
    EXPECT_EQ(screen.world.find("MINIWIN(Clone)"), nullptr);
    EXPECT_FALSE(c.WIN_TEMP);
    EXPECT_FALSE(c.ANIMAR_CARTEL_C);
    // Acting through the hold afterwards is a no-op, not a write into a freed banner.
    if (ANIMAR_CARTEL* banner = c.ANIMAR_CARTEL_C.get()) banner->ganas = 1;
    ASSERT_TRUE(screen.run_until_idle());
    c.FREESPINMETHO();  // a new banner takes the hold over
    EXPECT_TRUE(c.ANIMAR_CARTEL_C && c.ANIMAR_CARTEL_C->SPINFREE);
}

}  // namespace
}  // namespace zel::testing
