// Purchase reports the server has not acknowledged yet, kept in the player's store under
// "PURCHASE_OUTBOX" (a JSON array) and keyed by the app store's transaction id, so a report survives a
// failed post, a lost answer and a restart, and the same purchase is never queued twice. An entry leaves
// only when the server acknowledges its transaction.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "client/requests.h"
#include "state/pref_store.h"

namespace zel {

// A transaction id the server accepts: 1 to 64 of [A-Za-z0-9._:-].
bool valid_transaction_id(std::string_view id);

class PurchaseOutbox {
public:
    explicit PurchaseOutbox(PrefStore& store) : store_(store) {}

    // The queued reports, oldest first. A stored value that does not read gives none, with a diagnostic
    // line, and is left as it is until the next change.
    std::vector<Purchase> entries() const;
    // Queues a report; false (nothing changed) when its transaction is already queued or its id is not
    // valid.
    bool add(const Purchase& p);
    // Drops the report of a transaction; false when none was queued.
    bool remove(std::string_view transaction);
    bool contains(std::string_view transaction) const;

private:
    void write(const std::vector<Purchase>& all);
    PrefStore& store_;
};

}  // namespace zel
