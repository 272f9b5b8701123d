// The ad controller (on the object "ADS"): initialises the rewarded-video service, keeps one video of the
// unit "rewardedVideo" loaded, shows it when a screen asks and tells that screen how the view ended.
// Loads that fail are tried again after 30 s, doubling up to 5 minutes; a failed initialisation too.
// A video is shown once: the loaded flag is cleared when it starts, so a second request waits for the
// next one. Installed as the world's RewardedAds while it lives.
#pragma once

#include <functional>
#include <string>

#include "engine/component.h"
#include "engine/field_list.h"
#include "services/ad_service.h"
#include "services/rewarded_ads.h"

namespace zel {

class ADS_MEDIA : public ComponentOf<ADS_MEDIA>, public Inspectable, public AdListener, public RewardedAds {
public:
    static constexpr double kFirstRetry = 30, kLongestRetry = 300;

    void start() override;
    void on_destroy() override;
    void inspect(FieldList& out) const override;

    bool ad_ready() const override { return VIDEOCARGADO == 1; }
    bool ShowAd(std::function<void(VideoEnd)> ended) override;
    void LoadAd() override;
    // Shows a video for a reward of kind `tipo` (counted under "ANUNCIOS"); nothing pays for it yet.
    void mostrarvideo(const std::string& tipo, int cantidad);

    void on_ads_initialised() override;
    void on_ads_init_failed(const std::string& error, const std::string& message) override;
    void on_ad_loaded(const std::string& unit) override;
    void on_ad_load_failed(const std::string& unit, const std::string& error,
                           const std::string& message) override;
    void on_ad_show_started(const std::string& unit) override;
    void on_ad_show_failed(const std::string& unit, const std::string& error,
                           const std::string& message) override;
    void on_ad_show_complete(const std::string& unit, AdShowEnd end) override;

    std::string gameId = "zelvano-sandbox";
    std::string adUnitId = "rewardedVideo";
    bool testMode = true;  // a release build turns it off
    int VIDEOCARGADO = 0;
    std::string V_TIPO;
    int V_CANTIDAD = 0;

    bool loading() const { return loading_; }
    bool showing() const { return showing_; }
    double next_retry_seconds() const { return retry_; }

private:
    AdService* service() const;
    void retry_later(bool initialise);
    void ended(VideoEnd how);

    bool initialised_ = false;
    bool loading_ = false;
    bool showing_ = false;
    bool listening_ = false;
    double retry_ = kFirstRetry;
    std::function<void(VideoEnd)> on_end_;
};

}  // namespace zel
