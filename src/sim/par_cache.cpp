// Exact sheets kept by what they depend on.
#include "sim/par_cache.h"

#include "sim/reel_model.h"
#include "slots/rules/machine_catalogue.h"

namespace zel::sim {

// Looks a sheet up by everything its figures depend on, and calls exact_par only when no entry
// exists.
ParSheet ParCache::sheet(int machine, const WeightTable& table, int threshold, const ExactOptions& options) {
    machine = machine_info(machine).id;
    // Where the threshold changes nothing, all thresholds share key 0.
    const int key_threshold = threshold_matters(machine) ? threshold : 0;
    const Key key{machine,       table.cumulative, table.total,          table.n_multi_now,
                  key_threshold, options.pay.bet,  options.bonus.player, options.bonus.stand_ins};
    auto it = sheets_.find(key);
    if (it == sheets_.end()) {
        it = sheets_.emplace(key, exact_par(machine, table, threshold, options)).first;
        ++solved_;
    }
    ParSheet s = it->second;
    // The stored sheet may come from another request, so the copy gets this call's threshold and
    // options.
    s.threshold = threshold;
    s.options = options;
    return s;
}

}  // namespace zel::sim
