// zelvano-sim: the par sheet and simulation tool.
#include <unistd.h>

#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "app/zelvano_sim/sim_cli.h"

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    return zel::sim::run_sim_cli(args, std::cout, std::cerr, isatty(fileno(stderr)) != 0);
}
