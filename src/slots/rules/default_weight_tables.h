// The reel weight tables each machine starts with ("M1".."M9") until a server restore replaces them.
// Each text holds one group per reel set, separated by ";", of cumulative weights separated by ":".
#pragma once

#include <array>
#include <string_view>

namespace zel {

extern const std::array<std::string_view, 9> kDefaultWeightTables;  // [0] is "M1"

// The default table of machine 1..9; empty for any other number.
std::string_view default_weight_table(int machine);

}  // namespace zel
