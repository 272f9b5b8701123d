#include "bonus/bonus_hydra.h"

#include <string>

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/world.h"

namespace zel {

void BONUS::start() {
    cashbase = cash;
    log_line("hydra bonus: starting cash " + std::to_string(cash));
    start_sequence(play());
}

Sequence BONUS::play() {
    co_await wait(duration);
    world().destroy(object());
}

}  // namespace zel
