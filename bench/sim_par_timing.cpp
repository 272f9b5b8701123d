// The exact par sheets on one thread: the whole `zelvano-sim par --all --threads 1` (every machine at
// every threshold, at the lowest bet and with the bonus stand-ins, as docs/par.md is made), then one
// sheet of each machine at threshold 25. Best of three runs each, as the machine is shared.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "app/zelvano_sim/sim_cli.h"
#include "sim/exact_par.h"
#include "slots/rules/default_weight_tables.h"
#include "slots/rules/machine_catalogue.h"

namespace {

constexpr int kRepeats = 3;

double best_seconds(const std::function<void()>& f) {
    double best = 1e30;
    for (int k = 0; k < kRepeats; ++k) {
        const auto t0 = std::chrono::steady_clock::now();
        f();
        best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    }
    return best;
}

}  // namespace

int main() {
    std::size_t length = 0;
    const double all = best_seconds([&] {
        std::ostringstream out, err;
        zel::sim::run_sim_cli({"par", "--all", "--threads", "1"}, out, err, false);
        length = out.str().size();
    });
    std::printf("zelvano-sim par --all --threads 1: %.3f s (%zu characters of report)\n", all, length);
    std::printf("one sheet at threshold 25, one thread:\n");
    for (int m = 1; m <= zel::kMachineCount; ++m) {
        const zel::WeightTable t = *zel::parse_weight_table(m, zel::default_weight_table(m));
        zel::sim::ExactOptions x;
        x.threads = 1;
        const double s = best_seconds([&] { (void)zel::sim::exact_par(m, t, 25, x); });
        std::printf("  machine %d: %8.1f ms\n", m, s * 1000);
    }
    return 0;
}
