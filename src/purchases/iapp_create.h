// The purchase controller (on the object "IAP", kept across scene loads): registers the ten products
// with the app store, starts a purchase for what a store screen offers, and grants a confirmed payment.
//
// What each purchase is to give is written to the player's store, by product, before the app store is
// asked; a confirmation grants what was ordered for the product the store names, once per store
// transaction (the granted ids are kept with the grant, in the same frame's commit), and the store is
// told the purchase is complete only on a later frame, once that commit is on disk. So a confirmation
// that comes twice, after a restart, or after another product's cancelled purchase grants exactly once
// the right thing; a paid purchase with no order (a profile lost or restored elsewhere) grants the
// regular pack of its price.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/field_list.h"
#include "purchases/rules/products.h"
#include "services/app_store.h"

namespace zel {

class PurchaseReporter;

class IAPP_CREATE : public ComponentOf<IAPP_CREATE>, public Inspectable, public AppStoreListener {
public:
    void start() override;
    void update() override;
    void on_destroy() override;
    void inspect(FieldList& out) const override;

    // The four ways to buy, as the store screens call them. Each records the order, reports the intent
    // and asks the app store for "pack" + tier.
    void BuyConsumable(int tier, std::int64_t coins);
    void BuyConsumable2(int tier, std::int64_t coins);   // the sale offer
    void BuyConsumableXP(int tier, std::int64_t coins);  // the 24-hour double experience
    void BuyConsumableSPIN(int tier, std::int64_t coins, int spin);
    void RestorePurchases();

    void on_store_ready() override;
    void on_store_unavailable(const std::string& reason) override;
    void on_purchase_confirmed(const StoreTransaction& t) override;
    void on_purchase_pending(const std::string& product_id) override;
    void on_purchase_failed(const std::string& product_id, const std::string& reason) override;

    bool initialised() const { return initialised_; }
    // Transactions granted and waiting for their commit before the store hears they are complete.
    std::size_t completions_waiting() const { return to_complete_.size(); }

    // The last purchase asked for, as the store screens see it.
    int tiercomprado = 0;
    std::int64_t monedaspendientes = 0;
    int spinpendiente = 0;
    int ofertapendientes = 0;
    int duplicarexperiencia = 0;

    PurchaseReporter* reporter = nullptr;  // wired to the game-server client; none: nothing reported

private:
    void buy(const char* operation, const purchases::Order& order, std::int64_t intent_valor);
    void grant(const StoreTransaction& t, const purchases::Order& order);
    AppStore* store_service() const;

    struct Completion {
        std::string transaction;
        bool committed = false;  // a frame has ended since the grant
    };
    std::vector<Completion> to_complete_;
    bool initialised_ = false;
    bool listening_ = false;
};

}  // namespace zel
