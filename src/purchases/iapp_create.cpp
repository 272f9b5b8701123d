/*
 * Carries a purchase from the tap on a store screen to the store's completion. buy saves the order
 * under its product and asks the store; on_purchase_confirmed finds that order, or works out a
 * regular pack, and grant pays it out, records the transaction and queues it in to_complete_,
 * which update empties. The public fields only show the last request to screens and to inspect: a
 * grant reads the saved order, never them. Purchases and restores go no further than a log line
 * until on_store_ready has run.
 */
#include "purchases/iapp_create.h"

#include <algorithm>
#include <limits>
#include <string>

#include "engine/culture.h"
#include "engine/log.h"
#include "engine/wall_clock.h"
#include "engine/world.h"
#include "purchases/purchase_records.h"
#include "purchases/purchase_reporter.h"
#include "state/balance.h"
#include "state/keys.h"
#include "state/pref_store.h"

namespace zel {
namespace {

constexpr std::int64_t kDay = 24 * 60 * 60;

std::vector<std::string> all_products() {
    std::vector<std::string> out;
    for (int tier : purchases::kTiers) out.push_back(purchases::product_id(tier));
    return out;
}

}  // namespace

AppStore* IAPP_CREATE::store_service() const {
    return world().service<AppStore>();
}

void IAPP_CREATE::start() {
    // One controller for the whole run: a copy made by a later load of the scene gives way to it.
    for (GameObject* o : world().objects()) {
        if (o == &object()) continue;
        // Only an instance that has registered with the store makes this one give way; one that
        // has not is passed over.
        if (const IAPP_CREATE* other = o->get<IAPP_CREATE>(); other && other->listening_) {
            world().destroy(object());
            return;
        }
    }
    world().keep_across_loads(object());
    AppStore* store = store_service();
    if (!store) {
        log_line("IAP: no app store on this device; purchases are off");
        return;
    }
    // Tells on_destroy that there is a registration to undo. A copy that gave way above never sets
    // it, so its destruction leaves the store's listener alone.
    listening_ = true;
    store->initialise(all_products(), *this);
}

void IAPP_CREATE::on_destroy() {
    if (listening_) {
        if (AppStore* store = store_service()) store->stop_listening(*this);
        listening_ = false;
    }
}

void IAPP_CREATE::on_store_ready() {
    initialised_ = true;
    log_line("OnInitialized: PASS");
}

void IAPP_CREATE::on_store_unavailable(const std::string& reason) {
    initialised_ = false;
    log_line("IAP: the store did not start: " + reason);
}

// An entry needs at least two updates: the first marks it committed, a later one completes it if
// nothing is unsaved by then. Marking must stay after the completion step, or a fresh grant could
// be completed in the same pass. While writes are still unsaved, marked entries stay queued and
// are tried again at the next update.
void IAPP_CREATE::update() {
    if (to_complete_.empty()) return;
    AppStore* store = store_service();
    const PrefStore* prefs = world().service<PrefStore>();
    // Only once the grant is on disk may the store forget the payment.
    if (store && prefs && prefs->unsaved_count() == 0) {
        for (const Completion& c : to_complete_) {
            if (c.committed) store->complete(c.transaction);
        }
        std::erase_if(to_complete_, [](const Completion& c) { return c.committed; });
    }
    for (Completion& c : to_complete_) c.committed = true;
}

// The fields, the intent report and the log line come before the checks, so they happen even when
// the purchase then stops for want of a ready store or an available product.
void IAPP_CREATE::buy(const char* operation, const purchases::Order& order, std::int64_t intent_valor) {
    // Every buy replaces all of what the last one asked for.
    tiercomprado = order.tier;
    monedaspendientes = order.coins;
    spinpendiente = order.spin;
    ofertapendientes = order.offer;
    duplicarexperiencia = order.boost;
    const std::string product = purchases::product_id(order.tier);
    PrefStore* prefs = world().service<PrefStore>();
    // Saved before the store is asked, because the confirmation may arrive after a restart, when
    // the fields above are back at their defaults. A tier outside the ten products saves nothing.
    if (prefs && purchases::tier_of(product)) purchases::PurchaseRecords(*prefs).put_order(product, order);
    if (reporter) reporter->INTENT(order.tier, 0, intent_valor);
    log_line(std::string(operation) + " " + std::to_string(order.tier) + " " + std::to_string(order.coins) +
             (order.spin ? " " + std::to_string(order.spin) : ""));

    AppStore* store = store_service();
    if (!store || !initialised_) {
        log_line("BuyProductID FAIL. Not initialized.");
        return;
    }
    if (!purchases::tier_of(product) || !store->available(product)) {
        log_line(
            "BuyProductID: FAIL. Not purchasing product, either is not found or is not available for "
            "purchase");
        return;
    }
    log_line("Purchasing product asychronously: '" + product + "'");
    if (!store->purchase(product)) {
        log_line("BuyProductID: FAIL. Exception during purchase. another purchase is in flight");
    }
}

void IAPP_CREATE::BuyConsumable(int tier, std::int64_t coins) {
    // The braces fill Order by position: tier, coins, spin, offer, boost.
    buy("BuyConsumable", {tier, coins, 0, 0, 0}, coins);
}

void IAPP_CREATE::BuyConsumable2(int tier, std::int64_t coins) {
    buy("BuyConsumable2", {tier, coins, 0, 1, 0}, coins);
}

void IAPP_CREATE::BuyConsumableXP(int tier, std::int64_t coins) {
    // The coins go into the intent report alone. The order holds 0 coins, so grant leaves the
    // balance as it is and only extends the boost.
    buy("BuyConsumableXP", {tier, 0, 0, 0, 1}, coins);
}

void IAPP_CREATE::BuyConsumableSPIN(int tier, std::int64_t coins, int spin) {
    const PrefStore* prefs = world().service<PrefStore>();
    const int level = prefs ? prefs->get(keys::V003) : 0;
    // The order holds a negative spin as 0, since order_from would refuse the whole order on
    // reading it back. The report is worked out from the spin as passed, and with level 0 when
    // there is no player store.
    buy("BuyConsumableSPIN", {tier, coins, std::max(spin, 0), 0, 0},
        purchases::boosted_spin_report(spin, level));
}

void IAPP_CREATE::RestorePurchases() {
    AppStore* store = store_service();
    if (!store || !initialised_) {
        log_line("RestorePurchases FAIL. Not initialized.");
        return;
    }
    log_line("RestorePurchases started ...");
    const bool asked = store->restore();
    log_line(std::string("RestorePurchases continuing: ") + (asked ? "true" : "false") +
             ". If no further messages, no purchases available to restore.");
}

// A return that does not queue the transaction leaves it uncompleted with the store: this happens
// without a player store, for an unknown product, and for a tier with no regular pack.
void IAPP_CREATE::on_purchase_confirmed(const StoreTransaction& t) {
    PrefStore* prefs = world().service<PrefStore>();
    if (!prefs) return;
    purchases::PurchaseRecords records(*prefs);
    const std::optional<int> tier = purchases::tier_of(t.product_id);
    if (!tier) {
        log_line("IAP: a confirmation for an unknown product '" + t.product_id.substr(0, 32) +
                 "' is left alone");
        return;
    }
    // Must come before the order lookup. grant drops the order, so a repeated confirmation would
    // find none, fall through to the regular pack and pay a second time.
    if (records.granted(t.transaction_id)) {
        // Delivered again (a restart before the store heard back, or twice): granted already.
        log_line("IAP: " + t.transaction_id + " was granted before; completing it");
        to_complete_.push_back({t.transaction_id});
        return;
    }
    purchases::Order order;
    if (std::optional<purchases::Order> o = records.order(t.product_id)) {
        order = *o;
    } else {
        const std::int64_t coins = purchases::standing_pack_coins(*tier, prefs->get(keys::V003));
        // Tier 300, for example, belongs to no regular pack and gives 0, while tier 500 at level 0
        // gives 20000 x 5 = 100000.
        if (coins <= 0) {
            log_line("IAP: nothing is sold at " + t.product_id + "; its payment is left with the store");
            return;
        }
        log_line("IAP: no order held for " + t.product_id + "; granting its regular pack");
        order = {*tier, coins, 0, 0, 0};
    }
    grant(t, order);
}

// Needs the player store to exist, which on_purchase_confirmed has checked. The balance, the owed
// spin, the boost end, the granted id and the order's removal are all written within this one
// call; keep them together, so that no commit between frames can hold the reward without the id
// that stops a second grant.
void IAPP_CREATE::grant(const StoreTransaction& t, const purchases::Order& order) {
    PrefStore& prefs = *world().service<PrefStore>();
    log_line("monedaspendientes: " + std::to_string(order.coins));
    log_line("duplicarexperiencia: " + std::to_string(order.boost));
    log_line("spinpendiente: " + std::to_string(order.spin));
    log_line("tiercomprado: " + std::to_string(order.tier));
    const auto report = [&](std::int32_t tipo, std::int64_t valor) {
        if (reporter) reporter->COMPRADO(order.tier, tipo, valor, t.transaction_id, t.product_id);
    };
    if (order.spin <= 0) {
        if (order.coins != 0) {
            // The reported tipo is 1 for a regular pack and 0 for the sale offer. A boosted spin
            // sends its multiplier there instead, and the experience boost sends 2 with a valor of
            // 24.
            report(1 - order.offer, order.coins);
            add_to_balance(prefs, order.coins);
            log_line("Monedas compradas :" + std::to_string(order.coins));
        }
    } else {
        report(order.spin, order.coins);
        add_to_balance(prefs, order.coins);
        // The wheel plays it when it is on screen, or at the next visit.
        std::string owed = prefs.get(keys::RULETA_PENDIENTE);
        // Appends rather than replaces, so spins bought before the wheel has played them all stay
        // owed: "10" followed by a 25 becomes "10,25".
        owed += (owed.empty() ? "" : ",") + std::to_string(order.spin);
        prefs.set(keys::RULETA_PENDIENTE, owed);
    }
    // Stands apart from the branches above, because a boost order has neither spin nor coins and
    // would otherwise give nothing.
    if (order.boost == 1) {
        report(2, 24);
        const WallClock* clock = world().service<WallClock>();
        const Culture& culture = culture_of(world());
        if (clock) {
            // A day after the running boost ends, or after now when none runs (an end already past
            // counts from now).
            const DateTime now = clock->now();
            const std::optional<DateTime> current = culture.parse_date_time(prefs.get(keys::V0013));
            // With a boost ending at 18:00 on the 2nd, buying another at noon on the 1st moves the
            // end to 18:00 on the 3rd. A stored end that is missing or does not parse counts from
            // now.
            const DateTime from = current && *current > now ? *current : now;
            const std::string end = culture.format_date_time(from.plus_seconds(kDay));
            prefs.set(keys::V0013, end);
            log_line("xp x2 hasta " + end);
        }
    }
    purchases::PurchaseRecords records(prefs);
    records.mark_granted(t.transaction_id);
    records.drop_order(t.product_id);
    // Clears what was waiting to be given; tiercomprado and ofertapendientes keep the values of
    // the last request.
    monedaspendientes = 0;
    spinpendiente = 0;
    duplicarexperiencia = 0;
    to_complete_.push_back({t.transaction_id});
}

// The saved order stays, so a confirmation that comes later still finds what was asked for.
void IAPP_CREATE::on_purchase_pending(const std::string& product_id) {
    log_line("IAP: the payment for '" + product_id.substr(0, 32) + "' is pending");
}

void IAPP_CREATE::on_purchase_failed(const std::string& product_id, const std::string& reason) {
    log_line("OnPurchaseFailed: FAIL. Product: '" + product_id.substr(0, 32) +
             "', PurchaseFailureReason: " + reason.substr(0, 80));
    // What the failed purchase was to give goes with it, so a later confirmation of another product
    // cannot grant it.
    if (PrefStore* prefs = world().service<PrefStore>())
        purchases::PurchaseRecords(*prefs).drop_order(product_id);
}

void IAPP_CREATE::inspect(FieldList& out) const {
    out.add("initialised", initialised_);
    out.add("tiercomprado", tiercomprado);
    out.add("monedaspendientes", monedaspendientes);
    out.add("spinpendiente", spinpendiente);
    out.add("ofertapendientes", ofertapendientes);
    out.add("duplicarexperiencia", duplicarexperiencia);
    out.add("completions_waiting", to_complete_.size());
    // Lists product ids only, and the "orders" entry is absent altogether when there is no player
    // store.
    if (const PrefStore* prefs = world().service<PrefStore>()) {
        std::string orders;
        for (const auto& [product, o] : purchases::PurchaseRecords::orders_in(*prefs)) {
            orders += (orders.empty() ? "" : ",") + product;
        }
        out.add("orders", orders.empty() ? "none" : orders);
    }
}

}  // namespace zel
