// The device's push service, as the game needs it: register and learn this device's push id, tag it,
// book a reminder for this device, and hear of notifications shown while the game runs or opened by
// the player. A phone build implements it over the push network's library; the desktop and headless
// builds use our sandbox.
#pragma once

#include <map>
#include <string>

namespace zel {

struct PushNotification {
    std::string id;
    std::string text;                         // what it says
    std::map<std::string, std::string> data;  // its additional data
};

class PushListener {
public:
    virtual ~PushListener() = default;
    virtual void on_push_subscription(const std::string& user_id, const std::string& push_token) = 0;
    virtual void on_push_received(const PushNotification& n) = 0;
    virtual void on_push_opened(const PushNotification& n) = 0;
};

struct PushBooking {
    std::string message;  // "TICKET", "BONUS"
    std::string text_en, text_es, ios_sound, android_sound;
    std::string player_id;   // only this device
    std::string send_after;  // "2026-12-25 16:05:09 GMT+0200"
    long long due_in_seconds = 0;
};

class PushService {
public:
    virtual ~PushService() = default;
    virtual void initialise(const std::string& app_id, PushListener& listener) = 0;
    virtual void stop_listening(PushListener& listener) = 0;
    virtual void prompt_for_permission() = 0;
    // Empty until the service has given this device an id (and a token).
    virtual std::string user_id() const = 0;
    virtual std::string push_token() const = 0;
    virtual void send_tag(const std::string& key, const std::string& value) = 0;
    // Books a notification for this device; answers whether it was taken, and the service's answer.
    virtual bool book(const PushBooking& booking, std::string& answer) = 0;
    // Called every frame: a real service delivers on its own; the sandbox hands over what is due.
    virtual void poll() {}
};

}  // namespace zel
