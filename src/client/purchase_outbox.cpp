// The stored queue of purchase reports.
#include "client/purchase_outbox.h"

#include <nlohmann/json.hpp>

#include "engine/log.h"
#include "state/keys.h"

namespace zel {

// Keeps unacknowledged purchases as one JSON array in the player store, keyed by transaction id.
// No copy is held in memory: every query parses the stored text afresh, and changes read the list,
// edit it and write it back whole, so separate outbox objects over the same store see each other's
// changes. Ids are checked both when queued and when read back.
bool valid_transaction_id(std::string_view id) {
    if (id.empty() || id.size() > 64) return false;
    for (char c : id) {
        const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                        c == '.' || c == '_' || c == ':' || c == '-';
        if (!ok) return false;
    }
    return true;
}

std::vector<Purchase> PurchaseOutbox::entries() const {
    std::vector<Purchase> out;
    const std::string text = store_.get(keys::PURCHASE_OUTBOX);
    if (text.empty()) return out;
    // Parsing with exceptions off gives a discarded value for broken text, which the array test
    // below catches.
    const nlohmann::json all = nlohmann::json::parse(text, nullptr, false);
    if (!all.is_array()) {
        log_line("purchase outbox: the stored queue does not read; no report sent from it");
        return out;
    }
    for (const nlohmann::json& e : all) {
        Purchase p;
        // Each contains test must precede its lookup, because indexing a const JSON object with a
        // missing key is undefined.
        const bool shape = e.is_object() && e.contains("tx") && e["tx"].is_string() && e.contains("tier") &&
                           e["tier"].is_number_integer() && e.contains("tipo") &&
                           e["tipo"].is_number_integer() && e.contains("valor") &&
                           e["valor"].is_number_integer() && e.contains("product") &&
                           e["product"].is_string();
        if (!shape) {
            log_line("purchase outbox: an entry that does not read was skipped");
            // One bad entry is passed over so that the readable ones around it are still reported.
            continue;
        }
        p.transaction = e["tx"].get<std::string>();
        p.product = e["product"].get<std::string>();
        p.tier = e["tier"].get<std::int32_t>();
        p.tipo = e["tipo"].get<std::int32_t>();
        p.valor = e["valor"].get<std::int64_t>();
        if (valid_transaction_id(p.transaction)) out.push_back(std::move(p));
    }
    return out;
}

bool PurchaseOutbox::contains(std::string_view transaction) const {
    for (const Purchase& p : entries())
        if (p.transaction == transaction) return true;
    return false;
}

bool PurchaseOutbox::add(const Purchase& p) {
    if (!valid_transaction_id(p.transaction)) {
        log_line("purchase outbox: a report without a valid transaction id was not queued");
        return false;
    }
    std::vector<Purchase> all = entries();
    for (const Purchase& q : all)
        if (q.transaction == p.transaction) return false;
    all.push_back(p);
    write(all);
    return true;
}

bool PurchaseOutbox::remove(std::string_view transaction) {
    std::vector<Purchase> all = entries();
    const auto before = all.size();
    std::erase_if(all, [&](const Purchase& p) { return p.transaction == transaction; });
    // An unchanged size means the id was not queued. Returning before the write saves a store
    // update, and the false lets the caller log an acknowledgement only once.
    if (all.size() == before) return false;
    write(all);
    return true;
}

void PurchaseOutbox::write(const std::vector<Purchase>& all) {
    nlohmann::json out = nlohmann::json::array();
    for (const Purchase& p : all) {
        // These key names and value types must match what the reading side tests for, or the
        // entries would be skipped on the next read.
        out.push_back({{"tx", p.transaction},
                       {"product", p.product},
                       {"tier", p.tier},
                       {"tipo", p.tipo},
                       {"valor", p.valor}});
    }
    store_.set(keys::PURCHASE_OUTBOX, out.dump());
}

}  // namespace zel
