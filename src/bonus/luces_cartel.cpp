/*
 * Repaints the ring of bulbs on each step from a phase that cycles through 0, 1 and 2.
 */
#include "bonus/luces_cartel.h"

#include "engine/game_object.h"

namespace zel {

void LUCES_CARTEL::remap(const CloneMap& map) {
    for (SpriteRenderer*& s : Luces) s = remapped(s, map);
}

void LUCES_CARTEL::start() {
    count = 0;
    paso();
    invoke_repeating([this] { paso(); }, velocidad, velocidad);
}

void LUCES_CARTEL::paso() {
    count = (count + 1) % 3;
    const int n = static_cast<int>(Luces.size());
    if (n == 0) return;
    auto set = [this, n](int i, std::size_t picture) {
        if (SpriteRenderer* s = Luces[static_cast<std::size_t>(i % n)]) s->sprite = bombillas[picture];
    };
    // Indexes wrap round the ring. With 9 bulbs and phase 1, the lit ones are 18, 21 and 24 modulo
    // 9, which are bulbs 0, 3 and 6.
    for (int m = 0; 3 * m <= n - 1; ++m) {
        set(15 + 3 * m + count, 0);
        set(16 + 3 * m + count, 0);
        set(17 + 3 * m + count, 1);
    }
}

}  // namespace zel
