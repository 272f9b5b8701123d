// The folded tab and the open panel on the slot screen: opening and folding by touch, maintenance,
// the device turned on its side and back.
#include <gtest/gtest.h>

#include "torneo_fixture.h"

namespace zel::testing {
namespace {

TEST(TorneoTab, TheTabOpensThePanelAndThePanelFoldsBackWhileThePanelKeepsRunning) {
    TorneoScreen s;
    GameObject& tab = *s.popups().CARTELES[11];
    GameObject& panel = *s.popups().CARTELES[12];
    EXPECT_TRUE(tab.active_self());
    EXPECT_FALSE(panel.active_self());
    EXPECT_TRUE(s.panel().activo()) << "folded, the panel still runs for the server client";

    s.tap("BOTTON_TORNEO");
    EXPECT_FALSE(tab.active_self());
    EXPECT_TRUE(panel.active_self());
    EXPECT_TRUE(s.panel().activo());

    s.tap("FLOAT_TORNEO");
    EXPECT_TRUE(tab.active_self());
    EXPECT_FALSE(panel.active_self());
}

TEST(TorneoTab, SidewaysThePanelStandsBesideTheReelsAndBackUprightTheTabReturns) {
    TorneoScreen s;
    GameObject& tab = *s.popups().CARTELES[11];
    GameObject& panel = *s.popups().CARTELES[12];
    s.store.set(keys::V0041, 1);
    s.platform.tilt({-1, 0, 0});
    s.platform.run_seconds(0.6);
    EXPECT_FALSE(tab.active_self());
    EXPECT_TRUE(panel.active_self());
    s.tap("FLOAT_TORNEO");
    EXPECT_TRUE(panel.active_self()) << "sideways the panel does not fold";

    // Automatic rotation switched off: back upright with the panels hidden at once.
    s.store.set(keys::V0041, 0);
    s.platform.run_seconds(0.6);
    EXPECT_FALSE(panel.active_self());
    EXPECT_TRUE(tab.active_self()) << "the tournament stays within reach";
}

}  // namespace
}  // namespace zel::testing
