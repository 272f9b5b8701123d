// A headless run of a driver script in process, for the driver's tests: the answers, one per line.
#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "app/zelvano/game_host.h"
#include "app/zelvano/options.h"

namespace zel {

inline std::vector<std::string> headless_answers(const std::string& script, Options o) {
    o.headless = true;
    std::istringstream in(script);
    std::ostringstream out;
    run_headless(o, in, out);
    std::vector<std::string> lines;
    std::istringstream read(out.str());
    for (std::string l; std::getline(read, l);) lines.push_back(l);
    return lines;
}

}  // namespace zel
