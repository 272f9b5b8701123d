// Vibration asks the motor for a pulse only while the player's setting "V0035" is exactly 1.
#include <gtest/gtest.h>

#include <optional>

#include "engine/world.h"
#include "platform/headless/headless_platform.h"
#include "session/game_session.h"
#include "settings/vibracion.h"
#include "state/keys.h"
#include "state/pref_store.h"

namespace zel {
namespace {

TEST(Vibracion, OnlyTheSettingOnGivesAPulse) {
    const std::optional<int> settings[] = {1, 0, 2, -1, std::nullopt};
    for (const auto& setting : settings) {
        GameSession session;
        if (setting) session.store().set_int("V0035", *setting);
        World& world = session.world();
        HeadlessPlatform platform(world);
        vibrar(world, 15);
        vibrar(world, 50);
        const std::vector<int> expected = setting == 1 ? std::vector<int>{15, 50} : std::vector<int>{};
        EXPECT_EQ(platform.vibrations(), expected) << (setting ? *setting : 99);
    }
}

TEST(Vibracion, WithoutAMotorOrAStoreNothingHappens) {
    PrefStore store;
    store.set(keys::V0035, 1);
    World world;
    world.set_service(&store);
    vibrar(world, 20);  // no motor installed
    World bare;
    HeadlessPlatform platform(bare);
    vibrar(bare, 20);  // no store: the setting reads as off
    EXPECT_TRUE(platform.vibrations().empty());
}

}  // namespace
}  // namespace zel
