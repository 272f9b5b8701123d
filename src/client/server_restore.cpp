// Checking and storing the server restore.
#include "client/server_restore.h"

#include <string>

#include "slots/rules/weight_table.h"
#include "state/balance.h"
#include "state/keys.h"

namespace zel {
namespace {

bool plain_name(std::string_view key) {
    if (key.empty() || key.size() > 64) return false;
    for (char c : key) {
        const bool ok =
            (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
        if (!ok) return false;
    }
    return true;
}

// Null for a name the game does not know. Such an entry skips the type check in refusal() and can
// still be stored.
const keys::KeyInfo* known_key(std::string_view name) {
    for (const keys::KeyInfo& k : keys::every_key())
        if (k.name == name) return &k;
    return nullptr;
}

bool client_owned(std::string_view name) {
    return name == keys::TOKEN_USER.name() || name == keys::INSTALL_ID.name() ||
           name == keys::RANK_SEQ.name() || name == keys::PURCHASE_OUTBOX.name() ||
           // A restore that emptied the paid claims would let an old notification pay again.
           name == keys::PUSH_CLAIMS_OUT.name() || name == keys::PUSH_CLAIMS_PAID.name() ||
           name == keys::ONESIGNAL_SENT.name();
}

// Gives the machine, 1 to 9, or 0 when the key is no weight table. The array counts from zero, so
// machine 3 is kWeightTables[2].
int weight_table_machine(std::string_view name) {
    for (int m = 1; m <= 9; ++m)
        if (name == keys::kWeightTables[static_cast<std::size_t>(m - 1)].name()) return m;
    return 0;
}

// Why the entry may not be stored, or empty when it may.
std::string refusal(const RenewEntry& e) {
    if (!plain_name(e.key)) return "key is not a plain name (letters, digits, _)";
    if (client_owned(e.key)) return "key belongs to the client's server link";
    const PrefType type = pref_type(e.value);
    if (const keys::KeyInfo* k = known_key(e.key)) {
        // The weight-table version may be restored as a text: the lobby then keeps restored tables.
        const bool version_text = e.key == keys::FRE_MAQ.name() && type == PrefType::String;
        // This check has to stay ahead of the balance and weight-table checks: both take the value
        // out with std::get as a string, which throws when the entry holds another type.
        if (k->type != type && !version_text) {
            return "the game keeps it as " + std::string(type_name(k->type)) + ", not " +
                   std::string(type_name(type));
        }
    }
    if (e.key == keys::V1000.name() && !parse_int64(std::get<std::string>(e.value)))
        return "balance is not a whole 64-bit number";
    if (const int m = weight_table_machine(e.key); m != 0) {
        std::string why;
        if (!parse_weight_table(m, std::get<std::string>(e.value), &why)) return "not a weight table: " + why;
    }
    return {};
}

}  // namespace

// Refusals are added after those the parser already made, and accepted entries keep their order.
DataRenew check_restore(DataRenew renew) {
    DataRenew out;
    out.skipped = std::move(renew.skipped);
    for (RenewEntry& e : renew.entries) {
        // The limit counts accepted entries only. Once 2000 have passed, each further one is
        // refused without being examined; entries refused earlier use up no place.
        std::string why = out.entries.size() >= kMaxRestoreEntries ? "too many entries" : refusal(e);
        if (why.empty()) {
            out.entries.push_back(std::move(e));
        } else {
            out.skipped.push_back({e.key, std::move(why)});
        }
    }
    return out;
}

std::size_t restore_server_data(PrefStore& store, std::string_view text) {
    const DataRenew checked = check_restore(parse_data_renew(text));
    // Only a batch opened here is committed here. Committing the caller's batch would end it early
    // and split changes that the caller meant to store together.
    const bool own_batch = !store.batch_open();
    if (own_batch) store.begin_batch();
    const std::size_t stored = apply_data_renew(store, checked);
    if (own_batch) store.commit();
    return stored;
}

}  // namespace zel
