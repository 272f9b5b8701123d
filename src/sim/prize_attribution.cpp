// The row each machine's line rules pay from, tried in the rules' order (the first rule that matches
// decides the line), with the factor that turns the row into the line's value.
#include "sim/prize_attribution.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <initializer_list>

#include "slots/rules/evaluation.h"
#include "slots/rules/machine_catalogue.h"

namespace zel::sim {
namespace {

// Finds the prize row behind a line and the factor that scales it. prize_row_of cleans up to four
// cells into a Line, hands it to its machine's function and empties any result whose row is
// missing or worth nothing. Within a machine's function the first matching test decides, so moving
// a test can change the row. Most functions set the wilds aside with Others and turn the remaining
// symbol into a row through lookup, where kNone marks a symbol without one.
constexpr int kNone = -1;

struct Line {
    int s1 = 0, s2 = 0, s3 = 0, s4 = 0;
    // Counts the first three cells only; s4 is left to the machines that read it.
    int count(int v) const { return (s1 == v) + (s2 == v) + (s3 == v); }
    // Three blanks (0) are not a three of a kind.
    bool three() const { return s1 != 0 && s1 == s2 && s2 == s3; }
    bool all_in(std::initializer_list<int> set) const { return in(s1, set) && in(s2, set) && in(s3, set); }
    static bool in(int v, std::initializer_list<int> set) {
        return std::find(set.begin(), set.end(), v) != set.end();
    }
};

bool bar(int s) {
    return s >= 1 && s <= 3;
}

// The line's symbols other than the wilds, in reel order.
struct Others {
    std::array<int, 3> v{};
    int n = 0;
    Others(const Line& c, std::initializer_list<int> wilds) {
        for (int s : {c.s1, c.s2, c.s3}) {
            if (!Line::in(s, wilds)) v[static_cast<std::size_t>(n++)] = s;
        }
    }
    bool same_symbol() const {
        return n > 0 && v[0] != 0 && std::all_of(v.begin(), v.begin() + n, [&](int s) { return s == v[0]; });
    }
    bool bars() const { return n > 0 && std::all_of(v.begin(), v.begin() + n, bar); }
};

PrizeRow row(int r, float f = 1) {
    return {r, f};
}
// A symbol outside the table gives kNone instead of reading past its end.
template <std::size_t N>
int lookup(const std::array<int, N>& table, int s) {
    return s >= 0 && static_cast<std::size_t>(s) < N ? table[static_cast<std::size_t>(s)] : kNone;
}

// Exact lines are tried before the mixed sets that contain them: 1, 2, 3 takes row 5, while 3, 2,
// 1 falls through to row 11. Likewise 4, 4, 4 takes row 3 before the mix of 4, 5 and 6 can claim
// it.
PrizeRow machine1(const Line& c) {
    if (c.s1 == 6 && c.s2 == 5 && c.s3 == 4) return row(0);
    if (c.three()) return row(lookup(std::array{kNone, 9, 7, 6, 3, 2, 1}, c.s1));
    if (c.s1 == 1 && c.s2 == 2 && c.s3 == 3) return row(5);
    if (c.all_in({4, 5, 6})) return row(4);
    if (c.all_in({1, 2, 3})) return row(11);
    if (Line::in(c.s1, {1, 6}) && Line::in(c.s2, {2, 5}) && Line::in(c.s3, {3, 4})) return row(8);
    if (c.all_in({1, 6}) || c.all_in({2, 5}) || c.all_in({3, 4})) return row(10);
    return {};
}

PrizeRow machine2(const Line& c) {
    // Rows for a symbol completed by the wild 7, which can differ from a natural three: 3, 3, 3
    // takes row 5, but 7, 3, 3 takes row 4 at factor 6 and 7, 7, 3 takes it at 12.
    const std::array pair{kNone, 7, 6, 4, 7, 2, 1, 0};
    if (c.three()) return row(lookup(std::array{kNone, 7, 6, 5, 7, 3, 2, 0}, c.s1));
    const Others o(c, {7});
    if (o.n == 1) return o.v[0] == 0 ? row(1) : row(lookup(pair, o.v[0]), 12);
    if (o.n == 2) {
        const int x = o.v[0], y = o.v[1];
        if (x != 0 && x == y) return row(lookup(pair, x), 6);
        if (Line::in(x, {1, 2, 3, 5}) && Line::in(y, {1, 2, 3, 5})) return row(8, 6);
        if ((x == 5 && y == 6) || (x == 6 && y == 5)) return row(7, 6);
        if (x == 4 || y == 4) return row(8, 6);
        return {};
    }
    // No wild is left from here on: three 7s were caught by three(), and one or two by the
    // branches above.
    if (c.all_in({1, 2, 3, 5})) return row(8);
    if (c.all_in({5, 6})) return row(4);
    if (c.count(4) == 2) return row(8);
    if (c.count(4) == 1) return row(9);
    return {};
}

PrizeRow machine3(const Line& c, int line_index) {
    const std::array rows{kNone, 6, 5, 4, 6, 3, kNone};
    // Three wilds pay a different row depending on which line they fall on.
    if (c.count(6) == 3) return row(line_index == 1 ? 1 : line_index == 2 ? 0 : 2);
    if (c.three()) return row(lookup(rows, c.s1));
    const Others o(c, {6});
    // Two wilds beside a blank pay nothing here, unlike on machine 2.
    if (o.n == 1) return o.v[0] == 0 ? PrizeRow{} : row(lookup(rows, o.v[0]), 4);
    if (o.n == 2) {
        const int x = o.v[0], y = o.v[1];
        if (x != 0 && x == y) return row(lookup(rows, x), 2);
        if (bar(x) && bar(y)) return row(8, 2);
        if (x == 4 || y == 4) return row(8, 2);
        return {};
    }
    if (o.bars()) return row(8);
    if (c.count(4) == 2) return row(8);
    if (c.count(4) == 1) return row(10);
    return {};
}

PrizeRow machine4(const Line& c) {
    const std::array rows{kNone, 5, 4, 3, 2, 1, 0, kNone, kNone, kNone};
    const auto wild_factor = [](int s) { return s == 5 ? 2.0f : 3.0f; };
    // With 7, 8 or 9 in the middle only the outer cells decide. For example 6, 8, 3 takes row 3 at
    // factor 3, and 5, 8, 3 the same row at 2.
    if (Line::in(c.s2, {7, 8, 9})) {
        const int x = c.s1, y = c.s3;
        if (x != 0 && x == y) return row(lookup(rows, x));
        const bool xw = Line::in(x, {5, 6}), yw = Line::in(y, {5, 6});
        if (xw && y != 0 && !yw) return row(lookup(rows, y), wild_factor(x));
        if (yw && x != 0 && !xw) return row(lookup(rows, x), wild_factor(y));
        if (bar(x) && bar(y)) return row(6);
        if (xw && yw) return row(1, 3);
        return {};
    }
    if (c.three()) return row(lookup(rows, c.s1));
    const int sixes = c.count(6);
    const int m = 2 * c.count(5) + 3 * sixes;
    const Others o(c, {5, 6});
    // Only mixes of 5 and 6 get here, since equal ones went to three(); with one or two 6s the
    // factor is 3 or 6.
    if (o.n == 0) return row(1, static_cast<float>(3 * sixes));
    const float f = m > 0 ? static_cast<float>(m) : 1.0f;
    if (o.same_symbol()) return row(lookup(rows, o.v[0]), f);
    if (o.bars()) return row(6, f);
    return {};
}

PrizeRow machine5(const Line& c) {
    const float m = machine5_multiplier(c.s4);
    if (c.count(6) == 3) return row(0, m);
    const Others o(c, {6});
    if (o.same_symbol()) return row(lookup(std::array{kNone, 4, 3, 2, 4, 1, kNone}, o.v[0]), m);
    if (o.bars()) return row(5, m);
    const int fours = c.count(4);
    // Wild 6s help a 4 reach the pair, so 4, 6, 0 takes row 5, while a lone 4 falls to row 6.
    if (fours >= 1 && fours + c.count(6) >= 2) return row(5, m);
    if (fours == 1) return row(6, m);
    return {};
}

PrizeRow machine6(const Line& c) {
    if (c.three()) return row(lookup(std::array{kNone, 6, 4, 3, 2, 1, 0}, c.s1));
    if (c.all_in({1, 2, 3})) return row(8);
    // 6s count from the left only: 6, 6, 2 takes row 5 and 6, 2, 6 row 7, but 2, 6, 6 pays
    // nothing.
    if (c.s1 == 6 && c.s2 == 6) return row(5);
    if (c.s1 == 6) return row(7);
    return {};
}

PrizeRow machine7(const Line& c) {
    if (c.three()) return row(std::abs(c.s1 - 6));
    // A 7 in the middle stands in for the outer pair: 4, 7, 4 takes row |4 - 6| = 2, as 4, 4, 4
    // does.
    if (c.s2 == 7 && c.s1 != 0 && c.s1 == c.s3) return row(std::abs(c.s1 - 6));
    return {};
}

PrizeRow machine8(const Line& c, bool free_spin) {
    const auto wild = [](int s) { return s == 8 || s == 9; };
    // Row 3 belongs to lines of wilds, so symbols 1 to 3 map to rows 0 to 2 and those from 4 up
    // keep their own number.
    const auto row_of = [](int s) { return s <= 3 ? s - 1 : s; };
    const std::array first{c.s1, c.s2, c.s3};
    if (std::any_of(first.begin(), first.end(), [](int s) { return s == 0 || s == 10; })) return {};
    int s = 0;
    for (int v : first) {
        if (wild(v)) continue;
        if (s != 0 && v != s) return {};
        s = v;
    }
    // Each 9 adds 3, the fourth cell's included: two 9s give 6, doubled to 12 in a free spin.
    const int nines = c.count(9) + (c.s4 == 9);
    float mult = nines > 0 ? 3.0f * static_cast<float>(nines) : 1.0f;
    if (free_spin) mult *= 2;
    // Three wilds take the fourth cell's symbol: 8, 9, 8 with a 5 pays row 5 at 5 * 3 = 15 outside
    // free spins.
    if (s == 0) {
        if (wild(c.s4)) return row(3, 5 * mult);
        if (c.s4 >= 1 && c.s4 <= 7) return row(row_of(c.s4), 5 * mult);
        return row(3, mult);
    }
    // The fourth cell can only raise a line that already pays; a mismatch there leaves the plain
    // factor.
    if (wild(c.s4) || c.s4 == s) return row(row_of(s), 5 * mult);
    return row(row_of(s), mult);
}

PrizeRow machine9(const Line& c) {
    const std::array rows{kNone, 4, 3, 2, 5, 1, kNone, kNone};
    // A 7 on the third wheel cancels the line, whatever the other two show.
    if (c.s3 == 7) return {};
    const int sixes = c.count(6);
    if (sixes == 3) return row(0);
    const Others o(c, {6});
    // sixes is at most 2 here, which keeps the index in range: 6, 2, 2 takes row 3 at factor 3,
    // and 6, 6, 2 at 6.
    if (o.same_symbol())
        return row(lookup(rows, o.v[0]), std::array{1.0f, 3.0f, 6.0f}[static_cast<std::size_t>(sixes)]);
    const float f = sixes == 1 ? 3.0f : 1.0f;
    if (o.bars() && sixes <= 1) return row(6, f);
    const int fours = c.count(4);
    if (fours >= 1 && fours + sixes == 2) return row(7, f);
    if (fours == 1 && sixes == 0) return row(8);
    return {};
}

// A value the machine has no symbol for reads as a blank, as in the evaluation.
int clean(int v, int limit) {
    return v >= 0 && v <= limit ? v : 0;
}

}  // namespace

PrizeRow prize_row_of(int machine, std::span<const int> cells, int line_index, bool free_spin) {
    const MachineInfo& info = machine_info(machine);
    machine = info.id;
    const auto at = [&](std::size_t i, int limit) { return i < cells.size() ? clean(cells[i], limit) : 0; };
    // A limit of 0 makes the fourth cell read as blank on machines other than 5 and 8.
    const int fourth = machine == 5 ? 9 : (machine == 8 ? info.n_symbol : 0);
    const Line c{at(0, info.n_symbol), at(1, info.n_symbol), at(2, info.n_symbol), at(3, fourth)};
    PrizeRow r;
    switch (machine) {
        case 1:
            r = machine1(c);
            break;
        case 2:
            r = machine2(c);
            break;
        case 3:
            r = machine3(c, line_index);
            break;
        case 4:
            r = machine4(c);
            break;
        case 5:
            r = machine5(c);
            break;
        case 6:
            r = machine6(c);
            break;
        case 7:
            r = machine7(c);
            break;
        case 8:
            r = machine8(c, free_spin);
            break;
        case 9:
            r = machine9(c);
            break;
        default:
            break;
    }
    const auto rows = prize_rows(machine);
    // A row the machine lacks, or a factor of 0 (machine 5's blank multiplier), pays nothing.
    if (r.row < 0 || static_cast<std::size_t>(r.row) >= rows.size() || r.factor == 0 ||
        rows[static_cast<std::size_t>(r.row)] == 0) {
        return {};
    }
    return r;
}

}  // namespace zel::sim
