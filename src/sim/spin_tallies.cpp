// Per paid spin records and their sums.
#include "sim/spin_tallies.h"

#include <algorithm>
#include <bit>

#include "sim/prize_attribution.h"
#include "slots/rules/paylines.h"

namespace zel::sim {
namespace {

// Adding zero changes neither sum, and the number of samples is not kept here but handed to
// estimate(n) later, so zeros can be skipped.
void add_nonzero(Tally& t, double x) {
    if (x != 0) {
        t.sum += x;
        t.sum2 += x * x;
    }
}

}  // namespace

// Finds the prize row of each paying line from its cells, since the value alone can fit several
// rows. A freeold above 0 marks the spin as free for that lookup.
void PaidSpinRecord::add_lines(int machine, const SlotWindow& window, const Evaluation& e, SpinKind kind,
                               int freeold) {
    if (!e.win || e.hydra_bonus) return;
    const int lines = scored_lines(machine);
    for (int line = 0; line < lines; ++line) {
        const float v = e.ganas[static_cast<std::size_t>(line)];
        if (v <= 0) continue;
        const PrizeRow pr = prize_row_of(machine, line_cells(machine, window, line), line, freeold > 0);
        // A line without a row, or with one past the fixed arrays, is left out of the row counts.
        if (pr.row < 0 || static_cast<std::size_t>(pr.row) >= kMaxPrizeRows) continue;
        add_row(static_cast<std::size_t>(pr.row), v, kind == SpinKind::Paid);
    }
}

// Takes one finished record per paid spin, chain included. `n` grows for every record because it
// is the divisor of nearly all figures.
void SpinTallies::add(const PaidSpinRecord& r) {
    ++n;
    // Most paid spins pay and start nothing: every sum below would only add zeros.
    if (r.pay == 0 && r.rows_hit == 0 && !r.free_trigger && !r.respin_trigger && r.hydra == 0 &&
        r.banknote == 0 && r.free_spins == 0 && r.respins == 0) {
        // Bin 0 holds the spins that pay nothing. A new field summed below must also be covered by
        // the test above, or its spins without pay would be lost.
        ++histogram.count[0];
        return;
    }
    pay.add(r.pay);
    add_nonzero(base, r.base);
    add_nonzero(free, r.free);
    add_nonzero(respin, r.respin);
    add_nonzero(bonus, r.bonus);
    add_nonzero(hit, r.pay > 0 ? 1 : 0);
    add_nonzero(base_hit, r.base_hit ? 1 : 0);
    add_nonzero(free_trigger, r.free_trigger ? 1 : 0);
    add_nonzero(respin_trigger, r.respin_trigger ? 1 : 0);
    add_nonzero(hydra, r.hydra);
    add_nonzero(banknote, r.banknote);
    add_nonzero(free_spins, r.free_spins);
    add_nonzero(respins, r.respins);
    // Sampled only when a chain started, so its mean is per chain, while free_spins above is
    // averaged over all paid spins.
    if (r.free_trigger) free_chain.add(r.free_spins);
    if (r.respin_trigger) respin_chain.add(r.respins);
    // Visits only the set bits, since the other row entries of the record are uninitialised. rows
    // & (rows - 1) clears the lowest bit: 0b100010 gives row 1, then row 5.
    for (std::uint32_t rows = r.rows_hit; rows != 0; rows &= rows - 1) {
        const auto i = static_cast<std::size_t>(std::countr_zero(rows));
        add_nonzero(row_base[i], r.row_base[i]);
        add_nonzero(row_lines[i], r.row_lines[i]);
        add_nonzero(row_pay[i], r.row_pay[i]);
    }
    histogram.add(r.pay);
    max_pay = std::max(max_pay, r.pay);
}

// Joins tallies gathered separately; `o` is left unchanged. A tally added to the struct must be
// added here as well, or its share from `o` disappears.
void SpinTallies::merge(const SpinTallies& o) {
    n += o.n;
    pay.merge(o.pay);
    // The pairs hold pointers, so the copies made by the loop still change this object's tallies.
    // The first entry spells out std::pair to give the list its type.
    for (auto [a, b] : {std::pair{&base, &o.base},
                        {&free, &o.free},
                        {&respin, &o.respin},
                        {&bonus, &o.bonus},
                        {&hit, &o.hit},
                        {&base_hit, &o.base_hit},
                        {&free_trigger, &o.free_trigger},
                        {&respin_trigger, &o.respin_trigger},
                        {&hydra, &o.hydra},
                        {&banknote, &o.banknote},
                        {&free_spins, &o.free_spins},
                        {&respins, &o.respins},
                        {&free_chain, &o.free_chain},
                        {&respin_chain, &o.respin_chain}}) {
        a->merge(*b);
    }
    for (std::size_t i = 0; i < kMaxPrizeRows; ++i) {
        row_base[i].merge(o.row_base[i]);
        row_lines[i].merge(o.row_lines[i]);
        row_pay[i].merge(o.row_pay[i]);
    }
    histogram.merge(o.histogram);
    max_pay = std::max(max_pay, o.max_pay);
}

// Turns the sums into means with their error, per paid spin unless noted.
Figures SpinTallies::figures(int machine) const {
    Figures f;
    f.rtp = pay.mean(n);
    f.rtp_base = base.estimate(n);
    f.rtp_free = free.estimate(n);
    f.rtp_respin = respin.estimate(n);
    f.rtp_bonus = bonus.estimate(n);
    f.hit_frequency = hit.estimate(n);
    f.base_hit_frequency = base_hit.estimate(n);
    f.sd = pay.sd(n);
    f.free_spin_trigger = free_trigger.estimate(n);
    f.respin_trigger = respin_trigger.estimate(n);
    f.hydra = hydra.estimate(n);
    f.banknote = banknote.estimate(n);
    f.free_spins = free_spins.estimate(n);
    f.respins = respins.estimate(n);
    // No `n` is passed: the two chain lengths are averaged over their own samples, one per chain.
    f.free_chain = free_chain.estimate();
    f.respin_chain = respin_chain.estimate();
    const auto prizes = prize_rows(machine);
    // Rows that never won are still listed, so row numbers match the paytable up to kMaxPrizeRows.
    for (std::size_t r = 0; r < prizes.size() && r < kMaxPrizeRows; ++r) {
        RowFigures row;
        row.row = static_cast<int>(r);
        row.prize = prizes[r];
        row.base_chance = row_base[r].estimate(n);
        row.lines = row_lines[r].estimate(n);
        row.rtp = row_pay[r].estimate(n);
        f.rows.push_back(row);
    }
    return f;
}

}  // namespace zel::sim
