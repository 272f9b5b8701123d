/*
 * Ties this device's push id to the game account, books reminders and passes reward claims on. The
 * start installs the controller as the world's PushReminders and then initialises the service; the
 * push id is tagged at once if it is known, or later through on_push_subscription. Each frame
 * polls the service and renews the account tag when the account has changed. A booking needs the
 * id and token gathered by these steps, and an opened notification hands on only its claim id, not
 * its amounts.
 */
#include "services/one_signal_init.h"

#include "engine/log.h"
#include "engine/wall_clock.h"
#include "engine/world.h"
#include "services/push_claims.h"
#include "services/rules/push_rules.h"
#include "state/keys.h"
#include "state/pref_store.h"

namespace zel {

PushService* ONE_signal_init::service() const {
    return world().service<PushService>();
}

void ONE_signal_init::start() {
    // The text is static and so outlives a controller; without this a new one would begin with the
    // last one's message.
    extraMessage.clear();
    world().set_service<PushReminders>(this);
    ONESIGNAL_INI();
}

void ONE_signal_init::on_destroy() {
    // Clears the slot only while it still holds this object, so a controller installed since then
    // keeps its place.
    if (world().service<PushReminders>() == this) world().set_service<PushReminders>(nullptr);
    if (listening_) {
        if (PushService* s = service()) s->stop_listening(*this);
        listening_ = false;
    }
}

void ONE_signal_init::ONESIGNAL_INI() {
    PushService* s = service();
    if (!s) {
        log_line("push: no push service on this device");
        return;
    }
    // From here on_destroy must take the listener back; without a service the flag stays false and
    // update does not poll.
    listening_ = true;
    s->initialise(appId, *this);
    s->prompt_for_permission();
    // Both may still be empty here; on_push_subscription then brings them later.
    token_ = s->push_token();
    const std::string id = s->user_id();
    if (!id.empty()) tag_and_store(id);
}

void ONE_signal_init::tag_and_store(const std::string& user_id) {
    PushService* s = service();
    PrefStore* store = world().service<PrefStore>();
    if (!s || !store) return;
    const int account = store->get(keys::V0018);
    s->send_tag("ID_USER", user_id);
    s->send_tag("ID_USER_APP", std::to_string(account));
    s->send_tag("VERSION", "");
    store->set(keys::ONESIGNAL, user_id);
    tagged_account_ = account;
}

void ONE_signal_init::on_push_subscription(const std::string& user_id, const std::string& push_token) {
    token_ = push_token;
    const PrefStore* store = world().service<PrefStore>();
    // An id given after the start (the first run of a device) is kept and tagged at once, not a run later.
    if (!user_id.empty() && store && store->get(keys::ONESIGNAL) != user_id) tag_and_store(user_id);
}

void ONE_signal_init::update() {
    PushService* s = service();
    if (s && listening_) s->poll();
    const PrefStore* store = world().service<PrefStore>();
    // The account stays at -1 until tag_and_store has run, so a device without a tagged id is not
    // tagged from here.
    if (!s || !store || tagged_account_ < 0) return;
    // The account is made after the device was tagged: tag it again with the new id.
    const int account = store->get(keys::V0018);
    // Tagged as 0 with 57 now in the store, this sends one tag and is quiet again on the next
    // frame.
    if (account != tagged_account_) {
        s->send_tag("ID_USER_APP", std::to_string(account));
        tagged_account_ = account;
    }
}

void ONE_signal_init::enviarnotificacionAsync(const std::string& message, std::int64_t seconds) {
    PushService* s = service();
    const WallClock* clock = world().service<WallClock>();
    if (!s || !clock) return;
    const std::string id = s->user_id();
    if (id.empty() || token_.empty()) return;
    PushBooking b;
    b.message = message;
    // A message without a text of its own is still booked, with these four fields left empty.
    if (const auto text = push::reminder_text(message)) {
        b.text_en = text->en;
        b.text_es = text->es;
        b.ios_sound = text->ios_sound;
        b.android_sound = text->android_sound;
    }
    b.player_id = id;
    b.due_in_seconds = seconds;
    // The offset is only written behind the clock's local fields, not added to them: 3600 seconds
    // after 16:05:09 at offset 120 gives "17:05:09 GMT+0200".
    const CivilTime at = clock->now().plus_seconds(seconds).civil();
    b.send_after =
        push::send_after(at.year, at.month, at.day, at.hour, at.minute, at.second, utc_offset_minutes);
    std::string answer;
    const bool ok = s->book(b, answer);
    log_line(ok ? "onesignalMio success" : "onesignalMio error");
    log_line("onesignalMio result: " + answer.substr(0, 200));
}

void ONE_signal_init::on_push_received(const PushNotification& n) {
    extraMessage = "Notification received with text: " + n.text.substr(0, 200);
    log_line(extraMessage);
}

void ONE_signal_init::on_push_opened(const PushNotification& n) {
    const push::RewardData r = push::read_reward_data(n.data);
    // A notification with neither amounts nor a claim is an ordinary one and ends here without a
    // log line.
    if (!r.any() && r.claim.empty()) return;
    if (r.claim.empty()) {
        log_line("push: a notification asking for a reward without a claim id pays nothing");
        return;
    }
    PushRewardClaims* claims = world().service<PushRewardClaims>();
    if (!claims) {
        log_line("push: no game server to confirm reward " + r.claim + "; nothing paid");
        return;
    }
    // What is paid is what the server confirms for the claim, whatever the payload said.
    claims->claim(r.claim);
}

void ONE_signal_init::inspect(FieldList& out) const {
    const PushService* s = service();
    out.add("user_id", s ? s->user_id() : std::string());
    // Tells only whether a token is there, so its value does not show up among the inspected
    // fields.
    out.add("token", token_.empty() ? "none" : "held");
    out.add("tagged_account", tagged_account_);
}

}  // namespace zel
