// The rewarded video as the screens use it: whether a video is loaded, showing it, and hearing how the
// view ended - only a video watched to its end earns its reward.
#pragma once

#include <functional>

namespace zel {

enum class VideoEnd { Watched, Skipped, Failed };

class RewardedAds {
public:
    virtual ~RewardedAds() = default;
    // A video has been loaded and can be shown now.
    virtual bool ad_ready() const = 0;
    // Shows the loaded video; `ended` hears once how the view ended. False, and `ended` never called,
    // when no video could be shown.
    virtual bool ShowAd(std::function<void(VideoEnd)> ended) = 0;
    // Asks for the next video to be loaded (nothing when one is loaded or loading).
    virtual void LoadAd() = 0;
};

}  // namespace zel
