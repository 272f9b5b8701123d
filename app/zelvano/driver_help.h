// The driver's command list for --help, taken from a driver so it never goes stale.
#pragma once

#include <string>

namespace zel {

std::string driver_help();

}  // namespace zel
