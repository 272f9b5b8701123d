/*
 * Derives the blink from one tick counter by taking remainders, so the colours change at different
 * rates while the caller's state carries the counter and the swell between ticks.
 */
#include "lobby/rules/neon_cycle.h"

#include <algorithm>

namespace zel::lobby {

Color coloroColor(int r, int g, int b, int a) {
    auto c = [](int v) { return std::clamp(static_cast<float>(v) / 255.0f, 0.0f, 1.0f); };
    return {c(r), c(g), c(b), c(a)};
}

NeonColours neon_tick(NeonState& st) {
    ++st.pasando;
    if (st.pasando % 15 == 0) st.valor = st.valor == 0 ? 50 : 0;
    NeonColours out;
    const int phase = st.pasando % 4;
    if (phase == 0) out.accent = true;
    if (phase == 2) out.accent = false;
    const int valor2 = st.pasando % 2 == 0 ? 14 : 0;
    const int s = valor2 + st.valor;
    out.glow = coloroColor(s + 195, s + 195, 120 - s / 2, 255);
    // valor2 is 0 or 14, so the alpha is 190 or 22.
    if (st.pasando % 3 == 0) out.tube = coloroColor(255, 255, 255, 190 - 12 * valor2);
    if (phase == 0) out.plain = coloroColor(140, 140, 140, 255);
    if (phase == 2) out.plain = Color{1, 1, 1, 1};
    return out;
}

}  // namespace zel::lobby
