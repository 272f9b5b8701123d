// A push service of our own. The device gets its id at once (or, when told, only when `register_device`
// is called, as on a first start); reminders the game books come due on the device's clock and are
// then shown; notifications from outside (an operator's reward, a forged one) are sent by a driver or
// a test, and any shown notification can be opened as the player would.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/date_time.h"
#include "services/push_service.h"
#include "services/sandbox_services.h"

namespace zel {

class World;

class SandboxPushService : public PushService {
public:
    static constexpr const char* kDeviceId = "sbx-device-0001";

    SandboxPushService(World& world, ServiceCalls& calls) : world_(world), calls_(calls) {}

    void initialise(const std::string& app_id, PushListener& listener) override;
    void stop_listening(PushListener& listener) override;
    void prompt_for_permission() override { permission_asked_ = true; }
    std::string user_id() const override { return user_id_; }
    std::string push_token() const override { return token_; }
    void send_tag(const std::string& key, const std::string& value) override { tags_[key] = value; }
    bool book(const PushBooking& booking, std::string& answer) override;
    void poll() override;

    // Steering.
    void start_without_id(bool yes) { without_id_ = yes; }
    std::string register_device();  // gives the device its id now
    std::string send(const std::map<std::string, std::string>& data, const std::string& text);
    std::string open(int n);  // 1-based, among the notifications shown
    std::string describe() const;

    struct Booked {
        PushBooking booking;
        DateTime due;
        bool shown = false;
    };
    const std::vector<Booked>& bookings() const { return bookings_; }
    const std::vector<PushNotification>& shown() const { return shown_; }
    const std::map<std::string, std::string>& tags() const { return tags_; }

private:
    DateTime now() const;
    void show(PushNotification n);

    World& world_;
    ServiceCalls& calls_;
    PushListener* listener_ = nullptr;
    std::string user_id_, token_;
    bool without_id_ = false, permission_asked_ = false;
    std::map<std::string, std::string> tags_;
    std::vector<Booked> bookings_;
    std::vector<PushNotification> shown_;
    int next_id_ = 1;
};

}  // namespace zel
