// The tabled line values and the scoring of a window from them.
#include "slots/rules/line_table.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <memory>
#include <mutex>

#include "slots/rules/machine_catalogue.h"

namespace zel {

// Scores windows by look-up instead of by rule. The constructor runs score_line over every cell
// combination, keeps one table per distinct set of values, and groups lines that share their first
// two cells and a table. score_window cleans the cells, uses those groups to drop lines that
// cannot win, reads the remaining values and leaves the rest of the outcome to settle_outcome.
// line_table builds each machine's table once and hands out the same object from then on.
LineTable::LineTable(int machine) {
    const MachineInfo& info = machine_info(machine);
    machine_ = info.id;
    lines_ = scored_lines(machine_);
    // A base of 1 keeps the unused fourth cell out of the table size: machine 1 has 7 * 7 * 7 * 1
    // = 343 entries, machine 5 has 7 * 7 * 7 * 10 = 3430.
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

    for (int i = 0; i < kNoCell; ++i) {
        const bool read = std::any_of(shape_.begin(), shape_.begin() + lines_, [&](const LineShape& s) {
            return std::find(s.at.begin(), s.at.end(), i) != s.at.end();
        });
        if (read) used_[static_cast<std::size_t>(n_used_++)] = i;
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
            // The end of entries_ doubles as the "no equal table" mark, since every stored table
            // starts below it.
            std::size_t offset = entries_.size();
            for (const Table& t : tables_) {
                const bool same = std::equal(
                    values.begin(), values.end(), entries_.begin() + static_cast<std::ptrdiff_t>(t.offset),
                    [](const Entry& x, const Entry& y) { return x.value == y.value; });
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
            const LineShape& shape = shape_[static_cast<std::size_t>(line)];
            std::vector<Head>& heads = heads_[static_cast<std::size_t>(free)];
            // Each table holds a whole number of tails, so this division is exact and lands on the
            // table's first flag in alive_.
            const std::size_t alive_at = offset / tail_;
            auto h = std::find_if(heads.begin(), heads.end(), [&](const Head& x) {
                return x.p0 == shape.at[0] && x.p1 == shape.at[1] && x.alive_at == alive_at;
            });
            if (h == heads.end()) h = heads.insert(heads.end(), Head{shape.at[0], shape.at[1], alive_at, 0});
            h->lines |= std::uint64_t{1} << line;
        }
    }
}

// Undoes index() by peeling digits off from the last cell. On machine 1 (bases 7, 7, 7, 1) entry
// 58 gives 0, then 2, 1 and 1, so the cells are 1, 1, 2, 0.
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
    // Simultaneous first callers wait here for one build, and each machine has its own flag, so
    // building one does not hold up another.
    std::call_once(once[k], [&] { tables[k] = std::make_unique<LineTable>(static_cast<int>(k) + 1); });
    return *tables[k];
}

WindowScore score_window(const LineTable& t, const SlotWindow& window, int spinfree, int freeold) {
    WindowScore s;
    // The line values follow the count at the start of the spin; spinfree, the count now, goes
    // only to settle_outcome.
    const bool free_spin = freeold > 0;
    // The cells the lines read, read once as score_line reads them; the rest stay blank.
    std::array<int, LineTable::kNoCell + 1> c{};
    for (int k = 0; k < t.n_used_; ++k) {
        const auto i = static_cast<std::size_t>(t.used_[static_cast<std::size_t>(k)]);
        const int v = window[i];
        c[i] = v >= 0 && v <= t.limit_[i] ? v : 0;
    }
    // Most lines cannot win by their first two cells alone; the rest are scored in line order.
    const std::size_t b1 = static_cast<std::size_t>(t.base_[1]);
    std::uint64_t candidates = 0;
    for (const LineTable::Head& h : t.heads_[free_spin ? 1 : 0]) {
        const std::size_t head = static_cast<std::size_t>(c[static_cast<std::size_t>(h.p0)]) * b1 +
                                 static_cast<std::size_t>(c[static_cast<std::size_t>(h.p1)]);
        if (t.alive_[h.alive_at + head]) candidates |= h.lines;
    }
    const auto b2 = static_cast<std::size_t>(t.base_[2]), b3 = static_cast<std::size_t>(t.base_[3]);
    // Clearing the lowest set bit visits the lines in ascending order, which fixes both the order
    // of the winners and the order of the float additions.
    for (; candidates != 0; candidates &= candidates - 1) {
        const int line = std::countr_zero(candidates);
        const auto& at = t.shape_[static_cast<std::size_t>(line)].at;
        const auto cell = [&](std::size_t k) {
            return static_cast<std::size_t>(c[static_cast<std::size_t>(at[k])]);
        };
        const std::size_t slot = t.offset_[free_spin ? 1 : 0][static_cast<std::size_t>(line)] +
                                 ((cell(0) * b1 + cell(1)) * b2 + cell(2)) * b3 + cell(3);
        const LineTable::Entry& e = t.entries_[slot];
        // A live head only means that some ending of these two cells pays, so this line's own
        // value can still be 0.
        if (e.value <= 0) continue;
        s.total += e.value;
        s.hundredths += e.hundredths;
        s.line[static_cast<std::size_t>(s.won)] = static_cast<std::uint8_t>(line);
        s.slot[static_cast<std::size_t>(s.won)] = static_cast<std::uint32_t>(slot);
        ++s.won;
    }
    // This takes the raw window, not c, where cells that no line reads were left blank. It runs
    // last because it needs to know whether a line won.
    settle_outcome(t.machine(), window, spinfree, s.won > 0, s);
    return s;
}

}  // namespace zel
