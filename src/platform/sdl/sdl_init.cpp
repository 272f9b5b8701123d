// Reference-counted start and stop of SDL, SDL_ttf and SDL_image.
#include "platform/sdl/sdl_init.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <string>

#include "engine/log.h"

namespace zel::sdl {
namespace {

// Sessions holding the base libraries (SDL core, TTF, IMG). SDL counts its own subsystem starts.
int g_base_users = 0;
bool g_base_ok = false;

bool start_base() {
    if (g_base_users++ > 0) return g_base_ok;
    g_base_ok = true;
    if (SDL_Init(0) != 0) {
        log_line(std::string("sdl: SDL_Init failed: ") + SDL_GetError());
        g_base_ok = false;
    }
    if (TTF_Init() != 0) {
        log_line(std::string("sdl: TTF_Init failed: ") + TTF_GetError());
        g_base_ok = false;
    }
    // PNG decoding is loaded on demand; SVG is built into SDL_image and needs no start.
    if ((IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) == 0) {
        log_line(std::string("sdl: PNG support unavailable: ") + IMG_GetError());
    }
    return g_base_ok;
}

void stop_base() {
    if (--g_base_users > 0) return;
    IMG_Quit();
    if (TTF_WasInit() > 0) TTF_Quit();
    // SDL_Quit is left to the process end: audio or others may still hold their own subsystems.
    g_base_ok = false;
}

}  // namespace

SdlSession::SdlSession(bool video) : video_(video) {
    ok_ = start_base();
    // Without this Android closes the app on its Back key instead of passing the key on.
    if (video_) SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    if (video_ && SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        log_line(std::string("sdl: video unavailable: ") + SDL_GetError());
        ok_ = false;
        video_ = false;
    }
    // Sensors (the accelerometer) are a bonus: most desktops have none and that is no error.
    sensors_ = video_ && SDL_InitSubSystem(SDL_INIT_SENSOR) == 0;
}

SdlSession::~SdlSession() {
    // Each successful subsystem start is paired with one stop.
    if (sensors_) SDL_QuitSubSystem(SDL_INIT_SENSOR);
    if (video_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    stop_base();
}

}  // namespace zel::sdl
