// What the game asked of the sandbox device services, in order, so the driver and the tests can see it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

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

}  // namespace zel
