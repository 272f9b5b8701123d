// The device's vibration motor through SDL's haptics: the first haptic device that can rumble (a
// phone's vibrator, a game pad). Where there is none it stays quiet, as most desktops have none.
#pragma once

#include <SDL.h>

#include "engine/vibrator.h"

namespace zel::sdl {

class SdlVibrator : public Vibrator {
public:
    SdlVibrator();
    ~SdlVibrator() override;
    SdlVibrator(const SdlVibrator&) = delete;
    SdlVibrator& operator=(const SdlVibrator&) = delete;

    // True when a device was found and its rumble started.
    bool available() const { return haptic_ != nullptr; }
    // A pulse of full strength; nothing without a device.
    void vibrate(int milliseconds) override;

private:
    bool subsystem_ = false;
    SDL_Haptic* haptic_ = nullptr;
};

}  // namespace zel::sdl
