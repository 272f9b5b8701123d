// Ending the application, installed by the backend that can do it (the window closes; a headless run
// ends only when its driver says so).
#pragma once

namespace zel {

class AppQuit {
public:
    virtual ~AppQuit() = default;
    virtual void quit() = 0;
};

}  // namespace zel
