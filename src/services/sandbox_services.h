// Our own stand-ins for the device services on the desktop and headless: they do what the game asks
// at once and record every call, so the driver and the tests can see them and steer what the ad
// service answers.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "services/push_reminders.h"
#include "services/rewarded_ads.h"

namespace zel {

// Every call made to the sandbox services, in order ("push TICKET 86399", "ad show accepted").
class ServiceCalls {
public:
    void add(std::string call) { calls_.push_back(std::move(call)); }
    const std::vector<std::string>& calls() const { return calls_; }
    void clear() { calls_.clear(); }

private:
    std::vector<std::string> calls_;
};

class SandboxPush : public PushReminders {
public:
    explicit SandboxPush(ServiceCalls& log) : log_(log) {}
    void enviarnotificacionAsync(const std::string& name, std::int64_t seconds) override;

private:
    ServiceCalls& log_;
};

class SandboxAds : public RewardedAds {
public:
    // What the sandbox does with the next request: a video is loaded after each LoadAd (Loads), none
    // ever loads (Empty), or one is loaded but the show is refused (Refuses).
    enum class Mode { Loads, Empty, Refuses };

    explicit SandboxAds(ServiceCalls& log) : log_(log) {}
    bool ad_ready() const override { return loaded_; }
    bool ShowAd() override;
    void LoadAd() override;

    void set_mode(Mode m);
    Mode mode() const { return mode_; }

private:
    ServiceCalls& log_;
    Mode mode_ = Mode::Loads;
    bool loaded_ = true;
};

}  // namespace zel
