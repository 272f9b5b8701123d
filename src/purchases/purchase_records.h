// The purchase records kept in the player's store: the order of each product bought and not granted
// yet, and the transactions already granted. A stored value that does not read counts as empty, with
// a diagnostic line, and is replaced at the next change.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "purchases/rules/products.h"
#include "state/pref_store.h"

namespace zel::purchases {

class PurchaseRecords {
public:
    static constexpr std::size_t kGrantedKept = 200;

    explicit PurchaseRecords(PrefStore& store) : store_(store) {}

    std::map<std::string, Order> orders() const { return orders_in(store_); }
    static std::map<std::string, Order> orders_in(const PrefStore& store);
    std::optional<Order> order(const std::string& product_id) const;
    void put_order(const std::string& product_id, const Order& o);
    void drop_order(const std::string& product_id);

    bool granted(const std::string& transaction_id) const;
    // Remembers a granted transaction (the oldest are forgotten past kGrantedKept).
    void mark_granted(const std::string& transaction_id);

private:
    std::vector<std::string> granted_ids() const;
    void write_orders(const std::map<std::string, Order>& all);
    PrefStore& store_;
};

}  // namespace zel::purchases
