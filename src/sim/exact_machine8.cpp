// Machine 8 exactly. Its 35 lines over four wheels that each stop on one of 110 ways give 146 million
// windows, too many to score one by one on every change of a table. Two things make it quick without
// losing exactness: a line's value depends only on its four cells, so score_line is tabled once for all
// 11^4 cells; and for fixed first three wheels the lines add up per row of the fourth wheel, so each of
// that wheel's 110 ways costs three look-ups. The free spins then form a branching count: every free
// spin turns all wheels, so each one is worth the same and its own free spins are more of the same.
#include <algorithm>
#include <atomic>
#include <cmath>
#include <map>
#include <thread>

#include "sim/exact_detail.h"
#include "sim/line_rows.h"
#include "sim/reel_model.h"
#include "slots/rules/evaluation.h"
#include "slots/rules/line_table.h"
#include "slots/rules/paylines.h"

namespace zel::sim::detail {
namespace {

constexpr int kValues = 11;  // cell values 0 (blank) .. 10 (scatter)
constexpr int kScatter = 10;
constexpr int kMaxScatters = 8;  // four wheels, at most two cells each
constexpr int kLines = kMaxLines;

constexpr std::size_t cell_index(int c1, int c2, int c3, int c4) {
    return static_cast<std::size_t>(((c1 * kValues + c2) * kValues + c3) * kValues + c4);
}

struct Column {
    std::array<int, 3> rows{};
    double p = 0;
    int scatters = 0;
};

std::vector<Column> columns(const CellDistribution& d, bool hueco) {
    std::vector<Column> out;
    const std::vector<int> values = d.values();
    if (!hueco) {
        for (int v : values)
            out.push_back({{0, v, 0}, d.p[static_cast<std::size_t>(v)], v == kScatter ? 1 : 0});
    } else {
        for (int a : values) {
            for (int b : values) {
                out.push_back({{a, 0, b},
                               d.p[static_cast<std::size_t>(a)] * d.p[static_cast<std::size_t>(b)],
                               (a == kScatter) + (b == kScatter)});
            }
        }
    }
    return out;
}

// Sums over the windows with a given number of scatters: chance, and for the pay of a paid and of a free
// spin its first and second moments, the chance it is 0 and the chance it is above 0.
struct ByScatters {
    std::array<double, kMaxScatters + 1> p{}, w{}, w2{}, zero{}, fw{}, fw2{}, fzero{};
    void add(const ByScatters& o) {
        for (std::size_t s = 0; s <= kMaxScatters; ++s) {
            p[s] += o.p[s];
            w[s] += o.w[s];
            w2[s] += o.w2[s];
            zero[s] += o.zero[s];
            fw[s] += o.fw[s];
            fw2[s] += o.fw2[s];
            fzero[s] += o.fzero[s];
        }
    }
};

// The line values by cell_index, from the machine's line table: in hundredths of the bet for the sums
// (exact, so no rounding per window), in bet multiples for the rows' return, and the rows.
struct Tables {
    std::vector<std::int32_t> paid_h, free_h;
    std::vector<double> paid, free;
    std::vector<int> paid_row, free_row;
};

Tables line_tables() {
    const LineTable& lines = line_table(8);
    const LineRows& rows = line_rows(8);
    Tables t;
    const std::size_t n = cell_index(kValues - 1, kValues - 1, kValues - 1, kValues - 1) + 1;
    t.paid_h.assign(n, 0);
    t.free_h.assign(n, 0);
    t.paid.assign(n, 0);
    t.free.assign(n, 0);
    t.paid_row.assign(n, -1);
    t.free_row.assign(n, -1);
    for (int c1 = 0; c1 < kValues; ++c1) {
        for (int c2 = 0; c2 < kValues; ++c2) {
            for (int c3 = 0; c3 < kValues; ++c3) {
                for (int c4 = 0; c4 < kValues; ++c4) {
                    const std::array<int, 4> cells{c1, c2, c3, c4};
                    const std::size_t i = cell_index(c1, c2, c3, c4);
                    // Every line of machine 8 scores alike, so line 0 stands for all.
                    const std::size_t paid = lines.slot(0, false, cells), free = lines.slot(0, true, cells);
                    t.paid_h[i] = lines.entry(paid).hundredths;
                    t.free_h[i] = lines.entry(free).hundredths;
                    t.paid[i] = static_cast<double>(t.paid_h[i]) / 100.0;
                    t.free[i] = static_cast<double>(t.free_h[i]) / 100.0;
                    t.paid_row[i] = rows.row(paid);
                    t.free_row[i] = rows.row(free);
                }
            }
        }
    }
    return t;
}

// Free spins a spin with s scatters and no line win gives, asked of the evaluation itself.
std::array<int, kMaxScatters + 1> free_spins_by_scatters() {
    std::array<int, kMaxScatters + 1> out{};
    for (int s = 0; s <= kMaxScatters; ++s) {
        SlotWindow w{};
        // Scatters on the outer rows, one per wheel first: no line can win with a scatter on it.
        const std::array<int, kMaxScatters> cells{0, 3, 6, 9, 2, 5, 8, 11};
        for (int k = 0; k < s; ++k)
            w[static_cast<std::size_t>(cells[static_cast<std::size_t>(k)])] = kScatter;
        const Evaluation e = evaluate(8, w, 0, 0);
        out[static_cast<std::size_t>(s)] = e.win ? e.free_spins : 0;
    }
    return out;
}

struct LineRows {
    std::array<std::array<int, 4>, kLines> row{};  // row of each line on each wheel
};

LineRows line_rows() {
    LineRows l;
    for (int line = 0; line < kLines; ++line) {
        const std::array<int, 4>& cells = machine8_line(line);
        for (std::size_t r = 0; r < 4; ++r)
            l.row[static_cast<std::size_t>(line)][r] = cells[r] - 3 * static_cast<int>(r);
    }
    return l;
}

// The fourth wheel's columns in one stop mode, by how many scatters they show, with their chances summed.
struct FourthWheel {
    std::array<std::vector<Column>, 3> columns;
    std::array<double, 3> p{};
};

FourthWheel fourth_wheel(const std::vector<Column>& all) {
    FourthWheel f;
    for (const Column& c : all) {
        const auto d = static_cast<std::size_t>(c.scatters);
        f.columns[d].push_back(c);
        f.p[d] += c.p;
    }
    return f;
}

// One group of patterns sharing the first three wheels' modes.
struct Group {
    std::array<bool, 3> hueco{};
    std::vector<std::pair<bool, double>> fourth;  // the fourth wheel's mode and the pattern's chance
};

}  // namespace

void machine8_totals(const WeightTable& table, const ExactOptions& options, ChainTotals& totals,
                     PaidExtras& extras) {
    const Tables tables = line_tables();
    const std::array<int, kMaxScatters + 1> awarded = free_spins_by_scatters();
    const LineRows lr = line_rows();
    std::array<CellDistribution, 4> dist;
    for (int r = 0; r < 4; ++r) dist[static_cast<std::size_t>(r)] = cell_distribution(table, r);
    const std::vector<StopPattern> patterns = stop_patterns(8, 0);

    std::map<std::array<bool, 3>, Group> groups;
    for (const StopPattern& p : patterns) {
        Group& g = groups[{p.hueco[0], p.hueco[1], p.hueco[2]}];
        g.hueco = {p.hueco[0], p.hueco[1], p.hueco[2]};
        g.fourth.push_back({p.hueco[3], p.p});
    }
    const PayRule pay = options.pay;

    // The work: every group's first wheel columns, one task each, summed in a fixed order.
    struct Task {
        const Group* group;
        std::size_t a;
    };
    std::vector<Task> tasks;
    std::map<const Group*, std::array<std::vector<Column>, 4>> cols;
    for (const auto& [key, g] : groups) {
        auto& c = cols[&g];
        for (std::size_t r = 0; r < 3; ++r) c[r] = columns(dist[r], g.hueco[r]);
        c[3] = {};
        for (std::size_t a = 0; a < c[0].size(); ++a) tasks.push_back({&g, a});
    }
    const FourthWheel fourth_on = fourth_wheel(columns(dist[3], false));
    const FourthWheel fourth_off = fourth_wheel(columns(dist[3], true));

    std::vector<ByScatters> results(tasks.size());
    auto run_task = [&](std::size_t t) {
        const Group& g = *tasks[t].group;
        const auto& c = cols.at(&g);
        const Column& A = c[0][tasks[t].a];
        ByScatters acc;
        for (const Column& B : c[1]) {
            for (const Column& C : c[2]) {
                const double pabc = A.p * B.p * C.p;
                const int sabc = A.scatters + B.scatters + C.scatters;
                // The lines' values by the fourth wheel's row and cell, in hundredths of the bet.
                std::int32_t up[3][kValues] = {}, uf[3][kValues] = {};
                for (int line = 0; line < kLines; ++line) {
                    const auto& rows = lr.row[static_cast<std::size_t>(line)];
                    const int c1 = A.rows[static_cast<std::size_t>(rows[0])];
                    const int c2 = B.rows[static_cast<std::size_t>(rows[1])];
                    const int c3 = C.rows[static_cast<std::size_t>(rows[2])];
                    if (c1 == 0 || c2 == 0 || c3 == 0 || c1 == kScatter || c2 == kScatter || c3 == kScatter)
                        continue;
                    const std::size_t base = cell_index(c1, c2, c3, 0);
                    const auto r4 = static_cast<std::size_t>(rows[3]);
                    for (std::size_t v = 0; v < kValues; ++v) {
                        up[r4][v] += tables.paid_h[base + v];
                        uf[r4][v] += tables.free_h[base + v];
                    }
                }
                bool any_win = false;
                for (std::size_t r = 0; r < 3; ++r) {
                    for (std::size_t v = 0; v < kValues; ++v)
                        any_win = any_win || up[r][v] != 0 || uf[r][v] != 0;
                }
                for (const auto& [hueco, pp] : g.fourth) {
                    const FourthWheel& fw = hueco ? fourth_off : fourth_on;
                    const double q0 = pabc * pp;
                    for (std::size_t d = 0; d < fw.p.size(); ++d) {
                        if (fw.columns[d].empty()) continue;
                        // Sums over the fourth wheel's columns with d scatters, weighted by their chance.
                        double w = 0, w2 = 0, zero = 0, f = 0, f2 = 0, fzero = 0;
                        if (!any_win) {
                            zero = fzero = fw.p[d];
                        } else {
                            for (const Column& D : fw.columns[d]) {
                                const auto x = static_cast<std::size_t>(D.rows[0]);
                                const auto m = static_cast<std::size_t>(D.rows[1]);
                                const auto y = static_cast<std::size_t>(D.rows[2]);
                                const double wp = pay.pay_hundredths(up[0][x] + up[1][m] + up[2][y]);
                                const double wf = pay.pay_hundredths(uf[0][x] + uf[1][m] + uf[2][y]);
                                w += D.p * wp;
                                w2 += D.p * wp * wp;
                                zero += wp == 0 ? D.p : 0.0;
                                f += D.p * wf;
                                f2 += D.p * wf * wf;
                                fzero += wf == 0 ? D.p : 0.0;
                            }
                        }
                        const auto s = static_cast<std::size_t>(sabc) + d;
                        acc.p[s] += q0 * fw.p[d];
                        acc.w[s] += q0 * w;
                        acc.w2[s] += q0 * w2;
                        acc.zero[s] += q0 * zero;
                        acc.fw[s] += q0 * f;
                        acc.fw2[s] += q0 * f2;
                        acc.fzero[s] += q0 * fzero;
                    }
                }
            }
        }
        results[t] = acc;
    };

    unsigned threads =
        options.threads > 0 ? static_cast<unsigned>(options.threads) : std::thread::hardware_concurrency();
    threads = std::max(1u, std::min<unsigned>(threads, static_cast<unsigned>(tasks.size())));
    std::atomic<std::size_t> next{0};
    std::vector<std::thread> pool;
    for (unsigned k = 0; k < threads; ++k) {
        pool.emplace_back([&] {
            for (std::size_t t = next++; t < tasks.size(); t = next++) run_task(t);
        });
    }
    for (std::thread& th : pool) th.join();
    ByScatters sum;
    for (const ByScatters& r : results) sum.add(r);

    // Paid spin (0) and free spin (f): W the lines' pay, F the free spins it awards.
    double a0 = 0, b0 = 0, f0 = 0, f20 = 0, wf0 = 0, hit0 = 0, trigger0 = 0;
    double af = 0, bf = 0, ff = 0, f2f = 0, wff = 0;
    for (std::size_t s = 0; s <= kMaxScatters; ++s) {
        const double fs = awarded[s];
        a0 += sum.w[s];
        b0 += sum.w2[s];
        f0 += sum.p[s] * fs;
        f20 += sum.p[s] * fs * fs;
        wf0 += sum.w[s] * fs;
        hit0 += sum.p[s] - sum.zero[s];
        if (fs > 0) trigger0 += sum.p[s];
        af += sum.fw[s];
        bf += sum.fw2[s];
        ff += sum.p[s] * fs;
        f2f += sum.p[s] * fs * fs;
        wff += sum.fw[s] * fs;
    }
    if (ff >= 1)
        throw ParError("a free spin gives on average " + std::to_string(ff) + " free spins: they never end");
    // One free spin with all it leads to: T = W + the T of each free spin it gives.
    const double m = af / (1 - ff);
    const double t2 = (bf + 2 * wff * m + (f2f - ff) * m * m) / (1 - ff);
    // The chance that T pays nothing solves z = sum over s of P(W = 0, s) z^F(s).
    double z = 0;
    for (int i = 0; i < 10000; ++i) {
        double nz = 0;
        for (std::size_t s = 0; s <= kMaxScatters; ++s) nz += sum.fzero[s] * std::pow(z, awarded[s]);
        if (std::abs(nz - z) < 1e-17) {
            z = nz;
            break;
        }
        z = nz;
    }
    double zero = 0;
    for (std::size_t s = 0; s <= kMaxScatters; ++s) zero += sum.zero[s] * std::pow(z, awarded[s]);

    totals = ChainTotals{};
    totals.pay = a0 + f0 * m;
    totals.pay2 = b0 + 2 * wf0 * m + f0 * t2 + (f20 - f0) * m * m;
    totals.zero = zero;
    totals.base = a0;
    totals.free = f0 * m;
    totals.free_spins = f0 / (1 - ff);
    extras = PaidExtras{};
    extras.base_hit = hit0;
    extras.free_trigger = trigger0;

    // The prize rows, line by line: a line's four cells sit on four wheels whose modes the pattern fixes.
    const std::size_t nrows = prize_rows(8).size();
    std::vector<double> paid_lines(nrows, 0), paid_pay(nrows, 0), free_lines(nrows, 0), free_pay(nrows, 0);
    for (const StopPattern& p : patterns) {
        for (int line = 0; line < kLines; ++line) {
            std::array<std::array<double, kValues>, 4> q{};
            for (std::size_t r = 0; r < 4; ++r) {
                const int row = lr.row[static_cast<std::size_t>(line)][r];
                const bool shows = p.hueco[r] ? row != 1 : row == 1;
                if (!shows) {
                    q[r][0] = 1;
                    continue;
                }
                for (int v : dist[r].values())
                    q[r][static_cast<std::size_t>(v)] = dist[r].p[static_cast<std::size_t>(v)];
            }
            for (int c1 = 1; c1 < kValues; ++c1) {
                if (q[0][static_cast<std::size_t>(c1)] == 0) continue;
                for (int c2 = 1; c2 < kValues; ++c2) {
                    const double p12 =
                        q[0][static_cast<std::size_t>(c1)] * q[1][static_cast<std::size_t>(c2)];
                    if (p12 == 0) continue;
                    for (int c3 = 1; c3 < kValues; ++c3) {
                        const double p123 = p12 * q[2][static_cast<std::size_t>(c3)];
                        if (p123 == 0) continue;
                        for (int c4 = 0; c4 < kValues; ++c4) {
                            const double pl = p.p * p123 * q[3][static_cast<std::size_t>(c4)];
                            if (pl == 0) continue;
                            const std::size_t i = cell_index(c1, c2, c3, c4);
                            if (tables.paid_row[i] >= 0) {
                                paid_lines[static_cast<std::size_t>(tables.paid_row[i])] += pl;
                                paid_pay[static_cast<std::size_t>(tables.paid_row[i])] += pl * tables.paid[i];
                            }
                            if (tables.free_row[i] >= 0) {
                                free_lines[static_cast<std::size_t>(tables.free_row[i])] += pl;
                                free_pay[static_cast<std::size_t>(tables.free_row[i])] += pl * tables.free[i];
                            }
                        }
                    }
                }
            }
        }
    }
    extras.base_row_lines = paid_lines;
    totals.row_lines.assign(nrows, 0);
    totals.row_pay.assign(nrows, 0);
    for (std::size_t r = 0; r < nrows; ++r) {
        totals.row_lines[r] = paid_lines[r] + totals.free_spins * free_lines[r];
        totals.row_pay[r] = paid_pay[r] + totals.free_spins * free_pay[r];
    }
}

}  // namespace zel::sim::detail
