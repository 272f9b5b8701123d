// The app store's purchase service, as the game needs it: register the products, buy one, hear back
// that a payment was confirmed (now, later, or again after a restart), failed or is pending, and tell
// the store a confirmed purchase has been granted so it stops delivering it. A phone build implements
// this over the platform's billing library; the desktop and headless builds use our sandbox.
#pragma once

#include <string>
#include <vector>

namespace zel {

struct StoreTransaction {
    std::string product_id;      // "pack500"
    std::string transaction_id;  // the store's id of this payment, unique per purchase
    std::string receipt;         // the store's proof, for the server to check
};

class AppStoreListener {
public:
    virtual ~AppStoreListener() = default;
    virtual void on_store_ready() = 0;
    virtual void on_store_unavailable(const std::string& reason) = 0;
    // A payment went through. Delivered until complete() is called for its transaction, so it can come
    // again (after a restart, or twice in a row).
    virtual void on_purchase_confirmed(const StoreTransaction& t) = 0;
    // The payment is waiting (a slow payment method); a confirmation may follow much later.
    virtual void on_purchase_pending(const std::string& product_id) = 0;
    // reason: "cancelled" when the player backed out, else what the store said.
    virtual void on_purchase_failed(const std::string& product_id, const std::string& reason) = 0;
};

class AppStore {
public:
    virtual ~AppStore() = default;
    // Registers the products (all consumable). The listener hears on_store_ready or
    // on_store_unavailable, then every confirmed purchase not completed yet.
    virtual void initialise(const std::vector<std::string>& product_ids, AppStoreListener& listener) = 0;
    virtual void stop_listening(AppStoreListener& listener) = 0;
    virtual bool ready() const = 0;
    // False when the product is not one the store sells now.
    virtual bool available(const std::string& product_id) const = 0;
    // Starts the store's purchase screen; the answer comes through the listener. False (nothing
    // started) when another purchase is in flight.
    virtual bool purchase(const std::string& product_id) = 0;
    // The purchase has been granted: the store may consume it.
    virtual void complete(const std::string& transaction_id) = 0;
    // Asks the store to deliver again what was bought and not completed (the stores that need asking).
    virtual bool restore() = 0;
};

}  // namespace zel
