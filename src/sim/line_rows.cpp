// Prize rows by line-table slot.
#include "sim/line_rows.h"

#include <memory>
#include <mutex>

#include "sim/prize_attribution.h"
#include "slots/rules/machine_catalogue.h"

namespace zel::sim {

// Asks prize_row_of once for each slot of a line table and keeps the answers as one array per
// machine, built on first request.
LineRows::LineRows(const LineTable& table) : rows_(table.size(), -1) {
    const int machine = table.machine();
    table.each_slot([&](std::size_t slot, int line, bool free_spin, const std::array<int, 4>& cells) {
        rows_[slot] = static_cast<std::int8_t>(prize_row_of(machine, cells, line, free_spin).row);
    });
}

const LineRows& line_rows(int machine) {
    static std::array<std::once_flag, kMachineCount> once;
    static std::array<std::unique_ptr<LineRows>, kMachineCount> rows;
    const auto k = static_cast<std::size_t>(machine_info(machine).id - 1);
    // Threads that ask for the same machine wait here until its rows exist; each machine has its
    // own flag.
    std::call_once(once[k],
                   [&] { rows[k] = std::make_unique<LineRows>(line_table(static_cast<int>(k) + 1)); });
    return *rows[k];
}

}  // namespace zel::sim
