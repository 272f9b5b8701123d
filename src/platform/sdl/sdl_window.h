// The windowed game: an SDL window and renderer, the event pump that feeds zel::Input, and the frame
// loop (World::step with each frame's real length, then the draw list drawn and presented, paced to
// the world's target frame rate by VSync or, without it, by sleeping).
#pragma once

#include <SDL.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/sdl/asset_dir.h"
#include "platform/sdl/sdl_canvas.h"
#include "platform/sdl/sdl_handles.h"
#include "platform/sdl/sdl_init.h"
#include "platform/sdl/sdl_vibrator.h"
#include "platform/sdl/sprite_catalog.h"

namespace zel {
class World;
}

namespace zel::sdl {

struct WindowOptions {
    std::string title = "Zelvano";
    int width = 540;  // window size in window units (pixels unless the desktop scales)
    int height = 960;
    bool vsync = true;
    std::string asset_dir = default_asset_dir();
};

// Ways for the app to take part in the event loop without touching it.
struct WindowHooks {
    // Every event, before the platform looks at it; returning true keeps it from the platform.
    std::function<bool(const SDL_Event&)> on_event;
    // Key presses the platform has no use for (it takes Escape and the Android Back key as Back).
    // Auto-repeats are not passed on.
    std::function<void(SDL_Keycode key, std::uint16_t modifiers)> on_key;
    // Once a frame, after the world's step.
    std::function<void()> after_step;
};

class SdlWindowPlatform {
public:
    // Opens the window (resizable) and installs the sprite metrics of its catalog in `world`, which is
    // borrowed and must outlive the platform. Check ok() before running.
    explicit SdlWindowPlatform(World& world, WindowOptions options = {});
    ~SdlWindowPlatform();
    SdlWindowPlatform(const SdlWindowPlatform&) = delete;
    SdlWindowPlatform& operator=(const SdlWindowPlatform&) = delete;

    bool ok() const { return canvas_ != nullptr; }
    void set_hooks(WindowHooks hooks) { hooks_ = std::move(hooks); }

    // Runs frames until the window is closed or quit() is called.
    void run();
    // One frame that lasted `dt` seconds: events, step, draw, present. False once quitting (then
    // nothing is stepped). run() is this in a loop with the real frame lengths and pacing.
    bool run_frame(double dt);
    void quit() { quit_ = true; }
    bool quitting() const { return quit_; }

    // Draws the current scene and saves it as a PNG (without presenting it). False, with a diagnostic
    // line, when it cannot be read back or written.
    bool screenshot(const std::string& path);

    // Where the last frame's time went (wall clock, ms), for benchmarks.
    struct FrameTimes {
        double events = 0, step = 0, draw = 0, present = 0;
    };
    const FrameTimes& frame_times() const { return times_; }
    const SdlCanvas* canvas() const { return canvas_.get(); }

    bool vsync() const { return vsync_; }
    SDL_Window* window() const { return window_.get(); }
    SDL_Renderer* renderer() const { return renderer_.get(); }
    const std::shared_ptr<SpriteCatalog>& catalog() const { return catalog_; }

private:
    void pump_events();
    void handle(const SDL_Event& e);
    void update_screen_size();
    void follow_text_input();
    Vec2 to_pixels(float window_x, float window_y) const;
    void draw();
    void open_accelerometer();

    SdlSession session_;  // first member: outlives everything below
    World& world_;
    WindowOptions options_;
    std::shared_ptr<SpriteCatalog> catalog_;
    WindowPtr window_;
    RendererPtr renderer_;
    std::unique_ptr<SdlCanvas> canvas_;
    WindowHooks hooks_;
    SDL_Sensor* accelerometer_ = nullptr;
    std::unique_ptr<SdlVibrator> vibrator_;  // the world's Vibrator while it has a motor
    bool vsync_ = false;
    bool quit_ = false;
    FrameTimes times_;
    bool text_input_ = false;  // SDL's text input is on for a focused field
    Vec2 pixel_size_{};        // renderer output in pixels
    Vec2 window_scale_{1, 1};  // pixels per window unit
    SDL_FingerID finger_ = 0;  // the touch that acts as the pointer
    bool finger_down_ = false;
};

}  // namespace zel::sdl
