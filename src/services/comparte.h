// The share button that slides in after a big win (on the object "COMPARTE").
#pragma once

#include <cstdint>

#include "engine/component.h"

namespace zel {

class COMPARTE : public ComponentOf<COMPARTE> {
public:
    // Offers to share a win of `win` coins; `upright` is the screen layout it slides into.
    void mostrar(std::int64_t win, bool upright) {
        ganado = win;
        vertical = upright;
    }
    void ocultar() { ganado = 0; }

    std::int64_t ganado = 0;  // the win to share; 0 while hidden
    bool vertical = true;
};

}  // namespace zel
