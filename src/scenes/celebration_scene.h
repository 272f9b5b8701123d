// Scene data of the celebrations: the coin creator with its coin templates, physics and sinks, and the
// win banners with their frames, bulbs, texts and own animations.
#pragma once

#include <string_view>

#include "engine/world.h"

namespace zel {

class CREADOR_COINS;

// Collision groups of the showers: coins touch only sinks, so a shower costs no coin-to-coin contacts.
inline constexpr std::uint16_t kCoinBodies = 0x0002;
inline constexpr std::uint16_t kSinkBodies = 0x0004;
// Draw order of the coins: over the machine and its panels, under the banners and popups.
inline constexpr int kCoinOrder = 18;

// The object "TIRARCOINS" (the coin creator, kept at the middle of the view) with the scene's physics
// world right after it, the three coin templates and the sinks round the view.
CREADOR_COINS& build_coin_creator(World& world);

// A banner template by its name: "BIGWIN", "MEGAWIN", "MINIWIN", "FREESPIN", "FREESPIN_maq8", "RESPIN"
// or "REBONUS"; nullptr for any other name. Made once, then found again.
GameObject* win_banner_template(World& world, std::string_view name);

}  // namespace zel
