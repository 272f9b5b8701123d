// The cell of every draw value of a reel, worked out once by draw_index.
#include "slots/rules/cell_draw.h"

#include <algorithm>

namespace zel {

CellDraw::CellDraw(const WeightTable& table, int reel)
    : total_(draw_total(table, reel)), reel_(reel), table_(table) {
    // A total of 0 or less draws nothing and reads value 0.
    const int n = std::max(1, total_);
    if (n > kMaxTabled) return;
    cells_.resize(static_cast<std::size_t>(n));
    for (int r0 = 0; r0 < n; ++r0)
        cells_[static_cast<std::size_t>(r0)] = static_cast<std::uint8_t>(draw_index(table, reel, r0) + 1);
}

}  // namespace zel
