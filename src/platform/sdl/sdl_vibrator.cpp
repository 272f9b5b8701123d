/*
 * Opens the first haptic device that can rumble and holds it open, so that a pulse is a single
 * play call; the device is closed before the haptic subsystem stops.
 */
#include "platform/sdl/sdl_vibrator.h"

namespace zel::sdl {

SdlVibrator::SdlVibrator() {
    subsystem_ = SDL_InitSubSystem(SDL_INIT_HAPTIC) == 0;
    if (!subsystem_) return;
    for (int i = 0; i < SDL_NumHaptics() && !haptic_; ++i) {
        SDL_Haptic* h = SDL_HapticOpen(i);
        if (!h) continue;
        if (SDL_HapticRumbleSupported(h) == SDL_TRUE && SDL_HapticRumbleInit(h) == 0) {
            haptic_ = h;
        } else {
            SDL_HapticClose(h);
        }
    }
}

SdlVibrator::~SdlVibrator() {
    if (haptic_) SDL_HapticClose(haptic_);
    if (subsystem_) SDL_QuitSubSystem(SDL_INIT_HAPTIC);
}

void SdlVibrator::vibrate(int milliseconds) {
    // A negative length would become a huge one in the cast to Uint32.
    if (!haptic_ || milliseconds <= 0) return;
    SDL_HapticRumblePlay(haptic_, 1.0f, static_cast<Uint32>(milliseconds));
}

}  // namespace zel::sdl
