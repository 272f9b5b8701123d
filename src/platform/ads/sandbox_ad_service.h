// A rewarded-video service of our own. Loads answer at once (a video, or "no fill" when told there is
// none); a shown video is a screen the game's scene data draws over everything for kVideoSeconds of
// the player's time, with a SKIP button. A driver or a test can end it early as watched or skipped,
// make it fail, stop videos from loading, or make the next initialisation fail.
#pragma once

#include <functional>
#include <string>

#include "engine/component.h"
#include "engine/game_object.h"
#include "services/ad_service.h"

namespace zel {

class World;

class SandboxAdService : public AdService {
public:
    static constexpr double kVideoSeconds = 5;
    // Builds the video screen and returns its root; a child "AD_SKIP" with a collider is the skip
    // button and a child "AD_TIME" with a TextBox shows the seconds left. Without one the video is
    // unseen but still runs its time.
    using ScreenBuilder = std::function<GameObject*(World&, bool test_mode)>;

    explicit SandboxAdService(World& world) : world_(world) {}
    void set_screen_builder(ScreenBuilder b) { build_screen_ = std::move(b); }

    void initialise(const std::string& game_id, bool test_mode, AdListener& listener) override;
    void stop_listening(AdListener& listener) override;
    void load(const std::string& unit) override;
    void show(const std::string& unit) override;

    enum class Fill { Loads, NoFill, InitFails };
    void set_fill(Fill f) { fill_ = f; }
    Fill fill() const { return fill_; }
    // Ends the video on screen; an answer or an error text starting with "no ".
    std::string complete();
    std::string skip();
    std::string fail();
    // "showing", "loaded", "empty" or "off" (not initialised).
    std::string state() const;
    bool test_mode() const { return test_mode_; }
    int videos_shown() const { return shown_; }

    // The video screen's end: watched to the end, or the player pressed SKIP.
    void finish(AdShowEnd end);

private:
    void close_screen();

    World& world_;
    ScreenBuilder build_screen_;
    AdListener* listener_ = nullptr;
    std::string unit_;
    bool initialised_ = false, loaded_ = false, showing_ = false, test_mode_ = true;
    Fill fill_ = Fill::Loads;
    ObjectRef screen_;
    int shown_ = 0;
};

// Runs the video screen: counts its time down and hears the SKIP button.
class SandboxVideoScreen : public ComponentOf<SandboxVideoScreen> {
public:
    void update() override;
    SandboxAdService* service = nullptr;
    double left = SandboxAdService::kVideoSeconds;
};

}  // namespace zel
