// The coin creator of a scene (on the object "TIRARCOINS"): one shower of physics coins per occasion
// (the wheel's prize, popup rewards, a gift, the lobby's free coins, the slot machine's big wins).
// Nothing here touches the balance; every caller credits its coins itself. The coins are thrown along
// the creator's own up and right, so the scene turns the creator to turn the showers.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/component.h"
#include "engine/field_list.h"
#include "engine/game_object.h"

namespace zel {

class RigidBody2D;
class World;
struct CoinThrow;

// A shower somebody asked for, kept so the screens' celebrations can be checked.
struct ShowerRequest {
    int count = 0;
    bool vertical = true;
    std::string kind;  // the operation asked: "tirarmonedas_SLOT", "RULETAmonedas", ...
    friend bool operator==(const ShowerRequest&, const ShowerRequest&) = default;
};

class CREADOR_COINS : public ComponentOf<CREADOR_COINS>, public Inspectable {
public:
    GameObject* pr_coin = nullptr;  // coin templates
    GameObject* pr_coin2 = nullptr;
    GameObject* pr_coin3 = nullptr;
    ObjectRef temp;                     // the last coin made, while it lasts
    std::int32_t count = 0;             // coins made by the running wheel-style shower
    float ganas2 = 0;                   // coins that shower is to make
    float temp_up = 0, temp_right = 0;  // the last forces drawn

    // The physics body of the last coin made, while it lasts.
    RigidBody2D* rbrtemp() const;

    // Showers. Counts below 1 make nothing.
    // One coin every 0.02 s from now (the first at once) until `coins` are made; a new call while one
    // runs restarts the shared count and adds a second tick, and both stop at the new target.
    void RULETAmonedas(int coins);
    // The gift's coins burst out of the gift popup, so they are drawn in front of it.
    static constexpr int kGiftCoinOrder = 35;
    // Small coins for an opened gift: after 0.5 s, one every 0.01 s.
    void tirarmonedas2(int coins);
    // The lobby's free-coin burst: one coin, then a pause of 0.01 to 0.04 s, `coins` times. `origin`
    // is not used by this creator (its coins start from a fixed point of the lobby).
    void TIRARMONEDAS(int coins, GameObject* origin, float size);
    // The slot machine's big-win shower: after 0.5 s, a batch every 0.01 s until at least `coins` are
    // made. `vertical` tells the screen's layout; the creator already turns with the picture.
    void tirarmonedas_SLOT(int coins, bool vertical);
    // `coins` coins at once, in this frame.
    void tirarmonedasLOBBY(int coins);
    // After 0.5 s: exactly 25 make small coins every 0.03 s; any other count, batches every 0.01 s.
    void tirarmonedas(int coins);
    // The showers scene animations and controls call by name ("tirarmonedasLOBBY", "tirarmonedas",
    // "RULETAmonedas", "tirarmonedas2"); false, with a diagnostic line, for any other name.
    bool call_shower(std::string_view name, int coins);

    // How many coins one batch makes when `made` coins are out already: 3 up to 24, 2 up to 50, then 1.
    static int batch_size(int made);

    // Spawners: one coin each, drawn as the showers need them.
    void getcoin2();
    void getcoinmini2();
    void getcoin_slot();
    void getcoin();
    void getcoinmini();
    void getcoinlobby();
    void lanzadorbonus(float size);

    const std::vector<ShowerRequest>& showers() const { return showers_; }
    std::int64_t coins_made() const { return made_; }
    void inspect(FieldList& out) const override;

private:
    Sequence gift_shower(int coins);
    Sequence lobby_burst(int coins, float size);
    Sequence batch_shower(int coins, void (CREADOR_COINS::*spawn)());
    Sequence small_shower(int coins);
    void wheel_tick();
    void throw_one(const GameObject* coin, const CoinThrow& t);

    std::vector<ShowerRequest> showers_;
    std::vector<InvokeHandle> wheel_ticks_;
    std::int64_t made_ = 0;
};

// Coins flying in the world's scene (live bodies of objects tagged "coin").
std::size_t live_coins(const World& world);

}  // namespace zel
