// The game-server client in the real slot scene: its answers reach the scene's screens, and a restore
// reloads the scene once, after which the new client starts over without counting the start again.
#include <gtest/gtest.h>

#include "client/client_fakes.h"
#include "client/conect_bd.h"
#include "engine/game_object.h"
#include "scenes/client_scene_hooks.h"
#include "scenes/slot_scene.h"
#include "session/game_session.h"
#include "state/keys.h"
#include "support/world_fixture.h"

namespace zel {
namespace {

TEST(ServerClientInTheSlotScene, ARestoreReloadsTheSceneOnceAndTheStartIsCountedOnce) {
    testing::ManualTransport transport;  // outlives the session, whose clients cancel their posts as they go
    GameSession s;
    s.link().set_server({"http://127.0.0.1:1/", "pw"}, &transport);
    s.store().set(keys::ONESIGNAL, "NULL");
    s.store().set(keys::V003, 1);  // not a first launch, which would clear the account id
    s.store().set(keys::V0018, 3);
    std::string error;
    ASSERT_TRUE(s.open_scene(kSlotScene, error)) << error;
    testing::run_frames(s.world(), 2);
    EXPECT_EQ(s.store().get(keys::V0011), 1);
    CONECT_BD* first = s.world().find("GENERAL")->get<CONECT_BD>();
    ASSERT_NE(first, nullptr);

    testing::run_frames(s.world(), 70);
    ASSERT_TRUE(transport.answer(R"({"COUPON":"1","DATA_RENEW":"V003-12-int#V1000-25000-string"})",
                                 "v5_newdata.php"));
    testing::run_frames(s.world(), 2);
    EXPECT_EQ(s.store().get(keys::V003), 12);
    EXPECT_EQ(s.store().get(keys::V1000), "25000");
    GameObject* general = s.world().find("GENERAL");
    ASSERT_NE(general, nullptr);
    EXPECT_NE(general->get<CONECT_BD>(), first) << "the scene came up again";
    EXPECT_FALSE(s.world().find_any("RESTAURADOR")->active_self()) << "the cover is down";
    // The popups mark the first start's Facebook invitation as made (2) when the scene comes up on a
    // count of 1; a new start would count one more.
    EXPECT_EQ(s.store().get(keys::V0011), 2) << "a reload is not a new start";
    // The old scene's requests went with it; the new client asks for the news again.
    EXPECT_EQ(transport.waiting_for("v5_newdata.php"), 0u);
    testing::run_frames(s.world(), 70);
    EXPECT_EQ(transport.waiting_for("v5_newdata.php"), 1u);
}

TEST(ServerClientInTheSlotScene, ServerAnswersReachTheCouponButtonAndThePopups) {
    testing::ManualTransport transport;  // outlives the session, whose clients cancel their posts as they go
    GameSession s;
    s.link().set_server({"http://127.0.0.1:1/", "pw"}, &transport);
    s.store().set(keys::V003, 1);  // not a first launch, which would clear the account id
    s.store().set(keys::V0018, 3);
    std::string error;
    ASSERT_TRUE(s.open_scene(kSlotScene, error)) << error;
    testing::run_frames(s.world(), 70);
    ASSERT_TRUE(transport.answer(
        R"({"COUPON":"1","MSG_TITULO":"NEWS","MSG_TIPO":"1","CODE_VALOR":300,"CODE_OK":2,"HOY":"2026-12-25T09:00:00Z"})",
        "v5_newdata.php"));
    testing::run_frames(s.world(), 2);
    EXPECT_TRUE(s.world().find_any("COUPON")->active_self());
    const auto* hooks = s.world().find("GENERAL")->get<ClientSceneHooks>();
    EXPECT_EQ(hooks->message[0], "NEWS");
    EXPECT_EQ(hooks->coupon_modo, 2);
    EXPECT_EQ(hooks->coupon_valor, 300);
    EXPECT_EQ(s.store().get(keys::HOY), "2026-12-25T09:00:00Z");
}

}  // namespace
}  // namespace zel
