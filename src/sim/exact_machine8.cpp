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
#include "sim/prize_attribution.h"
#include "sim/reel_model.h"
#include "slots/rules/evaluation.h"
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

struct Tables {
    std::vector<double> paid, free;  // line value by cell_index, bet multiples
    std::vector<int> paid_row, free_row;
};

Tables line_tables() {
    Tables t;
    const std::size_t n = cell_index(kValues - 1, kValues - 1, kValues - 1, kValues - 1) + 1;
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
                    // The value is what the evaluation scores; the line index only matters to machine 3.
                    t.paid[i] =
                        static_cast<double>(std::llround(score_line(8, cells, 0, false) * 100.0)) / 100.0;
                    t.free[i] =
                        static_cast<double>(std::llround(score_line(8, cells, 0, true) * 100.0)) / 100.0;
                    t.paid_row[i] = prize_row_of(8, cells, 0, false).row;
                    t.free_row[i] = prize_row_of(8, cells, 0, true).row;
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
    const std::vector<Column> fourth_on = columns(dist[3], false);
    const std::vector<Column> fourth_off = columns(dist[3], true);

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
                // The lines' values by the fourth wheel's row and cell.
                double up[3][kValues] = {}, uf[3][kValues] = {};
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
                        up[r4][v] += tables.paid[base + v];
                        uf[r4][v] += tables.free[base + v];
                    }
                }
                for (const auto& [hueco, pp] : g.fourth) {
                    const std::vector<Column>& ds = hueco ? fourth_off : fourth_on;
                    for (const Column& D : ds) {
                        const double q = pabc * pp * D.p;
                        const auto x = static_cast<std::size_t>(D.rows[0]);
                        const auto m = static_cast<std::size_t>(D.rows[1]);
                        const auto y = static_cast<std::size_t>(D.rows[2]);
                        const double wp = pay.pay(up[0][x] + up[1][m] + up[2][y]);
                        const double wf = pay.pay(uf[0][x] + uf[1][m] + uf[2][y]);
                        const auto s = static_cast<std::size_t>(sabc + D.scatters);
                        acc.p[s] += q;
                        acc.w[s] += q * wp;
                        acc.w2[s] += q * wp * wp;
                        if (wp == 0) acc.zero[s] += q;
                        acc.fw[s] += q * wf;
                        acc.fw2[s] += q * wf * wf;
                        if (wf == 0) acc.fzero[s] += q;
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
