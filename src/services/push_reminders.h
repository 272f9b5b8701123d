// Local reminders the game books with the device's push service ("your ticket is ready"). Fire and
// forget: the game never waits for them and never learns whether they were shown.
#pragma once

#include <cstdint>
#include <string>

namespace zel {

class PushReminders {
public:
    virtual ~PushReminders() = default;
    // Books the reminder `name` ("TICKET", "BONUS") to show in `seconds`; a later booking of the same
    // name replaces it.
    virtual void enviarnotificacionAsync(const std::string& name, std::int64_t seconds) = 0;
};

}  // namespace zel
