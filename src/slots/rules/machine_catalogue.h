// The nine machines: reels, paylines, symbols, first-fill symbols, sprite names, and the traits every
// behaviour asks instead of naming machines. Plain data.
#pragma once

#include <array>
#include <string>

namespace zel {

inline constexpr int kMachineCount = 9;
inline constexpr int kMaxReels = 4;

// How the wheels of a spin are told to stop between two symbols (hueco) rather than on one.
enum class StopRule {
    BalanceThreshold,  // each symbol wheel on its own, below the threshold the balance sets
    FixedThreshold,    // each symbol wheel on its own, below the machine's own `stop_threshold`
    OnSymbols,         // never: every wheel shows a symbol on the middle row
    LinesStaggered,    // three-line patterns: one wheel between, one on a symbol, one drawn
    OuterStaggered,    // nine-line patterns: the outer wheels out of step, the middle one drawn
};

// The suspense sounds played as the wheels stop.
enum class Suspense {
    None,
    WildOnMiddleRow,       // after each wheel, by its middle symbol
    Scatters,              // after each wheel, counting the scatters and wilds it shows
    BeforeMultiplierWheel  // before the multiplier wheel stops, which waits for them
};

// The four-and-three reel layouts of the cabinet.
enum class ReelSet { Three, ThreeAndMultiplier, Four };

// How the paytable boxes write the prize values at the current bet.
enum class PaytableStyle {
    TopRowRed,      // row 0 in "CARTEL_ROJO", the rest "paytableON"
    TopThreeOn,     // rows 0-2 "paytableON", the rest "CARTEL_ROJO"
    AllRed,         // every row "CARTEL_ROJO"
    FourOverThree,  // two lines: four of a kind over three of a kind
};

struct SoundRange {
    int first = 0;
    int count = 1;  // one of first .. first + count - 1, drawn per spin
};

struct MachineTraits {
    // Play.
    bool free_spins = false;         // the evaluation can award free spins
    bool holds_middle_wheel = true;  // in free spins (and a respin's held wheels) the middle wheel stands
    bool respins = false;            // SPINFREE 1 with RESPIN set re-turns only the named wheel(s)
    bool multiplier_wheel = false;   // the last wheel draws multipliers instead of symbols
    bool scatters = false;        // scatters anywhere award free spins with the win, one taken per spin start
    bool doubling = false;        // wins are doubled in free spins
    bool hydra_bonus = false;     // the evaluation can open the hydra bonus
    bool banknote_bonus = false;  // the machine carries the banknote panel and its offer bonus
    bool lowest_bet_at_opening = false;  // opens at the lowest bet instead of the last one played
    bool bet_apuesta = false;            // kept with the prize table; nothing reads it
    StopRule stop_rule = StopRule::BalanceThreshold;
    int stop_threshold = 0;  // FixedThreshold's threshold (out of 1..99)
    // Sound.
    Suspense suspense = Suspense::None;
    int free_spin_sound = 19;  // when free spins are added
    SoundRange spin_sounds;    // the reel-spin effect
    // Look.
    const char* free_spin_scheme = "base";  // reel colours while free spins run: "base", "rojo", "morado"
    ReelSet reel_set = ReelSet::Three;
    PaytableStyle paytable_style = PaytableStyle::TopRowRed;
    int button_base = 1;  // "btn-base-0" + n under the buttons
    const char* upper_frame_sheet = "atlas_marco01_02";
    const char* upper_frame = "marco02";  // its pieces "<name>_sup_right", "_sup_left", "_sup_top"
    bool paylines_sign = false;           // a paylines button toggles the sign with the lines drawn on it
    bool four_wheel_lines = false;        // lines run over four wheels: their own highlight and layout
    bool own_free_spin_banner = false;    // a free-spin banner of its own, placed for the machine
};

struct MachineInfo {
    int id = 0;
    int reels = 3;     // wheels on screen: 4 for machines 5 and 8
    int lines = 1;     // paylines played (MYLINES): 1, 3, 9 or 35
    int n_symbol = 0;  // symbol ids 1..n_symbol
    int n_multi = 0;   // multiplier ids 1..n_multi on the fourth reel (machine 5 only)
    // Symbol index (id - 1) each reel shows on cell 0 at the first fill (fichainicial); machine 5's
    // fourth entry is a multiplier index.
    std::array<int, kMaxReels> initial_index{};
    MachineTraits traits;

    // Wheels that draw symbols (all but a multiplier wheel).
    int symbol_reels() const { return traits.multiplier_wheel ? reels - 1 : reels; }
    bool is_multiplier_reel(int reel) const { return traits.multiplier_wheel && reel == reels - 1; }
};

bool valid_machine(int id);
// The machine's entry; machine 1's for an id outside 1..9.
const MachineInfo& machine_info(int id);
inline const MachineTraits& machine_traits(int id) {
    return machine_info(id).traits;
}

// Sprite names: "simbolo01".."simbolo09", "simbolo10"; "multi01".."multi09"; the machine's sheet
// "atlas_maquina0" + id + "-01".
std::string symbol_sprite_name(int symbol_id);
std::string multiplier_sprite_name(int multiplier_id);
std::string machine_sheet_name(int machine);

}  // namespace zel
