// The nine machines' fixed data and the sprite names their art is bound by.
#include "slots/rules/machine_catalogue.h"

namespace zel {
namespace {

// Initial indexes are symbol ids minus one: machine 1 opens on 6-5-4, machine 7 on 6-7-6, machine 8 on
// four 10s, machine 5 on 6-6-6 with multiplier 9.
constexpr std::array<MachineInfo, kMachineCount> kMachines{{
    {1, 3, 1, 6, 0, {5, 4, 3, 0}},
    {2, 3, 1, 7, 0, {6, 6, 6, 0}},
    {3, 3, 3, 6, 0, {5, 5, 5, 0}},
    {4, 3, 1, 9, 0, {5, 5, 5, 0}},
    {5, 4, 1, 6, 9, {5, 5, 5, 8}},
    {6, 3, 9, 6, 0, {5, 5, 5, 0}},
    {7, 3, 1, 7, 0, {5, 6, 5, 0}},
    {8, 4, 35, 10, 0, {9, 9, 9, 9}},
    {9, 3, 1, 7, 0, {5, 5, 5, 0}},
}};

std::string two_digit(int k) {
    return (k >= 0 && k < 10 ? "0" : "") + std::to_string(k);
}

}  // namespace

bool valid_machine(int id) {
    return id >= 1 && id <= kMachineCount;
}

const MachineInfo& machine_info(int id) {
    return kMachines[static_cast<std::size_t>(valid_machine(id) ? id - 1 : 0)];
}

std::string symbol_sprite_name(int symbol_id) {
    return "simbolo" + two_digit(symbol_id);
}

std::string multiplier_sprite_name(int multiplier_id) {
    return "multi" + two_digit(multiplier_id);
}

std::string machine_sheet_name(int machine) {
    return "atlas_maquina0" + std::to_string(machine) + "-01";
}

}  // namespace zel
