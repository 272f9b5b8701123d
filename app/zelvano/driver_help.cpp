#include "app/zelvano/driver_help.h"

#include "app/zelvano/driver.h"

namespace zel {

std::string driver_help() {
    World world;
    HeadlessPlatform platform(world);
    PrefStore store;
    Driver driver(platform, store, nullptr);
    return driver.help();
}

}  // namespace zel
