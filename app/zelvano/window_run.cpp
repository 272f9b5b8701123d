#include <iostream>

#include "app/zelvano/game_host.h"

namespace zel {

int run_window(const Options&) {
    std::cerr << "zelvano: the window is not ready yet; use --headless\n";
    return 2;
}

}  // namespace zel
