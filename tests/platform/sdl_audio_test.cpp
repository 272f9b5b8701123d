// The speaker on SDL2_mixer (the dummy audio driver in tests): the clips load, effects share a fixed pool
// of channels with the oldest giving way, pitches resample, and nonsense requests are ignored.
#include <gtest/gtest.h>

#include <SDL_mixer.h>

#include <string>

#include "platform/sdl/sdl_audio.h"
#include "settings/rules/clip_catalogue.h"
#include "settings/rules/clip_files.h"

namespace zel::sdl {
namespace {

AudioFiles built_clips() {
    AudioFiles files;
    const std::string dir = ZELVANO_SOUND_DIR;
    for (int n = 0; n < clips::kEffects; ++n) files.effects.push_back(dir + "/" + clips::effect_file(n));
    for (int t = 0; t < clips::kTracks; ++t) files.tracks.push_back(dir + "/" + clips::music_file(t));
    return files;
}

TEST(SdlAudio, PlaysFromAFixedPoolOfChannels) {
    SdlAudio audio(built_clips());
    ASSERT_TRUE(audio.ok());
    EXPECT_EQ(audio.clips_loaded(), clips::kEffects + clips::kTracks);
    audio.play_music(0, 0, 0.25f, true);
    audio.play_music(1, 2, 0.1f, true);
    for (int i = 0; i < SdlAudio::kEffectChannels + 8; ++i) audio.play_effect(12, 1, 1);  // 1.2 s each
    EXPECT_EQ(audio.effects_dropped(), 8);
    EXPECT_EQ(Mix_Playing(-1), SdlAudio::kEffectChannels + 2) << "the music players keep their channels";
    audio.play_effect(51, 1, 0.8f);
    audio.play_effect(51, 1, 0.8f);  // the resampled clip is made once and reused
    audio.play_effect(3, 1, 1.6f);
    audio.stop_music(0);
    EXPECT_EQ(Mix_Playing(0), 0);
    // Out of range: ignored.
    audio.play_effect(-1, 1, 1);
    audio.play_effect(clips::kEffects, 1, 1);
    audio.play_music(2, 0, 1, true);
    audio.play_music(0, clips::kTracks, 1, true);
    audio.stop_music(7);
}

TEST(SdlAudio, MissingClipsStaySilentAlone) {
    AudioFiles files = built_clips();
    files.effects[3] = "/nonexistent/button.wav";
    SdlAudio audio(files);
    ASSERT_TRUE(audio.ok());
    EXPECT_EQ(audio.clips_loaded(), clips::kEffects + clips::kTracks - 1);
    audio.play_effect(3, 1, 1);
    audio.play_effect(3, 1, 1.4f);
    audio.play_effect(4, 1, 1);
    EXPECT_EQ(Mix_Playing(-1), 1);
}

}  // namespace
}  // namespace zel::sdl
