#include "app/zelvano/desktop_tilt.h"

namespace zel {

Vec3 window_acceleration(int width, int height, bool upside_down) {
    // The flag wins over the shape: a 1280 x 720 window turned upside down reads {0, 1, 0}, not
    // sideways.
    if (upside_down) return {0, 1, 0};
    // On its side with the top to the left, as the game first turns the picture.
    if (width > height) return {-1, 0, 0};
    // A square window ends here too and counts as upright.
    return {0, -1, 0};
}

DesktopTilt::DesktopTilt(Input& input, bool real_sensor) : input_(input), active_(!real_sensor) {}

void DesktopTilt::set_window_size(int width, int height) {
    width_ = width;
    height_ = height;
    apply();
}

void DesktopTilt::event(const SDL_Event& e) {
    if (e.type == SDL_SENSORUPDATE) {
        active_ = false;
    } else if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
        set_window_size(e.window.data1, e.window.data2);
    }
}

bool DesktopTilt::key(SDL_Keycode key) {
    if (key != kUpsideDownKey && key != kUprightKey) return false;
    upside_down_ = key == kUpsideDownKey;
    apply();
    return true;
}

void DesktopTilt::apply() {
    if (active_ && width_ > 0 && height_ > 0)
        input_.set_acceleration(window_acceleration(width_, height_, upside_down_));
}

bool has_accelerometer() {
    // Without the sensor subsystem running there is no list to search, so the answer is no.
    if (SDL_WasInit(SDL_INIT_SENSOR) == 0) return false;
    for (int i = 0; i < SDL_NumSensors(); ++i) {
        if (SDL_SensorGetDeviceType(i) == SDL_SENSOR_ACCEL) return true;
    }
    return false;
}

}  // namespace zel
