/*
 * Turns requests for coin showers into thrown coins. A shower call records the request, then makes
 * its coins within the call or leaves them to a sequence or a repeating tick. Each spawner fills a
 * CoinThrow from the world's random source and hands it to throw_one, which has this object throw
 * it and records the result. RULETAmonedas keeps its progress in members, so overlapping calls
 * share one count; the other timed showers count in sequence locals and run side by side. The
 * last-coin and last-force fields are shared by the spawners and describe whichever ran last.
 */
#include "bonus/creador_coins.h"

#include <algorithm>

#include "bonus/coin_throw.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/render_components.h"
#include "engine/world.h"
#include "physics/physics_world.h"
#include "physics/rigid_body_2d.h"

namespace zel {
namespace {

// I(a, b): a whole number from a to b, both included.
int draw_int(Random& r, int a, int b) {
    // The engine's upper bound is exclusive, hence the + 1: draw_int(rng, -45, 44) can give 44 but
    // not 45.
    return r.range_int(a, b + 1);
}
// U(a, b): a real number from a to b, both included.
float draw_real(Random& r, float a, float b) {
    return r.range_float(a, b);
}

}  // namespace

// Null once the last coin is gone, when the last throw had no template, or when the coin carries
// no body.
RigidBody2D* CREADOR_COINS::rbrtemp() const {
    GameObject* o = temp.get();
    return o ? o->get<RigidBody2D>() : nullptr;
}

// Each test adds a coin if the batch so far still fits its limit. With 23 made, 23 + 1 <= 24 and
// 23 + 2 < 50 give 3; with 24 made only the second test passes, giving 2; from 49 on both fail,
// giving 1.
int CREADOR_COINS::batch_size(int made) {
    int n = 1;
    if (made + n <= 24) ++n;
    if (made + n < 50) ++n;
    return n;
}

// The forces are recorded even when no coin comes out. Without a template `temp` becomes empty and
// `made_` stays, so `made_` counts real coins while the showers' own counters count attempts and
// still finish.
void CREADOR_COINS::throw_one(const GameObject* coin, const CoinThrow& t) {
    temp_up = t.up;
    temp_right = t.right;
    GameObject* made = throw_coin(world(), coin, object(), t);
    temp = made;
    if (made) ++made_;
}

// Each spawner draws, in this order: the place, the turn, the up force, the right force.

void CREADOR_COINS::getcoin2() {
    Random& rng = world().random();
    CoinThrow t;
    t.position = {draw_real(rng, 0, 1) - 0.5f, -4.5f, -4};
    t.turn = static_cast<float>(draw_int(rng, -45, 44));
    t.parent = &object();
    t.scale = 0.75f;
    t.up = static_cast<float>(draw_int(rng, 28, 41));
    t.right = static_cast<float>(draw_int(rng, -6, 5));
    throw_one(pr_coin, t);
}

void CREADOR_COINS::getcoinmini2() {
    Random& rng = world().random();
    CoinThrow t;
    t.position = {draw_real(rng, 0, 1) - 0.5f, 0.49f, -8.16f};
    t.turn = static_cast<float>(draw_int(rng, -45, 44));
    t.parent = &object();
    t.scale = 0.5f;
    t.up = static_cast<float>(draw_int(rng, 23, 24));
    t.right = static_cast<float>(draw_int(rng, -6, 5));
    throw_one(pr_coin, t);
    // The order is set on the copy just made, so other coins from the same template keep theirs.
    if (GameObject* made = temp.get()) {
        if (auto* r = made->get<SpriteRenderer>()) r->order = kGiftCoinOrder;
    }
}

void CREADOR_COINS::getcoin_slot() {
    Random& rng = world().random();
    CoinThrow t;
    t.position = {draw_real(rng, 0, 1) - 0.5f, -0.35f, -7.3f};
    t.turn = static_cast<float>(draw_int(rng, -45, 44));
    t.parent = &object();
    t.scale = 0.75f;
    t.up = static_cast<float>(draw_int(rng, 10, 17));
    t.right = static_cast<float>(draw_int(rng, -4, 3));
    throw_one(pr_coin3, t);
}

void CREADOR_COINS::getcoin() {
    Random& rng = world().random();
    CoinThrow t;
    t.position = {draw_real(rng, 0, 1) - 0.5f, 0.85f, -7.3f};
    t.turn = static_cast<float>(draw_int(rng, -45, 44));
    t.parent = &object();
    t.up = static_cast<float>(draw_int(rng, 20, 29));
    t.right = static_cast<float>(draw_int(rng, -6, 5));
    throw_one(pr_coin3, t);
}

void CREADOR_COINS::getcoinmini() {
    Random& rng = world().random();
    CoinThrow t;
    t.position = {draw_real(rng, 0, 1) - 0.5f, 0.85f, -4.375f};
    t.turn = static_cast<float>(draw_int(rng, -45, 44));
    t.parent = &object();
    t.up = static_cast<float>(draw_int(rng, 20, 29));
    t.right = static_cast<float>(draw_int(rng, -6, 5));
    throw_one(pr_coin2, t);
}

void CREADOR_COINS::getcoinlobby() {
    Random& rng = world().random();
    CoinThrow t;
    t.position = {draw_real(rng, 0, 1) - 2.5f, -3.5f, -4.75f};
    t.turn = static_cast<float>(draw_int(rng, -60, 59));
    t.parent = &object();
    t.up = static_cast<float>(draw_int(rng, 10, 34));
    t.right = static_cast<float>(draw_int(rng, -3, 8));
    throw_one(pr_coin, t);
}

// Unlike the other spawners, it draws no place and sets no parent: the coin starts at a fixed
// world point and stays a root object, though the forces still follow the creator's turn. The
// right force ends up between -1 and 6.
void CREADOR_COINS::lanzadorbonus(float size) {
    Random& rng = world().random();
    CoinThrow t;
    t.position = {-2, -4, 6};
    t.world_position = true;
    t.turn = static_cast<float>(draw_int(rng, -60, 59));
    t.scale = size;
    t.up = draw_real(rng, 10, 35);
    t.right = draw_real(rng, 5, 12) - 6;
    throw_one(pr_coin, t);
}

// ---- showers ----

void CREADOR_COINS::RULETAmonedas(int coins) {
    showers_.push_back({coins, true, "RULETAmonedas"});
    count = 0;
    ganas2 = static_cast<float>(coins);
    // A count below 1 also stops a shower that is already running.
    if (coins < 1) {
        for (const InvokeHandle& h : wheel_ticks_) h.cancel();
        wheel_ticks_.clear();
        return;
    }
    wheel_tick();
    // Tested after the first coin because that coin may already reach the target: for `coins` = 1
    // no tick is added.
    if (static_cast<float>(count) < ganas2)
        wheel_ticks_.push_back(invoke_repeating([this] { wheel_tick(); }, 0.02, 0.02));
}

// One step of the shared wheel count. If a call for 5 arrives while an older shower runs, the
// count restarts and one coin falls at once; then both ticks add one per 0.02 s, so the count goes
// 1, 3, 5 and both end.
void CREADOR_COINS::wheel_tick() {
    getcoin2();
    ++count;
    if (static_cast<float>(count) >= ganas2) {
        // Every tick still running stops: they all count into this one counter.
        for (const InvokeHandle& h : wheel_ticks_) h.cancel();
        wheel_ticks_.clear();
    }
}

void CREADOR_COINS::tirarmonedas2(int coins) {
    showers_.push_back({coins, true, "tirarmonedas2"});
    if (coins >= 1) start_sequence(gift_shower(coins));
}

Sequence CREADOR_COINS::gift_shower(int coins) {
    co_await wait(0.5);
    for (int made = 0; made < coins;) {
        getcoinmini2();
        // Leaving before the wait ends the sequence with its last coin, with no idle pause after
        // it.
        if (++made >= coins) break;
        co_await wait(0.01);
    }
}

void CREADOR_COINS::TIRARMONEDAS(int coins, GameObject* /*origin*/, float size) {
    showers_.push_back({coins, true, "TIRARMONEDAS"});
    if (coins >= 1) start_sequence(lobby_burst(coins, size));
}

Sequence CREADOR_COINS::lobby_burst(int coins, float size) {
    Random& rng = world().random();
    for (int made = 0; made < coins; ++made) {
        lanzadorbonus(size);
        // The pause comes from the same random source as the throws, so an extra draw here or in
        // the spawner shifts all later values.
        co_await wait(draw_real(rng, 0.01f, 0.04f));
    }
}

void CREADOR_COINS::tirarmonedas_SLOT(int coins, bool vertical) {
    showers_.push_back({coins, vertical, "tirarmonedas_SLOT"});
    if (coins >= 1) start_sequence(batch_shower(coins, &CREADOR_COINS::getcoin_slot));
}

// Shared by two showers, which differ only in the spawner passed in. A batch is finished once
// begun, so the total can pass `coins`: a request for 10 makes 3, 6, 9, then 12.
Sequence CREADOR_COINS::batch_shower(int coins, void (CREADOR_COINS::*spawn)()) {
    co_await wait(0.5);
    int made = 0;
    while (made < coins) {
        for (int n = batch_size(made); n > 0; --n, ++made) (this->*spawn)();
        if (made >= coins) break;
        co_await wait(0.01);
    }
}

void CREADOR_COINS::tirarmonedasLOBBY(int coins) {
    showers_.push_back({coins, true, "tirarmonedasLOBBY"});
    // A count of zero or less skips the loop, so only the request is recorded.
    for (int i = 0; i < coins; ++i) getcoinlobby();
}

void CREADOR_COINS::tirarmonedas(int coins) {
    showers_.push_back({coins, true, "tirarmonedas"});
    if (coins < 1) return;
    if (coins == 25) {
        start_sequence(small_shower(coins));
    } else {
        start_sequence(batch_shower(coins, &CREADOR_COINS::getcoin));
    }
}

Sequence CREADOR_COINS::small_shower(int coins) {
    co_await wait(0.5);
    for (int made = 0; made < coins;) {
        getcoinmini();
        if (++made >= coins) break;
        co_await wait(0.03);
    }
}

// Names must match exactly, including case. TIRARMONEDAS and tirarmonedas_SLOT need more than a
// count, so they are not reachable here and end in the log line.
bool CREADOR_COINS::call_shower(std::string_view name, int coins) {
    if (name == "tirarmonedasLOBBY") {
        tirarmonedasLOBBY(coins);
    } else if (name == "tirarmonedas") {
        tirarmonedas(coins);
    } else if (name == "RULETAmonedas") {
        RULETAmonedas(coins);
    } else if (name == "tirarmonedas2") {
        tirarmonedas2(coins);
    } else {
        log_line("CREADOR_COINS: no shower named '" + std::string(name) + "'");
        return false;
    }
    return true;
}

void CREADOR_COINS::inspect(FieldList& out) const {
    out.add("count", count);
    out.add("ganas2", ganas2);
    out.add("temp_up", temp_up);
    out.add("temp_right", temp_right);
    out.add("coins_made", made_);
    out.add("showers", showers_.size());
    out.add("live_coins", live_coins(world()));
}

// Counts bodies by tag across the whole world, whichever thrower made them; a world with no
// physics service gives 0.
std::size_t live_coins(const World& world) {
    const PhysicsWorld* physics = world.service<PhysicsWorld>();
    return physics ? physics->live_bodies("coin") : 0;
}

}  // namespace zel
