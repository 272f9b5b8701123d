// Building one game: its store, culture, stream, clock and scenes, registered with its world.
#include "session/game_session.h"

#include "platform/store/sqlite_pref_backend.h"
#include "scenes/ad_video_scene.h"
#include "scenes/scenes.h"

namespace zel {
namespace {

PrefStore store_at(const std::filesystem::path& path) {
    return path.empty() ? PrefStore() : open_pref_store(path);
}

}  // namespace

GameSession::GameSession(const SessionOptions& options) : GameSession(options, store_at(options.store)) {}

GameSession::GameSession(const SessionOptions& options, PrefStore store)
    : store_(std::move(store)), culture_(options.culture) {
    world_.random().seed(options.seed);
    world_.set_service(&store_);
    world_.set_service(&culture_);
    world_.set_service(&started_);
    world_.set_service(&offer_);
    world_.set_service(&view_);
    world_.set_service<PushService>(&push_);
    world_.set_service<PushRewardClaims>(&push_claims_);
    world_.set_service<SocialService>(&social_);
    world_.set_service<PictureSource>(&pictures_);
    world_.set_service(&popups_run_);
    world_.set_service<AdService>(&ads_);
    ads_.set_screen_builder(build_ad_video_screen);
    // A frame's changes reach the profile in one transaction at its end; between frames (driver
    // commands, scene opens, quitting, the app paused) every change is saved at once.
    world_.set_frame_hooks([this] { store_.begin_batch(); }, [this] { store_.commit(); });
    // Inside the frame, so an answer's scene reload or destroys wait for the frame's end like a behaviour's.
    world_.set_service(&link_);
    world_.set_frame_work([this] { link_.pump(); });
    if (options.clock_start) {
        clock_.emplace(world_, *options.clock_start, options.clock_start_fraction);
        world_.set_service<WallClock>(&*clock_);
    }
    register_scenes(world_);
}

GameSession::~GameSession() = default;

bool GameSession::open_scene(std::string_view name, std::string& error) {
    const std::string scene = name.empty() ? first_scene(world_) : std::string(name);
    // The game itself opens on the lobby; a scene asked for by name keeps the face it has.
    if (name.empty()) view_.next = SlotAllView::Face::Lobby;
    if (!world_.load_scene(scene)) {
        error = "unknown scene '" + scene + "'";
        return false;
    }
    return true;
}

}  // namespace zel
