// The wheel played as the player plays it: a ticket spin from SPIN to the prize, presses that must not
// start a second spin, the prize table on the labels, and the wheel left for the lobby.
#include <gtest/gtest.h>

#include "bonus/animar_cartel.h"
#include "bonus/creador_coins.h"
#include "display/hub_general.h"
#include "engine/render_components.h"
#include "popups/load_cartel.h"
#include "wheel/rules/spin_plan.h"
#include "wheel/rules/wheel_geometry.h"
#include "wheel/rules/wheel_prizes.h"
#include "wheel_stage.h"

namespace zel::testing {
namespace {

// Drives the wheel with touch presses, direct calls and frames, and checks that what the player
// sees is what gets paid. A spin runs from SPIN through the hub's pulse to the turning wheel;
// posicion then names the segment, and ganas pays it into the balance. Presses during the pulse,
// the turn or the fade-out must not start anything more. The helper requested searches the whole
// popup history, so it tells whether a popup was ever asked for, not whether it is showing now.
// The stages here are at level 1, where the multiplier is 12.
bool requested(LOAD_CARTEL& popups, int modo, int id) {
    for (const PopupRequest& r : popups.requests()) {
        if (r.kind == PopupRequest::Kind::Cartel && r.modo == modo && r.id == id) return true;
    }
    return false;
}

TEST(WheelSpin, TheLastTicketSpinsPaysTheSegmentWithShowerAndBannerThenOffersMoreSpins) {
    WheelStage stage;
    RULETA& wheel = stage.wheel();
    EXPECT_EQ(wheel.tx_ticket->text, "<CARTEL_AMARILLO><coin>C</coin> 1</CARTEL_AMARILLO>");
    // Labels carry one digit per line, so 3000 reads downwards; puntos keeps the same prize as a
    // plain number.
    EXPECT_EQ(wheel.TR[0]->text, "<ruleta_rojo>3\n0\n0\n0\n</ruleta_rojo>");
    EXPECT_EQ(wheel.TR[5]->text, "<ruleta_blanco>5\n4\n0\n</ruleta_blanco>");
    EXPECT_EQ(wheel.puntos[0], "3000");

    stage.tap("SPIN");
    EXPECT_TRUE(wheel.busy());
    ASSERT_TRUE(stage.finish_spin());
    EXPECT_EQ(stage.store().get(keys::V004), 0);
    EXPECT_EQ(wheel.tx_ticket->text, "<CARTEL_AMARILLO><coin>C</coin> 0</CARTEL_AMARILLO>");
    EXPECT_FALSE(stage.get<HUB_GENERAL>("HUB_GENERAL").RULETA_ARRIBA);

    const int segment = wheel.last_segment();
    ASSERT_GE(segment, 0);
    EXPECT_EQ(wheel.last_prize(), wheel::segment_prize(segment, 12));
    EXPECT_EQ(stage.balance(), wheel.last_prize());
    const auto& showers = stage.get<CREADOR_COINS>("TIRARCOINS").showers();
    ASSERT_EQ(showers.size(), 1u);
    EXPECT_EQ(showers[0].kind, "RULETAmonedas");
    // The shower is sized by the segment's base value, without the multiplier, while the banner
    // shows the full prize.
    EXPECT_EQ(showers[0].count, wheel::base_value(segment));
    GameObject* banner = stage.world.find("MINIWIN(Clone)");
    ASSERT_NE(banner, nullptr);
    EXPECT_EQ(banner->get<ANIMAR_CARTEL>()->ganas, wheel.last_prize());
    EXPECT_EQ(stage.sounds(3), 1);
    EXPECT_EQ(stage.sounds(6), 1);

    // The offer of more spins 1.5 s after the wheel is free, not before.
    LOAD_CARTEL& popups = stage.get<LOAD_CARTEL>("LOAD_CARTEL");
    // finish_spin returned as soon as the wheel was free, so 1.4 s and then 1.6 s fall on either
    // side of the delay.
    stage.platform.run_seconds(1.4);
    EXPECT_FALSE(requested(popups, 1, RULETA::kSpinOfferPopup));
    stage.platform.run_seconds(0.2);
    EXPECT_TRUE(requested(popups, 1, RULETA::kSpinOfferPopup));
}

TEST(WheelSpin, TicketsOnlyEverPayForOneSpinEachWhateverIsPressedMeanwhile) {
    // With two tickets a second spin could be paid for, so it must be the running spin that holds
    // it back, not an empty purse.
    for (int tickets : {1, 2}) {
        WheelStage stage(with_tickets(tickets));
        RULETA& wheel = stage.wheel();
        int lowest = tickets;
        // Returning false makes run_until use up its whole time, reading the ticket count before
        // each frame. The lowest value also shows a ticket taken and handed back, which the final
        // count would hide.
        auto watch = [&] {
            lowest = std::min(lowest, stage.store().get(keys::V004));
            return false;
        };
        stage.tap("SPIN");
        stage.tap("SPIN");  // during the hub's pulse, before the wheel turns
        stage.run_until(watch, 0.1);
        stage.tap("SPIN");  // once more
        stage.run_until(watch, 2);
        stage.tap("SPIN");  // while it turns
        wheel.a_spin();     // and asked directly
        ASSERT_TRUE(stage.finish_spin());
        stage.run_until(watch, 3);
        EXPECT_EQ(wheel.spins_paid(), 1) << tickets;
        EXPECT_EQ(stage.store().get(keys::V004), tickets - 1) << tickets;
        EXPECT_EQ(lowest, tickets - 1) << tickets;
        EXPECT_EQ(stage.balance(), wheel.last_prize()) << tickets;
    }
}

TEST(WheelSpin, WithoutTicketsSpinDoesNothing) {
    // A negative count is refused like zero and stays as it was, not corrected to 0.
    for (int tickets : {0, -3}) {
        WheelStage stage(with_tickets(tickets));
        stage.tap("SPIN");
        stage.platform.run_seconds(1);
        EXPECT_FALSE(stage.wheel().busy());
        EXPECT_EQ(stage.sounds(3), 0);
        EXPECT_EQ(stage.store().get(keys::V004), tickets);
        EXPECT_FLOAT_EQ(stage.wheel().angle(), 0);
    }
}

TEST(WheelSpin, APrizeNoPinNamedIsPaidFromTheSegmentUnderThePointer) {
    WheelStage stage;
    RULETA& wheel = stage.wheel();
    std::int64_t paid = 0;
    // The entry with a trailing space must be rejected whole, not read as segment 3.
    for (const char* bad : {"", "37", "-1", "x", "3 "}) {
        wheel.posicion = bad;
        // Called without a spin, so the angle never changes and each of the five rounds pays 3000,
        // 15000 in the end.
        wheel.ganas();
        EXPECT_EQ(wheel.last_segment(), wheel::segment_under_pointer(wheel.angle())) << bad;
        paid += 3000;  // the wheel at rest shows the jackpot
        EXPECT_EQ(stage.balance(), paid) << bad;
    }
}

TEST(WheelSpin, ThePaidSegmentIsTheOneUnderThePointerSpinAfterSpin) {
    WheelSetup setup;
    // The seed fixes the whole run of stops, which the check at the end that every segment was hit
    // relies on.
    setup.seed = 20261225;
    WheelStage stage(setup);
    RULETA& wheel = stage.wheel();
    // Only where it stops matters here: no coins or banners to fly.
    wheel.TIRARCOINS = nullptr;
    wheel.MINIWIN = nullptr;
    std::array<int, wheel::kSegments> hits{};
    // A reference to the platform's live list, so its size grows with each spin and has to be
    // compared with the size before.
    const auto& vibrations = stage.platform.vibrations();
    for (int spin = 0; spin < 150; ++spin) {
        const float from = wheel.angle();
        const int ticks_before = stage.get<ruleta_marcador>("FLAPPER").ticks();
        const std::size_t vibrations_before = vibrations.size();
        // Starts a spin without going through SPIN; the stage's single ticket could not pay for
        // 150 of them.
        wheel.a_spin2();
        ASSERT_TRUE(stage.finish_spin()) << spin;
        // A pin named the prize, and it is the segment the player sees under the pointer.
        EXPECT_EQ(wheel.posicion, std::to_string(wheel.last_segment())) << spin;
        EXPECT_EQ(wheel.last_segment(), wheel::segment_under_pointer(wheel.angle())) << spin;
        ++hits[static_cast<std::size_t>(wheel.last_segment())];
        // The wheel turns one step of its profile a frame.
        const wheel::SpinPlan plan = wheel::spin_plan(wheel.last_rate());
        EXPECT_EQ(wheel.last_spin_frames(), static_cast<int>(plan.turns.size())) << spin;
        // Turning lowers the angle, and wrapping drops the full turns. From 0, a plan of 725
        // degrees ends at 355: 0 - 725 - 355 = -1080, which wraps to 0.
        EXPECT_NEAR(wheel::wrap_degrees(from - static_cast<float>(plan.degrees()) - wheel.angle()), 0, 0.05)
            << spin;
        // The flapper ticks once for each peg that passed it.
        const int ticks = stage.get<ruleta_marcador>("FLAPPER").ticks() - ticks_before;
        const double pegs = plan.degrees() / wheel::kSegmentDegrees;
        // Ticks are whole but pegs is a fraction: a turn of 7.4 segments passes 7 or 8 pegs
        // depending on where it began, so the two may differ by up to one.
        EXPECT_NEAR(ticks, pegs, 1.01) << spin;
        EXPECT_EQ(vibrations.size() - vibrations_before, static_cast<std::size_t>(ticks)) << spin;
    }
    for (int s = 0; s < wheel::kSegments; ++s)
        EXPECT_GT(hits[static_cast<std::size_t>(s)], 0) << "segment " << s;
}

TEST(WheelSpin, TheFlapperTicksOncePerPegNotAgainWhenTheSamePegTouchesTwice) {
    WheelStage stage;
    ruleta_marcador& flapper = stage.get<ruleta_marcador>("FLAPPER");
    GameObject* peg3 = nullptr;
    GameObject* peg4 = nullptr;
    // Pegs share one tag and are told apart by name, the number the flapper stores in posicion.
    for (GameObject* o : stage.world.find_all_with_tag("pivote2")) {
        if (o->name() == "3") peg3 = o;
        if (o->name() == "4") peg4 = o;
    }
    ASSERT_TRUE(peg3 && peg4);
    flapper.on_trigger_enter(*peg3->get<Collider2D>());
    // Same peg as the last one, so no tick, sound or vibration is added.
    flapper.on_trigger_enter(*peg3->get<Collider2D>());
    EXPECT_EQ(flapper.ticks(), 1);
    EXPECT_EQ(flapper.posicion, 3);
    EXPECT_FLOAT_EQ(flapper.anguloZ, 40);
    flapper.on_trigger_enter(*peg4->get<Collider2D>());
    EXPECT_EQ(flapper.ticks(), 2);
    EXPECT_EQ(stage.sounds(14), 2);
    EXPECT_EQ(stage.platform.vibrations(), (std::vector<int>{15, 15}));
    // With vibration off the tick still sounds.
    stage.store().set(keys::V0035, 0);
    // Peg 3 counts again because peg 4 came between; only the latest peg is remembered.
    flapper.on_trigger_enter(*peg3->get<Collider2D>());
    EXPECT_EQ(stage.sounds(14), 3);
    EXPECT_EQ(stage.platform.vibrations().size(), 2u);
}

TEST(WheelSpin, TheFrameLightsBreatheBetweenDimAndBright) {
    WheelStage stage;
    ruleta_marco& lights = stage.get<ruleta_marco>("MARCO_LUCES");
    // Both start outside the range of the lights, so the first frame replaces them.
    float low = 2, high = 0;
    for (int f = 0; f < 120; ++f) {
        stage.platform.run_frames(1);
        low = std::min(low, lights.a);
        high = std::max(high, lights.a);
        // The breathing is in the colour, while alpha stays at 1: the lights darken but never turn
        // transparent.
        EXPECT_FLOAT_EQ(lights.render->color.r, lights.a);
        EXPECT_FLOAT_EQ(lights.render->color.a, 1);
    }
    // Turning round as soon as it passes 0.5 going down and 1 going up.
    EXPECT_GE(low, 0.474f);
    EXPECT_LE(low, 0.5f);
    // The value turns only after stepping past its limit, so the peak lies a little above 1.
    EXPECT_NEAR(high, 1.025f, 1e-4);
}

TEST(WheelLeaving, ExitFadesBackToTheLobbyAndNothingSpinsOnTheWayOut) {
    WheelStage stage(with_tickets(2));
    stage.tap("EXIT");
    EXPECT_TRUE(stage.wheel().leaving());
    // Two tickets are left, so it is the leaving that refuses this press, and the count must stay
    // at 2.
    stage.tap("SPIN");
    stage.platform.back_key();
    stage.platform.run_frames(1);
    EXPECT_EQ(stage.store().get(keys::V004), 2);
    EXPECT_FALSE(stage.wheel().busy());
    ASSERT_TRUE(stage.run_until([&] { return stage.world.scene_name() == "slot_all"; }, 2));
    EXPECT_EQ(stage.world.find("EstoyEnRuleta"), nullptr);
}

TEST(WheelLeaving, ExitAndBackWaitWhileTheWheelSpins) {
    WheelStage stage(with_tickets(2));
    stage.tap("SPIN");
    // This press falls in the hub's pulse and the next one in the turn itself; neither may start
    // the fade.
    stage.tap("EXIT");
    stage.platform.run_seconds(2);
    stage.tap("EXIT");
    stage.platform.back_key();
    stage.platform.run_seconds(1);
    EXPECT_FALSE(stage.wheel().leaving());
    ASSERT_TRUE(stage.finish_spin());
    EXPECT_EQ(stage.wheel().spins_paid(), 1);
    // Free again, Back leaves.
    stage.platform.back_key();
    stage.platform.run_frames(1);
    EXPECT_TRUE(stage.wheel().leaving());
}

}  // namespace
}  // namespace zel::testing
