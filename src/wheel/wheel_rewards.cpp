/*
 * Hands spins and the share reward to the wheel when the scene has one, and otherwise records them
 * in the profile. The owed spins are one text under RULETA_PENDIENTE: a change parses the whole
 * list, edits it and writes it back, so entries dropped in parsing leave the store with the next
 * write. V_FB marks the share reward as taken, and take_share_reward() sets it in the same call
 * that pays the coins.
 */
#include "wheel/wheel_rewards.h"

#include <algorithm>
#include <optional>
#include <string>

#include "engine/culture.h"
#include "engine/log.h"
#include "engine/wall_clock.h"
#include "engine/world.h"
#include "state/balance.h"
#include "state/keys.h"
#include "state/pref_store.h"
#include "wheel/rules/owed_spins.h"
#include "wheel/rules/wheel_prizes.h"
#include "wheel/ruleta.h"

namespace zel {
namespace {

constexpr std::int64_t kShareOfferDays = 15;

// A multiplier out of range costs the player the multiplier, not the spin: it falls back to 1 and
// the spin is still owed.
int valid_multiplier(int m) {
    if (m >= 1 && m <= wheel::kMaxSpinMultiplier) return m;
    log_line("wheel: a spin multiplier of " + std::to_string(m) + " is not valid; the spin is played at 1");
    return 1;
}

}  // namespace

RULETA* find_wheel(const World& world) {
    GameObject* o = world.find("RULETA/EJE (1)/MARCADOR/SCRIPT");
    return o ? o->get<RULETA>() : nullptr;
}

std::vector<int> owed_spins(const PrefStore& store) {
    const std::string text = store.get(keys::RULETA_PENDIENTE);
    wheel::OwedSpins owed = wheel::parse_owed_spins(text);
    for (const std::string& bad : owed.dropped)
        log_line("wheel: owed spin '" + bad + "' is not a multiplier; dropped");
    return owed.multipliers;
}

void owe_spin(PrefStore& store, int multiplier) {
    std::vector<int> owed = owed_spins(store);
    owed.push_back(valid_multiplier(multiplier));
    store.set(keys::RULETA_PENDIENTE, wheel::format_owed_spins(owed));
}

int take_owed_spin(PrefStore& store) {
    std::vector<int> owed = owed_spins(store);
    if (owed.empty()) {
        // Text is stored but no spin could be read from it; clearing it keeps the same broken
        // entries from being logged at each call.
        if (!store.get(keys::RULETA_PENDIENTE).empty()) store.set(keys::RULETA_PENDIENTE, std::string());
        return 0;
    }
    const int m = owed.front();
    owed.erase(owed.begin());
    store.set(keys::RULETA_PENDIENTE, wheel::format_owed_spins(owed));
    return m;
}

void grant_bought_spin(World& world, int multiplier) {
    if (RULETA* wheel = find_wheel(world)) {
        wheel->buffo(multiplier);
        return;
    }
    PrefStore* store = world.service<PrefStore>();
    if (!store) return;
    owe_spin(*store, multiplier);
    log_line("wheel: a bought spin at " + std::to_string(multiplier) + " is owed until the next visit");
}

void grant_share_reward(World& world) {
    if (RULETA* wheel = find_wheel(world)) {
        wheel->FACEBOOK_OK();
        return;
    }
    PrefStore* store = world.service<PrefStore>();
    // The order matters: without a store nothing may be paid, and a false from take_share_reward()
    // means the reward was taken before, so a repeated confirmation owes no second spin.
    if (!store || !take_share_reward(world)) return;
    owe_spin(*store, wheel::kShareMultiplier);
    log_line("wheel: the share spin is owed until the next visit");
}

bool take_share_reward(World& world) {
    PrefStore* store = world.service<PrefStore>();
    if (!store) return false;
    if (store->get(keys::V_FB) == 1) {
        log_line("wheel: the share reward was taken already; nothing granted");
        return false;
    }
    const std::int64_t coins = wheel::share_bonus(store->get(keys::V003));
    add_to_balance(*store, coins);
    store->set(keys::V_FB, 1);
    // Offered again 15 days after the server's date; a missing or unreadable server date, or one behind
    // the device clock, counts from now, so the offer never comes back at once.
    const Culture& culture = culture_of(world);
    std::optional<DateTime> from = culture.parse_date_time(store->get(keys::HOY));
    if (!from) log_line("wheel: no server date to count the share offer from; counting from now");
    if (const WallClock* clock = world.service<WallClock>()) {
        const DateTime now = clock->now();
        // The later date wins: a server date of 1 March with the device at 10 March brings the
        // offer back on 25 March.
        if (!from || *from < now) from = now;
    }
    if (from) {
        store->set(keys::V_FB_DATE, culture.format_date_time(from->plus_seconds(kShareOfferDays * 86400)));
    } else {
        log_line("wheel: no clock either; the share offer date is left as it was");
    }
    log_line("wheel: share reward of " + std::to_string(coins) + " coins");
    return true;
}

}  // namespace zel
