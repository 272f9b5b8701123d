#include "settings/vibracion.h"

#include "engine/vibrator.h"
#include "engine/world.h"

namespace zel {

void vibrar(World& world, int milliseconds) {
    if (Vibrator* v = world.service<Vibrator>()) v->vibrate(milliseconds);
}

}  // namespace zel
