// The nine machines' fixed data, their traits, and the sprite names their art is bound by.
#include "slots/rules/machine_catalogue.h"

namespace zel {
namespace {

// Initial indexes are symbol ids minus one: machine 1 opens on 6-5-4, machine 7 on 6-7-6, machine 8 on
// four 10s, machine 5 on 6-6-6 with multiplier 9.
constexpr std::array<MachineInfo, kMachineCount> kMachines{{
    {.id = 1,
     .reels = 3,
     .lines = 1,
     .n_symbol = 6,
     .initial_index = {5, 4, 3, 0},
     .traits = {.bet_apuesta = true, .spin_sounds = {21, 3}, .upper_frame = "marco01"}},
    {.id = 2,
     .reels = 3,
     .lines = 1,
     .n_symbol = 7,
     .initial_index = {6, 6, 6, 0},
     .traits = {.bet_apuesta = true, .spin_sounds = {24, 3}}},
    {.id = 3,
     .reels = 3,
     .lines = 3,
     .n_symbol = 6,
     .initial_index = {5, 5, 5, 0},
     .traits = {.stop_rule = StopRule::LinesStaggered,
                .spin_sounds = {8, 4},
                .paytable_style = PaytableStyle::TopThreeOn}},
    {.id = 4,
     .reels = 3,
     .lines = 1,
     .n_symbol = 9,
     .initial_index = {5, 5, 5, 0},
     .traits = {.free_spins = true,
                .bet_apuesta = true,
                .suspense = Suspense::WildOnMiddleRow,
                .spin_sounds = {21, 3},
                .free_spin_scheme = "rojo"}},
    {.id = 5,
     .reels = 4,
     .lines = 1,
     .n_symbol = 6,
     .n_multi = 9,
     .initial_index = {5, 5, 5, 8},
     .traits = {.multiplier_wheel = true,
                .suspense = Suspense::BeforeMultiplierWheel,
                .spin_sounds = {8, 4},
                .reel_set = ReelSet::ThreeAndMultiplier,
                .upper_frame = "marco01"}},
    {.id = 6,
     .reels = 3,
     .lines = 9,
     .n_symbol = 6,
     .initial_index = {5, 5, 5, 0},
     .traits = {.stop_rule = StopRule::OuterStaggered,
                .spin_sounds = {24, 3},
                .button_base = 2,
                .upper_frame_sheet = "atlas_maquina06-03",
                .upper_frame = "marco06"}},
    {.id = 7,
     .reels = 3,
     .lines = 1,
     .n_symbol = 7,
     .initial_index = {5, 6, 5, 0},
     .traits = {.respins = true,
                .hydra_bonus = true,
                .stop_rule = StopRule::OnSymbols,
                .spin_sounds = {27, 3},
                .button_base = 3,
                .upper_frame_sheet = "atlas_maquina07-03",
                .upper_frame = "marco07"}},
    {.id = 8,
     .reels = 4,
     .lines = 35,
     .n_symbol = 10,
     .initial_index = {9, 9, 9, 9},
     .traits = {.free_spins = true,
                .holds_middle_wheel = false,
                .scatters = true,
                .doubling = true,
                .stop_rule = StopRule::FixedThreshold,
                .stop_threshold = 50,
                .suspense = Suspense::Scatters,
                .free_spin_sound = 48,
                .spin_sounds = {42, 3},
                .free_spin_scheme = "morado",
                .reel_set = ReelSet::Four,
                .paytable_style = PaytableStyle::FourOverThree,
                .paylines_sign = true,
                .four_wheel_lines = true,
                .own_free_spin_banner = true}},
    {.id = 9,
     .reels = 3,
     .lines = 1,
     .n_symbol = 7,
     .initial_index = {5, 5, 5, 0},
     .traits = {.banknote_bonus = true,
                .lowest_bet_at_opening = true,
                .stop_rule = StopRule::FixedThreshold,
                .stop_threshold = 45,
                .spin_sounds = {8, 4},
                .paytable_style = PaytableStyle::AllRed}},
}};

// Pads only 0 to 9: 7 gives "07" and 10 stays "10". A negative number keeps its sign and gets no
// zero.
std::string two_digit(int k) {
    return (k >= 0 && k < 10 ? "0" : "") + std::to_string(k);
}

}  // namespace

// Ids count from 1 and both ends are included, so 1 and 9 pass while 0 and 10 fail.
bool valid_machine(int id) {
    return id >= 1 && id <= kMachineCount;
}

// The reference points into a constant table that lasts as long as the program, so callers may
// keep it. A caller that passed an unknown id can read the id actually used from the entry, as
// line_table does to pick its slot.
const MachineInfo& machine_info(int id) {
    // The row is found by position and its id field is not checked, so kMachines must stay in id
    // order without gaps. Id 8 reads index 7; id 0 or 12 reads index 0, machine 1.
    return kMachines[static_cast<std::size_t>(valid_machine(id) ? id - 1 : 0)];
}

// Takes a symbol id, not an index: machine 8's initial index 9 must be raised to 10 first to give
// "simbolo10". The id is not checked, so a blank's 0 yields "simbolo00".
std::string symbol_sprite_name(int symbol_id) {
    return "simbolo" + two_digit(symbol_id);
}

// Multiplier ids have their own name series, so id 3 here is "multi03" while symbol 3 is
// "simbolo03". Machine 5's fourth initial index, 8, stands for id 9 and so for "multi09".
std::string multiplier_sprite_name(int multiplier_id) {
    return "multi" + two_digit(multiplier_id);
}

// The zero is part of the fixed text, which suits the one-digit ids 1 to 9: machine 6 gives
// "atlas_maquina06-01". Unlike machine_info, this does not fall back to machine 1; the number goes
// into the name as given.
std::string machine_sheet_name(int machine) {
    return "atlas_maquina0" + std::to_string(machine) + "-01";
}

}  // namespace zel
