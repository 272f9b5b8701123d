// The windowed game: the player's profile on disk, the SDL window and its frame loop.
#include <filesystem>
#include <iostream>
#include <system_error>

#include "app/zelvano/game_host.h"
#include "platform/sdl/sdl_window.h"

namespace zel {

int run_window(const Options& options) {
    std::filesystem::path store_path = options.store.empty() ? default_profile_path() : std::filesystem::path(options.store);
    std::error_code ec;
    if (store_path.has_parent_path()) std::filesystem::create_directories(store_path.parent_path(), ec);
    if (ec) std::cerr << "zelvano: cannot make " << store_path.parent_path() << ": " << ec.message() << '\n';

    GameHost host(options, store_path);
    sdl::WindowOptions window;
    window.width = options.width;
    window.height = options.height;
    if (!options.assets.empty()) window.asset_dir = options.assets;
    sdl::SdlWindowPlatform platform(host.world(), window);
    if (!platform.ok()) {
        std::cerr << "zelvano: cannot open a window here (no display?); try --headless\n";
        return 1;
    }
    std::string error;
    if (!host.open_first_scene(error)) {
        std::cerr << "zelvano: " << error << '\n';
        return 2;
    }
    platform.run();
    return 0;
}

}  // namespace zel
