// The small thrower that bursts coins out of a machine's marquee in the lobby. Its coins are thrown
// along its own up and right and become children of the origin they come from.
#pragma once

#include "engine/component.h"
#include "engine/game_object.h"

namespace zel {

class RigidBody2D;

class lanzador_monedas : public ComponentOf<lanzador_monedas> {
public:
    GameObject* PF_COIN = nullptr;      // coin template
    ObjectRef temp;                     // the last coin made, while it lasts
    float temp_up = 0, temp_right = 0;  // the last forces drawn

    RigidBody2D* rbrtemp() const;

    // One coin from `origin`, then a pause of 0.01 to 0.04 s, `coins` times (counts below 1 make
    // nothing); the coins take the scale `size`.
    void TIRARMONEDAS(int coins, GameObject* origin, float size);
    void lanzadorbonus(GameObject& origin, float size);

private:
    Sequence burst(int coins, ObjectRef origin, float size);
};

}  // namespace zel
