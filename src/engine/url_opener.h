// Opening an address outside the game (a store page, a mailto link), installed by the backend that can
// (the window hands it to the desktop; headless, the popups only keep what they would have opened).
#pragma once

#include <string>

namespace zel {

class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    virtual void open(const std::string& address) = 0;
};

}  // namespace zel
