// Where the purchase controller reports to the game server: the intent when a purchase starts and the
// purchase once granted. The game-server client implements it; tests record.
#pragma once

#include <cstdint>
#include <string>

namespace zel {

class PurchaseReporter {
public:
    virtual ~PurchaseReporter() = default;
    virtual void INTENT(std::int32_t tier, std::int32_t tipo, std::int64_t valor) = 0;
    virtual void COMPRADO(std::int32_t tier, std::int32_t tipo, std::int64_t valor,
                          const std::string& transaction, const std::string& product) = 0;
};

}  // namespace zel
