/*
 * Connects the store popups, the purchase controller and the game-server client. A buy call runs
 * through the callbacks from `store_purchases` to the controller, and the controller's reports
 * come back through the link on the same object. The link hands them to the client, or puts a
 * completed purchase in the stored outbox when there is none. Client and controller are searched
 * for by object name on every call, so no pointer to either is held here.
 */
#include "scenes/purchase_scene.h"

#include "client/conect_bd.h"
#include "client/purchase_outbox.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/world.h"
#include "purchases/iapp_create.h"
#include "scenes/scene_kit.h"
#include "state/keys.h"
#include "state/pref_store.h"

namespace zel {
namespace {

CONECT_BD* game_server_client(World& w) {
    for (GameObject* o : w.objects()) {
        if (o->name() != "GENERAL") continue;
        if (CONECT_BD* c = o->get<CONECT_BD>()) return c;
    }
    return nullptr;
}

}  // namespace

void PurchaseReportLink::start() {
    // Looks only on its own object, so the link must sit beside the controller to become its
    // reporter.
    if (IAPP_CREATE* iap = object().get<IAPP_CREATE>()) iap->reporter = this;
}

// Unlike a completed purchase, an intent without a client is only logged, not queued.
void PurchaseReportLink::INTENT(std::int32_t tier, std::int32_t tipo, std::int64_t valor) {
    if (CONECT_BD* c = game_server_client(world())) {
        c->INTENT(tier, tipo, valor);
    } else {
        log_line("IAP: no game-server client here; the purchase intent is not reported");
    }
}

void PurchaseReportLink::COMPRADO(std::int32_t tier, std::int32_t tipo, std::int64_t valor,
                                  const std::string& transaction, const std::string& product) {
    if (CONECT_BD* c = game_server_client(world())) {
        c->COMPRADO(tier, tipo, valor, transaction, product);
        return;
    }
    PrefStore* s = world().service<PrefStore>();
    if (!s) return;
    // Counted and queued as the client would; the next scene's client sends it.
    if (PurchaseOutbox(*s).add({tier, tipo, valor, transaction, product})) {
        // Reached only when the outbox takes the report, so a refused one leaves the total alone.
        // The total grows by the tier itself: tier 3 adds 3.
        s->add_saturating(keys::V0040, tier);
        log_line("IAP: no game-server client here; the purchase report waits in the outbox");
    }
}

void build_purchase_controller(World& w) {
    GameObject& iap = scene::node(w, "IAP", nullptr);
    iap.add<IAPP_CREATE>();
    iap.add<PurchaseReportLink>();
}

IAPP_CREATE* purchase_controller(World& w) {
    IAPP_CREATE* any = nullptr;
    for (GameObject* o : w.objects()) {
        if (o->name() != "IAP") continue;
        IAPP_CREATE* c = o->get<IAPP_CREATE>();
        if (!c) continue;
        // An initialised controller wins wherever it stands in the list; otherwise the first one
        // found is the fallback.
        if (c->initialised()) return c;
        if (!any) any = c;
    }
    return any;
}

StorePurchases store_purchases(World& w) {
    StorePurchases out;
    // The callbacks keep this address, so they must not outlive the world. With no controller, a
    // buy call does nothing.
    World* world = &w;
    out.BuyConsumable = [world](int tier, std::int64_t coins) {
        if (IAPP_CREATE* c = purchase_controller(*world)) c->BuyConsumable(tier, coins);
    };
    out.BuyConsumable2 = [world](int tier, std::int64_t coins) {
        if (IAPP_CREATE* c = purchase_controller(*world)) c->BuyConsumable2(tier, coins);
    };
    out.BuyConsumableXP = [world](int tier, std::int64_t coins) {
        if (IAPP_CREATE* c = purchase_controller(*world)) c->BuyConsumableXP(tier, coins);
    };
    out.BuyConsumableSPIN = [world](int tier, std::int64_t coins, int spin) {
        if (IAPP_CREATE* c = purchase_controller(*world)) c->BuyConsumableSPIN(tier, coins, spin);
    };
    return out;
}

}  // namespace zel
