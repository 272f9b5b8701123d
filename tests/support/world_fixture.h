// A world stepped at a fixed 1/60 s, and small components for driving it from tests.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/collider.h"
#include "engine/world.h"

namespace zel::testing {

inline constexpr double kStep = 1.0 / 60.0;

// A component that runs what the test hands it.
class Probe : public ComponentOf<Probe> {
public:
    std::function<void(Probe&)> on_start, on_update, on_destroyed;
    std::vector<std::string>* events = nullptr;  // trigger events as "enter:<name>" / "exit:<name>"
    void start() override {
        if (on_start) on_start(*this);
    }
    void update() override {
        if (on_update) on_update(*this);
    }
    void on_destroy() override {
        if (on_destroyed) on_destroyed(*this);
    }
    void on_trigger_enter(Collider& o) override { log("enter:", o); }
    void on_trigger_exit(Collider& o) override { log("exit:", o); }

private:
    void log(const char* what, Collider& o) {
        if (events) events->push_back(object().name() + ">" + what + o.object().name());
    }
};

inline void run_frames(World& w, int n) {
    for (int i = 0; i < n; ++i) w.step(kStep);
}

}  // namespace zel::testing
