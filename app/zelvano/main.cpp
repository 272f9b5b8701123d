// The game executable: a window by default, or the headless driver with --headless.
#include <iostream>
#include <string>
#include <vector>

#include "app/zelvano/driver_help.h"
#include "app/zelvano/game_host.h"
#include "app/zelvano/options.h"

// Turns the command line into options and passes control to the headless driver or the window. A
// bad option ends the run with status 2 and its reason on standard error before either starts, and
// help is answered ahead of both modes.
int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto options = zel::parse_options(args, error);
    if (!options) {
        std::cerr << "zelvano: " << error << '\n';
        return 2;
    }
    if (options->help) {
        std::cout << zel::options_help() << zel::driver_help();
        return 0;
    }
    if (options->headless) return zel::run_headless(*options, std::cin, std::cout);
    return zel::run_window(*options);
}
