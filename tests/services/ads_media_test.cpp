// The ad controller against the sandbox video service: one video kept loaded, loads that fail tried
// again with a growing wait, a video shown once, and only a view watched to its end reported as such.
#include <gtest/gtest.h>

#include <vector>

#include "engine/world.h"
#include "platform/ads/sandbox_ad_service.h"
#include "platform/headless/headless_platform.h"
#include "services/ads_media.h"
#include "session/game_session.h"
#include "state/keys.h"

namespace zel {
namespace {

struct AdsGame {
    explicit AdsGame(SandboxAdService::Fill fill = SandboxAdService::Fill::Loads)
        : platform(session.world()) {
        session.ads().set_fill(fill);
        World& w = session.world();
        w.register_scene("ads_only", [this](World& world) {
            world.create("Main Camera").add<Camera>().size = 4.8f;
            ads = &world.create("ADS").add<ADS_MEDIA>();
        });
        w.load_scene("ads_only");
        platform.run_frames(1);
    }
    SandboxAdService& service() { return session.ads(); }
    GameSession session;
    HeadlessPlatform platform;
    ADS_MEDIA* ads = nullptr;
};

TEST(AdsMedia, KeepsOneVideoLoadedAndShowsItOnce) {
    AdsGame g;
    EXPECT_TRUE(g.ads->testMode) << "no live ads outside a release";
    ASSERT_TRUE(g.ads->ad_ready());
    std::vector<VideoEnd> ends;
    ASSERT_TRUE(g.ads->ShowAd([&](VideoEnd e) { ends.push_back(e); }));
    EXPECT_FALSE(g.ads->ad_ready()) << "the video is spent once it starts";
    EXPECT_FALSE(g.ads->ShowAd([&](VideoEnd e) { ends.push_back(e); })) << "one view at a time";
    EXPECT_EQ(g.service().complete(), "watched");
    EXPECT_EQ(g.service().complete(), "no video on screen");
    EXPECT_EQ(ends, std::vector<VideoEnd>{VideoEnd::Watched});
    EXPECT_TRUE(g.ads->ad_ready()) << "the next one is loaded after a view";
}

TEST(AdsMedia, EachWayAViewEndsIsReportedOnce) {
    struct Case {
        const char* how;
        VideoEnd expected;
    };
    const Case cases[] = {
        {"complete", VideoEnd::Watched}, {"skip", VideoEnd::Skipped}, {"fail", VideoEnd::Failed}};
    for (const Case& c : cases) {
        AdsGame g;
        std::vector<VideoEnd> ends;
        ASSERT_TRUE(g.ads->ShowAd([&](VideoEnd e) { ends.push_back(e); }));
        const std::string how = c.how;
        if (how == "complete") g.service().complete();
        if (how == "skip") g.service().skip();
        if (how == "fail") g.service().fail();
        g.platform.run_frames(2);
        EXPECT_EQ(ends, std::vector<VideoEnd>{c.expected}) << c.how;
        EXPECT_TRUE(g.ads->ad_ready()) << c.how << ": a new video is loaded whatever happened";
    }
}

TEST(AdsMedia, TheVideoScreenRunsItsTimeAndItsSkipButton) {
    AdsGame g;
    std::vector<VideoEnd> ends;
    g.ads->ShowAd([&](VideoEnd e) { ends.push_back(e); });
    g.platform.run_frames(1);
    ASSERT_NE(g.session.world().find("AD_SKIP"), nullptr);
    g.platform.run_seconds(SandboxAdService::kVideoSeconds - 0.5);
    EXPECT_TRUE(ends.empty());
    g.platform.run_seconds(0.7);
    EXPECT_EQ(ends, std::vector<VideoEnd>{VideoEnd::Watched});
    EXPECT_EQ(g.session.world().find("AD_VIDEO"), nullptr) << "the screen is gone";
}

TEST(AdsMedia, FailedLoadsAreTriedAgainWithAGrowingWait) {
    AdsGame g(SandboxAdService::Fill::NoFill);
    EXPECT_FALSE(g.ads->ad_ready());
    // 30 s, then 60, 120, 240, then every 300.
    const double waits[] = {30, 60, 120, 240, 300, 300};
    for (double w : waits) {
        g.platform.run_seconds(w - 1);
        EXPECT_FALSE(g.ads->ad_ready());
        EXPECT_FALSE(g.ads->loading());
    }
    g.service().set_fill(SandboxAdService::Fill::Loads);
    g.platform.run_seconds(301);
    EXPECT_TRUE(g.ads->ad_ready()) << "a video loads at the next try once there is one";
    EXPECT_DOUBLE_EQ(g.ads->next_retry_seconds(), ADS_MEDIA::kFirstRetry) << "the wait starts over";
}

TEST(AdsMedia, AServiceThatFailsToStartIsStartedAgainLater) {
    AdsGame g(SandboxAdService::Fill::InitFails);
    EXPECT_EQ(g.service().state(), "off");
    g.service().set_fill(SandboxAdService::Fill::Loads);
    g.platform.run_seconds(ADS_MEDIA::kFirstRetry + 0.5);
    EXPECT_TRUE(g.ads->ad_ready());
}

TEST(AdsMedia, AVideoAskedForARewardIsCounted) {
    AdsGame g;
    g.ads->mostrarvideo("coins", 500);
    EXPECT_EQ(g.session.store().get(keys::ANUNCIOS), 1);
    EXPECT_EQ(g.service().state(), "showing");
}

}  // namespace
}  // namespace zel
