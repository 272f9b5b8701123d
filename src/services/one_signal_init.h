// The push controller (on the object "PUSH"): registers this device with the push service, keeps its push
// id under "ONESIGNAL" and tags it with the game's account, books the lobby's reminders for this device
// only, and pays the reward of an opened notification once the game server has confirmed its claim
// (never from the payload's own numbers). Installed as the world's PushReminders while it lives.
#pragma once

#include <string>

#include "engine/component.h"
#include "engine/field_list.h"
#include "services/push_reminders.h"
#include "services/push_service.h"

namespace zel {

class ONE_signal_init : public ComponentOf<ONE_signal_init>,
                        public Inspectable,
                        public PushListener,
                        public PushReminders {
public:
    void start() override;
    void update() override;
    void on_destroy() override;
    void inspect(FieldList& out) const override;

    void ONESIGNAL_INI();
    void enviarnotificacionAsync(const std::string& message, std::int64_t seconds) override;

    void on_push_subscription(const std::string& user_id, const std::string& push_token) override;
    void on_push_received(const PushNotification& n) override;
    void on_push_opened(const PushNotification& n) override;

    std::string appId = "00000000-0000-4000-8000-000000000000";  // the build's push application id
    std::string email = "Email Address";
    std::string externalId = "External User ID";
    int utc_offset_minutes = 0;              // the device's time zone; the app sets it from the system
    static inline std::string extraMessage;  // the last notification received while the game ran

private:
    PushService* service() const;
    void tag_and_store(const std::string& user_id);

    std::string token_;
    int tagged_account_ = -1;
    bool listening_ = false;
};

}  // namespace zel
