// The lobby start steps, the first-launch seeding and the once-per-run start bookkeeping.
#include "state/start_steps.h"

#include <array>
#include <limits>
#include <string>

#include "slots/rules/default_weight_tables.h"
#include "state/balance.h"

namespace zel {
namespace {

// Keys numbered 1..9, one per machine: "M1".."M9", "MAQ1".."MAQ9", "SPIN1".."SPIN9".
std::string numbered(std::string_view prefix, int n) {
    std::string key(prefix);
    key += static_cast<char>('0' + n);
    return key;
}

void reset_machine_stats(PrefStore& store) {
    for (int m = 1; m <= 9; ++m) {
        store.set_float(numbered("MAQ", m), 0.0f);
        store.set_int(numbered("SPIN", m), 0);
    }
}

}  // namespace

void ensure_start_keys(PrefStore& store, float installed_version, bool slot_scene) {
    if (!store.has_key("V_FB")) {
        store.set_int("V_FB", 0);
        store.set_string("V_FB_DATE", "");
    }

    // A get_string of an integer "FRE_MAQ" is empty, so the slot-scene lobby keeps restored tables
    // only when a restore stored "FRE_MAQ" as a long enough text.
    if (!store.has_key("FRE_MAQ") || (slot_scene && store.get_string("FRE_MAQ").size() <= 9)) {
        store.set_int("FRE_MAQ", 0);
        for (int m = 1; m <= 9; ++m) store.set_string(numbered("M", m), default_weight_table(m));
    }

    if (!store.has_key("V0041")) store.set_int("V0041", 1);

    if (!store.has_key(kBalanceKey)) {
        // Old installs kept the balance as an int under "V001".
        if (store.has_key("V001")) {
            const std::int32_t old = store.get_int("V001");
            store.set_string(kBalanceKey, std::to_string(old));
            store.set_long("V0012L", old);
        } else {
            store.set_string(kBalanceKey, "0");
        }
    }

    if (store.get_float("V0036") != installed_version) {
        store.delete_key("TESTDebug");
        store.delete_key("V007");
        store.set_float("V0036", installed_version);
    }

    if (!store.has_key("MAQ9")) {
        store.set_float("MAQ9", 0.0f);
        store.set_int("SPIN9", 0);
    }

    if (!store.has_key("TESTDebug")) {
        store.set_int("TESTDebug", 1);
        reset_machine_stats(store);
    }
}

void seed_install(PrefStore& store, const LobbyStartDates& dates) {
    if (store.has_key("V003")) {
        if (!store.has_key("V0006")) store.set_string("V0006", dates.now);
        store.delete_key("V0023");
        return;
    }
    store.set_int("V0019", 0);
    store.set_int("V0018", 0);
    store.set_int("V003", 0);
    store.set_int("V0010", 0);
    store.set_float("V002", 0.0f);
    // A first launch starts from nothing, except that an old install's balance, just carried over
    // from "V001", is the player's money and stays.
    if (!store.has_key("V001")) store.set_string(kBalanceKey, "0");
    store.set_int("V004", 0);
    store.set_int("V008", 0);
    store.set_int("V0009", 0);
    store.set_int("V0020", 1);
    store.set_int("V0021", 1);
    store.set_int("V0035", 1);
    store.set_int("DESCUENTO_OFERTA", 0);
    store.set_int("TIPO_OFERTA", 1);
    store.set_int("V0015", 0);
    static constexpr std::array<std::int32_t, 9> kMachineOrder = {5, 3, 4, 1, 2, 6, 7, 8, 9};
    for (int i = 1; i <= 9; ++i)
        store.set_int(numbered("ORDEN_", i), kMachineOrder[static_cast<std::size_t>(i - 1)]);
    store.set_string("V0006", dates.first_launch_date);
}

void run_lobby_start(PrefStore& store, const LobbyStart& start) {
    ensure_start_keys(store, start.installed_version, start.slot_scene);
    seed_install(store, start.dates);
}

StartPopup run_start_bookkeeping(PrefStore& store) {
    store.delete_key("DEV_POS");
    store.delete_key("V0024");
    if (store.has_key(kBalanceKey)) store.set_long("V0012L", read_balance(store));

    std::int32_t starts = store.get_int("V0011");
    if (starts < std::numeric_limits<std::int32_t>::max()) ++starts;
    store.set_int("V0011", starts);

    StartPopup out;
    if (store.get_int("V0010") == 0 && starts % 7 == 0) {
        out.popup = kPopupFacebookInvite;
    } else if (store.get_int("V0015") == 0 && starts % 12 == 0) {
        out.popup = kPopupRateGame;
        out.reset_rate_page = true;
    }
    return out;
}

OncePerRun& process_start_flag() {
    static OncePerRun flag;
    return flag;
}

StartPopup run_start_bookkeeping_once(PrefStore& store, OncePerRun& flag) {
    if (flag.done) return {};
    flag.done = true;
    return run_start_bookkeeping(store);
}

bool first_start_invite(PrefStore& store, std::string_view scene) {
    if (scene != "slot_all" || store.get_int("V0011") != 1) return false;
    store.set_int("V0011", 2);
    const std::string id = store.get_string("ID_FACEBOOK");
    return id.empty() || id == "null";
}

}  // namespace zel
