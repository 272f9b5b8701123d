// Whether the wheels of a machine can stop showing a given window. A wheel stops either on a symbol (its
// middle row shows a cell, the outer rows blanks) or between two symbols (the outer rows show two
// neighbouring cells, the middle row a blank). Its eight cells draw their symbols one by one by the
// weights, so any two symbols the wheel can draw may sit side by side; what limits a window is the
// stop mode each machine may draw, the symbols a wheel can draw at all, and the wheels a free spin or a
// respin holds still.
#pragma once

#include <span>
#include <string>

#include "slots/rules/weight_table.h"

namespace zel {

// Why the wheels of `machine` cannot stop on `cells` (the window array, entry 3 * reel + row, 3 entries
// per wheel) in a spin started from SPINFREE `spinfree` and RESPIN `respin`, with the cell draws of
// `table`; empty when they can. Reels in the answer are 0-based, as in the window's numbering.
std::string unreachable_window(int machine, std::span<const int> cells, const WeightTable& table,
                               int spinfree = 0, int respin = -1);

// Whether a spin of `machine` can draw the stop modes `hueco` (wheel r stops between two symbols) for
// its first `reels` wheels, at some balance.
bool stop_modes_possible(int machine, std::span<const bool> hueco);

}  // namespace zel
