// The coin dropper of the decorative pusher: from 1 s after its start it drops a copy of `moneda`
// every 0.1 s; from the 101st coin on every drop puts the next one 2 s away, so after the first burst
// (about 10 s) one coin falls every 2 s. Coins are its children, placed in its frame.
#pragma once

#include <cstdint>

#include "engine/component.h"

namespace zel {

class GameObject;

class MAC_CREADOR : public ComponentOf<MAC_CREADOR> {
public:
    GameObject* moneda = nullptr;  // coin template
    std::int32_t count = 0;        // coins dropped

    void start() override;

private:
    void drop();
    InvokeHandle timer_;
};

}  // namespace zel
