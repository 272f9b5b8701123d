// Scoring a stopped spin (PREMIOS_SLOT's rules) as plain functions of the window and the few flags the
// rules read, so the reel set and the simulation tool run the same code.
#pragma once

#include <array>
#include <span>
#include <string>

namespace zel {

// The window array: entry 3 * reel + row; 0 is a blank.
using SlotWindow = std::array<int, 12>;

// The cells of line `line` (0-based) in the window, reel 1 first, as score_line takes them: machine 8's
// four reels, or three reels with machine 5's multiplier cell (entry 10) fourth.
std::array<int, 4> line_cells(int machine, const SlotWindow& window, int line);

// The machine's prize rows (premios), in row order; N_premios is their count.
std::span<const float> prize_rows(int machine);

// Machine 5's multiplier by multiplier id 0..9 (0 for a blank or any other id).
float machine5_multiplier(int multiplier_id);

// How many suspense pauses (sound 47, then 1.5 s) machine 5 plays before its multiplier reel stops, for
// the three middle symbols; 0 when any of them is blank.
int machine5_suspense_pauses(int s1, int s2, int s3);

// One line's value in bet multiples (0 when it does not win). The cells are the line's symbols, reel 1
// first; machine 8 has four, and machine 5 gives the multiplier id as a fourth cell (none reads as a
// blank, which multiplies by 0). `line_index` (0-based) matters to machine 3's three wilds. `free_spin`
// doubles machine 8's lines; for machine 8 `count` receives 3 or 4 (0 when the line does not win). A
// cell value the machine has no symbol for reads as a blank; an id outside 1..9 is scored as machine 1.
float score_line(int machine, std::span<const int> cells, int line_index, bool free_spin = false,
                 int* count = nullptr);

// What an evaluated spin asks of the reel set besides its line values, applied in this order. Both the
// full evaluation and the tabled one (line_table.h) settle it with settle_outcome, so they cannot part.
struct SpinOutcome {
    bool win = false;    // what comprobarpremioREAL answers
    int scatters = 0;    // machine 8: the bonus count
    int free_spins = 0;  // cambiarspin(free_spins, free_spins_banner) when not 0
    bool free_spins_banner = false;
    bool end_respin = false;      // SPINFREE := 0 (machine 7: a respin or free spin ends)
    int respin = -1;              // respin(respin) when >= 0 (3 = reels 0 and 2)
    bool hydra_bonus = false;     // BONUS_ := true (after SPINFREE := 0)
    bool banknote_bonus = false;  // machine 9: sound 49, glow, start the banknote offer bonus
};

struct Evaluation : SpinOutcome {
    std::array<float, 35> ganas{};  // value of each line, index = line - 1
    std::array<int, 35> numcomb{};  // machine 8: symbols counted on each winning line
    float total = 0;                // WIN / WINC: the sum of the lines, in bet multiples
    std::string lines;              // winning line indexes (0-based) joined by ":"
    std::string counts;             // machine 8: numcomb of those lines, joined by ":"
};

// Everything of a spin's outcome that is not a line value: machine 4's free spins, machine 7's respins
// and hydra bonus, machine 8's scatters and the free spins they give, machine 9's banknote bonus, and
// `win` from `line_won` and the scatters. `machine` is a valid id (1..9).
void settle_outcome(int machine, const SlotWindow& window, int spinfree, bool line_won, SpinOutcome& out);

// Evaluates the window of `machine`. `spinfree` is the reel set's SPINFREE now (after the spin's own
// consumption on machine 8; on machine 7 above 0 means this spin was a respin), `freeold` its value when
// the spin started. Machine 4's and 8's free spins, machine 7's respins and both bonuses are reported
// whether or not a line won; the line lists and the total only with a win.
Evaluation evaluate(int machine, const SlotWindow& window, int spinfree, int freeold);

}  // namespace zel
