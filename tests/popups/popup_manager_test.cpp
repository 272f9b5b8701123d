// The popup manager on the slot screen, headless: one popup at a time and the line behind it, the
// Back key's order, collects that pay once however fast the player taps, a leaving popup's controls,
// and the texts the popups show.
#include <gtest/gtest.h>

#include <string>

#include "engine/app_quit.h"
#include "engine/collider.h"
#include "engine/draw_list.h"
#include "engine/styled_text.h"
#include "popups/load_cartel.h"
#include "slots/slot_c.h"
#include "slots/slot_screen_fixture.h"
#include "support/screen_press.h"

namespace zel::testing {
namespace {

class Popups : public SlotScreen {
public:
    explicit Popups(int level = 4) : SlotScreen(1, 1000) {
        store.set(keys::V003, level);
        run(1.5);  // whatever came up at the start has come and gone
    }
    LOAD_CARTEL& m() { return get<LOAD_CARTEL>("LOAD_CARTEL"); }
    void run(double s) { platform.run_seconds(s); }
    void open(int id) {
        m().go_CARTELES(1, id);
        run(0.3);  // slid in
    }
    // Presses where the control is now; false when it is not on screen.
    bool press(const std::string& name) {
        GameObject* o = nullptr;
        for (GameObject* c : world.objects()) {
            if (c->name() == name && c->active_in_hierarchy() && c->get<Collider2D>()) o = c;
        }
        if (!o) return false;
        const std::optional<Vec2> at = testing::screen_point(world, *o->get<Collider2D>());
        if (!at) return false;
        testing::press_at(platform, *at);
        return true;
    }
    void back() {
        platform.back_key();
        platform.run_frames(1);
    }
    std::string text(const char* box) {
        GameObject* o = world.find_any(box);
        return o && o->get<TextBox>() ? o->get<TextBox>()->text : "<no " + std::string(box) + ">";
    }
};

TEST(PopupManager, TwoRequestsInOneFrameShowOneAndTheSecondFollowsOnceTheFirstHasGone) {
    Popups p;
    p.m().go_CARTELES(1, 13);
    p.m().go_CARTELES(1, 9);
    p.m().go_CARTELES(1, 9);   // already waiting: not asked twice
    p.m().go_CARTELES(1, 13);  // already up
    p.run(0.3);
    EXPECT_EQ(p.m().cargado, 13);
    EXPECT_EQ(p.m().waiting(), std::vector<int>{9});
    EXPECT_NEAR(p.world.find("CARTEL_13")->transform().local_position().x, 0, 1e-5f);
    p.run(2);
    EXPECT_EQ(p.m().cargado, 13) << "the next one waits as long as the slot is taken";

    p.m().go_CARTELES(0, 13);
    EXPECT_TRUE(p.m().closing());
    EXPECT_EQ(p.m().cargado, 13) << "held until the slide out ends";
    p.run(0.3);
    EXPECT_EQ(p.m().cargado, -1);
    EXPECT_EQ(p.world.find("CARTEL_13"), nullptr);
    p.run(1.0);
    EXPECT_EQ(p.m().cargado, 9) << "about a second after the slot freed";
    EXPECT_TRUE(p.m().waiting().empty());
}

TEST(PopupManager, BadRequestsChangeNothing) {
    Popups p;
    p.open(6);
    for (int id : {-1, 21, 99}) {
        p.m().go_CARTELES(1, id);
        p.m().go_CARTELES(0, id);
    }
    p.m().go_CARTELES(0, 13);  // not up: must neither take 6 down nor free its slot
    p.run(0.5);
    EXPECT_EQ(p.m().cargado, 6);
    EXPECT_TRUE(p.world.find("CARTEL_6")->active_self());
    EXPECT_TRUE(p.m().waiting().empty());
    // A request that never came up leaves the line when it is closed.
    p.m().go_CARTELES(1, 9);
    p.m().go_CARTELES(0, 9);
    EXPECT_TRUE(p.m().waiting().empty());
}

TEST(PopupManager, BackClosesThePopupThenTheLevelPanelThenTheMenuAndEndsTheGameOnlyWhenNothingIsOpen) {
    struct Case {
        const char* what;
        int popup;  // -1: none
        bool level_panel;
        bool menu;
        bool spinning;
        int popup_after;  // the popup holding the slot once Back has acted and slides are over
        bool level_panel_after, menu_after, quits;
    };
    const Case cases[] = {
        {"the store", 0, false, false, false, -1, false, false, false},
        {"the welcome stays", 15, false, false, false, 15, false, false, false},
        {"the privacy notice stays", 20, false, false, false, 20, false, false, false},
        {"the level-up stays: it pays on its collect", 6, false, false, false, 6, false, false, false},
        {"a popup before the level panel", 13, true, false, false, -1, true, false, false},
        {"the level panel before the menu", -1, true, true, false, -1, false, true, false},
        {"the menu", -1, false, true, false, -1, false, false, false},
        {"a spin in play", -1, false, false, true, -1, false, false, false},
        {"nothing open", -1, false, false, false, -1, false, false, true},
    };
    struct CountingQuit : AppQuit {
        void quit() override { ++calls; }
        int calls = 0;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Popups p;
        CountingQuit app;  // the window, which closes when the game ends
        p.platform.world().set_service<AppQuit>(&app);
        if (c.level_panel) p.m().go_info(1, LOAD_CARTEL::kLevelPanel);
        if (c.menu) p.m().go_info(1, LOAD_CARTEL::kMenu);
        if (c.popup != -1) p.m().go_CARTELES(1, c.popup);
        p.run(0.6);
        if (c.spinning) {
            p.slotc().SPIN_HOLD = true;
            p.slotc().spin();
            p.platform.run_frames(1);
        }
        p.back();
        if (c.spinning) {
            EXPECT_FALSE(p.slotc().SPIN_HOLD);
        }
        p.run(0.6);
        EXPECT_EQ(p.m().cargado, c.popup_after);
        EXPECT_EQ(p.m().EN_INFO, c.level_panel_after);
        EXPECT_EQ(p.m().EN_MENU, c.menu_after);
        EXPECT_EQ(p.m().quit_requested(), c.quits);
        EXPECT_EQ(app.calls, c.quits ? 1 : 0);
        p.platform.world().set_service<AppQuit>(nullptr);
    }
}

TEST(PopupManager, EveryCollectPaysOnceHoweverFastTheTapsCome) {
    struct Case {
        int popup;
        const char* control;
        std::int32_t prize;  // "V0031"
        std::int64_t paid;   // from a balance of 1,000 at level 4
        std::int32_t held;   // "V0032" afterwards
    };
    const Case cases[] = {
        {6, "LEVEL_COLLECT", 0, 1000, 0},      // 4 x 250
        {15, "WELCOME_COLLECT", 0, 0, 0},      // the balance becomes 1,000
        {9, "COLLECT_T", 10001, 10001, 0},     // connected
        {9, "TORNEO_S_F", 10001, 5000, 0},     // half without Facebook
        {9, "TORNEO_C_F", 10001, 5001, 5000},  // a second tap must not wipe the held half
        {8, "FB_EXIT", 0, 0, 700},             // a guest leaves the held half owed to a login
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.control);
        Popups p;
        p.store.set(keys::V0031, c.prize);
        p.store.set(keys::V0033, 3);
        p.store.set(keys::V0010, std::string(c.control) == "COLLECT_T" ? 1 : 0);
        p.store.set(keys::V0015, 1);
        p.store.set(keys::V0032, std::string(c.control) == "FB_EXIT" ? 700 : 0);
        p.open(c.popup);
        ASSERT_TRUE(p.press(c.control));
        // Again while it slides out, and again as a stray press once it has gone.
        p.press(c.control);
        p.run(0.3);
        p.press(c.control);
        EXPECT_EQ(read_balance(p.store), 1000 + c.paid);
        EXPECT_EQ(p.store.get(keys::V0032), c.held);
        if (c.prize > 0) {
            EXPECT_EQ(p.store.get(keys::V0031), 0);
        }
    }
}

TEST(PopupManager, ALeavingPopupsControlsDoNothing) {
    Popups p(10);
    p.open(7);
    p.m().go_CARTELES(0, 7);
    ASSERT_TRUE(p.m().closing());
    ASSERT_TRUE(p.press("NEWMAQ_NOW"));
    EXPECT_EQ(p.store.get(keys::V0017), 1) << "no machine change";
    EXPECT_FALSE(p.world.scene_load_pending());

    // Up and not leaving, "play now" at level 10 opens machine 2.
    p.run(0.5);
    p.open(7);
    ASSERT_TRUE(p.press("NEWMAQ_NOW"));
    EXPECT_EQ(p.store.get(keys::V0017), 2);
}

TEST(PopupManager, TheMenuClosesThePopupFirstAndIgnoresTapsUntilItsSlideHasEnded) {
    Popups p;
    p.open(13);
    p.run(2);  // the HUD with its menu button is in
    ASSERT_TRUE(p.press("MENU"));
    EXPECT_TRUE(p.m().closing());
    EXPECT_TRUE(p.m().EN_MENU);
    EXPECT_FALSE(p.m().exit_menu);
    p.press("EXIT_menu");  // during the slide: ignored
    EXPECT_TRUE(p.m().EN_MENU);
    p.run(1.0);
    EXPECT_EQ(p.m().cargado, -1);
    EXPECT_TRUE(p.m().exit_menu);

    // The settings: each tap flips its stored flag and its mark.
    const std::int32_t sound = p.store.get(keys::V0021), vibration = p.store.get(keys::V0035);
    ASSERT_TRUE(p.press("SONIDO"));
    ASSERT_TRUE(p.press("VIBRATE"));
    EXPECT_EQ(p.store.get(keys::V0021), 1 - sound);
    EXPECT_EQ(p.store.get(keys::V0035), 1 - vibration);
    EXPECT_EQ(p.world.find_any("sonido")->active_self(), sound == 0);
    EXPECT_EQ(p.m().VIBRATE->sprite, p.m().VIBRATE_s[vibration == 0 ? 0 : 1]);
    ASSERT_TRUE(p.press("EXIT_menu"));
    p.run(1);
    EXPECT_FALSE(p.m().EN_MENU);
    EXPECT_FALSE(p.world.find_any("CARTEL_4")->active_self());

    // The welcome is not taken down by the menu.
    p.open(15);
    p.press("MENU");
    p.run(0.5);
    EXPECT_EQ(p.m().cargado, 15);
    EXPECT_FALSE(p.m().EN_MENU);
}

TEST(PopupManager, ThePopupsTextsComeFromThePlayersState) {
    Popups p(0);
    p.store.set(keys::V002, 10.0f);
    p.store.set(keys::V0012L, std::int64_t{13345});  // 12,345 lost since the start
    p.m().load_cartel_3();
    EXPECT_EQ(p.text("TEXTOS_4_LIST_0"), "<CARTEL_AMARILLO>15.00 XP</CARTEL_AMARILLO>");
    EXPECT_EQ(p.text("TEXTOS_4_LIST_2"), "<CARTEL_BLANCO>LEVEL 1</CARTEL_BLANCO>");
    EXPECT_EQ(p.text("TEXTOS_4_LIST_3"),
              "<CARTEL_BLANCO>NEXT 2H BONUS\n<coin>A</coin>500 > <coin>A</coin>550</CARTEL_BLANCO>");
    EXPECT_EQ(p.text("TEXTOS_4_LIST_9"), "<CARTEL_AMARILLO><coin>A</coin>-12.3K</CARTEL_AMARILLO>");

    p.store.set(keys::V003, 4);
    p.open(6);
    EXPECT_EQ(p.text("TEXTOS_6_TITULO"), "<neon_yellow>YOU REACH LEVEL 4!</neon_yellow>");
    EXPECT_EQ(p.text("TEXTOS_6_COINS"), "<coin>A</coin><CARTEL_AMARILLO>1,000</CARTEL_AMARILLO>");
    p.m().go_CARTELES(0, 6);
    p.run(0.3);

    // The server's message shows as it was sent, whatever tags it carries: they open no style.
    p.m().MSG_TITULO = "<neon_red>HELLO</neon_red>";
    p.m().MSG_MENSAJE = "Free <coin>A</coin> today";
    p.open(10);
    const auto title = parse_styled_text(p.text("TEXTOS_10_TITULO"));
    ASSERT_EQ(title.size(), 1u);
    EXPECT_EQ(title[0].style, "neon_yellow");
    EXPECT_EQ(title[0].text, "<neon_red>HELLO</neon_red>");
    const auto message = parse_styled_text(p.text("TEXTOS_10_MENSAJE"));
    ASSERT_EQ(message.size(), 1u);
    EXPECT_EQ(message[0].text, "Free <coin>A</coin> today");
    EXPECT_FALSE(p.world.find_any("MSG_BOTON_2")->active_self()) << "no second button text";
    ASSERT_TRUE(p.press("MSG_BOTON_1"));
    p.run(0.3);

    // The tournament prize by connection state.
    p.store.set(keys::V0031, 10001);
    p.store.set(keys::V0033, 7);
    p.store.set(keys::V0010, 0);
    p.open(9);
    EXPECT_EQ(p.text("TEXTOS_9_POS"), "<CARTEL_AMARILLO>#7</CARTEL_AMARILLO>");
    EXPECT_EQ(p.text("TEXTOS_9_LINEA_SF"), "<CARTEL_AMARILLO><coin>A</coin>5,000</CARTEL_AMARILLO>");
    EXPECT_TRUE(p.world.find_any("sinface")->active_self());
    EXPECT_FALSE(p.world.find_any("conface")->active_self());
}

TEST(PopupManager, TheBonusAdButtonCountsDownThenWaitsUntilAVideoIsReady) {
    Popups p(12);
    bool ready = false;
    p.m().services.video_loaded = [&ready] { return ready; };
    p.m().go_CARTELES(1, 13);
    for (int n = 5; n >= 1; --n) {
        EXPECT_EQ(p.text("TEXTOS_13_COLLECT2"),
                  "<CARTEL_BLANCO>LOADING\nAD(" + std::to_string(n) + ")</CARTEL_BLANCO>");
        p.run(1.0);
    }
    EXPECT_EQ(p.text("TEXTOS_13_COLLECT2"), "<CARTEL_BLANCO>WAIT...</CARTEL_BLANCO>");
    EXPECT_EQ(p.text("TEXTOS_13_COINS2"), "<CARTEL_AMARILLO><coin>A</coin>2,200</CARTEL_AMARILLO>");
    ready = true;
    p.run(2.1);
    EXPECT_EQ(p.text("TEXTOS_13_COLLECT2"), "<CARTEL_BLANCO>COLLECT\nWITH AD</CARTEL_BLANCO>");
    EXPECT_TRUE(p.m().loadads);
}

TEST(PopupManager, TheStartOpensThePrivacyNoticeAndAPendingPrize) {
    struct Case {
        bool accepted;
        std::int32_t prize, rank;
        std::vector<int> expected;  // up first, then in line
    };
    const Case cases[] = {{false, 0, 0, {20}},
                          {true, 500, 3, {9}},
                          {true, 500, 0, {18}},
                          {false, 500, 3, {20, 9}},
                          {true, 0, 0, {}}};
    for (const Case& c : cases) {
        GameSession session;
        PrefStore& store = session.store();
        store.set(keys::V0017, 1);
        store.set(keys::V003, 1);
        store.set(keys::V0011, 3);
        if (c.accepted) store.set(keys::AVISO, true);
        store.set(keys::V0031, c.prize);
        store.set(keys::V0033, c.rank);
        HeadlessPlatform platform(session.world());
        session.world().load_scene(kSlotScene);
        platform.run_frames(2);
        const LOAD_CARTEL& m = *session.world().find("LOAD_CARTEL")->get<LOAD_CARTEL>();
        std::vector<int> shown;
        if (m.cargado != -1) shown.push_back(m.cargado);
        for (int id : m.waiting()) shown.push_back(id);
        EXPECT_EQ(shown, c.expected) << c.accepted << " " << c.prize << " " << c.rank;
    }
}

}  // namespace
}  // namespace zel::testing
