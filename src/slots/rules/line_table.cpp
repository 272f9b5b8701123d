// The tabled line values and the scoring of a window from them.
#include "slots/rules/line_table.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <mutex>

#include "slots/rules/machine_catalogue.h"

namespace zel {

LineTable::LineTable(int machine) {
    const MachineInfo& info = machine_info(machine);
    machine_ = info.id;
    lines_ = scored_lines(machine_);
    const int fourth = machine_ == 5 ? 10 : (machine_ == 8 ? info.n_symbol + 1 : 1);
    base_ = {info.n_symbol + 1, info.n_symbol + 1, info.n_symbol + 1, fourth};
    std::size_t size = 1;
    for (int b : base_) size *= static_cast<std::size_t>(b);
    tail_ = static_cast<std::size_t>(base_[2] * base_[3]);
    for (int i = 0; i < kNoCell; ++i) {
        // Only machines 5 and 8 read the fourth reel's cells (machine 5 just its multiplier in cell 10).
        limit_[static_cast<std::size_t>(i)] = i < 9 ? info.n_symbol : base_[3] - 1;
    }
    limit_[kNoCell] = 0;

    for (int line = 0; line < lines_; ++line) {
        LineShape& s = shape_[static_cast<std::size_t>(line)];
        if (machine_ == 8) {
            s.at = machine8_line(line);
        } else {
            const std::array<int, 3>& at = three_reel_line(line);
            s.at = {at[0], at[1], at[2], machine_ == 5 ? 10 : kNoCell};
        }
    }

    // Most machines score every line alike and ignore the free spin; the values tell, so one table is
    // kept for each distinct set.
    std::vector<Entry> values(size);
    for (int free = 0; free < 2; ++free) {
        for (int line = 0; line < lines_; ++line) {
            for (std::size_t i = 0; i < size; ++i) {
                const float v = score_line(machine_, cells_of(i), line, free == 1);
                values[i] = {v, static_cast<std::int32_t>(std::llround(static_cast<double>(v) * 100.0))};
            }
            std::size_t offset = entries_.size();
            for (const Table& t : tables_) {
                const bool same = std::equal(
                    values.begin(), values.end(), entries_.begin() + static_cast<std::ptrdiff_t>(t.offset),
                    [](const Entry& a, const Entry& b) { return a.value == b.value; });
                if (same) {
                    offset = t.offset;
                    break;
                }
            }
            if (offset == entries_.size()) {
                tables_.push_back({offset, size, line, free == 1});
                entries_.insert(entries_.end(), values.begin(), values.end());
                for (std::size_t head = 0; head < size / tail_; ++head) {
                    const auto first = values.begin() + static_cast<std::ptrdiff_t>(head * tail_);
                    alive_.push_back(std::any_of(first, first + static_cast<std::ptrdiff_t>(tail_),
                                                 [](const Entry& e) { return e.value > 0; }));
                }
            }
            offset_[static_cast<std::size_t>(free)][static_cast<std::size_t>(line)] = offset;
            alive_at_[static_cast<std::size_t>(free)][static_cast<std::size_t>(line)] = offset / tail_;
        }
    }
}

std::array<int, 4> LineTable::cells_of(std::size_t i) const {
    std::array<int, 4> cells{};
    for (std::size_t k = 4; k-- > 0;) {
        const auto b = static_cast<std::size_t>(base_[k]);
        cells[k] = static_cast<int>(i % b);
        i /= b;
    }
    return cells;
}

const LineTable& line_table(int machine) {
    static std::array<std::once_flag, kMachineCount> once;
    static std::array<std::unique_ptr<LineTable>, kMachineCount> tables;
    const auto k = static_cast<std::size_t>(machine_info(machine).id - 1);
    std::call_once(once[k], [&] { tables[k] = std::make_unique<LineTable>(static_cast<int>(k) + 1); });
    return *tables[k];
}

WindowScore score_window(const LineTable& t, const SlotWindow& window, int spinfree, int freeold) {
    WindowScore s;
    const bool free_spin = freeold > 0;
    // The window read once as the lines read it, with the cell no line has as a blank.
    std::array<int, LineTable::kNoCell + 1> c{};
    for (int i = 0; i < LineTable::kNoCell; ++i) {
        const int v = window[static_cast<std::size_t>(i)];
        c[static_cast<std::size_t>(i)] = v >= 0 && v <= t.limit(i) ? v : 0;
    }
    for (int line = 0; line < t.lines(); ++line) {
        const std::array<int, 4>& at = t.positions(line);
        const int c1 = c[static_cast<std::size_t>(at[0])], c2 = c[static_cast<std::size_t>(at[1])];
        if (!t.can_win(line, free_spin, c1, c2)) continue;
        const std::size_t slot =
            t.slot(line, free_spin,
                   {c1, c2, c[static_cast<std::size_t>(at[2])], c[static_cast<std::size_t>(at[3])]});
        const LineTable::Entry& e = t.entry(slot);
        if (e.value <= 0) continue;
        s.total += e.value;
        s.hundredths += e.hundredths;
        s.line[static_cast<std::size_t>(s.won)] = static_cast<std::uint8_t>(line);
        s.slot[static_cast<std::size_t>(s.won)] = static_cast<std::uint32_t>(slot);
        ++s.won;
    }
    settle_outcome(t.machine(), window, spinfree, s.won > 0, s);
    return s;
}

}  // namespace zel
