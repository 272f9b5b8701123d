#include "platform/headless/headless_platform.h"

#include <cmath>

namespace zel {

HeadlessPlatform::HeadlessPlatform(World& world, Vec2 screen_size) : world_(world) {
    world_.set_screen_size(screen_size);
    world_.set_service<Vibrator>(&vibrator_);
    world_.set_service<AudioOut>(&audio_);
}

HeadlessPlatform::~HeadlessPlatform() {
    // Cleared only if still ours, so a service installed later stays.
    if (world_.service<Vibrator>() == &vibrator_) world_.set_service<Vibrator>(nullptr);
    if (world_.service<AudioOut>() == &audio_) world_.set_service<AudioOut>(nullptr);
}

void HeadlessPlatform::run_frames(std::int64_t n) {
    for (std::int64_t i = 0; i < n; ++i) {
        world_.step(kStep);
        ++frames_;
    }
}

void HeadlessPlatform::run_seconds(double seconds) {
    // Written this way round to turn away NaN too.
    if (!(seconds > 0)) return;
    // The small tolerance keeps 0.5 s at exactly 30 frames despite the binary fraction of 1/60.
    auto n = static_cast<std::int64_t>(std::ceil(seconds / kStep - 1e-9));
    run_frames(n < 1 ? 1 : n);
}

}  // namespace zel
