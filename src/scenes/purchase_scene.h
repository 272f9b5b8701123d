// The purchase controller's part of a scene: the object "IAP" with `IAPP_CREATE` (kept across loads; a
// later scene's copy gives way to the first) and the link that carries its reports to the game-server
// client of whichever scene is up, and the store popups' way to reach it.
#pragma once

#include <cstdint>
#include <string>

#include "engine/component.h"
#include "popups/popup_services.h"
#include "purchases/purchase_reporter.h"

namespace zel {

class World;
class IAPP_CREATE;

// On the "IAP" object: hands the controller's reports to `CONECT_BD` on "GENERAL", looked up at each
// report since the client is made again with every scene. With no client in the scene a purchase is
// still counted and queued for the next one to send, so it is never lost.
class PurchaseReportLink : public ComponentOf<PurchaseReportLink>, public PurchaseReporter {
public:
    void start() override;
    void INTENT(std::int32_t tier, std::int32_t tipo, std::int64_t valor) override;
    void COMPRADO(std::int32_t tier, std::int32_t tipo, std::int64_t valor, const std::string& transaction,
                  const std::string& product) override;
};

void build_purchase_controller(World& w);

// The purchase controller that took charge for the run (null when the scene has none).
IAPP_CREATE* purchase_controller(World& w);

// The store popups' buy calls, each forwarded to the controller in charge at the tap.
StorePurchases store_purchases(World& w);

}  // namespace zel
