#include "bonus/pf_coin.h"

#include "engine/game_object.h"

namespace zel {

void pf_coin::start() {
    MISIZEORIGEN = object().transform().local_scale().x;
    MISIZE = MISIZEORIGEN;
    // A coin with no size (or a mirrored one) has nothing sensible to grow to.
    if (!(MISIZEORIGEN > 0)) return;
    tick_ = invoke_repeating([this] { grow(); }, 0.05, 0.05);
}

void pf_coin::grow() {
    Transform& t = object().transform();
    const Vec3 s = t.local_scale();
    const float limit = 2 * MISIZEORIGEN;
    if (s.x * 1.02f >= limit) {
        // The last step lands exactly on twice the start, whatever the other axes started at.
        const float k = limit / s.x;
        t.set_local_scale(s * k);
        MISIZE = limit;
        tick_.cancel();
        return;
    }
    t.set_local_scale(s * 1.02f);
    MISIZE = t.local_scale().x;
}

}  // namespace zel
