// The rewarded video service: a video is loaded in the background, shown on request, and the next one
// requested after each show.
#pragma once

namespace zel {

class RewardedAds {
public:
    virtual ~RewardedAds() = default;
    // A video has been loaded and can be shown now.
    virtual bool ad_ready() const = 0;
    // Shows the loaded video; true when the service accepted to show it (it started), false when
    // there was none or it refused. The game does not wait for the video's end.
    virtual bool ShowAd() = 0;
    // Asks for the next video to be loaded.
    virtual void LoadAd() = 0;
};

}  // namespace zel
