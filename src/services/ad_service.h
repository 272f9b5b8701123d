// The rewarded-video ad service, as the game needs it: initialise it, load a video of an ad unit, show
// it, and hear how each step went. A phone build implements this over the ad network's library; the
// desktop and headless builds use our sandbox.
#pragma once

#include <string>

namespace zel {

enum class AdShowEnd { Completed, Skipped };

class AdListener {
public:
    virtual ~AdListener() = default;
    virtual void on_ads_initialised() = 0;
    virtual void on_ads_init_failed(const std::string& error, const std::string& message) = 0;
    virtual void on_ad_loaded(const std::string& unit) = 0;
    virtual void on_ad_load_failed(const std::string& unit, const std::string& error,
                                   const std::string& message) = 0;
    virtual void on_ad_show_started(const std::string& unit) = 0;
    virtual void on_ad_show_failed(const std::string& unit, const std::string& error,
                                   const std::string& message) = 0;
    virtual void on_ad_show_complete(const std::string& unit, AdShowEnd end) = 0;
};

class AdService {
public:
    virtual ~AdService() = default;
    // test_mode: the network serves test videos that pay nobody (every build but a release).
    virtual void initialise(const std::string& game_id, bool test_mode, AdListener& listener) = 0;
    virtual void stop_listening(AdListener& listener) = 0;
    virtual void load(const std::string& unit) = 0;
    virtual void show(const std::string& unit) = 0;
};

}  // namespace zel
