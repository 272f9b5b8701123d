/*
 * Keeps two JSON texts in the player's store: an object from product id to order, and an array of
 * granted transaction ids, oldest first. Each operation reads its text afresh, and a change
 * rewrites it whole, so short-lived PurchaseRecords objects over the same store agree with each
 * other. Entries are checked on reading, and those refused vanish from the store at the next
 * write.
 */
#include "purchases/purchase_records.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/log.h"
#include "state/keys.h"

namespace zel::purchases {
namespace {

using nlohmann::json;

// All or nothing: one field that is missing, out of range or not an integer (2.0 is not) refuses
// the whole order.
std::optional<Order> order_from(const json& j) {
    if (!j.is_object()) return std::nullopt;
    const auto whole = [&](const char* name, std::int64_t lo,
                           std::int64_t hi) -> std::optional<std::int64_t> {
        const auto it = j.find(name);
        if (it == j.end() || !it->is_number_integer()) return std::nullopt;
        // An unsigned number above INT64_MAX turns negative here, and the lower bounds, all 0 or
        // more, then refuse it.
        const auto v = it->get<std::int64_t>();
        if (v < lo || v > hi) return std::nullopt;
        return v;
    };
    const auto tier = whole("tier", 1, 1000000);
    const auto coins = whole("coins", 0, INT64_MAX);
    const auto spin = whole("spin", 0, 1000);
    const auto offer = whole("offer", 0, 1);
    const auto boost = whole("boost", 0, 1);
    if (!tier || !coins || !spin || !offer || !boost) return std::nullopt;
    return Order{static_cast<int>(*tier), *coins, static_cast<int>(*spin), static_cast<int>(*offer),
                 static_cast<int>(*boost)};
}

json to_json(const Order& o) {
    return {{"tier", o.tier}, {"coins", o.coins}, {"spin", o.spin}, {"offer", o.offer}, {"boost", o.boost}};
}

}  // namespace

std::map<std::string, Order> PurchaseRecords::orders_in(const PrefStore& store) {
    std::map<std::string, Order> out;
    const std::string text = store.get(keys::IAP_ORDERS);
    if (text.empty()) return out;
    // The false makes a syntax error return a discarded value instead of throwing; is_object is
    // false for it, so it takes the same path as JSON of the wrong kind.
    const json j = json::parse(text, nullptr, false);
    if (!j.is_object()) {
        log_line("purchases: the stored orders do not read; none are held");
        return out;
    }
    for (const auto& [product, value] : j.items()) {
        // A bad entry costs only itself; the other orders are still returned.
        if (std::optional<Order> o = order_from(value)) {
            out[product] = *o;
        } else {
            log_line("purchases: the stored order of " + product.substr(0, 32) + " does not read; dropped");
        }
    }
    return out;
}

std::optional<Order> PurchaseRecords::order(const std::string& product_id) const {
    const auto all = orders();
    const auto it = all.find(product_id);
    if (it == all.end()) return std::nullopt;
    return it->second;
}

void PurchaseRecords::write_orders(const std::map<std::string, Order>& all) {
    // No orders means no key, rather than a stored "{}".
    if (all.empty()) {
        store_.erase(keys::IAP_ORDERS);
        return;
    }
    json j = json::object();
    for (const auto& [product, o] : all) j[product] = to_json(o);
    store_.set(keys::IAP_ORDERS, j.dump());
}

void PurchaseRecords::put_order(const std::string& product_id, const Order& o) {
    auto all = orders();
    // One order per product: a second purchase of the same product replaces the first.
    all[product_id] = o;
    write_orders(all);
}

void PurchaseRecords::drop_order(const std::string& product_id) {
    auto all = orders();
    // Writes only if something was removed, so dropping an unknown product leaves the stored text
    // untouched.
    if (all.erase(product_id)) write_orders(all);
}

std::vector<std::string> PurchaseRecords::granted_ids() const {
    std::vector<std::string> out;
    const std::string text = store_.get(keys::IAP_GRANTED);
    if (text.empty()) return out;
    const json j = json::parse(text, nullptr, false);
    if (!j.is_array()) {
        log_line("purchases: the stored granted transactions do not read; none are held");
        return out;
    }
    for (const auto& id : j) {
        if (id.is_string()) out.push_back(id.get<std::string>());
    }
    return out;
}

bool PurchaseRecords::granted(const std::string& transaction_id) const {
    const auto ids = granted_ids();
    return std::find(ids.begin(), ids.end(), transaction_id) != ids.end();
}

void PurchaseRecords::mark_granted(const std::string& transaction_id) {
    auto ids = granted_ids();
    // A known id keeps its place and is not moved to the newest end.
    if (std::find(ids.begin(), ids.end(), transaction_id) != ids.end()) return;
    ids.push_back(transaction_id);
    // With 201 ids the first one goes. granted no longer recognises a forgotten id, so
    // kGrantedKept limits how far back a repeat is caught.
    if (ids.size() > kGrantedKept)
        ids.erase(ids.begin(), ids.end() - static_cast<std::ptrdiff_t>(kGrantedKept));
    store_.set(keys::IAP_GRANTED, json(ids).dump());
}

}  // namespace zel::purchases
