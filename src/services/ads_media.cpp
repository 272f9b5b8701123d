/*
 * Drives a rewarded video through its cycle from the ad service's callbacks. start registers the
 * controller and initialises the service; success leads to LoadAd, a loaded video sets
 * VIDEOCARGADO, and ShowAd spends it while keeping the caller's handler until ended passes on the
 * outcome. A finished or failed show then asks for the next load. loading_ and showing_ allow one
 * load and one show at a time, and answers for a unit other than adUnitId change no state.
 */
#include "services/ads_media.h"

#include <algorithm>

#include "engine/log.h"
#include "engine/world.h"
#include "state/keys.h"
#include "state/pref_store.h"

namespace zel {

AdService* ADS_MEDIA::service() const {
    return world().service<AdService>();
}

void ADS_MEDIA::start() {
    VIDEOCARGADO = 0;
    world().set_service<RewardedAds>(this);
    AdService* s = service();
    if (!s) {
        log_line("ads: no ad service on this device; no videos");
        return;
    }
    listening_ = true;
    s->initialise(gameId, testMode, *this);
}

void ADS_MEDIA::on_destroy() {
    // Cleared only while it still points here, so a controller registered later is left in place.
    if (world().service<RewardedAds>() == this) world().set_service<RewardedAds>(nullptr);
    if (listening_) {
        if (AdService* s = service()) s->stop_listening(*this);
        listening_ = false;
    }
    // A view still running when the screen goes ends without its reward.
    if (showing_) ended(VideoEnd::Failed);
}

// Initialisation and loading share one delay, read before it is doubled: 30, 60, 120, 240, then
// 300 s, since 480 is cut to kLongestRetry. A successful start or load sets it back to 30.
void ADS_MEDIA::retry_later(bool initialise) {
    const double wait = retry_;
    retry_ = std::min(retry_ * 2, kLongestRetry);
    invoke(
        [this, initialise] {
            AdService* s = service();
            if (!s) return;
            if (initialise) {
                s->initialise(gameId, testMode, *this);
            } else {
                LoadAd();
            }
        },
        wait);
}

void ADS_MEDIA::on_ads_initialised() {
    initialised_ = true;
    retry_ = kFirstRetry;
    LoadAd();
}

void ADS_MEDIA::on_ads_init_failed(const std::string& error, const std::string& message) {
    log_line("ads: the service did not start: " + error + " - " + message);
    retry_later(true);
}

void ADS_MEDIA::LoadAd() {
    AdService* s = service();
    if (!s || !initialised_ || loading_ || VIDEOCARGADO == 1) return;
    // Set before the call, because an answer arriving inside load() clears it; set afterwards it
    // would stay true and block later loads.
    loading_ = true;
    s->load(adUnitId);
}

void ADS_MEDIA::on_ad_loaded(const std::string& unit) {
    if (unit != adUnitId) return;
    loading_ = false;
    retry_ = kFirstRetry;
    VIDEOCARGADO = 1;
}

void ADS_MEDIA::on_ad_load_failed(const std::string& unit, const std::string& error,
                                  const std::string& message) {
    log_line("Error loading Ad Unit " + unit + ": " + error + " - " + message);
    if (unit != adUnitId) return;
    loading_ = false;
    retry_later(false);
}

bool ADS_MEDIA::ShowAd(std::function<void(VideoEnd)> ended_fn) {
    AdService* s = service();
    if (!s || VIDEOCARGADO != 1 || showing_) return false;
    VIDEOCARGADO = 0;  // this video is spent, whatever happens next
    showing_ = true;
    on_end_ = std::move(ended_fn);
    s->show(adUnitId);
    return true;
}

void ADS_MEDIA::mostrarvideo(const std::string& tipo, int cantidad) {
    V_TIPO = tipo;
    V_CANTIDAD = cantidad;
    if (PrefStore* store = world().service<PrefStore>()) store->add_saturating(keys::ANUNCIOS, 1);
    ShowAd({});
}

void ADS_MEDIA::on_ad_show_started(const std::string& /*unit*/) {}

void ADS_MEDIA::ended(VideoEnd how) {
    showing_ = false;
    // Hand over before calling, so a screen that asks for the next video from its handler can.
    std::function<void(VideoEnd)> fn = std::move(on_end_);
    on_end_ = nullptr;
    if (fn) fn(how);
}

void ADS_MEDIA::on_ad_show_failed(const std::string& unit, const std::string& error,
                                  const std::string& message) {
    log_line("Error showing Ad Unit " + unit + ": " + error + " - " + message);
    // The showing_ test drops a second or late answer, so the handler runs once per show.
    if (unit != adUnitId || !showing_) return;
    ended(VideoEnd::Failed);
    LoadAd();
}

void ADS_MEDIA::on_ad_show_complete(const std::string& unit, AdShowEnd end) {
    if (unit != adUnitId || !showing_) return;
    ended(end == AdShowEnd::Completed ? VideoEnd::Watched : VideoEnd::Skipped);
    // Keep one loaded for the next time, however this one ended.
    LoadAd();
}

void ADS_MEDIA::inspect(FieldList& out) const {
    out.add("VIDEOCARGADO", VIDEOCARGADO);
    out.add("loading", loading_);
    out.add("showing", showing_);
    out.add("initialised", initialised_);
    out.add("test_mode", testMode);
}

}  // namespace zel
