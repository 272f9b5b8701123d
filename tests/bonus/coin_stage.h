// A bare stage for the celebrations: a camera and the coin creator as the slot screen builds it (its
// physics world, coin templates and sinks), headless, in a game session of its own with a fixed seed.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "bonus/creador_coins.h"
#include "bonus/destruyertodo.h"
#include "engine/culture.h"
#include "engine/draw_list.h"
#include "engine/render_components.h"
#include "engine/world.h"
#include "physics/physics_world.h"
#include "platform/headless/headless_platform.h"
#include "scenes/celebration_scene.h"
#include "session/game_session.h"
#include "state/pref_store.h"

namespace zel::testing {

class CoinStage {
public:
    explicit CoinStage(std::uint64_t seed = 11)
        : session(seeded(seed)),
          store(session.store()),
          culture(session.culture()),
          world(session.world()),
          platform(world) {
        world.register_scene("stage", [this](World& w) {
            GameObject& cam = w.create("Main Camera");
            cam.transform().set_local_position({0, 0, -10});
            cam.add<Camera>().size = 4.8f;
            creator = &build_coin_creator(w);
        });
        world.load_scene("stage");
        platform.run_frames(1);
    }

    CREADOR_COINS& coins() { return *creator; }
    std::size_t live() const { return live_coins(world); }
    PhysicsWorld& physics() { return *world.service<PhysicsWorld>(); }
    Camera& camera() { return *world.find("Main Camera")->get<Camera>(); }
    GameObject& camera_object() { return *world.find("Main Camera"); }

    // Runs `frames` frames and gives the coins made in each.
    std::vector<int> made_per_frame(int frames) {
        std::vector<int> out;
        for (int i = 0; i < frames; ++i) {
            const std::int64_t before = creator->coins_made();
            platform.run_frames(1);
            out.push_back(static_cast<int>(creator->coins_made() - before));
        }
        return out;
    }
    // Runs until no coin is made or flying any more (or `limit` seconds pass); the most coins flying at
    // once, and on screen at once, along the way.
    struct Flight {
        std::size_t peak_live = 0;
        std::size_t peak_seen = 0;
        bool settled = false;
    };
    Flight fly(double limit = 20) {
        Flight f;
        for (double t = 0; t < limit; t += HeadlessPlatform::kStep) {
            platform.run_frames(1);
            f.peak_live = std::max(f.peak_live, live());
            f.peak_seen = std::max(f.peak_seen, coins_on_screen());
            if (live() == 0 && !world.sequences().sequence_count()) {
                f.settled = true;
                break;
            }
        }
        return f;
    }
    // Coins whose middle the main camera shows.
    std::size_t coins_on_screen() const {
        const CameraView view = camera_view(*world.main_camera(), world.screen_size());
        std::size_t n = 0;
        for (const GameObject* o : world.objects()) {
            if (o->tag != "coin" || o->pending_destroy()) continue;
            if (view.contains(view.to_screen(o->transform().position()))) ++n;
        }
        return n;
    }
    // Coins each sink has taken, by the sink's name.
    int taken_by(const char* sink) const {
        const GameObject* o = world.find(std::string("TIRARCOINS/") + sink);
        return o ? o->get<destruyertodo>()->destroyed() : -1;
    }

    static SessionOptions seeded(std::uint64_t seed) {
        SessionOptions o;
        o.seed = seed;
        return o;
    }

    GameSession session;
    PrefStore& store;
    const Culture& culture;
    World& world;
    HeadlessPlatform platform;
    CREADOR_COINS* creator = nullptr;
};

}  // namespace zel::testing
