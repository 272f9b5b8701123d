// The HUD driven in virtual time: balance refreshes and the counter pulse, the level rule, the boost and
// sale countdowns, the doubling looks, the wheel button, the sound indicator and the letterbox.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "hud_fixture.h"
#include "state/keys.h"

namespace zel::testing {
namespace {

constexpr double kFrame = HeadlessPlatform::kStep;

std::string yellow(const std::string& s) {
    return "<neon_yellow>" + s + "</neon_yellow>";
}
std::string red(const std::string& s) {
    return "<neon_red>" + s + "</neon_red>";
}

TEST(Hud, FirstRefreshShowsBalanceLevelAndCaptions) {
    HudScreen hud([](PrefStore& s) { s.set(keys::V003, 7); });
    hud.run(0.3);
    EXPECT_EQ(hud.text("T_CASH"), yellow("@1,000"));
    EXPECT_EQ(hud.get<TextBox>("T_CASH").text_scale, 0.35f);
    // The neon font has no coin glyph: the "@" keeps its place and the coin picture shows there.
    EXPECT_EQ(hud.get<TextBox>("T_CASH").first_visible_char, 1);
    EXPECT_EQ(hud.text("T_LEVEL"), yellow("LEVEL 7"));
    EXPECT_EQ(hud.text("T_OFERTA"), yellow("SALE"));
    EXPECT_EQ(hud.text("T_STOREBUY"), yellow("BUY"));
    EXPECT_EQ(hud.text("T_STOREBUYCOINS"), yellow("COINS"));
    EXPECT_EQ(hud.hub().LOAD_CARTEL, &hud.popups());  // wired by the scene
}

TEST(Hud, BalanceUsesTheCulturesGroupSeparator) {
    HudOptions german;
    german.culture = *Culture::by_name("de-DE");
    HudScreen hud([](PrefStore& s) { write_balance(s, 123456789); }, german);
    hud.run(0.3);
    EXPECT_EQ(hud.text("T_CASH"), yellow("@123.456.789"));
    EXPECT_EQ(hud.get<TextBox>("T_CASH").text_scale, 0.22f);
}

struct Watch {
    int frames_to_show = -1;  // frames until the counter read the new balance
    float largest_scale = 1;
    int pulsing_frames = 0;
};

Watch watch_change(HudScreen& hud, std::int64_t to, const std::string& shown, double seconds) {
    write_balance(hud.store, to);
    Watch w;
    const Transform& counter = hud.get<TextBox>("T_CASH").object().parent()->transform();
    for (int f = 1; f <= static_cast<int>(seconds / kFrame); ++f) {
        hud.platform.run_frames(1);
        if (w.frames_to_show < 0 && hud.text("T_CASH") == yellow(shown)) w.frames_to_show = f;
        w.largest_scale = std::max(w.largest_scale, counter.local_scale().x);
        w.pulsing_frames += counter.local_scale().x != 1.0f ? 1 : 0;
        EXPECT_EQ(counter.local_scale().x, counter.local_scale().y);
        EXPECT_EQ(counter.local_scale().z, 1.0f);
    }
    return w;
}

TEST(Hud, ARisingBalancePulsesTheCounterAndAFallingOneDoesNot) {
    HudScreen hud;
    hud.run(1);
    const Watch rise = watch_change(hud, 12345, "@12,345", 1.0);
    // The refresh that sees the change pulses; the one after it, 0.1 s later, writes the new balance.
    EXPECT_GE(rise.frames_to_show, 1);
    EXPECT_LE(rise.frames_to_show, 13);
    EXPECT_GT(rise.largest_scale, 1.2f);
    // 40 steps of pulse, each later refresh cutting it short for a frame.
    EXPECT_GE(rise.pulsing_frames, 25);
    EXPECT_LE(rise.pulsing_frames, 40);
    EXPECT_EQ(hud.get<TextBox>("T_CASH").text_scale, 0.30f);
    EXPECT_EQ(hud.hub().ULTIMOCASH, 12345);
    EXPECT_EQ(hud.hub().ULTIMOCASH_TEMP, 1000);

    const Watch fall = watch_change(hud, 500, "@500", 1.0);
    EXPECT_GE(fall.frames_to_show, 1);
    EXPECT_LE(fall.frames_to_show, 13);
    EXPECT_EQ(fall.pulsing_frames, 0);
    EXPECT_EQ(hud.get<TextBox>("T_CASH").text_scale, 0.35f);
}

TEST(Hud, AMissingBalanceAtStartPulsesOnceTheFirstCoinsArrive) {
    HudScreen hud([](PrefStore& s) { s.erase(keys::V1000); });
    hud.run(0.5);
    EXPECT_EQ(hud.text("T_CASH"), yellow("@0"));
    const Watch w = watch_change(hud, 1000, "@1,000", 1.0);
    EXPECT_GT(w.pulsing_frames, 0);
}

TEST(Hud, ABrokenBalanceReadsZeroAndIsReportedOnce) {
    LogLines logs;
    HudScreen hud([](PrefStore& s) { s.set(keys::V1000, "12x"); });
    hud.run(2);
    EXPECT_EQ(hud.text("T_CASH"), yellow("@0"));
    EXPECT_EQ(logs.count("\"12x\""), 1);
    EXPECT_EQ(hud.store.get(keys::V1000), "12x");  // left for whoever can mend it
}

TEST(Hud, LevelRuleRaisesLevelsOpensTheLevelPopupOnceAndFillsTheBar) {
    struct Case {
        const char* what;
        int level;
        float xp;
        int level_after;
        float xp_after;
        float bar;
    };
    const Case cases[] = {
        {"just short", 0, 24.5f, 0, 24.5f, 0.98f},
        {"exactly the requirement", 0, 25, 1, 0, 0},
        {"three levels at once", 0, 175, 3, 0, 0},
        {"three levels and some", 0, 180, 3, 5, 5.0f / 150},
        {"around a later boundary", 30, 80799, 30, 80799, 80799.0f / 80800},
        {"a later boundary reached", 30, 80800 + 97, 31, 97, 97.0f / (3264 * 25)},
        // 47,492,104,192 is the float nearest the requirement 47,492,102,400.
        {"the last level the table covers", 1058, 47492104192.0f, 1059, 1792, 1},
        {"above the table", 1059, 1e9f, 1059, 1e9f, 1},
        {"a broken negative level", -4, 500, -4, 500, 0},
    };
    for (const Case& c : cases) {
        LogLines logs;
        HudScreen hud([&](PrefStore& s) {
            s.set(keys::V003, c.level);
            s.set(keys::V002, c.xp);
        });
        hud.run(1.0);  // about ten refreshes, each running the rule
        EXPECT_EQ(hud.store.get(keys::V003), c.level_after) << c.what;
        EXPECT_EQ(hud.hub().NIVEL, c.level_after) << c.what;
        EXPECT_FLOAT_EQ(hud.store.get(keys::V002), c.xp_after) << c.what;
        EXPECT_NEAR(hud.get<SpriteRenderer>("BARRA").object().transform().local_scale().x, c.bar, 1e-6)
            << c.what;
        EXPECT_EQ(hud.text("T_LEVEL"), yellow("LEVEL " + std::to_string(c.level_after))) << c.what;
        const bool gained = c.level_after != c.level;
        EXPECT_EQ(hud.popup_requests(6), gained ? 1 : 0) << c.what;
        EXPECT_EQ(logs.count("EL NIVEL ACTUAL ES: " + std::to_string(c.level_after)), gained ? 1 : 0)
            << c.what;
        EXPECT_GE(hud.popups().level_panel_refreshes(), 5) << c.what;
    }
}

TEST(Hud, ExperienceCreditedLaterIsTurnedIntoLevelsByTheSlotControllersCall) {
    HudScreen hud([](PrefStore& s) { s.set(keys::V003, 2); });
    hud.run(0.5);
    hud.store.set(keys::V002, 100.0f + 150 + 10);  // levels 2 and 3, and 10 towards level 5
    hud.hub().mostrar_exp();
    EXPECT_EQ(hud.store.get(keys::V003), 4);
    EXPECT_FLOAT_EQ(hud.store.get(keys::V002), 10);
    hud.run(1);
    EXPECT_EQ(hud.popup_requests(6), 1);
}

TEST(Hud, BoostCountdownShowsTheTimeLeftAndX2OrX4) {
    HudScreen hud(
        [](PrefStore& s) { s.set(keys::V0013, Culture::en_us().format_date_time(kNow.plus_seconds(3725))); });
    hud.run(0.2);  // the clock is 0.7 s past kNow: 3,724.3 s left
    EXPECT_EQ(hud.text("T_XPX2"), red("01:02:04\nX2"));
    EXPECT_EQ(hud.get<SpriteRenderer>("barrax2").color, (Color{0.95f, 0.30f, 0.37f, 0.64f}));
    EXPECT_EQ(hud.get<SpriteRenderer>("storex2").material, "glow");
    EXPECT_EQ(hud.hub().horas, 1);
    EXPECT_EQ(hud.hub().minutos, 2);
    EXPECT_EQ(hud.hub().segundos, 4);

    // Max bet during a boost: only the flag changes; the next tick shows the doubled doubling.
    hud.hub().XP_FOR_BETMAX(true);
    EXPECT_TRUE(hud.hub().betmax);
    EXPECT_EQ(hud.hub().betmax_r(), 2);
    EXPECT_EQ(hud.text("T_XPX2"), red("01:02:04\nX2"));
    hud.run(1);
    EXPECT_EQ(hud.text("T_XPX2"), red("01:02:03\nX4"));
    hud.hub().XP_FOR_BETMAX(false);
    EXPECT_EQ(hud.hub().betmax_r(), 1);
    EXPECT_EQ(hud.get<SpriteRenderer>("storex2").material, "glow");
}

TEST(Hud, ALongBoostShowsAllItsHours) {
    HudScreen hud([](PrefStore& s) {
        s.set(keys::V0013, Culture::en_us().format_date_time(kNow.plus_seconds(100 * 3600 + 2)));
    });
    hud.run(0.2);
    EXPECT_EQ(hud.text("T_XPX2"), red("100:00:01\nX2"));
}

TEST(Hud, ABoostExpiresAtTheFirstTickAWholeSecondPastItsEnd) {
    // The boost ended at kNow and the clock starts half a second later: the tick just after the clock's
    // next whole second is the first a whole second past the end.
    HudScreen hud([](PrefStore& s) { s.set(keys::V0013, Culture::en_us().format_date_time(kNow)); });
    hud.run(0.5);
    EXPECT_EQ(hud.text("T_XPX2"), red("00:00:00\nX2"));
    EXPECT_TRUE(hud.store.has(keys::V0013));
    hud.run(0.6);
    EXPECT_FALSE(hud.store.has(keys::V0013));
    EXPECT_EQ(hud.text("T_XPX2"), red(""));
    EXPECT_EQ(hud.get<SpriteRenderer>("barrax2").color, (Color{0.95f, 0.95f, 0.50f, 0.64f}));
    EXPECT_EQ(hud.get<SpriteRenderer>("storex2").material, "");
}

TEST(Hud, CountdownsShowTheStoredEndMinusNowCutTowardZero) {
    // A sale and a boost that both end 1,200 s after kNow, read at instants of the world's time; the
    // device clock starts on kNow itself or 0.7 s past it. The text is the time left cut to whole
    // seconds, at every instant, whatever the phase of the clock's seconds against the world's.
    struct Instant {
        double at;                    // seconds since the world started
        const char* on_the_second;    // shown with the clock starting on kNow; "" once the offer ended
        const char* seven_tenths_in;  // ... starting 0.7 s past it
    };
    const Instant instants[] = {
        {0, "00:20:00", "00:19:59"},
        {0.5, "00:19:59", "00:19:58"},
        {1, "00:19:59", "00:19:58"},
        {1198, "00:00:02", "00:00:01"},
        {1199.9, "00:00:00", "00:00:00"},
        {1200.5, "00:00:00", ""},
        {1201.5, "", ""},
    };
    for (const double start_fraction : {0.0, 0.7}) {
        HudOptions options;
        options.clock_start_fraction = start_fraction;
        const std::string end = Culture::en_us().format_date_time(kNow.plus_seconds(1200));
        HudScreen hud(
            [&](PrefStore& s) {
                s.set(keys::V0020, 1);
                s.set(keys::V0006, end);
                s.set(keys::V0013, end);
            },
            options);
        std::int64_t frames = 0;
        for (const Instant& i : instants) {
            const auto frame = static_cast<std::int64_t>(std::llround(i.at * 60));
            hud.platform.run_frames(frame + 1 - frames);  // frame 0 is the world's start
            frames = frame + 1;
            const std::string shown = start_fraction == 0 ? i.on_the_second : i.seven_tenths_in;
            SCOPED_TRACE(::testing::Message() << "at " << i.at << " s, clock " << start_fraction << " s in");
            if (shown.empty()) {
                EXPECT_EQ(hud.store.get(keys::V0020), 0);
                EXPECT_FALSE(hud.store.has(keys::V0013));
                EXPECT_EQ(hud.text("T_XPX2"), red(""));
            } else {
                EXPECT_EQ(hud.store.get(keys::V0020), 1);
                EXPECT_EQ(hud.text("T_OFERTATIME"), yellow(shown));
                EXPECT_EQ(hud.popups().sale_countdown(), shown.substr(3));
                EXPECT_EQ(hud.text("T_XPX2"), red(shown + "\nX2"));
            }
        }
    }
}

TEST(Hud, MaxBetDoublingWithoutABoostSwitchesTheBadge) {
    HudScreen hud;
    hud.run(0.2);
    hud.hub().XP_FOR_BETMAX(true);
    EXPECT_EQ(hud.text("T_XPX2"), red("X2"));
    EXPECT_EQ(hud.get<SpriteRenderer>("barrax2").color, (Color{0.95f, 0.30f, 0.37f, 0.64f}));
    EXPECT_EQ(hud.get<SpriteRenderer>("storex2").material, "glow");
    EXPECT_EQ(hud.hub().betmax_r(), 2);
    hud.hub().XP_FOR_BETMAX(false);
    EXPECT_EQ(hud.text("T_XPX2"), yellow(""));
    EXPECT_EQ(hud.get<SpriteRenderer>("barrax2").color, (Color{0.95f, 0.95f, 0.50f, 0.64f}));
    EXPECT_EQ(hud.get<SpriteRenderer>("storex2").material, "");
    EXPECT_EQ(hud.hub().betmax_r(), 1);
}

TEST(Hud, SaleBadgeCountsDownAndTheOfferEndsOnceItsTimeIsPast) {
    HudScreen hud([](PrefStore& s) {
        s.set(keys::V0020, 1);
        s.set(keys::V0006, Culture::en_us().format_date_time(kNow.plus_seconds(125)));
    });
    hud.run(0.2);
    EXPECT_TRUE(hud.active("SALE"));
    EXPECT_EQ(hud.text("T_OFERTATIME"), yellow("00:02:04"));
    EXPECT_EQ(hud.popups().sale_countdown(), "02:04");

    hud.store.set(keys::V0006, Culture::en_us().format_date_time(kNow.plus_seconds(1)));
    hud.run(1.0);  // less than a second past the end: nothing left, not yet past
    EXPECT_EQ(hud.store.get(keys::V0020), 1);
    EXPECT_EQ(hud.text("T_OFERTATIME"), yellow("00:00:00"));
    hud.run(1.0);  // one second past: the offer ends, the badge goes at the next tick
    EXPECT_EQ(hud.store.get(keys::V0020), 0);
    EXPECT_EQ(hud.text("T_OFERTA"), yellow("SALE"));
    EXPECT_TRUE(hud.active("SALE"));
    hud.run(1.0);
    EXPECT_FALSE(hud.active("SALE"));
}

TEST(Hud, NoSaleMeansNoBadge) {
    HudScreen hud([](PrefStore& s) { s.set(keys::V0020, 0); });
    hud.run(1.2);
    EXPECT_FALSE(hud.active("SALE"));
}

TEST(Hud, WithoutAWallClockNoCountdownRunsOut) {
    HudOptions no_clock;
    no_clock.wall_clock = false;
    HudScreen hud(
        [](PrefStore& s) {
            s.set(keys::V0013, Culture::en_us().format_date_time(kNow.plus_seconds(-3600)));
            s.set(keys::V0020, 1);
            s.set(keys::V0006, Culture::en_us().format_date_time(kNow.plus_seconds(-3600)));
        },
        no_clock);
    hud.run(3);
    EXPECT_TRUE(hud.store.has(keys::V0013));
    EXPECT_EQ(hud.store.get(keys::V0020), 1);
    EXPECT_TRUE(hud.active("SALE"));
}

TEST(Hud, BrokenCountdownDatesAreReportedOnceAndKept) {
    LogLines logs;
    HudScreen hud([](PrefStore& s) {
        s.set(keys::V0013, "next tuesday");
        s.set(keys::V0020, 1);
        s.set(keys::V0006, "31/31/2026");
    });
    hud.run(3.5);
    EXPECT_EQ(hud.store.get(keys::V0013), "next tuesday");
    EXPECT_EQ(hud.store.get(keys::V0020), 1);
    EXPECT_EQ(logs.count("\"V0013\""), 1);
    EXPECT_EQ(logs.count("\"V0006\""), 1);
}

TEST(Hud, SlidesInAndShowsTheWheelButtonWhileTicketsRemain) {
    HudScreen hud([](PrefStore& s) { s.set(keys::V004, 1); });
    GameObject& root = hud.hub().object();
    GameObject& wheel = *hud.world.find_any("RULETA");
    hud.platform.run_frames(1);
    EXPECT_FLOAT_EQ(root.transform().position().y, 2);  // starts above its place
    hud.run(1);
    EXPECT_FLOAT_EQ(root.transform().position().y, 0);
    EXPECT_TRUE(wheel.active_in_hierarchy());
    EXPECT_FLOAT_EQ(wheel.transform().position().y, 0);
    EXPECT_TRUE(hud.hub().RULETA_ARRIBA);

    // Slid out as the wheel does when the last ticket goes: hidden and switched off...
    hud.store.set(keys::V004, 0);
    hud.hub().mostrarruleta(false);
    EXPECT_FALSE(hud.hub().RULETA_ARRIBA);
    hud.platform.run_frames(41);
    EXPECT_FLOAT_EQ(wheel.transform().position().y, -2);
    EXPECT_FALSE(wheel.active_in_hierarchy());
    hud.run(1.2);
    EXPECT_FALSE(wheel.active_in_hierarchy());
    // ...and back at the next one-second tick once a ticket is there.
    hud.store.set(keys::V004, 1);
    hud.run(1.8);
    EXPECT_TRUE(wheel.active_in_hierarchy());
    EXPECT_FLOAT_EQ(wheel.transform().position().y, 0);
}

TEST(Hud, NoTicketsNoWheelButton) {
    HudScreen hud([](PrefStore& s) { s.set(keys::V004, 0); });
    hud.run(2);
    EXPECT_FALSE(hud.active("RULETA"));
    EXPECT_FALSE(hud.hub().RULETA_ARRIBA);
}

TEST(Hud, SoundIndicatorFollowsTheSettingAndTheToggle) {
    HudScreen hud([](PrefStore& s) { s.set(keys::V0021, 0); });
    hud.run(0.1);
    EXPECT_FALSE(hud.active("sonido"));
    hud.hub().cambiarsonido(1);
    EXPECT_EQ(hud.store.get(keys::V0021), 1);
    EXPECT_TRUE(hud.active("sonido"));
    hud.hub().cambiarsonido(0);
    EXPECT_TRUE(hud.active("sonido"));
    hud.hub().cambiarsonido(1);
    EXPECT_EQ(hud.store.get(keys::V0021), 0);
    EXPECT_FALSE(hud.active("sonido"));
    // A restored odd value flips to off like 1 does, without overflowing on the way.
    hud.store.set(keys::V0021, std::numeric_limits<std::int32_t>::max());
    hud.hub().cambiarsonido(1);
    EXPECT_EQ(hud.store.get(keys::V0021), 0);
}

TEST(Hud, AScreenTallerThanNineBySixteenIsLetterboxed) {
    struct Case {
        Vec2 screen;
        Camera::Rect viewport;
    };
    const Case cases[] = {
        {{540, 960}, {0, 0, 1, 1}},  // 9:16 exactly: as it is
        {{600, 960}, {0, 0, 1, 1}},  // wider: as it is
        {{540, 1200}, {0, 0.1f, 1, 0.8f}},
        {{1080, 2400}, {0, 0.1f, 1, 0.8f}},
    };
    for (const Case& c : cases) {
        HudOptions options;
        options.screen = c.screen;
        HudScreen hud({}, options);
        hud.run(0.1);
        const Camera::Rect v = hud.get<Camera>("Main Camera").viewport;
        EXPECT_FLOAT_EQ(v.x, c.viewport.x) << c.screen.y;
        EXPECT_FLOAT_EQ(v.y, c.viewport.y) << c.screen.y;
        EXPECT_FLOAT_EQ(v.w, c.viewport.w) << c.screen.y;
        EXPECT_FLOAT_EQ(v.h, c.viewport.h) << c.screen.y;
    }
}

TEST(Hud, ASparkBurstThrowsEightSparksThatFadeAndAreReused) {
    HudScreen hud;
    hud.run(0.5);
    SparkEmitter& sparks = hud.get<SparkEmitter>("particulas");
    hud.hub().ganar_exp();
    EXPECT_EQ(hud.hub().exp_gains(), 1);
    hud.run(0.1);
    EXPECT_EQ(sparks.live(), 0);
    hud.run(0.85);  // the fourth pair left at 0.8 s; the first, thrown at 0.2 s, flies until 1 s
    EXPECT_EQ(sparks.live(), 8);
    hud.run(1.5);
    EXPECT_EQ(sparks.live(), 0);
    hud.hub().ganar_exp();
    hud.run(0.95);
    EXPECT_EQ(sparks.live(), 8);
    EXPECT_EQ(sparks.object().children().size(), 8u);
}

TEST(Countdown, EachPartHasAtLeastTwoDigits) {
    EXPECT_EQ(countdown_text(0, 0, 0), "00:00:00");
    EXPECT_EQ(countdown_text(1, 2, 5), "01:02:05");
    EXPECT_EQ(countdown_text(23, 59, 59), "23:59:59");
    EXPECT_EQ(countdown_text(100, 0, 1), "100:00:01");
    EXPECT_EQ(countdown_text(0, 0, -1), "00:00:-01");
}

}  // namespace
}  // namespace zel::testing
