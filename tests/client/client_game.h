// A small world holding what the game-server client needs: the player's store, the once-per-run flag, a
// server link over a hand-answered transport, the tournament panel and the client on "GENERAL".
#pragma once

#include <cmath>

#include "client/client_fakes.h"
#include "client/conect_bd.h"
#include "client/server_link.h"
#include "engine/world.h"
#include "state/pref_store.h"
#include "state/start_steps.h"
#include "support/world_fixture.h"
#include "tournament/torneo_ranking.h"

namespace zel::testing {

struct ClientGame {
    PrefStore store;
    OncePerRun once;
    ManualTransport transport;
    ServerLink link{{"http://127.0.0.1:1/", "secret-pasw"}, &transport};
    World world;
    RecordingHooks hooks;
    TORNEO_RANKING* panel = nullptr;
    CONECT_BD* client = nullptr;

    explicit ClientGame(bool panel_active = true, bool wheel_scene = false) {
        world.set_service(&store);
        world.set_service(&once);
        world.set_service(&link);
        world.set_frame_work([this] { link.pump(); });
        if (!wheel_scene) {
            GameObject& t = world.create("TORNEO");
            panel = &t.add<TORNEO_RANKING>();
            t.set_active(panel_active);
        } else {
            world.create("EstoyEnRuleta");
        }
        add_client();
    }
    // A new client, as a scene load makes one (the old one stays unless the test destroys it).
    CONECT_BD& add_client() {
        GameObject& g = world.create("GENERAL");
        client = &g.add<CONECT_BD>();
        client->hooks = &hooks;
        client->TR = panel;
        return *client;
    }
    void seconds(double s) { run_frames(world, static_cast<int>(std::lround(s * 60))); }
    void frames(int n) { run_frames(world, n); }
};

}  // namespace zel::testing
