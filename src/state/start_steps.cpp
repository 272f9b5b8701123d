// The lobby start steps, the first-launch seeding and the once-per-run start bookkeeping.
#include "state/start_steps.h"

#include <array>
#include <string>

#include "slots/rules/default_weight_tables.h"
#include "state/balance.h"
#include "state/keys.h"

namespace zel {
namespace {

void reset_machine_stats(PrefStore& store) {
    for (const FloatKey& k : keys::kMachineWins) store.set(k, 0.0f);
    for (const IntKey& k : keys::kSpinCounts) store.set(k, 0);
}

}  // namespace

void ensure_start_keys(PrefStore& store, float installed_version, bool slot_scene) {
    if (!store.has(keys::V_FB)) {
        store.set(keys::V_FB, 0);
        store.set(keys::V_FB_DATE, "");
    }

    // Tables the server sent are kept: those of a version above 0 (the server's answer stores the
    // version as an int) and those a restore marked by storing the version as a long enough text.
    // Otherwise the slot-scene lobby puts the defaults back.
    const bool server_tables =
        store.get(keys::FRE_MAQ) > 0 || store.get_string(keys::FRE_MAQ.name()).size() > 9;
    if (!store.has(keys::FRE_MAQ) || (slot_scene && !server_tables)) {
        store.set(keys::FRE_MAQ, 0);
        for (int m = 1; m <= static_cast<int>(kDefaultWeightTables.size()); ++m)
            store.set(*keys::weight_table(m), default_weight_table(m));
    }

    if (!store.has(keys::V0041)) store.set(keys::V0041, 1);

    if (!store.has(keys::V1000)) {
        // Old installs kept the balance as an int under "V001".
        if (store.has(keys::V001)) {
            const std::int32_t old = store.get(keys::V001);
            store.set(keys::V1000, std::to_string(old));
            store.set(keys::V0012L, old);
        } else {
            store.set(keys::V1000, "0");
        }
    }

    if (store.get(keys::V0036) != installed_version) {
        store.erase(keys::TESTDebug);
        store.erase(keys::V007);
        store.set(keys::V0036, installed_version);
    }

    if (!store.has(keys::kMachineWins[8])) {
        store.set(keys::kMachineWins[8], 0.0f);
        store.set(keys::kSpinCounts[8], 0);
    }

    if (!store.has(keys::TESTDebug)) {
        store.set(keys::TESTDebug, 1);
        reset_machine_stats(store);
    }
}

void seed_install(PrefStore& store, const LobbyStartDates& dates) {
    if (store.has(keys::V003)) {
        if (!store.has(keys::V0006)) store.set(keys::V0006, dates.now);
        store.erase(keys::V0023);
        return;
    }
    store.set(keys::V0019, 0);
    store.set(keys::V0018, 0);
    store.set(keys::V003, 0);
    store.set(keys::V0010, 0);
    store.set(keys::V002, 0.0f);
    // A first launch starts from nothing, except that an old install's balance, just carried over
    // from "V001", is the player's money and stays.
    if (!store.has(keys::V001)) store.set(keys::V1000, "0");
    store.set(keys::V004, 0);
    store.set(keys::V008, 0);
    store.set(keys::V0009, 0);
    store.set(keys::V0020, 1);
    store.set(keys::V0021, 1);
    store.set(keys::V0035, 1);
    store.set(keys::DESCUENTO_OFERTA, 0);
    store.set(keys::TIPO_OFERTA, 1);
    store.set(keys::V0015, 0);
    static constexpr std::array<std::int32_t, 9> kMachineOrder = {5, 3, 4, 1, 2, 6, 7, 8, 9};
    for (std::size_t i = 0; i < keys::kLobbyPlaces.size(); ++i)
        store.set(keys::kLobbyPlaces[i], kMachineOrder[i]);
    store.set(keys::V0006, dates.first_launch_date);
}

void run_lobby_start(PrefStore& store, const LobbyStart& start) {
    ensure_start_keys(store, start.installed_version, start.slot_scene);
    seed_install(store, start.dates);
}

StartPopup run_start_bookkeeping(PrefStore& store) {
    store.erase(keys::DEV_POS);
    store.erase(keys::V0024);
    if (store.has(keys::V1000)) store.set(keys::V0012L, read_balance(store));

    const std::int32_t starts = store.add_saturating(keys::V0011, 1);

    StartPopup out;
    if (store.get(keys::V0010) == 0 && starts % 7 == 0) {
        out.popup = kPopupFacebookInvite;
    } else if (store.get(keys::V0015) == 0 && starts % 12 == 0) {
        out.popup = kPopupRateGame;
        out.reset_rate_page = true;
    }
    return out;
}

StartPopup run_start_bookkeeping_once(PrefStore& store, OncePerRun& flag) {
    if (flag.done) return {};
    flag.done = true;
    return run_start_bookkeeping(store);
}

bool first_start_invite(PrefStore& store, std::string_view scene) {
    if (scene != "slot_all" || store.get(keys::V0011) != 1) return false;
    store.set(keys::V0011, 2);
    const std::string id = store.get(keys::ID_FACEBOOK);
    return id.empty() || id == "null";
}

}  // namespace zel
