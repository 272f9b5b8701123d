// A machine's line values worked out once by score_line for every combination of cells, and the scoring
// of a stopped window from that table: the same lines, total and outcome as evaluate(), without the line
// lists the reel set shows. For the simulation, which scores many millions of windows; the tests hold
// the two to each other window by window.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "slots/rules/evaluation.h"
#include "slots/rules/paylines.h"

namespace zel {

// A window scored from the table: what evaluate() reports but the line lists.
struct WindowScore : SpinOutcome {
    float total = 0;              // the sum of the lines in bet multiples, added up as evaluate() does
    std::int64_t hundredths = 0;  // the sum in hundredths of the bet
    int won = 0;                  // lines that won
    // The winning lines (0-based) in order, and their slots in the table: the first `won` entries (the
    // rest is left unset, as a window is scored many millions of times).
    std::array<std::uint8_t, kMaxLines> line;
    std::array<std::uint32_t, kMaxLines> slot;
};

class LineTable {
public:
    struct Entry {
        float value = 0;              // score_line's value, bet multiples (0: the line does not win)
        std::int32_t hundredths = 0;  // the same in hundredths of the bet, exactly
    };

    explicit LineTable(int machine);

    int machine() const { return machine_; }
    int lines() const { return lines_; }
    // Where the entry of a line with these cells sits: cells as line_cells gives them, each read as a
    // blank when the machine cannot show it, as score_line reads them.
    std::size_t slot(int line, bool free_spin, const std::array<int, 4>& cells) const {
        return offset_[free_spin ? 1 : 0][static_cast<std::size_t>(line)] + index(cells);
    }
    const Entry& entry(std::size_t slot) const { return entries_[slot]; }
    std::size_t size() const { return entries_.size(); }

    // The window cells some line reads, in window order, and the largest value each shows (a cell
    // above it, or below 0, reads as a blank).
    std::span<const int> used_cells() const { return {used_.data(), static_cast<std::size_t>(n_used_)}; }
    int cell_limit(int cell) const { return limit_[static_cast<std::size_t>(cell)]; }

    // Calls f(slot, line, free_spin, cells) once for every slot, with a line and cells it stands for.
    template <class F>
    void each_slot(F&& f) const {
        for (const Table& t : tables_) {
            for (std::size_t i = 0; i < t.size; ++i) f(t.offset + i, t.line, t.free_spin, cells_of(i));
        }
    }

private:
    friend WindowScore score_window(const LineTable&, const SlotWindow&, int, int);

    static constexpr int kNoCell = 12;  // the window cell of a line's missing fourth cell: always blank
    struct LineShape {
        std::array<int, 4> at{kNoCell, kNoCell, kNoCell, kNoCell};  // window cells, as line_cells reads
    };
    // Lines that start on the same two window cells and share a table: whether any of them can win is
    // one look-up by those two cells.
    struct Head {
        int p0 = 0, p1 = 0;
        std::size_t alive_at = 0;
        std::uint64_t lines = 0;  // bit per line
    };
    struct Table {
        std::size_t offset = 0, size = 0;
        int line = 0;
        bool free_spin = false;
    };
    std::size_t index(const std::array<int, 4>& cells) const {
        std::size_t i = 0;
        for (std::size_t k = 0; k < 4; ++k) {
            const int v = cells[k];
            i = i * static_cast<std::size_t>(base_[k]) +
                static_cast<std::size_t>(v >= 0 && v < base_[k] ? v : 0);
        }
        return i;
    }
    std::array<int, 4> cells_of(std::size_t i) const;

    int machine_ = 1;
    int lines_ = 1;
    std::array<int, 4> base_{};             // values each cell can take (0 .. base - 1)
    std::size_t tail_ = 1;                  // entries that share their first two cells
    std::array<int, kNoCell + 1> limit_{};  // the largest value each window cell shows; others are blank
    std::array<int, kNoCell> used_{};       // the window cells some line reads: the first n_used_
    int n_used_ = 0;
    std::array<LineShape, kMaxLines> shape_{};
    std::array<std::array<std::size_t, kMaxLines>, 2> offset_{};  // by free spin, line
    std::array<std::vector<Head>, 2> heads_;                      // by free spin
    std::vector<Table> tables_;                                   // one per distinct set of values
    std::vector<Entry> entries_;
    std::vector<std::uint8_t> alive_;  // by table, then the first two cells: some entry wins
};

// The line table of a machine (an id outside 1..9: machine 1's), built on first use and kept.
const LineTable& line_table(int machine);

// As evaluate(t.machine(), window, spinfree, freeold).
WindowScore score_window(const LineTable& t, const SlotWindow& window, int spinfree, int freeold);

}  // namespace zel
