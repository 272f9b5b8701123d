// A machine's weight table as the store holds it under "M" + id, read when the machine opens.
#pragma once

#include "slots/rules/weight_table.h"
#include "state/pref_store.h"

namespace zel {

// The table stored under "M" + id; when it is missing, not text or malformed the machine's default table
// is used and one diagnostic line names the key and the reason. An id outside 1..9 gets machine 1's
// default table. The store is never changed.
WeightTable load_weight_table(const PrefStore& store, int machine);

}  // namespace zel
