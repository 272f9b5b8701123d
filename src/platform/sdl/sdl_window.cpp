// The window, its event pump and the frame loop.
#include "platform/sdl/sdl_window.h"

#include <SDL_image.h>

#include <algorithm>
#include <chrono>
#include <cmath>

#include "engine/draw_list.h"
#include "engine/log.h"
#include "engine/world.h"

namespace zel::sdl {

SdlWindowPlatform::SdlWindowPlatform(World& world, WindowOptions options)
    : session_(true),
      world_(world),
      options_(std::move(options)),
      catalog_(std::make_shared<SpriteCatalog>(options_.asset_dir)) {
    world_.set_sprite_metrics(sprite_metrics(catalog_));
    world_.set_service<SpriteIndex>(catalog_.get());
    if (!session_.ok()) return;
    window_.reset(SDL_CreateWindow(options_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   std::max(1, options_.width), std::max(1, options_.height),
                                   SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI));
    if (!window_) {
        log_line(std::string("window: cannot open: ") + SDL_GetError());
        return;
    }
    // Without a GPU, SDL's software renderer draws into the window's surface. Left to itself SDL shows
    // that surface through a second, GL renderer (on a machine without a GPU, GL in software too: a
    // texture upload, a textured quad and a buffer swap every frame); the window system's own shared
    // memory is one copy. An environment setting still wins over this.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    Uint32 flags = SDL_RENDERER_ACCELERATED;
    if (options_.vsync) flags |= SDL_RENDERER_PRESENTVSYNC;
    renderer_.reset(SDL_CreateRenderer(window_.get(), -1, flags));
    if (!renderer_) renderer_.reset(SDL_CreateRenderer(window_.get(), -1, 0));  // any renderer, software too
    if (!renderer_) {
        log_line(std::string("window: no renderer: ") + SDL_GetError());
        return;
    }
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer_.get(), &info) == 0)
        vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    canvas_ = std::make_unique<SdlCanvas>(renderer_.get(), catalog_);
    if (session_.sensors()) open_accelerometer();
    vibrator_ = std::make_unique<SdlVibrator>();
    if (vibrator_->available()) world_.set_service<Vibrator>(vibrator_.get());
    update_screen_size();
    SDL_StopTextInput();  // on by default on a desktop; only a focused field turns it on
}

SdlWindowPlatform::~SdlWindowPlatform() {
    if (world_.service<SpriteIndex>() == catalog_.get()) world_.set_service<SpriteIndex>(nullptr);
    if (vibrator_ && world_.service<Vibrator>() == vibrator_.get()) world_.set_service<Vibrator>(nullptr);
    if (accelerometer_) SDL_SensorClose(accelerometer_);
    canvas_.reset();
    renderer_.reset();
    window_.reset();
}

void SdlWindowPlatform::open_accelerometer() {
    for (int i = 0; i < SDL_NumSensors(); ++i) {
        if (SDL_SensorGetDeviceType(i) == SDL_SENSOR_ACCEL) {
            accelerometer_ = SDL_SensorOpen(i);
            if (accelerometer_) return;
        }
    }
}

void SdlWindowPlatform::update_screen_size() {
    int pw = 0, ph = 0, ww = 0, wh = 0;
    if (SDL_GetRendererOutputSize(renderer_.get(), &pw, &ph) != 0 || pw <= 0 || ph <= 0) return;
    SDL_GetWindowSize(window_.get(), &ww, &wh);
    pixel_size_ = {static_cast<float>(pw), static_cast<float>(ph)};
    window_scale_ = {ww > 0 ? pixel_size_.x / static_cast<float>(ww) : 1,
                     wh > 0 ? pixel_size_.y / static_cast<float>(wh) : 1};
    world_.set_screen_size(pixel_size_);
}

Vec2 SdlWindowPlatform::to_pixels(float x, float y) const {
    return {x * window_scale_.x, y * window_scale_.y};
}

void SdlWindowPlatform::handle(const SDL_Event& e) {
    Input& in = world_.input();
    switch (e.type) {
        case SDL_QUIT:
            quit_ = true;
            break;
        case SDL_RENDER_TARGETS_RESET:
        case SDL_RENDER_DEVICE_RESET:
            canvas_->forget_layers();
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_CLOSE) quit_ = true;
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) update_screen_size();
            break;
        // Touches also arrive as synthetic mouse events and the mouse as synthetic touches; only the
        // real ones count, so one press is never seen twice.
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            if (e.type == SDL_MOUSEBUTTONDOWN) {
                in.push_pointer_down(
                    to_pixels(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
            } else {
                in.push_pointer_up(to_pixels(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
            }
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;
            in.push_pointer_move(to_pixels(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) break;
            // Finger positions are 0..1 of the window.
            const Vec2 at{e.tfinger.x * pixel_size_.x, e.tfinger.y * pixel_size_.y};
            if (e.type == SDL_FINGERDOWN) {
                if (finger_down_) break;  // a second finger is not a second pointer
                finger_down_ = true;
                finger_ = e.tfinger.fingerId;
                in.push_pointer_down(at);
            } else if (finger_down_ && e.tfinger.fingerId == finger_) {
                if (e.type == SDL_FINGERMOTION) {
                    in.push_pointer_move(at);
                } else {
                    finger_down_ = false;
                    in.push_pointer_up(at);
                }
            }
            break;
        }
        case SDL_TEXTINPUT:
            if (text_input_) in.push_text(e.text.text);
            break;
        case SDL_KEYDOWN:
            // While a text field types, the keys are its own: an erase repeats, the rest are text.
            if (text_input_ && e.key.keysym.sym == SDLK_BACKSPACE) {
                in.push_text("\b");
                break;
            }
            if (e.key.repeat) break;
            if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK) {
                in.push_back_key();
            } else if (!text_input_ && hooks_.on_key) {
                hooks_.on_key(e.key.keysym.sym, e.key.keysym.mod);
            }
            break;
        case SDL_SENSORUPDATE:
            if (accelerometer_ && e.sensor.which == SDL_SensorGetInstanceID(accelerometer_)) {
                // SDL gives m/s^2 with +y up when upright; the game wants g with (0, -1, 0) upright.
                const float g = SDL_STANDARD_GRAVITY;
                in.set_acceleration({-e.sensor.data[0] / g, -e.sensor.data[1] / g, -e.sensor.data[2] / g});
            }
            break;
        default:
            break;
    }
}

void SdlWindowPlatform::pump_events() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (hooks_.on_event && hooks_.on_event(e)) continue;
        handle(e);
    }
}

void SdlWindowPlatform::follow_text_input() {
    // The keyboard types only while a field asks (on a phone this shows and hides the on-screen one).
    const bool wanted = world_.input().text_input_requested();
    if (wanted == text_input_) return;
    text_input_ = wanted;
    if (wanted) {
        SDL_StartTextInput();
    } else {
        SDL_StopTextInput();
    }
}

void SdlWindowPlatform::draw() {
    SDL_RenderSetClipRect(renderer_.get(), nullptr);
    SDL_SetRenderDrawBlendMode(renderer_.get(), SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_.get(), 0, 0, 0, 255);
    SDL_RenderClear(renderer_.get());
    canvas_->draw(build_draw_list(world_));
}

bool SdlWindowPlatform::run_frame(double dt) {
    if (!ok()) return false;
    using Clock = std::chrono::steady_clock;
    const auto ms = [](Clock::time_point a, Clock::time_point b) {
        return std::chrono::duration<double, std::milli>(b - a).count();
    };
    const auto t0 = Clock::now();
    pump_events();
    if (quit_) return false;
    update_screen_size();
    const auto t1 = Clock::now();
    world_.step(dt);
    if (hooks_.after_step) hooks_.after_step();
    follow_text_input();
    const auto t2 = Clock::now();
    draw();
    const auto t3 = Clock::now();
    SDL_RenderPresent(renderer_.get());
    const auto t4 = Clock::now();
    times_ = {ms(t0, t1), ms(t1, t2), ms(t2, t3), ms(t3, t4)};
    return !quit_;
}

void SdlWindowPlatform::run() {
    if (!ok()) return;
    const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
    Uint64 last = SDL_GetPerformanceCounter();
    double dt = 1.0 / world_.clock().target_frame_rate();
    while (true) {
        const Uint64 start = SDL_GetPerformanceCounter();
        if (!run_frame(dt)) break;
        // VSync may already hold the frame to the display; sleep only for what remains of the target.
        const double target = 1.0 / std::max(1, world_.clock().target_frame_rate());
        const double spent = static_cast<double>(SDL_GetPerformanceCounter() - start) / freq;
        if (spent < target - 0.001) SDL_Delay(static_cast<Uint32>((target - spent) * 1000.0));
        const Uint64 now = SDL_GetPerformanceCounter();
        dt = static_cast<double>(now - last) / freq;
        last = now;
    }
}

bool SdlWindowPlatform::screenshot(const std::string& path) {
    if (!ok()) {
        log_line("window: no picture to save to " + path);
        return false;
    }
    update_screen_size();
    draw();
    const int w = static_cast<int>(pixel_size_.x), h = static_cast<int>(pixel_size_.y);
    SurfacePtr shot(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!shot || SDL_RenderReadPixels(renderer_.get(), nullptr, SDL_PIXELFORMAT_ARGB8888, shot->pixels,
                                      shot->pitch) != 0) {
        log_line("window: cannot read the picture back: " + std::string(SDL_GetError()));
        return false;
    }
    if (IMG_SavePNG(shot.get(), path.c_str()) != 0) {
        log_line("window: cannot write " + path + ": " + IMG_GetError());
        return false;
    }
    return true;
}

}  // namespace zel::sdl
