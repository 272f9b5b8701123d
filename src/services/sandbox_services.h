// Our own stand-in for the push reminders on the desktop and headless: it does what the game asks at
// once and records every call, so the driver and the tests can see them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "services/push_reminders.h"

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

}  // namespace zel
