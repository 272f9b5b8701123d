// The device's vibration motor, installed by the backend as a world service. The headless backend
// records each request so tests can see what a player would have felt.
#pragma once

#include <vector>

namespace zel {

class Vibrator {
public:
    virtual ~Vibrator() = default;
    virtual void vibrate(int milliseconds) = 0;
};

// Keeps every request (lengths in milliseconds) instead of shaking anything.
class RecordingVibrator : public Vibrator {
public:
    void vibrate(int milliseconds) override { requests.push_back(milliseconds); }
    std::vector<int> requests;
};

}  // namespace zel
