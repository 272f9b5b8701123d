/*
 * Imitates a push service inside the process. book() stores reminders with a due time, poll()
 * shows those that have come due, and send() shows a notification at once; both go through show(),
 * which records it and tells the listener. Time passes only as the world's clock says, and a due
 * reminder waits until poll() is called.
 */
#include "platform/push/sandbox_push_service.h"

#include "engine/wall_clock.h"
#include "engine/world.h"

namespace zel {

DateTime SandboxPushService::now() const {
    const WallClock* clock = world_.service<WallClock>();
    // Without a clock service the time stays at a default DateTime.
    return clock ? clock->now() : DateTime{};
}

void SandboxPushService::initialise(const std::string& /*app_id*/, PushListener& listener) {
    listener_ = &listener;
    // An id already given is kept. The listener is not told of an id set here; register_device()
    // does announce the one it gives.
    if (!without_id_ && user_id_.empty()) {
        user_id_ = kDeviceId;
        token_ = "sbx-token-0001";
    }
}

void SandboxPushService::stop_listening(PushListener& listener) {
    if (listener_ == &listener) listener_ = nullptr;
}

std::string SandboxPushService::register_device() {
    if (!user_id_.empty()) return "registered " + user_id_;
    user_id_ = kDeviceId;
    token_ = "sbx-token-0001";
    if (listener_) listener_->on_push_subscription(user_id_, token_);
    return "registered " + user_id_;
}

bool SandboxPushService::book(const PushBooking& booking, std::string& answer) {
    // The empty check stops a booking without a player id from matching a device that has none
    // yet.
    if (booking.player_id != user_id_ || user_id_.empty()) {
        answer = "{\"errors\":[\"only this device can be reminded\"]}";
        return false;
    }
    bookings_.push_back({booking, now().plus_seconds(booking.due_in_seconds), false});
    calls_.add("push " + booking.message + " " + std::to_string(booking.due_in_seconds));
    // Bookings and notifications draw on one counter: a booking answered as sbx-1 may be shown as
    // sbx-2.
    answer = "{\"id\":\"sbx-" + std::to_string(next_id_++) + "\",\"recipients\":1}";
    return true;
}

void SandboxPushService::show(PushNotification n) {
    shown_.push_back(n);
    if (listener_) listener_->on_push_received(shown_.back());
}

void SandboxPushService::poll() {
    const DateTime t = now();
    for (Booked& b : bookings_) {
        // A reminder due exactly now is shown.
        if (b.shown || t < b.due) continue;
        // Marked before the listener is called, so a poll() from inside the callback does not show
        // it again.
        b.shown = true;
        show({"sbx-" + std::to_string(next_id_++), b.booking.text_en, {}});
    }
}

std::string SandboxPushService::send(const std::map<std::string, std::string>& data,
                                     const std::string& text) {
    show({"sbx-" + std::to_string(next_id_++), text, data});
    return "shown " + std::to_string(shown_.size());
}

std::string SandboxPushService::open(int n) {
    // Counts from 1: with two shown, 1 and 2 are valid, 0 and 3 are not.
    if (n < 1 || n > static_cast<int>(shown_.size())) return "no notification " + std::to_string(n);
    if (listener_) listener_->on_push_opened(shown_[static_cast<std::size_t>(n - 1)]);
    return "opened " + std::to_string(n);
}

std::string SandboxPushService::describe() const {
    std::string out = user_id_.empty() ? "no id" : "id " + user_id_;
    const DateTime t = now();
    for (const Booked& b : bookings_) {
        out += "; " + b.booking.message + " at " + b.booking.send_after +
               (b.shown ? " shown" : " in " + std::to_string(b.due.seconds_since(t)) + " s");
    }
    out += "; " + std::to_string(shown_.size()) + " shown";
    return out;
}

}  // namespace zel
