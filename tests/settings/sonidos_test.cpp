// The sound player: effects at their table volumes and pitches, the two music players of each scene, the
// wheel's intro handing over to the main music, and the sound setting "V0021" silencing all of it.
#include <gtest/gtest.h>

#include <optional>

#include "engine/audio.h"
#include "engine/world.h"
#include "platform/headless/headless_platform.h"
#include "session/game_session.h"
#include "settings/rules/clip_catalogue.h"
#include "settings/sonidos.h"
#include "state/keys.h"
#include "state/pref_store.h"

namespace zel {
namespace {

using Kind = AudioEvent::Kind;

// A session whose scene `scene` holds only the sound player.
struct SoundScene {
    // The setting is written before the scene loads, so the player starts its music, or stays
    // silent, by it. nullopt leaves the key unset.
    explicit SoundScene(const char* scene, std::optional<int> setting = 1) : platform(session.world()) {
        if (setting) session.store().set(keys::V0021, *setting);
        World& w = session.world();
        // The callback runs on load and fills in `sound` through the captured `this`, so the
        // object must stay where it was built.
        w.register_scene(scene, [this](World& world) { sound = &world.create("SONIDO").add<SONIDOS>(); });
        w.load_scene(scene);
        platform.run_frames(1);
    }
    const std::vector<AudioEvent>& events() const { return platform.audio().events; }
    // Declared before the platform, which is built on this session's world.
    GameSession session;
    HeadlessPlatform platform;
    SONIDOS* sound = nullptr;
};

TEST(Sonidos, EffectsPlayAtTheirVolumesAndPitches) {
    SoundScene s("slot_all");
    s.platform.run_frames(1);
    // The scene's own music has already been recorded; counting from here leaves only the events
    // of the calls below.
    const std::size_t before = s.events().size();
    s.sound->sonar(4);            // table volume 1.0
    s.sound->sonar(14);           // 0.3
    // The second argument is a step, not a pitch: 3 plays at 1.6 and, in a later test, 5 at 2.
    // sonar_pitch_id_vol takes the pitch itself.
    s.sound->sonar_pitch(51, 3);  // volume 1, pitch 1.6
    s.sound->sonar_pitch_id_vol(51, 0.8f);
    s.sound->sonar(56);                 // no such effect: a diagnostic, nothing played
    s.sound->sonar_pitch_id_vol(5, 0);  // a pitch that cannot play
    // Six calls but four events: the unknown effect and the zero pitch must leave no trace.
    const std::vector<AudioEvent> expected = {{Kind::Effect, 4, -1, 1.0f, 1, false},
                                              {Kind::Effect, 14, -1, 0.3f, 1, false},
                                              {Kind::Effect, 51, -1, 1, 1.6f, false},
                                              {Kind::Effect, 51, -1, 1, 0.8f, false}};
    EXPECT_EQ(
        std::vector<AudioEvent>(s.events().begin() + static_cast<std::ptrdiff_t>(before), s.events().end()),
        expected);
}

TEST(Sonidos, EachSceneStartsItsMusicAtItsOwnVolumes) {
    SoundScene main("slot_all");
    EXPECT_EQ(main.platform.audio().players[0].track, SONIDOS::kMainMusic);
    EXPECT_FLOAT_EQ(main.platform.audio().players[0].volume, 0.25f);
    EXPECT_EQ(main.platform.audio().players[1].track, SONIDOS::kAmbience);
    EXPECT_FLOAT_EQ(main.platform.audio().players[1].volume, 0.1f);
    EXPECT_TRUE(main.platform.audio().players[0].playing && main.platform.audio().players[1].playing);

    SoundScene wheel("ruleta");
    // A reference to the live recording, so the checks after each run see the players as they are
    // then.
    const RecordingAudio& audio = wheel.platform.audio();
    EXPECT_EQ(audio.players[0].track, SONIDOS::kWheelIntro);
    EXPECT_FALSE(audio.players[0].loop) << "the intro plays once";
    EXPECT_FLOAT_EQ(audio.players[0].volume, 0.35f);
    EXPECT_FLOAT_EQ(audio.players[1].volume, 0.15f);
    const double intro = clips::music_clip(SONIDOS::kWheelIntro).seconds;
    // Stops just short of the intro's end, and the next run goes just past it, so the hand-over is
    // pinned to the clip's length in the catalogue.
    wheel.platform.run_seconds(intro - 0.1);
    EXPECT_EQ(audio.players[0].track, SONIDOS::kWheelIntro);
    wheel.platform.run_seconds(0.2);
    EXPECT_EQ(audio.players[0].track, SONIDOS::kMainMusic);
    EXPECT_TRUE(audio.players[0].playing && audio.players[0].loop);
}

TEST(Sonidos, WithSoundOffNothingSoundsWhateverIsAsked) {
    // Only exactly 1 means on: 0, another number and a missing setting must all be silent.
    const std::optional<int> settings[] = {0, 2, std::nullopt};
    for (const auto& setting : settings) {
        SoundScene s("ruleta", setting);
        s.sound->sonar(3);
        s.sound->sonar_pitch(5, 2);
        s.sound->sonarSPIN(4);
        s.sound->AMB(true);
        s.sound->mutear(false);
        s.sound->SOUNBONUS(true);
        s.sound->SOUNBONUS(false);
        s.platform.run_seconds(clips::music_clip(SONIDOS::kWheelIntro).seconds +
                               0.5);  // the intro's hand-over
        EXPECT_TRUE(s.events().empty()) << (setting ? *setting : 99);
        EXPECT_TRUE(s.sound->played().empty());
        // The hand-over goes by time and not by what is heard, so the main track is selected even
        // though the intro made no sound.
        EXPECT_EQ(s.sound->a1().track, SONIDOS::kMainMusic) << "the track still changes, silently";
    }
}

TEST(Sonidos, TurningSoundOffStopsBothPlayersAndOnStartsThemOnce) {
    SoundScene s("slot_all");
    const RecordingAudio& audio = s.platform.audio();
    s.sound->AMB(true);  // already playing: not restarted
    // The two music events are the start of each player when the scene loaded; a restart by AMB
    // would add to them.
    EXPECT_EQ(std::count_if(audio.events.begin(), audio.events.end(),
                            [](const AudioEvent& e) { return e.kind == Kind::Music; }),
              2);
    s.session.store().set(keys::V0021, 0);
    s.sound->AMB(false);
    EXPECT_FALSE(audio.players[0].playing || audio.players[1].playing);
    // The setting has to be back at 1 before AMB(true), which plays nothing while sound is off.
    s.session.store().set(keys::V0021, 1);
    s.sound->AMB(true);
    EXPECT_TRUE(audio.players[0].playing && audio.players[1].playing);
}

TEST(Sonidos, BonusMusicAndMuteFollowEachOther) {
    SoundScene s("slot_all");
    const RecordingAudio& audio = s.platform.audio();
    s.sound->SOUNBONUS(true);
    EXPECT_EQ(audio.players[0].track, SONIDOS::kBonusMusic);
    EXPECT_FLOAT_EQ(audio.players[0].volume, 0.8f);
    s.sound->mutear(true);
    EXPECT_FALSE(audio.players[0].playing);
    EXPECT_TRUE(audio.players[1].playing) << "muting leaves the ambience";
    // Changing the track must not undo the mute. The new track is heard only after mutear(false),
    // which then has to start the main music at 0.25 and not at the bonus volume of 0.8.
    s.sound->SOUNBONUS(false);  // back to the main track, but still muted
    EXPECT_FALSE(audio.players[0].playing);
    s.sound->mutear(false);
    EXPECT_TRUE(audio.players[0].playing);
    EXPECT_EQ(audio.players[0].track, SONIDOS::kMainMusic);
    EXPECT_FLOAT_EQ(audio.players[0].volume, 0.25f);
}

TEST(Sonidos, ATemporaryPlayerLivesForItsClipAtItsPitch) {
    SoundScene s("slot_all");
    const double length = clips::effect_clip(51).seconds;
    // Kept so that the second wait can be measured from the start of the sounds, whatever the
    // first one took.
    const double start = s.session.world().clock().time();
    s.sound->sonar_pitch_id_vol(51, 0.8f);  // slower: lasts length / 0.8
    s.sound->sonar_pitch(51, 5);            // pitch 2: lasts half its length
    ASSERT_EQ(s.sound->voices().size(), 2u);
    EXPECT_EQ(s.sound->voices()[0].name, "Audio: " + std::string(clips::effect_clip(51).name));
    // Just past the end of the pitch 2 sound, so one voice is gone and the slow one remains.
    s.platform.run_seconds(length / 2 + 0.05);
    EXPECT_EQ(s.sound->voices().size(), 1u);
    // Runs to 0.05 s before the slow sound's end. For a clip of 1 s the end is at 1.25 s: 0.55 s
    // have passed, 0.65 s are added, and the check falls at 1.2 s, where a voice cut at the
    // unscaled length would be gone.
    s.platform.run_seconds(length / 0.8 - (s.session.world().clock().time() - start) - 0.05);
    EXPECT_EQ(s.sound->voices().size(), 1u) << "a slow sound is not cut at its length";
    s.platform.run_seconds(0.1);
    EXPECT_TRUE(s.sound->voices().empty());
}

}  // namespace
}  // namespace zel
