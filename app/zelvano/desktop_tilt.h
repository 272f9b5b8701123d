// The window as the device, on a desktop with no accelerometer: a window taller than wide is held
// upright, one wider than tall on its side; U turns it upside down and N back. The readings go into the
// world's input as an accelerometer would give them, so the game's own orientation rules decide. A real
// accelerometer wins: when there is one, or once it reports, nothing is made up.
#pragma once

#include <SDL.h>

#include "engine/input.h"

namespace zel {

// The reading (in g) of a device held the way a window of w x h looks.
Vec3 window_acceleration(int width, int height, bool upside_down);

class DesktopTilt {
public:
    static constexpr SDL_Keycode kUpsideDownKey = SDLK_u;
    static constexpr SDL_Keycode kUprightKey = SDLK_n;

    // `real_sensor`: the device has an accelerometer of its own, so the window stands in for nothing.
    DesktopTilt(Input& input, bool real_sensor);

    // Every window event; never keeps one from the platform.
    void event(const SDL_Event& e);
    // A key press; true when it was one of the two turning keys.
    bool key(SDL_Keycode key);
    void set_window_size(int width, int height);
    bool active() const { return active_; }

private:
    void apply();

    Input& input_;
    bool active_;
    bool upside_down_ = false;
    int width_ = 0, height_ = 0;
};

// True when SDL knows of an accelerometer on this device.
bool has_accelerometer();

}  // namespace zel
