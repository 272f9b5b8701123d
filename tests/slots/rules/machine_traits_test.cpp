// The machines' traits as the game's description gives them, machine by machine, and the ties between
// the traits and the rest of the catalogue that a new machine must keep.
#include <gtest/gtest.h>

#include <array>
#include <set>
#include <string>

#include "slots/rules/machine_catalogue.h"

namespace zel {
namespace {

using Machines = std::set<int>;

// Checks the per-machine traits from two sides. This helper turns one yes-or-no trait, passed as a
// pointer to member, into the set of machine ids that have it, and the first test compares those
// sets with the expected ones. The next test goes machine by machine through the traits that hold
// a value, such as stop rules, sounds and frames. The last two check rules between traits and
// catalogue data, and the fallback for unknown ids. A new machine therefore needs its id in the
// sets, a row in the table and traits that satisfy the rules.
Machines having(bool MachineTraits::*trait) {
    Machines out;
    for (int id = 1; id <= kMachineCount; ++id) {
        if (machine_traits(id).*trait) out.insert(id);
    }
    return out;
}

// Comparing whole sets catches both errors: a machine that lost a feature and one that gained it
// by mistake.
TEST(MachineTraits, EachFeatureBelongsToTheMachinesThatHaveIt) {
    struct Case {
        const char* name;
        // Being a pointer to member, this takes only bool traits; those of other types are checked
        // in the next test.
        bool MachineTraits::*trait;
        Machines machines;
    };
    const Case cases[] = {
        {"free spins", &MachineTraits::free_spins, {4, 8}},
        // Every machine but the scatter machine holds its middle wheel through free spins.
        {"held middle wheel", &MachineTraits::holds_middle_wheel, {1, 2, 3, 4, 5, 6, 7, 9}},
        {"respins", &MachineTraits::respins, {7}},
        {"multiplier wheel", &MachineTraits::multiplier_wheel, {5}},
        {"scatters", &MachineTraits::scatters, {8}},
        {"doubling in free spins", &MachineTraits::doubling, {8}},
        {"hydra bonus", &MachineTraits::hydra_bonus, {7}},
        {"banknote bonus", &MachineTraits::banknote_bonus, {9}},
        {"lowest bet at opening", &MachineTraits::lowest_bet_at_opening, {9}},
        {"bet_apuesta", &MachineTraits::bet_apuesta, {1, 2, 4}},
        {"paylines sign", &MachineTraits::paylines_sign, {8}},
        {"four-wheel lines", &MachineTraits::four_wheel_lines, {8}},
        {"own free-spin banner", &MachineTraits::own_free_spin_banner, {8}},
    };
    for (const Case& c : cases) EXPECT_EQ(having(c.trait), c.machines) << c.name;
}

TEST(MachineTraits, StopRulesSoundsAndLooksFollowTheMachine) {
    struct Case {
        int id;
        StopRule stop;
        // The 0 in the rows with another stop rule is a filler and is not compared.
        int threshold;  // the fixed threshold, where the machine has one
        Suspense suspense;
        int free_spin_sound;
        // First sound number and how many there are: {21, 3} is a start of 21 and a count of 3.
        SoundRange spin;
        std::string scheme;  // the wheels' colours in free spins
        ReelSet reels;
        PaytableStyle paytable;
        int button_base;
        std::string frame_sheet, frame;
    };
    const std::string m01 = "atlas_marco01_02";
    const Case cases[] = {
        {1,
         StopRule::BalanceThreshold,
         0,
         Suspense::None,
         19,
         {21, 3},
         "base",
         ReelSet::Three,
         PaytableStyle::TopRowRed,
         1,
         m01,
         "marco01"},
        {2,
         StopRule::BalanceThreshold,
         0,
         Suspense::None,
         19,
         {24, 3},
         "base",
         ReelSet::Three,
         PaytableStyle::TopRowRed,
         1,
         m01,
         "marco02"},
        {3,
         StopRule::LinesStaggered,
         0,
         Suspense::None,
         19,
         {8, 4},
         "base",
         ReelSet::Three,
         PaytableStyle::TopThreeOn,
         1,
         m01,
         "marco02"},
        {4,
         StopRule::BalanceThreshold,
         0,
         Suspense::WildOnMiddleRow,
         19,
         {21, 3},
         "rojo",
         ReelSet::Three,
         PaytableStyle::TopRowRed,
         1,
         m01,
         "marco02"},
        {5,
         StopRule::BalanceThreshold,
         0,
         Suspense::BeforeMultiplierWheel,
         19,
         {8, 4},
         "base",
         ReelSet::ThreeAndMultiplier,
         PaytableStyle::TopRowRed,
         1,
         m01,
         "marco01"},
        {6,
         StopRule::OuterStaggered,
         0,
         Suspense::None,
         19,
         {24, 3},
         "base",
         ReelSet::Three,
         PaytableStyle::TopRowRed,
         2,
         "atlas_maquina06-03",
         "marco06"},
        {7,
         StopRule::OnSymbols,
         0,
         Suspense::None,
         19,
         {27, 3},
         "base",
         ReelSet::Three,
         PaytableStyle::TopRowRed,
         3,
         "atlas_maquina07-03",
         "marco07"},
        {8,
         StopRule::FixedThreshold,
         50,
         Suspense::Scatters,
         48,
         {42, 3},
         "morado",
         ReelSet::Four,
         PaytableStyle::FourOverThree,
         1,
         m01,
         "marco02"},
        {9,
         StopRule::FixedThreshold,
         45,
         Suspense::None,
         19,
         {8, 4},
         "base",
         ReelSet::Three,
         PaytableStyle::AllRed,
         1,
         m01,
         "marco02"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("machine " + std::to_string(c.id));
        const MachineTraits& t = machine_traits(c.id);
        EXPECT_EQ(t.stop_rule, c.stop);
        // The threshold matters only under this rule, so the other machines may hold whatever
        // value they like there.
        if (c.stop == StopRule::FixedThreshold) {
            EXPECT_EQ(t.stop_threshold, c.threshold);
        }
        EXPECT_EQ(t.suspense, c.suspense);
        EXPECT_EQ(t.free_spin_sound, c.free_spin_sound);
        EXPECT_EQ(t.spin_sounds.first, c.spin.first);
        EXPECT_EQ(t.spin_sounds.count, c.spin.count);
        EXPECT_EQ(t.free_spin_scheme, c.scheme);
        EXPECT_EQ(t.reel_set, c.reels);
        EXPECT_EQ(t.paytable_style, c.paytable);
        EXPECT_EQ(t.button_base, c.button_base);
        EXPECT_EQ(t.upper_frame_sheet, c.frame_sheet);
        EXPECT_EQ(t.upper_frame, c.frame);
    }
}

// What the behaviours take for granted when they ask one trait in place of another.
TEST(MachineTraits, AgreeWithTheRestOfTheCatalogue) {
    // Runs over kMachineCount rather than a list of ids, so a machine added to the catalogue is
    // held to these rules at once.
    for (int id = 1; id <= kMachineCount; ++id) {
        SCOPED_TRACE("machine " + std::to_string(id));
        const MachineInfo& m = machine_info(id);
        const MachineTraits& t = m.traits;
        EXPECT_EQ(t.multiplier_wheel, m.n_multi > 0) << "multipliers are drawn only on a multiplier wheel";
        // symbol_reels leaves out the multiplier wheel: machine 5 has four reels, of which three
        // carry symbols.
        EXPECT_EQ(m.symbol_reels(), t.multiplier_wheel ? m.reels - 1 : m.reels);
        // Both other layouts, Four and ThreeAndMultiplier, place four wheels, so a new layout with
        // a different number would need its own case here.
        const int on_screen = t.reel_set == ReelSet::Three ? 3 : 4;
        EXPECT_EQ(m.reels, on_screen) << "the reel layout places every wheel";
        EXPECT_EQ(t.reel_set == ReelSet::ThreeAndMultiplier, t.multiplier_wheel);
        // Counting symbol wheels, not reels, keeps machine 5 out: its fourth wheel only multiplies
        // and cannot be part of a line.
        EXPECT_EQ(t.four_wheel_lines, m.symbol_reels() == 4)
            << "lines over four wheels need four symbol wheels";
        // Written as "not A, or B", this is a one-way rule: the sign requires four-wheel lines,
        // but such lines may exist without a sign. The scatter and suspense checks below work the
        // same way, so machine 4 may have free spins without scatters.
        EXPECT_TRUE(!t.paylines_sign || t.four_wheel_lines) << "the sign draws the four-wheel lines";
        EXPECT_TRUE(!t.scatters || t.free_spins) << "scatters award free spins";
        EXPECT_TRUE(t.suspense != Suspense::BeforeMultiplierWheel || t.multiplier_wheel);
        // The bounds are strict, so 0 and 100 are both refused; machines 8 and 9 use 50 and 45.
        if (t.stop_rule == StopRule::FixedThreshold) {
            EXPECT_GT(t.stop_threshold, 0);
            EXPECT_LT(t.stop_threshold, 100);
        }
        // A count of 0 would leave no spin sound to choose from.
        EXPECT_GT(t.spin_sounds.count, 0);
        EXPECT_TRUE(t.button_base >= 1 && t.button_base <= 3) << "btn-base-01..03 are in the common sheet";
    }
}

// Compares addresses, not contents: an unknown id must give the very object of machine 1, so the
// two cannot drift apart when a trait is changed or added.
TEST(MachineTraits, AnUnknownIdHasMachineOnesTraits) {
    for (int id : {0, -3, 10}) {
        const MachineTraits& t = machine_traits(id);
        EXPECT_EQ(&t, &machine_traits(1)) << id;
    }
}

}  // namespace
}  // namespace zel
