/*
 * Plays the part of an ad network inside the process, answering the listener from within the call
 * that asked. A show needs a successful initialise() and then a load() of the same unit, and it
 * uses that load up. While showing_ is set, a SandboxVideoScreen on the screen's root counts down
 * and ends the video through finish().
 */
#include "platform/ads/sandbox_ad_service.h"

#include <cmath>

#include "engine/input.h"
#include "engine/render_components.h"
#include "engine/world.h"

namespace zel {

void SandboxAdService::initialise(const std::string& /*game_id*/, bool test_mode, AdListener& listener) {
    // Kept even when initialisation fails, so that a later load() can still report its failure.
    listener_ = &listener;
    test_mode_ = test_mode;
    if (fill_ == Fill::InitFails) {
        initialised_ = false;
        listener.on_ads_init_failed("INTERNAL_ERROR", "the sandbox ad service is down");
        return;
    }
    initialised_ = true;
    listener.on_ads_initialised();
}

void SandboxAdService::stop_listening(AdListener& listener) {
    // A listener that has since been replaced must not silence its successor.
    if (listener_ == &listener) listener_ = nullptr;
}

void SandboxAdService::load(const std::string& unit) {
    if (!listener_) return;
    if (!initialised_) {
        listener_->on_ad_load_failed(unit, "NOT_INITIALIZED", "the service has not started");
        return;
    }
    // The fill setting is consulted only here, so changing it does not take back a video already
    // loaded.
    if (fill_ != Fill::Loads) {
        listener_->on_ad_load_failed(unit, "NO_FILL", "no video to show");
        return;
    }
    unit_ = unit;
    loaded_ = true;
    listener_->on_ad_loaded(unit);
}

void SandboxAdService::show(const std::string& unit) {
    if (!listener_) return;
    if (!loaded_ || unit != unit_ || showing_) {
        listener_->on_ad_show_failed(unit, "NOT_READY", "no video loaded");
        return;
    }
    // State changes come before the listener is called, so state() already answers "showing" from
    // inside the callback.
    loaded_ = false;
    showing_ = true;
    ++shown_;
    GameObject* root = build_screen_ ? build_screen_(world_, test_mode_) : nullptr;
    // Without a built screen a bare object carries the countdown, so the video still ends.
    if (!root) root = &world_.create("AD_VIDEO");
    root->add<SandboxVideoScreen>().service = this;
    screen_ = root;
    listener_->on_ad_show_started(unit);
}

void SandboxAdService::close_screen() {
    if (GameObject* s = screen_.get()) world_.destroy(*s);
    screen_ = {};
}

void SandboxAdService::finish(AdShowEnd end) {
    if (!showing_) return;
    // Cleared before the listener hears, so a second finish() does nothing and the listener cannot
    // be told twice.
    showing_ = false;
    close_screen();
    if (listener_) listener_->on_ad_show_complete(unit_, end);
}

std::string SandboxAdService::complete() {
    if (!showing_) return "no video on screen";
    finish(AdShowEnd::Completed);
    return "watched";
}

std::string SandboxAdService::skip() {
    if (!showing_) return "no video on screen";
    finish(AdShowEnd::Skipped);
    return "skipped";
}

std::string SandboxAdService::fail() {
    if (!showing_) return "no video on screen";
    // Ends without finish(), because a broken video reports a show failure and not a completion.
    showing_ = false;
    close_screen();
    if (listener_) listener_->on_ad_show_failed(unit_, "VIDEO_PLAYER_ERROR", "the video stopped");
    return "failed";
}

std::string SandboxAdService::state() const {
    if (!initialised_) return "off";
    if (showing_) return "showing";
    return loaded_ ? "loaded" : "empty";
}

void SandboxVideoScreen::update() {
    if (!service) return;
    if (world().input().pointer_down() && world().touched_name() == "AD_SKIP") {
        service->finish(AdShowEnd::Skipped);
        // Returning here keeps a skip on the last frame from running on into the completion below.
        return;
    }
    // Unscaled time keeps the countdown independent of the game's time scale.
    left -= world().clock().unscaled_delta_time();
    for (GameObject* c : object().children()) {
        if (c->name() != "AD_TIME") continue;
        // Rounding up shows 5 at 4.2 seconds left and 1 at 0.3, so 0 appears only when the time is
        // over.
        if (TextBox* t = c->get<TextBox>())
            t->text = std::to_string(static_cast<int>(std::ceil(std::max(left, 0.0))));
    }
    if (left <= 0) service->finish(AdShowEnd::Completed);
}

}  // namespace zel
