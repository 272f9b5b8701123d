// The slot scene's lobby (on the object "LOBBY_GENERAL"). For now it does what every lobby start does
// to the player's store - the keys it makes sure of and the first-launch seeding - and on a first
// launch opens the welcome popup, whose collect gives the new player the first coins.
#pragma once

#include "engine/component.h"

namespace zel {

class LOBBY_GENERAL_SLOT : public ComponentOf<LOBBY_GENERAL_SLOT> {
public:
    static constexpr float kInstalledVersion = 1.0f;
    void awake() override;
    void start() override;

private:
    bool first_launch_ = false;
};

}  // namespace zel
