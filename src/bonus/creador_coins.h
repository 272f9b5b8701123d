// The coin creator of a scene (on the object "TIRARCOINS"). The physics shower comes with the coin
// bodies; until then each shower asked for is kept, so the slot screen's celebrations can be checked.
#pragma once

#include <vector>

#include "engine/component.h"

namespace zel {

struct ShowerRequest {
    int count = 0;
    bool vertical = true;
    friend bool operator==(const ShowerRequest&, const ShowerRequest&) = default;
};

class CREADOR_COINS : public ComponentOf<CREADOR_COINS> {
public:
    // The slot machine's big-win shower of `count` coins (75 or 150).
    void tirarmonedas_SLOT(int count, bool vertical) { showers_.push_back({count, vertical}); }
    const std::vector<ShowerRequest>& showers() const { return showers_; }

private:
    std::vector<ShowerRequest> showers_;
};

}  // namespace zel
