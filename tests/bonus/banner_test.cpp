// The win banners: the amount forms, the count-up, the wait while free spins are played, the respin and
// bonus variants, the banner's own animation that removes it, the chasing bulbs and the lobby's badge.
#include <gtest/gtest.h>

#include <string>

#include "bonus/animar_cartel.h"
#include "bonus/animar_win_coin.h"
#include "bonus/banner_animation.h"
#include "bonus/luces_cartel.h"
#include "coin_stage.h"
#include "state/keys.h"

namespace zel::testing {
namespace {

// Pointers into the world, which owns all three. They dangle once the banner removes itself, so a
// test that runs that long asks alive() before it follows them.
struct Banner {
    GameObject* object;
    ANIMAR_CARTEL* cartel;
    BannerAnimation* animation;
};

// Copies the named template into the world. The position and the amount are set before any frame
// runs, because the banner's first frame already works from them: its size, for one, follows from
// its height. The default position is one that keeps full size.
Banner make(CoinStage& stage, const char* name, std::int32_t ganas, Vec3 at = {0, 2.5f, -7.5f}) {
    GameObject* t = win_banner_template(stage.world, name);
    EXPECT_NE(t, nullptr) << name;
    GameObject& b = stage.world.instantiate(*t);
    b.transform().set_local_position(at);
    auto* c = b.get<ANIMAR_CARTEL>();
    c->ganas = ganas;
    return {&b, c, b.get<BannerAnimation>()};
}

// Looks the banner up by name instead of through a pointer, so it can be asked after the banner is
// gone. An instantiated object carries its template's name with "(Clone)" added.
bool alive(CoinStage& stage, const char* name) {
    return stage.world.find(std::string(name) + "(Clone)") != nullptr;
}

TEST(WinBanners, AmountsAreGroupedByTheCultureAndScaledByTheirLength) {
    const Culture us = Culture::en_us();
    const Culture de = *Culture::by_name("de-DE");
    EXPECT_EQ(ANIMAR_CARTEL::amount_text(12345, 1, us), "<win>12,345</win>");
    EXPECT_EQ(ANIMAR_CARTEL::amount_text(12345, 1, de), "<win>12.345</win>");
    EXPECT_EQ(ANIMAR_CARTEL::amount_text(0, 3, us), "<win>0</win>");
    // Machine 8 has its own tag and shows the digits without grouping, even with a culture that
    // groups.
    EXPECT_EQ(ANIMAR_CARTEL::amount_text(1234567, 8, us), "<CARTEL_BORDEBLANCO>1234567</CARTEL_BORDEBLANCO>");
    // Both sides of each step in size: up to 4 digits 0.07, 5 or 6 digits 0.055, 7 or 8 digits
    // 0.04, and 0.035 from 9 digits on. The last amount does not fit in 32 bits.
    const std::pair<std::int64_t, float> scales[] = {
        {0, 0.07f},       {9999, 0.07f},     {10000, 0.055f},     {999999, 0.055f},
        {1000000, 0.04f}, {99999999, 0.04f}, {100000000, 0.035f}, {5000000000, 0.035f}};
    for (const auto& [amount, scale] : scales)
        EXPECT_FLOAT_EQ(ANIMAR_CARTEL::amount_scale(amount), scale) << amount;
}

TEST(WinBanners, AWinBannerCountsUpOverASecondThenGoesWithItsOwnAnimation) {
    CoinStage stage;
    Banner b = make(stage, "MEGAWIN", 12345);
    TextBox* text = b.cartel->tx_win;
    ASSERT_NE(text, nullptr);
    std::int64_t last = -1;
    double done_at = -1;
    // Two seconds of frames, well within the animation's four, so the text pointer stays valid
    // through the whole loop.
    for (int frame = 1; frame <= 120; ++frame) {
        stage.platform.run_frames(1);
        // Strips "<win>" (5 characters) and "</win>" (6), 11 in all: "<win>12,345</win>" has 17
        // characters, which leaves the 6 of "12,345". The commas go next, since stoll would stop
        // at the first one and read 12.
        const std::string digits = text->text.substr(5, text->text.size() - 11);
        std::string plain;
        for (char ch : digits) {
            if (ch != ',') plain += ch;
        }
        const std::int64_t shown = std::stoll(plain);
        EXPECT_GE(shown, last) << "frame " << frame;
        last = shown;
        // Keeps only the first frame that shows the full amount; the later frames show it too and
        // must not move the time.
        if (shown == 12345 && done_at < 0) done_at = frame / 60.0;
    }
    EXPECT_EQ(text->text, "<win>12,345</win>");
    EXPECT_FLOAT_EQ(text->text_scale, 0.055f);
    EXPECT_NEAR(done_at, 1.0, 0.05);
    EXPECT_FALSE(b.cartel->waiting()) << "a win banner does not wait for free spins";
    // Its animation lasts four seconds at full speed; the frame fades before it goes.
    stage.platform.run_seconds(1.8);
    // 3.8 seconds in. It must be an ASSERT: the next line follows b.object, which would dangle if
    // the banner had already gone. The 0.3 seconds after that pass the four-second end.
    ASSERT_TRUE(alive(stage, "MEGAWIN"));
    const SpriteRenderer* frame = b.object->find_path("cuerpo/marco")->get<SpriteRenderer>();
    EXPECT_LT(frame->color.a, 1);
    stage.platform.run_seconds(0.3);
    EXPECT_FALSE(alive(stage, "MEGAWIN"));
}

TEST(WinBanners, AFreeSpinBannerWaitsWhileTheFreeSpinsArePlayedThenGoes) {
    for (const char* name : {"FREESPIN", "FREESPIN_maq8"}) {
        CoinStage stage;
        // The number of free spins left, which the banner shows and waits on. It is set before the
        // banner exists, so the wait does not end at its first look.
        stage.store.set(keys::V0014, 10);
        Banner b = make(stage, name, 10);
        b.cartel->SPINFREE = true;
        const bool eight = std::string(name) == "FREESPIN_maq8";
        // The two banners differ in the tag round the number, as the machine 8 form of amount_text
        // does.
        auto shows = [&](int n) {
            return eight ? "<CARTEL_BORDEBLANCO>" + std::to_string(n) + "</CARTEL_BORDEBLANCO>"
                         : "<win>" + std::to_string(n) + "</win>";
        };
        stage.platform.run_seconds(1.1);
        EXPECT_EQ(b.cartel->tx_win->text, shows(10)) << name;
        EXPECT_TRUE(b.cartel->waiting()) << name;
        EXPECT_EQ(b.animation->speed, 0) << name << ": its animation is held";
        // Far longer than the animation would last at full speed; the banner is still there only
        // because its speed is held at 0.
        stage.platform.run_seconds(20);
        ASSERT_TRUE(alive(stage, name)) << name;
        stage.store.set(keys::V0014, 3);
        // The banner is given a little over a quarter of a second to take up a changed count, so
        // the checks do not ask for it on the very next frame.
        stage.platform.run_seconds(0.26);
        EXPECT_EQ(b.cartel->tx_win->text, shows(3)) << name;
        stage.store.set(keys::V0014, 0);
        stage.platform.run_seconds(0.26);
        if (eight) {
            EXPECT_TRUE(alive(stage, name)) << "machine 8 waits a second more";
            EXPECT_EQ(b.cartel->tx_win->text, shows(0));
            // With the 0.26 seconds already run, this passes the extra second that machine 8 keeps
            // its banner after the count reaches 0.
            stage.platform.run_seconds(1);
        }
        EXPECT_FALSE(alive(stage, name)) << name;
    }
}

TEST(WinBanners, ARespinBannerShowsNoAmountCountsThreeTimesAsFastAndPlaysFaster) {
    CoinStage stage;
    Banner b = make(stage, "RESPIN", 0);
    EXPECT_EQ(b.cartel->tx_win, nullptr);
    // At three times the speed the count stands near 0.9 after 0.3 seconds and near 1.2 after 0.4,
    // so the two checks lie on either side of its end at 1.
    stage.platform.run_seconds(0.3);
    EXPECT_LE(b.cartel->CURVA_f, 1);
    EXPECT_TRUE(b.cartel->SPINFREE);
    stage.platform.run_seconds(0.1);
    EXPECT_GT(b.cartel->CURVA_f, 1);
    EXPECT_FALSE(b.cartel->SPINFREE) << "a respin banner only clears its wait";
    EXPECT_FLOAT_EQ(b.animation->speed, 1.5f);
    // 2.2 s of animation at one and a half times: gone after about 1.5 s.
    stage.platform.run_seconds(1.0);
    // 1.4 seconds in, just short of 2.2 / 1.5 = 1.47; the next step reaches 1.55, just past it.
    EXPECT_TRUE(alive(stage, "RESPIN"));
    stage.platform.run_seconds(0.15);
    EXPECT_FALSE(alive(stage, "RESPIN"));
}

TEST(WinBanners, ABonusBannerFlashesBlackBehindItself) {
    CoinStage stage;
    Banner b = make(stage, "REBONUS", 0);
    ASSERT_NE(b.cartel->fondo, nullptr);
    float peak = 0, speed = 0;
    double rise_at = -1, gone_at = -1;
    for (int frame = 1; frame <= 150; ++frame) {
        stage.platform.run_frames(1);
        // Asked before anything is read through b in this frame. The speed is copied out each time
        // for the same reason: the check after the loop may run when the component no longer
        // exists.
        if (!alive(stage, "REBONUS")) break;  // the banner and its components are gone
        speed = b.animation->speed;
        const float a = b.cartel->fondo->color.a;
        if (frame < 60) {
            EXPECT_EQ(a, 0) << "frame " << frame;
        }
        if (a > 0 && rise_at < 0) rise_at = frame / 60.0;
        // Peak still holds the value from the frames before, so this catches the first clear frame
        // after full black and not the clear frames before the flash.
        if (peak >= 1 && a <= 0 && gone_at < 0) gone_at = frame / 60.0;
        peak = std::max(peak, a);
        EXPECT_EQ(b.cartel->fondo->color.r, 0);
    }
    EXPECT_FLOAT_EQ(peak, 1);
    EXPECT_NEAR(rise_at, 1.0, 0.02);
    // Twenty steps up, half a second, twenty steps down, a frame each.
    EXPECT_NEAR(gone_at, 1.0 + 40 / 60.0 + 0.5, 0.06);
    EXPECT_FLOAT_EQ(speed, 1.5f);
}

TEST(WinBanners, ABannerPlacedForLandscapeIsDrawnSmaller) {
    // Only the two exact landscape heights shrink the banner. -0.76 lies between them and keeps
    // full size, so the height is matched and not compared with a limit.
    const std::pair<float, float> cases[] = {{-0.75f, 0.75f}, {-1.15f, 0.7f}, {2.5f, 1}, {-0.76f, 1}};
    for (const auto& [y, scale] : cases) {
        CoinStage stage;
        Banner b = make(stage, "BIGWIN", 100, {0, y, -7.5f});
        stage.platform.run_frames(1);
        EXPECT_FLOAT_EQ(b.object->transform().local_scale().x, scale) << y;
    }
}

TEST(WinBanners, AStartedBannerIsNeverSeenAtItsTemplatesSizeBeforeItGrowsIn) {
    CoinStage stage;
    Banner b = make(stage, "BIGWIN", 100);
    // Read before any frame has run: the body must already be at zero, or one frame could be drawn
    // at full size.
    EXPECT_FLOAT_EQ(b.object->child("cuerpo")->transform().local_scale().x, 0);
    stage.platform.run_seconds(0.22);
    EXPECT_GT(b.object->child("cuerpo")->transform().local_scale().x, 1) << "it pops past its size";
    stage.platform.run_seconds(0.5);
    EXPECT_NEAR(b.object->child("cuerpo")->transform().local_scale().x, 1, 0.03);
}

TEST(WinBanners, TheBulbsChaseRoundTheFrameEveryThirdOneLit) {
    World world;
    HeadlessPlatform platform(world);
    GameObject& frame = world.create("frame");
    auto& luces = frame.add<LUCES_CARTEL>();
    // The order matters: index 0 is the unlit picture and index 1 the lit one.
    luces.bombillas = {SpriteRef{"carteles", "off"}, SpriteRef{"carteles", "on"}};
    luces.velocidad = 0.1f;
    for (int i = 0; i < 6; ++i) luces.Luces.push_back(&world.create("bulb", &frame).add<SpriteRenderer>());
    // Draws the ring as text, '*' for a lit bulb, in the order of Luces.
    auto lit = [&] {
        std::string s;
        for (const SpriteRenderer* r : luces.Luces) s += r->sprite.name == "on" ? '*' : '.';
        return s;
    };
    platform.run_frames(1);
    EXPECT_EQ(lit(), "*..*..");
    platform.run_seconds(0.1);
    EXPECT_EQ(lit(), ".*..*.");
    platform.run_seconds(0.1);
    EXPECT_EQ(lit(), "..*..*");
    // The third step of 0.1 seconds brings the pattern back to where it began, since every third
    // bulb is lit.
    platform.run_seconds(0.1);
    EXPECT_EQ(lit(), "*..*..");
    // No bulbs: nothing to light, nothing breaks.
    world.create("bare").add<LUCES_CARTEL>();
    platform.run_seconds(0.3);
}

TEST(WinBanners, TheLobbyBadgeCountsToItsMaximumGrowsThenSlidesDownAndGoes) {
    World world;
    HeadlessPlatform platform(world);
    GameObject& badge = world.create("badge");
    auto& text = world.create("tx", &badge).add<TextBox>();
    auto& win = badge.add<animar_win_coin>();
    win.tx_win = &text;
    // Plain straight curves instead of designed ones, so the times checked below follow from the
    // badge's own code and these end points.
    win.CURVA = AnimationCurve::linear(0, 0, 1, 1);
    win.CURVA2 = AnimationCurve::linear(0, 0, 1.1f, 1);
    platform.run_seconds(0.5);
    EXPECT_LT(text.text, "<win>150</win>");
    platform.run_seconds(0.3);
    EXPECT_EQ(text.text, "<win>150</win>");
    EXPECT_FALSE(win.minimizar);
    platform.run_seconds(1.3);
    EXPECT_TRUE(win.minimizar) << "shrinking after two seconds";
    float lowest = 0;
    int frames = 0;
    // The name is looked up before each use of badge, because the reference dangles once the
    // object is removed. The limit of 120 frames makes a badge that never goes fail the checks
    // below instead of looping for ever.
    while (world.find("badge") && frames < 120) {
        // Taken before the frame runs, as that frame may be the one that removes the badge; the
        // last height seen can therefore fall a little short of the end, which the tolerance
        // allows for.
        lowest = std::min(lowest, badge.transform().local_position().y);
        platform.run_frames(1);
        ++frames;
    }
    EXPECT_EQ(world.find("badge"), nullptr);
    EXPECT_NEAR(lowest, -4.1f, 0.15f);
    EXPECT_NEAR(frames / 60.0, 0.9, 0.12);
}

}  // namespace
}  // namespace zel::testing
