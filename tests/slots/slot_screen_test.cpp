// The slot screen played headless: opening each machine, whole spins with their debit, stops, scoring,
// credit and chains, and the wheel geometry that makes the outcome.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>

#include "bonus/bonus_9.h"
#include "bonus/bonus_hydra.h"
#include "engine/collider.h"
#include "engine/game_object.h"
#include "engine/render_components.h"
#include "settings/orientacion.h"
#include "slot_screen_fixture.h"
#include "slots/rules/evaluation.h"
#include "slots/slot_line.h"
#include "slots/slot_loadsymbol.h"
#include "state/keys.h"

namespace zel::testing {
namespace {

// Drives whole rounds of the slot screen frame by frame and checks what the player would see, the
// coins and the stored counters. Each test builds its own SlotScreen, fixes an outcome with
// force_window where it needs one, calls spin on SLOT_C and runs frames until a flag or a time is
// reached. Windows are flat lists, reel by reel with three rows each, so middle({6, 5, 4}) gives
// 0,6,0, 0,5,0, 0,4,0 and index 3 * reel + row finds a cell. A window must be forced before the
// spin that is to show it, free spins and respins included.
std::vector<int> middle(std::initializer_list<int> symbols) {
    std::vector<int> w;
    for (int s : symbols) w.insert(w.end(), {0, s, 0});
    return w;
}

// Cuts the window to the reels in use, nine entries for three reels and twelve for four, so it can
// be compared whole with a forced window.
std::vector<int> shown(const SLOT_1& slot) {
    std::vector<int> w;
    for (int i = 0; i < 3 * slot.N_SLOTS; ++i) w.push_back(slot.window()[static_cast<std::size_t>(i)]);
    return w;
}

TEST(SlotScreen, EachMachineOpensOnItsOwnFirstSymbols) {
    // The length of each list is also the expected reel count, which is why machines 5 and 8 have
    // four symbols.
    const std::map<int, std::vector<int>> first{{1, {6, 5, 4}}, {2, {7, 7, 7}},        {3, {6, 6, 6}},
                                                {4, {6, 6, 6}}, {5, {6, 6, 6, 9}},     {6, {6, 6, 6}},
                                                {7, {6, 7, 6}}, {8, {10, 10, 10, 10}}, {9, {6, 6, 6}}};
    for (const auto& [machine, symbols] : first) {
        SlotScreen screen(machine);
        SLOT_1& slot = screen.slot();
        EXPECT_EQ(slot.IDSLOT, machine);
        EXPECT_EQ(slot.N_SLOTS, static_cast<int>(symbols.size())) << "machine " << machine;
        std::vector<int> expected;
        for (int s : symbols) expected.insert(expected.end(), {0, s, 0});
        EXPECT_EQ(shown(slot), expected) << "machine " << machine;
        // The fixture writes only V0017, so this value has to come from opening the screen.
        EXPECT_EQ(screen.store.get(keys::V0024), machine);
    }
}

TEST(SlotScreen, AStoredMachineOutsideTheNineOpensMachineOne) {
    // 0 and 10 sit just beyond either end of the range 1 to 9; -3 covers negatives.
    for (int stored : {0, 10, -3}) {
        SlotScreen screen(stored);
        EXPECT_EQ(screen.slot().IDSLOT, 1);
        // The fallback is also written back, so the bad number does not stay in the store.
        EXPECT_EQ(screen.store.get(keys::V0017), 1);
    }
}

TEST(SlotScreen, APaidSpinTakesTheBetStopsOnTheForcedWindowAndCreditsItsPrize) {
    struct Case {
        int machine;
        std::vector<int> window;
        double multiples;
    };
    // Prizes are multiples of the bet. With a bet of 25, the first case pays 200 x 25 = 5000, so
    // 1000000 becomes 1000000 - 25 + 5000 = 1004975. The case worth 0 still loses its 25.
    const Case cases[] = {
        {1, middle({6, 5, 4}), 200},
        {1, middle({4, 5, 6}), 16},
        {1, middle({1, 3, 5}), 0},
        {2, middle({6, 6, 7}), 120},
        {3, {6, 0, 6, 6, 0, 6, 6, 0, 6}, 150},  // lines 2 and 3 both hold 6-6-6
        {5, middle({1, 2, 3, 9}), 5},
        {6, middle({6, 6, 6}), 52},  // line 1 pays 50; lines 8 and 9 start on the 6 and pay 1 each
        {8, middle({9, 9, 9, 9}), 30},
    };
    for (const Case& c : cases) {
        SlotScreen screen(c.machine);
        const std::int64_t before = screen.balance();
        const int bet = screen.slotc().DENOM;
        ASSERT_TRUE(screen.spin(c.window)) << "machine " << c.machine;
        EXPECT_EQ(shown(screen.slot()), c.window) << "machine " << c.machine;
        EXPECT_EQ(screen.slot().last_window()[1], c.window[1]);
        EXPECT_EQ(screen.balance(), before - bet + round_half_even(c.multiples * bet))
            << "machine " << c.machine;
        EXPECT_EQ(screen.store.get(*keys::spin_count(c.machine)), 1);
        // Wins are stored as multiples of the bet, not as coins: the first case adds 200 here, not
        // 5000.
        EXPECT_FLOAT_EQ(screen.store.get(*keys::machine_wins(c.machine)), static_cast<float>(c.multiples));
        EXPECT_FLOAT_EQ(screen.store.get(keys::V002), 1.0f) << "a 25-coin spin earns one point";
    }
}

TEST(SlotScreen, ASpinCountAtItsLimitStaysThere) {
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    SlotScreen screen(2);
    const IntKey spins = *keys::spin_count(2);
    // One below the limit: the first spin lands exactly on it and the second would overflow if the
    // count were simply incremented.
    screen.store.set(spins, kMax - 1);
    ASSERT_TRUE(screen.spin(middle({1, 3, 5})));
    EXPECT_EQ(screen.store.get(spins), kMax);
    ASSERT_TRUE(screen.spin(middle({1, 3, 5})));
    EXPECT_EQ(screen.store.get(spins), kMax);
    EXPECT_EQ(screen.store.get(*keys::spin_count(1)), 0) << "only the machine played counts";
}

// Returns the text with its markup, so the tests below check a row's style along with its amount.
std::string pay(SlotScreen& screen, int k) {
    return screen.get<TextBox>(("PAY" + std::to_string(k)).c_str()).text;
}

TEST(SlotScreen, ThePaytableShowsEachPrizeAtTheCurrentBet) {
    {
        SlotScreen screen(5);
        const char* rows[] = {"375", "125", "50", "25", "12", "5", "2"};
        for (int k = 0; k < 7; ++k) {
            const std::string style = k == 0 ? "CARTEL_ROJO" : "paytableON";
            EXPECT_EQ(pay(screen, k), "<" + style + ">" + rows[k] + "</" + style + ">");
        }
        EXPECT_EQ(pay(screen, 7), "") << "machine 5 has seven rows";
    }
    {
        SlotScreen screen(1);
        // Sets the index directly, then makes one step through cambiardenom, which has to update
        // both DENOM and the paytable; no frame runs before the texts are read.
        screen.slotc().IDDENOM = 13;
        screen.slotc().cambiardenom(1);
        ASSERT_EQ(screen.slotc().DENOM, 1000000);
        // 200 times a bet of 1000000, shortened to 200M; the same line pays 200 bets in the spin
        // cases above.
        EXPECT_EQ(pay(screen, 0), "<CARTEL_ROJO>200M</CARTEL_ROJO>");
        EXPECT_EQ(pay(screen, 11), "<paytableON>1M</paytableON>");
    }
    {
        SlotScreen screen(8);
        // A row of this machine holds two prizes, each in its own markup and split by a line
        // break, and its first row is the lowest, not the highest.
        EXPECT_EQ(pay(screen, 0), "<paytable8>10</paytable8>\n<paytable8>2</paytable8>");
        EXPECT_EQ(pay(screen, 7), "<paytable8>625</paytable8>\n<paytable8>125</paytable8>");
    }
}

TEST(SlotScreen, TheSpinFollowsItsTimetable) {
    SlotScreen screen(1);
    screen.slot().force_window(middle({1, 3, 5}));  // no win
    const double t0 = screen.world.clock().time();
    screen.slotc().spin();
    std::array<double, 3> stopped{};
    double idle = 0;
    // Runs past the expected end at 3 s, so a late stop is still recorded and fails on its time
    // instead of being missed.
    while (screen.world.clock().time() - t0 < 5) {
        screen.platform.run_frames(1);
        for (std::size_t r = 0; r < 3; ++r) {
            // Keeps the first frame in which each reel reports a stop; zero means not yet. A stop
            // flag left set from before the spin would be caught at the first frame and fail the
            // 1.2 s check.
            if (screen.slot().stop[r] && stopped[r] == 0) stopped[r] = screen.world.clock().time() - t0;
        }
        if (idle == 0 && !screen.slotc().SPIN_BOO) idle = screen.world.clock().time() - t0;
    }
    // Turn 1.2 s, then a stop every 0.5 s, 0.15 s to score, 0.15 s more with no win.
    EXPECT_NEAR(stopped[0], 1.2, 0.02);
    EXPECT_NEAR(stopped[1], 1.7, 0.02);
    EXPECT_NEAR(stopped[2], 2.2, 0.02);
    // 1.2 + 3 x 0.5 + 0.15 + 0.15 = 3.0, so the half second also runs after the third reel has
    // stopped.
    EXPECT_NEAR(idle, 3.0, 0.05);
}

TEST(SlotScreen, ASpinVibratesAtItsStartAndAtEachStopOnlyWhileVibrationIsOn) {
    for (int setting : {1, 0}) {
        SlotScreen screen(1);
        // Changed after the scene has loaded, so the setting has to take effect without reopening
        // the screen.
        screen.store.set(keys::V0035, setting);
        ASSERT_TRUE(screen.spin(middle({1, 3, 5})));
        // One pulse of 50 for the start, then one of 20 for each of the three reels.
        const std::vector<int> expected =
            setting == 1 ? std::vector<int>{50, 20, 20, 20} : std::vector<int>{};
        EXPECT_EQ(screen.platform.vibrations(), expected) << "setting " << setting;
    }
}

TEST(SlotScreen, ABalanceBelowTheBetOpensTheStoreAndSpinsNothing) {
    // 20 coins are fewer than the opening bet of 25.
    SlotScreen screen(1, 20);
    screen.slotc().spin();
    // Longer than a whole losing spin of about 3 s, so a spin started by mistake would have left
    // its debit and count by now.
    screen.platform.run_seconds(4);
    EXPECT_EQ(screen.balance(), 20);
    EXPECT_FALSE(screen.slotc().SPIN_BOO);
    EXPECT_EQ(screen.store.get(*keys::spin_count(1)), 0);
    const auto& asked = screen.get<LOAD_CARTEL>("LOAD_CARTEL").requests();
    ASSERT_FALSE(asked.empty());
    EXPECT_EQ(asked.back(), (PopupRequest{PopupRequest::Kind::Cartel, 1, 0}));
}

TEST(SlotScreen, FreeSpinsOfMachineFourHoldTheMiddleWheelAndTakeNoCoins) {
    SlotScreen screen(4);
    const std::int64_t before = screen.balance();
    SLOT_1& slot = screen.slot();
    // The 9 on the middle wheel is what starts the free spins; it stays in place through all of
    // them.
    screen.slot().force_window(middle({4, 9, 4}));
    screen.slotc().spin();
    // Run to the first free spin: the middle wheel must not move while the others turn red.
    ASSERT_TRUE(screen.run_until([&] { return slot.SPINFREE > 0; }));
    EXPECT_EQ(screen.store.get(keys::V0014), 5);
    // Read once as the free spins begin; every later frame is compared with it, so even a brief
    // movement of the wheel fails.
    const float held = slot.axle(1);
    // SPINFREE can reach zero while the last free spin is still turning, so SPIN_BOO must drop
    // too. The frame limit ends the loop if the chain never does.
    for (int i = 0; i < 60 * 120 && (slot.SPINFREE > 0 || screen.slotc().SPIN_BOO); ++i) {
        screen.platform.run_frames(1);
        EXPECT_FLOAT_EQ(slot.axle(1), held);
        if (slot.SPINFREE > 0 && !slot.stop[0]) {
            EXPECT_EQ(slot.oldcolor[0], "rojo");
        }
    }
    EXPECT_EQ(slot.SPINFREE, 0);
    EXPECT_EQ(screen.store.get(keys::V0014), 0);
    EXPECT_EQ(screen.store.get(*keys::spin_count(4)), 1) << "only the paid spin counts";
    // Index 4 is 3 * 1 + 1, the middle row of the second reel.
    EXPECT_EQ(shown(slot)[4], 9);
    // Every coin that left came back as wins: one bet, then the wins of all six spins.
    const double won = screen.store.get(*keys::machine_wins(4));
    // Each of the six spins rounds its own credit to whole coins while the stored wins keep
    // fractions, so the tolerance allows one coin per spin.
    EXPECT_NEAR(static_cast<double>(screen.balance()), static_cast<double>(before) - 25 + won * 25, 6.0);
}

TEST(SlotScreen, MachineSevenRespinsOnlyTheOddReelAndPaysWhatItShows) {
    SlotScreen screen(7);
    SLOT_1& slot = screen.slot();
    const std::int64_t before = screen.balance();
    slot.force_window(middle({3, 3, 5}));
    screen.slotc().spin();
    // RESPIN holds the zero-based index of the reel that turns again: in 3, 3, 5 that is reel 2.
    // It goes back to -1 when the respin is over.
    ASSERT_TRUE(screen.run_until([&] { return slot.RESPIN == 2; }));
    EXPECT_EQ(slot.SPINFREE, 1);
    const float a0 = slot.axle(0), a1 = slot.axle(1);
    // Forced after the first result and before the respin, with 3, 3 repeated for the two reels
    // that stay where they are.
    ASSERT_EQ(slot.force_window(middle({3, 3, 3})), "");
    ASSERT_TRUE(screen.run_until_idle());
    EXPECT_FLOAT_EQ(slot.axle(0), a0);
    EXPECT_FLOAT_EQ(slot.axle(1), a1);
    EXPECT_EQ(shown(slot), middle({3, 3, 3}));
    EXPECT_EQ(slot.SPINFREE, 0);
    EXPECT_EQ(slot.RESPIN, -1);
    // The respin costs nothing: one bet of 25 leaves and three bets come back, a net gain of 50.
    EXPECT_EQ(screen.balance(), before - 25 + 3 * 25);
}

TEST(SlotScreen, MachineSevenHydraBonusIsPlayedAndItsCashCreditedOnce) {
    SlotScreen screen(7);
    const std::int64_t before = screen.balance();
    screen.slot().force_window(middle({2, 7, 2}));
    screen.slotc().spin();
    ASSERT_TRUE(screen.run_until([&] { return screen.world.find("bonus_hydra(Clone)") != nullptr; }, 10));
    BONUS* bonus = screen.world.find("bonus_hydra(Clone)")->get<BONUS>();
    screen.platform.run_frames(1);  // its start
    // The line's value, row 4 of machine 7 (2.5), is the base in coins: 2.5 x 25 = 62.5, rounded to 62.
    EXPECT_EQ(bonus->cashbase, 62);
    // The boxes grow into place, so the click waits until the box is nearly full size. BOX[1] is
    // the object clicked as BOX2, because the names count from one.
    ASSERT_TRUE(screen.run_until([&] { return bonus->BOX[1]->transform().local_scale().x > 0.9f; }, 10));
    EXPECT_TRUE(screen.get<ORIENTACION>("accelerometro").bloqueo) << "the screen does not turn mid-bonus";
    bonus->click("BOX2");
    ASSERT_TRUE(screen.run_until([&] { return bonus->GOLPES > 0 && bonus->BOX_PAS2->active_self(); }, 10));
    // The chosen box sets the number of hits: its entry in box_orden plus two.
    const int hits = 2 + bonus->box_orden[1];
    EXPECT_EQ(bonus->GOLPES, hits);
    // Strike the heads in order; extra hits extend the game.
    int struck = 0, extra = 0, factor = 0;
    for (int n = 1; n <= 14 && bonus->GOLPES > 0; ++n) {
        // BLOCK_HEAD is set while a strike plays out; clicking only once it clears keeps struck in
        // step with the hits really used.
        ASSERT_TRUE(screen.run_until([&] { return !bonus->BLOCK_HEAD; }, 10));
        const int v = bonus->bonus_premio[static_cast<std::size_t>(n - 1)];
        bonus->click("BOXF (" + std::to_string(n) + ")");
        ++struck;
        // A head worth 1 gives two more hits and adds nothing to the factor; any other value is
        // added to it. Three hits with a single such head make five strikes.
        if (v == 1) {
            extra += 2;
        } else {
            factor += v;
        }
        ASSERT_TRUE(screen.run_until([&] { return !bonus->BLOCK_HEAD; }, 10));
    }
    EXPECT_EQ(struck, hits + extra);
    // With no factor collected the base is still paid once, 62 coins; a factor of 5 pays 310.
    const std::int64_t paid = 62 * (factor == 0 ? 1 : factor);
    // Read before running to idle, because the bonus object is gone after that and the pointer
    // must not be used.
    EXPECT_EQ(bonus->cash, paid);
    ASSERT_TRUE(screen.run_until_idle(30));
    EXPECT_EQ(screen.world.find("bonus_hydra(Clone)"), nullptr);
    EXPECT_FALSE(screen.get<ORIENTACION>("accelerometro").bloqueo);
    EXPECT_FALSE(screen.slot().BONUS_);
    EXPECT_EQ(screen.balance(), before - 25 + paid);
    ASSERT_FALSE(screen.get<CREADOR_COINS>("TIRARCOINS").showers().empty());
    EXPECT_EQ(screen.get<CREADOR_COINS>("TIRARCOINS").showers().back().count, 150);
}

TEST(SlotScreen, MachineNineHasOneBanknotePanelPerLoad) {
    SlotScreen screen(9);
    // Objects waiting to be destroyed can still be listed after a scene change, so they are left
    // out of the count.
    const auto panels = [&] {
        int n = 0;
        for (const GameObject* o : screen.world.objects())
            n += o->name() == "bonus_9(Clone)" && !o->pending_destroy();
        return n;
    };
    EXPECT_EQ(panels(), 1);
    // Reloads within the same world; a panel that outlived its scene would make the count two.
    screen.world.load_scene(kSlotScene);
    screen.platform.run_seconds(0.5);
    EXPECT_EQ(panels(), 1) << "the old panel went with the old scene";
    screen.store.set(keys::V0017, 2);
    screen.world.load_scene(kSlotScene);
    screen.platform.run_seconds(0.5);
    EXPECT_EQ(panels(), 0) << "other machines have none";
}

TEST(SlotScreen, MachineNineBanknoteOffersPayTheTakenOneTimesTheBet) {
    // OK on the first offer; NEXT three times takes the fourth without asking.
    for (int nexts : {0, 3}) {
        SlotScreen screen(9);
        const std::int64_t before = screen.balance();
        BONUS_9* panel = screen.world.find("bonus_9(Clone)")->get<BONUS_9>();
        ASSERT_NE(panel, nullptr);
        // The spin counts as finished while the offers are still open, so ENBONUS, not the idle
        // controls, marks the end of this round.
        ASSERT_TRUE(screen.spin(middle({1, 2, 7})));
        ASSERT_TRUE(screen.slotc().ENBONUS);
        EXPECT_EQ(panel->DEMON, 25);
        for (int n = 0; n < nexts; ++n) {
            ASSERT_TRUE(screen.run_until([&] { return panel->ESPERANDO; }, 30)) << "offer " << n;
            // multi_num is the number of refusals left: 3, 2, then 1 as the offers go by.
            EXPECT_EQ(panel->multi_num, 3 - n);
            panel->click("BOTON_NEXT");
        }
        if (nexts < 3) {
            ASSERT_TRUE(screen.run_until([&] { return panel->ESPERANDO; }, 30));
            panel->click("BOTON_OK");
        } else {
            // OFERTA counts from zero, so 3 is the fourth offer, reached with no refusals left.
            ASSERT_TRUE(screen.run_until([&] { return panel->OFERTA == 3 && panel->multi_num == 0; }, 30));
            EXPECT_FALSE(panel->ESPERANDO) << "the fourth offer is not asked about";
        }
        const int multi = panel->multi_bet;
        ASSERT_TRUE(screen.run_until([&] { return !screen.slotc().ENBONUS; }, 30));
        screen.platform.run_seconds(1);
        // With a multiple of zero, the balance check below would pass without any credit.
        EXPECT_GT(multi, 0);
        EXPECT_EQ(screen.balance(), before - 25 + static_cast<std::int64_t>(multi) * 25) << nexts << " nexts";
    }
}

TEST(SlotScreen, MachineEightScattersGiveFreeSpinsThatDoubleTheirWins) {
    SlotScreen screen(8);
    SLOT_1& slot = screen.slot();
    // Two scatters in the outer rows and no line: two free spins with the banner.
    slot.force_window({10, 0, 1, 2, 0, 3, 10, 0, 4, 5, 0, 6});
    screen.slotc().spin();
    ASSERT_TRUE(screen.run_until([&] { return slot.SPINFREE > 0; }));
    EXPECT_EQ(slot.SPINFREE, 2);
    EXPECT_NE(screen.world.find("FREESPIN_maq8(Clone)"), nullptr);
    // The first free spin is consumed as it starts, yet its wins are doubled.
    ASSERT_EQ(slot.force_window(middle({9, 9, 9, 9})), "");
    // Taken after the paid spin's debit, so no bet is subtracted in the check below.
    const std::int64_t before = screen.balance();
    // freeold keeps the count from before this spin was consumed, 2 while SPINFREE is already 1;
    // stop[3] is the last of the four reels.
    ASSERT_TRUE(screen.run_until([&] { return slot.freeold == 2 && slot.stop[3]; }));
    EXPECT_EQ(slot.SPINFREE, 1);
    screen.platform.run_seconds(1.0);
    // Four nines pay 30 bets in a paid spin, so 60 bets here, 1500 coins.
    EXPECT_EQ(screen.balance(), before + 60 * 25);
    ASSERT_TRUE(screen.run_until_idle());
    EXPECT_EQ(screen.store.get(*keys::spin_count(8)), 1);
}

TEST(SlotScreen, AutoSpinKeepsSpinningWhileHeld) {
    SlotScreen screen(1);
    screen.slotc().SPIN_HOLD = true;
    screen.slotc().spin();
    screen.platform.run_seconds(20);
    // A losing spin takes about 3 s, so six would fit in 20 s; asking for four leaves room for
    // wins, which the seed decides here.
    EXPECT_GE(screen.store.get(*keys::spin_count(1)), 4);
    screen.slotc().SPIN_HOLD = false;
    ASSERT_TRUE(screen.run_until_idle());
    const int spins = screen.store.get(*keys::spin_count(1));
    // Long enough for several more spins, so one started after the release would show in the
    // count.
    screen.platform.run_seconds(10);
    EXPECT_EQ(screen.store.get(*keys::spin_count(1)), spins);
}

// Every frame of many spins: a row sensor never holds two cells, and a cell coming round into view
// at the top has passed the load sensor since it was last seen.
TEST(SlotScreen, CellsAreRedrawnOutOfSightAndRowSensorsHoldOneCell) {
    // A balance this large keeps the held spin going for the whole run without reaching the store
    // popup.
    SlotScreen screen(6, 100000000);
    SLOT_1& slot = screen.slot();
    // visible is each cell's state in the previous frame; reloaded tells whether it has met the
    // load sensor since it last came into view.
    std::map<const GameObject*, bool> visible, reloaded;
    const float min_cos = std::cos(62.0f * 3.14159265f / 180.0f);
    for (GameObject* wheel : slot.rueda) {
        for (GameObject* cell : wheel->children()) reloaded[cell] = true;  // the first fill drew them
    }
    screen.slotc().SPIN_HOLD = true;
    screen.slotc().spin();
    int frames = 0, came_into_view = 0;
    for (; frames < 60 * 40; ++frames) {
        screen.platform.run_frames(1);
        for (int r = 0; r < slot.N_SLOTS; ++r) {
            GameObject* wheel = slot.rueda[static_cast<std::size_t>(r)];
            SLOT_LOADSYMBOL* loader = slot.loaders[static_cast<std::size_t>(r)];
            const auto load_shape = loader->object().get<Collider3D>()->world_shape();
            for (int row = 0; row < 3; ++row) {
                const auto sensor = slot.SLOT_L[static_cast<std::size_t>(3 * r + row)]
                                        ->object()
                                        .get<Collider3D>()
                                        ->world_shape();
                int inside = 0;
                for (GameObject* cell : wheel->children())
                    inside += overlaps(sensor, cell->get<Collider3D>()->world_shape());
                EXPECT_LE(inside, 1);
            }
            const Vec3 c = wheel->transform().position();
            for (GameObject* cell : wheel->children()) {
                if (overlaps(load_shape, cell->get<Collider3D>()->world_shape())) reloaded[cell] = true;
                const Vec3 d = cell->transform().position() - c;
                // Cosine of the cell's angle around the axle, measured from the -z side; in view
                // means within 62 degrees, a cosine above about 0.47. An offset of y 1, z -1 gives
                // 0.71 and is in view; y 2, z -1 gives 0.45 and is not.
                const bool in_view = -d.z / std::sqrt(d.y * d.y + d.z * d.z) > min_cos;
                // Cells come round from the top; one that slips back in at the bottom as a wheel bounces
                // is the same picture the player just saw.
                if (in_view && !visible[cell]) {
                    if (frames > 0 && visible.count(cell) && d.y > 0) {
                        ++came_into_view;
                        EXPECT_TRUE(reloaded[cell]) << "cell " << cell->name() << " of reel " << r;
                    }
                    // Cleared on each entry, after the check, so the cell must meet the sensor
                    // again before its next one.
                    reloaded[cell] = false;
                }
                visible[cell] = in_view;
            }
        }
    }
    // Without enough entries the checks in the loop would pass having tested almost nothing.
    EXPECT_GT(came_into_view, 100);
}

}  // namespace
}  // namespace zel::testing
