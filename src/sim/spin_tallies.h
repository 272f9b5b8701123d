// What one paid spin with its chain came to, and the sums over many of them that become the sampled
// figures; shared by the Monte Carlo and the game-path run so both report alike.
#pragma once

#include <array>
#include <cstdint>

#include "sim/figures.h"
#include "sim/line_rows.h"
#include "sim/spin_chain.h"
#include "sim/tally.h"
#include "slots/rules/evaluation.h"
#include "slots/rules/line_table.h"

namespace zel::sim {

inline constexpr std::size_t kMaxPrizeRows = 14;

struct PaidSpinRecord {
    double pay = 0;  // everything the paid spin and its chain paid, bet multiples
    double base = 0, free = 0, respin = 0, bonus = 0;
    bool base_hit = false, free_trigger = false, respin_trigger = false;
    int hydra = 0, banknote = 0, free_spins = 0, respins = 0;
    // By prize row, valid only for the rows in rows_hit (a record is made for every paid spin, and most
    // hit no row at all, so the others are left unset).
    std::array<int, kMaxPrizeRows> row_base, row_lines;
    std::array<double, kMaxPrizeRows> row_pay;
    std::uint32_t rows_hit = 0;  // bit r: row r has a winning line

    // Counts one winning line of row r (below kMaxPrizeRows) worth `value`.
    void add_row(std::size_t r, double value, bool paid) {
        if (!(rows_hit & (1u << r))) {
            rows_hit |= 1u << r;
            row_base[r] = row_lines[r] = 0;
            row_pay[r] = 0;
        }
        row_lines[r] += 1;
        row_pay[r] += value;
        if (paid) row_base[r] += 1;
    }

    // Adds the winning lines of one evaluated spin of the chain to the row counts (not the hydra bonus's
    // starting line, which the bonus pays).
    void add_lines(int machine, const SlotWindow& window, const Evaluation& e, SpinKind kind, int freeold);
    // The same for a window scored from the line table (a WindowScore, or a TabledScore looked up), the
    // rows looked up by slot.
    template <class Score>
    void add_lines(const Score& s, const LineTable& table, const LineRows& rows, SpinKind kind) {
        if (!s.win || s.hydra_bonus) return;
        for (int k = 0; k < s.won; ++k) {
            const std::size_t slot = s.slot[static_cast<std::size_t>(k)];
            const int row = rows.row(slot);
            if (row < 0 || static_cast<std::size_t>(row) >= kMaxPrizeRows) continue;
            add_row(static_cast<std::size_t>(row), table.entry(slot).value, kind == SpinKind::Paid);
        }
    }
};

struct SpinTallies {
    std::int64_t n = 0;
    PayMoments pay;
    Tally base, free, respin, bonus, hit, base_hit, free_trigger, respin_trigger, hydra, banknote, free_spins,
        respins;
    Tally free_chain, respin_chain;  // one sample per chain
    std::array<Tally, kMaxPrizeRows> row_base, row_lines, row_pay;
    WinHistogram histogram;
    double max_pay = 0;

    void add(const PaidSpinRecord& r);
    void merge(const SpinTallies& o);
    Figures figures(int machine) const;
};

}  // namespace zel::sim
