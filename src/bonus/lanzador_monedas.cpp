/*
 * Runs each burst as its own sequence, throwing coins from the origin's current place and
 * parenting them to it, while this object's turn sets the push directions.
 */
#include "bonus/lanzador_monedas.h"

#include "bonus/coin_throw.h"
#include "engine/random.h"
#include "engine/world.h"
#include "physics/rigid_body_2d.h"

namespace zel {

RigidBody2D* lanzador_monedas::rbrtemp() const {
    GameObject* o = temp.get();
    return o ? o->get<RigidBody2D>() : nullptr;
}

void lanzador_monedas::TIRARMONEDAS(int coins, GameObject* origin, float size) {
    if (coins < 1 || !origin) return;
    start_sequence(burst(coins, origin, size));
}

// Holds the origin as an ObjectRef and looks it up again before each coin, since a plain pointer
// could dangle across the waits.
Sequence lanzador_monedas::burst(int coins, ObjectRef origin, float size) {
    for (int made = 0; made < coins; ++made) {
        // The marquee may go (a scene change, a hidden machine) while the burst runs.
        GameObject* from = origin.get();
        if (!from) co_return;
        lanzadorbonus(*from, size);
        co_await wait(world().random().range_float(0.01f, 0.04f));
    }
}

void lanzador_monedas::lanzadorbonus(GameObject& origin, float size) {
    Random& r = world().random();
    const Vec3 at = origin.transform().position();
    CoinThrow t;
    // Read afresh for each coin, so a burst follows a moving origin; x spreads up to half a unit
    // to either side.
    t.position = {at.x + r.range_float(0, 1) - 0.5f, at.y, at.z + 0.35f};
    t.world_position = true;
    t.turn = static_cast<float>(r.range_int(-60, 60));
    t.parent = &origin;
    t.scale = size;
    t.up = r.range_float(15, 20);
    // Centres the sideways force on zero, from -2.5 to 2.5.
    t.right = r.range_float(0, 5) - 2.5f;
    temp_up = t.up;
    temp_right = t.right;
    temp = throw_coin(world(), PF_COIN, object(), t);
}

}  // namespace zel
