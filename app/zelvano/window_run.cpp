// The windowed game: the player's profile on disk, the SDL window and its frame loop, and the window
// standing in for the device's accelerometer where there is none.
#include <filesystem>
#include <iostream>
#include <system_error>

#include "app/zelvano/desktop_tilt.h"
#include "app/zelvano/game_host.h"
#include "app/zelvano/game_network.h"
#include "app/zelvano/window_audio.h"
#include "engine/app_quit.h"
#include "engine/log.h"
#include "engine/url_opener.h"
#include "platform/appstore/sandbox_app_store.h"
#include "platform/sdl/sdl_window.h"

namespace zel {

int run_window(const Options& options) {
    std::filesystem::path store_path =
        options.store.empty() ? default_profile_path() : std::filesystem::path(options.store);
    std::error_code ec;
    if (store_path.has_parent_path()) std::filesystem::create_directories(store_path.parent_path(), ec);
    if (ec) std::cerr << "zelvano: cannot make " << store_path.parent_path() << ": " << ec.message() << '\n';

    // Made before the session so it outlives the world, whose purchase controller lets go of it last.
    SandboxAppStore app_store(app_store_ledger(store_path));
    GameSession session(session_options(options, store_path));
    sdl::WindowOptions window;
    window.width = options.width;
    window.height = options.height;
    if (!options.assets.empty()) window.asset_dir = options.assets;
    sdl::SdlWindowPlatform platform(session.world(), window);
    if (!platform.ok()) {
        std::cerr << "zelvano: cannot open a window here (no display?); try --headless\n";
        return 1;
    }
    WindowAudio audio(session.world());
    // Back with nothing left to close ends the game: the window closes.
    struct WindowQuit : AppQuit {
        explicit WindowQuit(sdl::SdlWindowPlatform& p) : platform(p) {}
        void quit() override { platform.quit(); }
        sdl::SdlWindowPlatform& platform;
    } window_quit(platform);
    session.world().set_service<AppQuit>(&window_quit);
    // The store page, the policies and the suggestion mail go to the desktop's browser or mail program.
    struct DesktopUrls : UrlOpener {
        void open(const std::string& address) override {
            if (SDL_OpenURL(address.c_str()) != 0)
                log_line("window: cannot open " + address + ": " + SDL_GetError());
        }
    } desktop_urls;
    session.world().set_service<UrlOpener>(&desktop_urls);
    session.world().set_service<AppStore>(&app_store);
    // No one steers the sandbox network in a window: its login and share dialogs say yes after a second.
    session.social().answer_by_itself(SandboxSocialService::Answer::Ok, 60);
    // Without an accelerometer the window's shape and two keys tell the game how the device is held.
    DesktopTilt tilt(session.world().input(), has_accelerometer());
    int width = 0, height = 0;
    SDL_GetWindowSize(platform.window(), &width, &height);
    tilt.set_window_size(width, height);
    sdl::WindowHooks hooks;
    GameNetwork network(session.link());
    start_game_server(network, options, server_database_beside(store_path));
    ServerLink& link = session.link();
    hooks.on_event = [&tilt, &link](const SDL_Event& e) {
        tilt.event(e);
        // The application going to the background: minimised on the desktop, sent away on a phone.
        const bool background = e.type == SDL_APP_WILLENTERBACKGROUND ||
                                (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_MINIMIZED);
        if (background) link.paused();
        return false;
    };
    hooks.on_key = [&tilt](SDL_Keycode key, std::uint16_t /*modifiers*/) { tilt.key(key); };
    // Nor does anyone answer for the player and the bank: a purchase is paid a second after it starts.
    app_store.confirm_by_itself(60);
    hooks.after_step = [&app_store] { app_store.tick(); };
    platform.set_hooks(std::move(hooks));
    std::string error;
    if (!open_first_scene(session, options, error)) {
        std::cerr << "zelvano: " << error << '\n';
        return 2;
    }
    platform.run();
    return 0;
}

}  // namespace zel
