// The line rules of the nine machines and the evaluation of a stopped window.
#include "slots/rules/evaluation.h"

#include <algorithm>
#include <cstdlib>
#include <initializer_list>

#include "slots/rules/machine_catalogue.h"
#include "slots/rules/paylines.h"

namespace zel {
namespace {

// The order of the rows matters, not their size: the machine functions below pick them by
// position, and machine 3's table is not even sorted. Moving a value changes what a combination
// pays.
constexpr std::array<float, 12> kPrizes1{200, 75, 50, 25, 16, 12, 8, 5, 4, 3, 2, 1};
constexpr std::array<float, 10> kPrizes2{100, 20, 7, 6, 5, 4, 3, 2, 1, 0.5f};
constexpr std::array<float, 11> kPrizes3{50, 100, 200, 10, 5, 3, 2, 2, 1, 1, 0.5f};
constexpr std::array<float, 7> kPrizes4{100, 25, 5, 3, 2, 1, 0.5f};
constexpr std::array<float, 7> kPrizes5{15, 5, 2, 1, 0.5f, 0.2f, 0.1f};
constexpr std::array<float, 9> kPrizes6{50, 25, 15, 10, 7, 3, 1.5f, 1, 0.5f};
constexpr std::array<float, 6> kPrizes7{20, 7, 5, 3, 2.5f, 2};
constexpr std::array<float, 8> kPrizes8{0.1f, 0.2f, 0.3f, 0.5f, 0.8f, 1.5f, 3, 5};
constexpr std::array<float, 9> kPrizes9{400, 40, 20, 10, 5, 5, 2.5f, 2.5f, 1};

// Indexed by the cell on the multiplier reel. Cell 0 gives factor 0, so a blank there cancels the
// whole line; the length of this table also sets the highest cell value that clean_cells accepts.
constexpr std::array<float, 10> kMachine5Multipliers{0, 1, 2, 3, 4, 5, 7, 10, 15, 25};

// Machine 8's scatter count and the free spins it gives: 2 -> 2 ... 8 -> 100, anything else none.
constexpr std::array<int, 9> kScatterFreeSpins{0, 0, 2, 5, 15, 25, 40, 60, 100};

// Negative on purpose: the row tables below can hold it for blanks and unpaid symbols, and Prizes
// turns it into 0 without a special case.
constexpr int kNoRow = -1;

// Prize row n of a machine; a row the machine does not have (kNoRow included) is worth nothing.
class Prizes {
public:
    explicit Prizes(int machine) : rows_(prize_rows(machine)) {}
    float operator()(int n) const {
        return n >= 0 && static_cast<std::size_t>(n) < rows_.size() ? rows_[static_cast<std::size_t>(n)]
                                                                    : 0.0f;
    }

private:
    std::span<const float> rows_;
};

// One line's symbols, reel 1 first; the fourth entry is machine 8's fourth reel or machine 5's multiplier.
struct Cells {
    int s1 = 0, s2 = 0, s3 = 0, s4 = 0;

    // Looks at the first three cells only; machine 8 has to add its fourth reel itself.
    int count(int v) const { return (s1 == v) + (s2 == v) + (s3 == v); }
    bool all_in(std::initializer_list<int> set) const { return in(s1, set) && in(s2, set) && in(s3, set); }
    bool three_of_a_kind() const { return s1 != 0 && s1 == s2 && s2 == s3; }

    static bool in(int v, std::initializer_list<int> set) {
        return std::find(set.begin(), set.end(), v) != set.end();
    }
};

bool is_bar(int s) {
    return s >= 1 && s <= 3;
}
bool same_symbol(int a, int b) {
    return a != 0 && a == b;
}

// The symbols of a line other than `wild`, in reel order.
struct Rest {
    // Filled from the front, so entries from n onwards stay 0 and must not be read as symbols.
    std::array<int, 3> v{};
    int n = 0;

    Rest(const Cells& c, std::initializer_list<int> wilds) {
        for (int s : {c.s1, c.s2, c.s3}) {
            if (!Cells::in(s, wilds)) v[static_cast<std::size_t>(n++)] = s;
        }
    }
    bool empty() const { return n == 0; }
    // All equal and not blank (true for a single symbol).
    bool all_same_symbol() const {
        if (n == 0 || v[0] == 0) return false;
        return std::all_of(v.begin(), v.begin() + n, [&](int s) { return s == v[0]; });
    }
    // The n > 0 test matters because all_of is true for an empty range, which would make a line of
    // nothing but wilds count as bars.
    bool all_bars() const { return n > 0 && std::all_of(v.begin(), v.begin() + n, is_bar); }
};

// Machine 1: bars 1-3 and sevens 4-6 in red (1, 6), white (2, 5) and blue (3, 4).
float machine1(const Cells& c, const Prizes& p) {
    // The tests run from the most specific to the loosest, because the lines overlap. 6, 5, 4 also
    // satisfies the all-sevens test and would pay 16 there instead of 200; likewise 1, 2, 3 pays
    // 12 before the any-bars test could give it 1.
    if (c.s1 == 6 && c.s2 == 5 && c.s3 == 4) return p(0);
    if (c.three_of_a_kind()) {
        // Indexed by symbol: 6 leads to row 1 and pays 75, 1 leads to row 9 and pays 3. Entry 0 is
        // a filler, as three_of_a_kind rejects blanks.
        constexpr std::array<int, 7> kRow{kNoRow, 9, 7, 6, 3, 2, 1};
        return p(kRow[static_cast<std::size_t>(c.s1)]);
    }
    if (c.s1 == 1 && c.s2 == 2 && c.s3 == 3) return p(5);
    if (c.all_in({4, 5, 6})) return p(4);
    if (c.all_in({1, 2, 3})) return p(11);
    if (Cells::in(c.s1, {1, 6}) && Cells::in(c.s2, {2, 5}) && Cells::in(c.s3, {3, 4})) return p(8);
    if (c.all_in({1, 6}) || c.all_in({2, 5}) || c.all_in({3, 4})) return p(10);
    return 0;
}

// Machine 2: 7 is wild and multiplies by 6 per wild.
float machine2(const Cells& c, const Prizes& p) {
    // Lines completed by wilds use this table and natural triples use kRow, and the two differ for
    // 3, 5 and 6. Three 5s pay 6, while 5, 7, 5 takes row 2 and pays 7 * 6 = 42.
    constexpr std::array<int, 8> kPairRow{kNoRow, 7, 6, 4, 7, 2, 1, 0};
    const auto pair_row = [&](int s) { return p(kPairRow[static_cast<std::size_t>(s)]); };
    if (c.three_of_a_kind()) {
        constexpr std::array<int, 8> kRow{kNoRow, 7, 6, 5, 7, 3, 2, 0};
        return p(kRow[static_cast<std::size_t>(c.s1)]);
    }
    const Rest rest(c, {7});
    // Two wilds add up to 12 rather than multiplying to 36: 7, 7, 1 pays 2 * 12 = 24. With a blank
    // as the third cell the line pays row 1, 20, without a multiplier.
    if (rest.n == 1) return rest.v[0] == 0 ? p(1) : pair_row(rest.v[0]) * 12;
    if (rest.n == 2) {
        const int x = rest.v[0], y = rest.v[1];
        if (same_symbol(x, y)) return pair_row(x) * 6;
        if (Cells::in(x, {1, 2, 3, 5}) && Cells::in(y, {1, 2, 3, 5})) return p(8) * 6;
        if ((x == 5 && y == 6) || (x == 6 && y == 5)) return p(7) * 6;
        // One 4 beside one wild pays whatever the third cell is, a blank included: 1 * 6 = 6.
        if (x == 4 || y == 4) return p(8) * 6;
        return 0;
    }
    // No wild is left on the line from here on: three were paid as a triple and one or two
    // returned above.
    if (c.all_in({1, 2, 3, 5})) return p(8);
    if (c.all_in({5, 6})) return p(4);
    if (c.count(4) == 2) return p(8);
    if (c.count(4) == 1) return p(9);
    return 0;
}

// Machine 3: 6 is wild and multiplies by 2 per wild; three wilds pay by line.
float machine3(const Cells& c, int line_index, const Prizes& p) {
    constexpr std::array<int, 7> kRow{kNoRow, 6, 5, 4, 6, 3, kNoRow};
    const auto row = [&](int s) { return p(kRow[static_cast<std::size_t>(s)]); };
    // Has to precede the triple test, because 6 has no row of its own and would pay 0 there. The
    // line index picks the prize: index 1 pays 100, index 2 pays 50, the others 200.
    if (c.count(6) == 3) {
        if (line_index == 1) return p(1);
        if (line_index == 2) return p(0);
        return p(2);
    }
    if (c.three_of_a_kind()) return row(c.s1);
    const Rest rest(c, {6});
    // Here the wild factors multiply, 2 * 2 = 4, so 6, 6, 5 pays 10 * 4 = 40. Unlike on machine 2,
    // a blank beside two wilds pays nothing.
    if (rest.n == 1) return rest.v[0] == 0 ? 0 : row(rest.v[0]) * 4;
    if (rest.n == 2) {
        const int x = rest.v[0], y = rest.v[1];
        if (same_symbol(x, y)) return row(x) * 2;
        if (is_bar(x) && is_bar(y)) return p(8) * 2;
        if (x == 4 || y == 4) return p(8) * 2;
        return 0;
    }
    if (rest.all_bars()) return p(8);
    if (c.count(4) == 2) return p(8);
    if (c.count(4) == 1) return p(10);
    return 0;
}

// Machine 4: 5 and 6 are wild (x2 and x3, added); 7, 8 and 9 on the middle reel are wild without a
// multiplier. Symbols 7-9 have no row of their own, so away from the middle reel they never pay.
float machine4(const Cells& c, const Prizes& p) {
    constexpr std::array<int, 10> kRow{kNoRow, 5, 4, 3, 2, 1, 0, kNoRow, kNoRow, kNoRow};
    const auto row = [&](int s) { return p(kRow[static_cast<std::size_t>(s)]); };
    const auto wild_factor = [](int s) { return s == 5 ? 2.0f : 3.0f; };
    // The middle symbol stands in for either neighbour, so only the outer two decide. 6, 8, 6 pays
    // the full 100 of three 6s, and 5, 7, 3 pays row 3 doubled, 3 * 2 = 6.
    if (Cells::in(c.s2, {7, 8, 9})) {
        const int x = c.s1, y = c.s3;
        if (same_symbol(x, y)) return row(x);
        const bool x_wild = Cells::in(x, {5, 6}), y_wild = Cells::in(y, {5, 6});
        if (x_wild && y != 0 && !y_wild) return row(y) * wild_factor(x);
        if (y_wild && x != 0 && !x_wild) return row(x) * wild_factor(y);
        if (is_bar(x) && is_bar(y)) return p(6);  // equal bars were paid above
        if (x_wild && y_wild) return p(1) * 3;    // {5, 6}: equal wilds were paid above
        return 0;
    }
    if (c.three_of_a_kind()) return row(c.s1);
    const int sixes = c.count(6);
    // Each 5 adds 2 and each 6 adds 3, so 5, 6, 3 pays 3 * (2 + 3) = 15.
    const float m = static_cast<float>(2 * c.count(5) + 3 * sixes);
    const Rest rest(c, {5, 6});
    // Mixed wilds only, as equal ones were paid above, so there is at least one 6 and the product
    // is not zero. The 5s add nothing here: 5, 5, 6 pays 25 * 3 = 75 and 5, 6, 6 pays 150.
    if (rest.empty()) return p(1) * static_cast<float>(3 * sixes);
    // Without wilds the sum is 0, which would wipe out an ordinary line, so it becomes 1.
    const float factor = m > 0 ? m : 1.0f;
    if (rest.all_same_symbol()) return row(rest.v[0]) * factor;
    if (rest.all_bars()) return p(6) * factor;
    return 0;
}

// Machine 5: 6 is wild; the multiplier reel multiplies the line.
float machine5(const Cells& c, const Prizes& p) {
    constexpr std::array<int, 7> kRow{kNoRow, 4, 3, 2, 4, 1, kNoRow};
    const float m = machine5_multiplier(c.s4);
    // Tested before Rest is used: with three wilds Rest is empty and none of its tests would pay.
    if (c.count(6) == 3) return p(0) * m;
    const Rest rest(c, {6});
    // Wilds substitute here without multiplying. 6, 6, 5 with multiplier cell 7 pays 5 * 10 = 50.
    if (rest.all_same_symbol()) return p(kRow[static_cast<std::size_t>(rest.v[0])]) * m;
    if (rest.all_bars()) return p(5) * m;
    const int fours = c.count(4);
    // At least one 4 is needed, and wilds may make up the second: 4, 6 and a blank pay 0.2 before
    // the multiplier. A lone 4 without a wild falls through to 0.1.
    if (fours >= 1 && fours + c.count(6) >= 2) return p(5) * m;
    if (fours == 1) return p(6) * m;
    return 0;
}

// Machine 6: no wild.
float machine6(const Cells& c, const Prizes& p) {
    if (c.three_of_a_kind()) {
        constexpr std::array<int, 7> kRow{kNoRow, 6, 4, 3, 2, 1, 0};
        return p(kRow[static_cast<std::size_t>(c.s1)]);
    }
    if (c.all_in({1, 2, 3})) return p(8);
    // 6s count from reel 1 only, and the longer run is tested first: 6, 6 and another symbol pay
    // 3, a single leading 6 pays 1, and a blank followed by two 6s pays nothing.
    if (c.s1 == 6 && c.s2 == 6) return p(5);
    if (c.s1 == 6) return p(7);
    return 0;
}

// Machine 7 pays three of a kind and the hydra bonus's starting cash; its respins are decided by
// evaluate. A blank never matches anything here (machine 7 always stops on symbols).
float machine7_prize(int s, const Prizes& p) {
    // Counts down from symbol 6 at row 0 to symbol 1 at row 5. 7 folds back to row 1, the same 7
    // that symbol 5 pays, and a blank gives row 6, past the end of the table and so worth 0.
    return p(std::abs(s - 6));
}

float machine7(const Cells& c, const Prizes& p) {
    if (c.three_of_a_kind()) return machine7_prize(c.s1, p);
    // The same condition sets hydra_bonus in machine7_respin. Change both together, or the bonus
    // would start without its cash.
    if (c.s2 == 7 && same_symbol(c.s1, c.s3)) return machine7_prize(c.s1, p);
    return 0;
}

// Machine 8: 8 and 9 are wild, each 9 on the line triples it, 10 is the scatter.
float machine8(const Cells& c, bool free_spin, const Prizes& p, int& count) {
    count = 0;
    const auto wild = [](int s) { return s == 8 || s == 9; };
    // Skips row 3, which belongs to three wilds: symbols 1-3 use rows 0-2 and symbols 4-7 use rows
    // 4-7.
    const auto row = [&](int s) { return p(s <= 3 ? s - 1 : s); };
    const std::array<int, 3> first{c.s1, c.s2, c.s3};
    // A blank or scatter among the first three reels breaks the line; on the fourth reel it merely
    // keeps the line at three.
    if (std::any_of(first.begin(), first.end(), [](int s) { return s == 0 || s == 10; })) return 0;
    int s = 0;
    for (int v : first) {
        if (wild(v)) continue;
        // The non-wild symbols must agree. s stays 0 when all three are wild, and the fourth reel
        // then decides what they stand for.
        if (s != 0 && v != s) return 0;
        s = v;
    }
    const int nines = c.count(9) + (c.s4 == 9);
    // Factors of several 9s add up: 9, 9, 1, 2 pays 0.1 * 6 = 0.6, not times 9. A 9 on the fourth
    // reel counts too.
    float multiplier = nines > 0 ? 3.0f * static_cast<float>(nines) : 1.0f;
    if (free_spin) multiplier *= 2;
    if (s == 0) {  // three wilds
        if (wild(c.s4)) {
            count = 4;
            return p(3) * 5 * multiplier;
        }
        if (c.s4 >= 1 && c.s4 <= 7) {
            count = 4;
            // Three wilds take on the fourth reel's symbol, so 8, 8, 8, 7 pays row 7 as four of a
            // kind, 5 * 5 = 25.
            return row(c.s4) * 5 * multiplier;
        }
        count = 3;
        return p(3) * multiplier;
    }
    if (wild(c.s4) || c.s4 == s) {
        count = 4;
        return row(s) * 5 * multiplier;
    }
    count = 3;
    return row(s) * multiplier;
}

// Machine 9: 6 is wild and triples per wild; 7 on the third reel is the banknote bonus, not a line win.
float machine9(const Cells& c, const Prizes& p) {
    constexpr std::array<int, 8> kRow{kNoRow, 4, 3, 2, 5, 1, kNoRow, kNoRow};
    if (c.s3 == 7) return 0;
    const int sixes = c.count(6);
    // With three wilds Rest is empty and would match nothing below, so the top row is paid here.
    if (sixes == 3) return p(0);
    const Rest rest(c, {6});
    if (rest.all_same_symbol()) {
        // Indexed by the number of wilds, 0 to 2: 6, 6, 5 pays 40 * 6 = 240.
        constexpr std::array<float, 3> kWildFactor{1, 3, 6};
        return p(kRow[static_cast<std::size_t>(rest.v[0])]) * kWildFactor[static_cast<std::size_t>(sixes)];
    }
    const float factor = sixes == 1 ? 3.0f : 1.0f;
    if (rest.all_bars() && sixes <= 1) return p(6) * factor;
    const int fours = c.count(4);
    // Exactly one 4 with one wild, or two 4s, reach this with the third cell free: 4, 6, 1 pays
    // 2.5 * 3 = 7.5, while 4, 4, 1 pays 2.5.
    if (fours >= 1 && fours + sixes == 2) return p(7) * factor;
    if (fours == 1 && sixes == 0) return p(8);
    return 0;
}

// A value the machine cannot show (a broken window) reads as a blank, so it can never win.
int clean_symbol(int v, int limit) {
    // The machines use symbols directly as indexes into their row tables, so this limit also keeps
    // those reads in range. Raising a machine's n_symbol means extending its tables as well.
    return v >= 0 && v <= limit ? v : 0;
}

Cells clean_cells(int machine, std::span<const int> cells) {
    const MachineInfo& info = machine_info(machine);
    const auto at = [&](std::size_t i, int limit) {
        return i < cells.size() ? clean_symbol(cells[i], limit) : 0;
    };
    // Machines without a fourth cell get limit 0, which forces it to a blank.
    const int fourth_limit =
        machine == 5 ? static_cast<int>(kMachine5Multipliers.size()) - 1 : (machine == 8 ? info.n_symbol : 0);
    return {at(0, info.n_symbol), at(1, info.n_symbol), at(2, info.n_symbol), at(3, fourth_limit)};
}

std::string join_nonzero(const Evaluation& e, int lines, bool with_counts) {
    std::string out;
    for (int i = 0; i < lines; ++i) {
        const auto k = static_cast<std::size_t>(i);
        if (e.ganas[k] == 0) continue;
        if (!out.empty()) out += ':';
        out += std::to_string(with_counts ? e.numcomb[k] : i);
    }
    return out;
}

// Machine 7's respins and the end of a running one, for the middle line s1, s2, s3.
void machine7_respin(SpinOutcome& e, const Cells& c, int spinfree) {
    const bool respin_running = spinfree > 0;
    if (c.three_of_a_kind()) {
        e.end_respin = true;
    } else if (c.s2 == 7 && same_symbol(c.s1, c.s3)) {
        e.end_respin = true;
        e.hydra_bonus = true;
    } else if (respin_running) {
        e.end_respin = true;  // a respin is evaluated once, whatever it shows
    } else if (c.s2 == 7) {
        // A 7 in the middle is tested before the pairs, so 1, 7, 7 gives 3. For a pair the value
        // is the 0-based reel that does not match: 5, 5, 2 gives 2.
        e.respin = 3;
    } else if (same_symbol(c.s1, c.s2)) {
        e.respin = 2;
    } else if (same_symbol(c.s1, c.s3)) {
        e.respin = 1;
    } else if (same_symbol(c.s2, c.s3)) {
        e.respin = 0;
    }
}

}  // namespace

std::span<const float> prize_rows(int machine) {
    // Goes through the catalogue's id, with machine 1 as the fallback. The span points at static
    // tables, so callers may keep it.
    switch (machine_info(machine).id) {
        case 2:
            return kPrizes2;
        case 3:
            return kPrizes3;
        case 4:
            return kPrizes4;
        case 5:
            return kPrizes5;
        case 6:
            return kPrizes6;
        case 7:
            return kPrizes7;
        case 8:
            return kPrizes8;
        case 9:
            return kPrizes9;
        default:
            return kPrizes1;
    }
}

float machine5_multiplier(int multiplier_id) {
    if (multiplier_id < 0 || static_cast<std::size_t>(multiplier_id) >= kMachine5Multipliers.size()) return 0;
    return kMachine5Multipliers[static_cast<std::size_t>(multiplier_id)];
}

// The cases exclude each other, so the result is 0 or 1: 5, 5, 5 and 6, 6, 5 and 6, 5, 5 each give
// 1. A blank on any reel gives 0, since the line could then not be completed by matching.
int machine5_suspense_pauses(int s1, int s2, int s3) {
    if (s1 == 0 || s2 == 0 || s3 == 0) return 0;
    int pauses = 0;
    if (s1 == s2 && s2 == s3) ++pauses;
    const int sixes = (s1 == 6) + (s2 == 6) + (s3 == 6);
    if (sixes == 2) ++pauses;
    if (sixes == 1) pauses += (s1 == s2) + (s1 == s3) + (s2 == s3);
    return pauses;
}

float score_line(int machine, std::span<const int> cells, int line_index, bool free_spin, int* count) {
    // The id is settled once, so the cell limits, the prize rows and the switch all refer to the
    // same machine.
    machine = machine_info(machine).id;
    const Cells c = clean_cells(machine, cells);
    const Prizes p(machine);
    int counted = 0;
    float value = 0;
    switch (machine) {
        case 1:
            value = machine1(c, p);
            break;
        case 2:
            value = machine2(c, p);
            break;
        case 3:
            value = machine3(c, line_index, p);
            break;
        case 4:
            value = machine4(c, p);
            break;
        case 5:
            value = machine5(c, p);
            break;
        case 6:
            value = machine6(c, p);
            break;
        case 7:
            value = machine7(c, p);
            break;
        case 8:
            value = machine8(c, free_spin, p, counted);
            break;
        case 9:
            value = machine9(c, p);
            break;
    }
    // A line worth 0 reports no matched cells, even if machine 8 had counted some. Machines other
    // than 8 report 0 here.
    if (count) *count = value > 0 ? counted : 0;
    return value;
}

std::array<int, 4> line_cells(int machine, const SlotWindow& window, int line) {
    std::array<int, 4> cells{};
    if (machine == 8) {
        const std::array<int, 4>& at = machine8_line(line);
        for (std::size_t i = 0; i < 4; ++i) cells[i] = window[static_cast<std::size_t>(at[i])];
    } else {
        const std::array<int, 3>& at = three_reel_line(line);
        for (std::size_t i = 0; i < 3; ++i) cells[i] = window[static_cast<std::size_t>(at[i])];
        // The same cell is attached to each line, so one multiplier applies to all of them.
        if (machine == 5) cells[3] = window[10];  // the multiplier reel's middle row
    }
    return cells;
}

// Decides what follows the spin apart from line prizes. `e` must arrive fresh, because scatters
// are added to whatever it already holds.
void settle_outcome(int machine, const SlotWindow& window, int spinfree, bool line_won, SpinOutcome& e) {
    const Cells middle = clean_cells(machine, std::array{window[1], window[4], window[7]});
    switch (machine) {
        case 4:
            if (Cells::in(middle.s2, {7, 8, 9})) {
                // The first landing grants 1, 3 or 5 spins for 7, 8 or 9 and announces them. While
                // spins remain, the symbol still standing there takes one off instead of granting
                // again.
                if (spinfree > 0) {
                    e.free_spins = -1;  // the held symbol uses up one free spin per spin
                } else {
                    e.free_spins = middle.s2 == 7 ? 1 : (middle.s2 == 8 ? 3 : 5);
                    e.free_spins_banner = true;
                }
            }
            break;
        case 7:
            machine7_respin(e, middle, spinfree);
            break;
        case 8:
            // Lines 1-3 cover every cell once, so this counts each scatter in the window once.
            {
                const int limit = machine_info(8).n_symbol;
                for (int v : window) e.scatters += clean_symbol(v, limit) == 10;
            }
            break;
        case 9:
            e.banknote_bonus = middle.s3 == 7;
            break;
        default:
            break;
    }

    // Two scatters make a win on machine 8 even when no line pays, so a win can have a total of 0.
    e.win = line_won || (machine == 8 && e.scatters >= 2);
    if (e.win && machine == 8) {
        const auto s = static_cast<std::size_t>(e.scatters);
        // A line win with fewer than two scatters reads 0 from the table. The banner is left out
        // when spins are already running.
        e.free_spins = s < kScatterFreeSpins.size() ? kScatterFreeSpins[s] : 0;
        e.free_spins_banner = e.free_spins > 0 && spinfree <= 0;
    }
}

Evaluation evaluate(int machine, const SlotWindow& window, int spinfree, int freeold) {
    machine = machine_info(machine).id;
    Evaluation e;
    const int lines = scored_lines(machine);
    bool line_won = false;
    for (int line = 0; line < lines; ++line) {
        const auto k = static_cast<std::size_t>(line);
        const std::array<int, 4> cells = line_cells(machine, window, line);
        int counted = 0;
        // Doubling follows `freeold`, while settle_outcome works with `spinfree`; keep the two
        // apart, as the last free spin may already have been taken off the running count.
        e.ganas[k] = score_line(machine, cells, line, freeold > 0, &counted);
        e.numcomb[k] = counted;
        line_won = line_won || e.ganas[k] > 0;
    }

    settle_outcome(machine, window, spinfree, line_won, e);
    // A losing spin leaves with total 0 and no line texts, but the respin, bonus and free-spin
    // fields set by settle_outcome still stand.
    if (!e.win) return e;
    for (int line = 0; line < lines; ++line) e.total += e.ganas[static_cast<std::size_t>(line)];
    e.lines = join_nonzero(e, lines, false);
    if (machine == 8) e.counts = join_nonzero(e, lines, true);
    return e;
}

}  // namespace zel
