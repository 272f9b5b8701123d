#include "bonus/bonus_9.h"

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/world.h"
#include "slots/slot_c.h"

namespace zel {

void BONUS_9::start() {
    if (GameObject* o = world().find("SLOTS")) SLOTC = o->get<SLOT_C>();
}

void BONUS_9::ANIMAR_BONUS_PASO_1(int demon_e) {
    DEMON = demon_e;
    start_sequence(run());
}

Sequence BONUS_9::run() {
    if (SLOTC) SLOTC->ENBONUS = true;
    co_await wait(1.4);
    log_line("PASO 1");
    offer = draw_banknote_offer(global_random());
    multi_bet = offer.multi_bet;
    co_await wait(4.0);
    if (SLOTC) {
        SLOTC->ganas_de_bonus(multi_bet);
        SLOTC->ENBONUS = false;
    }
}

}  // namespace zel
