// The neon sign's blink: what one tick of its counter does to its four colours. The sign has an outer
// glow (its second colour), an inner tube, an accent and a plain part that flickers grey and white.
#pragma once

#include <optional>

#include "engine/math.h"

namespace zel::lobby {

struct NeonState {
    int pasando = 0;  // ticks so far
    int valor = 0;    // 0 or 50: the slow swell of the glow
};

struct NeonColours {
    Color glow;                  // the outer glow's second colour, every tick
    std::optional<Color> tube;   // the inner tube's colour, on every third tick
    std::optional<bool> accent;  // the accent takes its first (true) or second (false) colour
    std::optional<Color> plain;  // the plain part: grey or white, every other tick
};

// One tick: the counter moves on, and the colours that change on this tick come back. Channels are
// kept to 0..1.
NeonColours neon_tick(NeonState& state);

// A colour of 0..255 components.
Color coloroColor(int r, int g, int b, int a);

}  // namespace zel::lobby
