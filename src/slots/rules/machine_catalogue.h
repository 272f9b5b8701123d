// The nine machines: reels, paylines, symbols, first-fill symbols and sprite names. Plain data.
#pragma once

#include <array>
#include <string>

namespace zel {

inline constexpr int kMachineCount = 9;
inline constexpr int kMaxReels = 4;

struct MachineInfo {
    int id = 0;
    int reels = 3;     // wheels on screen: 4 for machines 5 and 8
    int lines = 1;     // paylines played (MYLINES): 1, 3, 9 or 35
    int n_symbol = 0;  // symbol ids 1..n_symbol
    int n_multi = 0;   // multiplier ids 1..n_multi on the fourth reel (machine 5 only)
    // Symbol index (id - 1) each reel shows on cell 0 at the first fill (fichainicial); machine 5's
    // fourth entry is a multiplier index.
    std::array<int, kMaxReels> initial_index{};
};

bool valid_machine(int id);
// The machine's entry; machine 1's for an id outside 1..9.
const MachineInfo& machine_info(int id);

// Sprite names: "simbolo01".."simbolo09", "simbolo10"; "multi01".."multi09"; the machine's sheet
// "atlas_maquina0" + id + "-01".
std::string symbol_sprite_name(int symbol_id);
std::string multiplier_sprite_name(int multiplier_id);
std::string machine_sheet_name(int machine);

}  // namespace zel
