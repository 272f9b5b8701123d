// The game's own clips: each as long as the catalogue says, loud enough, unlike every other one, and the
// files the build wrote decode to the same samples.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <set>
#include <vector>

#include "settings/rules/clip_catalogue.h"
#include "settings/rules/clip_files.h"
#include "settings/rules/clip_synth.h"

namespace zel::clips {
namespace {

// Each sample is widened to int before abs, so -32768 becomes 32768 instead of overflowing 16
// bits. That one value gives a peak slightly above 1, and an empty clip gives 0.
double peak(const std::vector<std::int16_t>& s) {
    int p = 0;
    for (std::int16_t v : s) p = std::max(p, std::abs(static_cast<int>(v)));
    return p / 32767.0;
}

// How alike two clips sound sample for sample, 0 (unrelated) to 1 (the same), over the shorter one.
double likeness(const std::vector<std::int16_t>& a, const std::vector<std::int16_t>& b) {
    // The clips are compared from their first samples, with no search for a shift in time.
    const std::size_t n = std::min(a.size(), b.size());
    double ab = 0, aa = 0, bb = 0;
    for (std::size_t i = 0; i < n; ++i) {
        ab += double(a[i]) * b[i];
        aa += double(a[i]) * a[i];
        bb += double(b[i]) * b[i];
    }
    // The score shrinks with the difference in length: a 50-sample clip equal to the first half of
    // a 100-sample one scores 1 * 0.5 = 0.5.
    const double len_ratio = double(n) / double(std::max(a.size(), b.size()));
    // abs makes an inverted copy count as alike. The guard gives 0 for silent or empty clips,
    // where the division would have no meaning.
    return aa > 0 && bb > 0 ? std::abs(ab) / std::sqrt(aa * bb) * len_ratio : 0;
}

// Effects come first, then tracks, so index i is effect i below kEffects and track i - kEffects
// from there on. The tests below depend on this order.
std::vector<std::vector<std::int16_t>> all_clips() {
    std::vector<std::vector<std::int16_t>> out;
    for (int n = 0; n < kEffects; ++n) out.push_back(synth_effect(n));
    for (int t = 0; t < kTracks; ++t) out.push_back(synth_music(t));
    return out;
}

TEST(Clips, EveryClipHasItsLengthAndIsHeard) {
    const auto clips = all_clips();
    for (std::size_t i = 0; i < clips.size(); ++i) {
        const bool effect = i < kEffects;
        const double seconds = effect ? effect_clip(int(i)).seconds : music_clip(int(i - kEffects)).seconds;
        EXPECT_EQ(clips[i].size(), std::size_t(std::lround(seconds * kSampleRate))) << i;
        EXPECT_GT(peak(clips[i]), 0.3) << i << " is heard";
        EXPECT_LE(peak(clips[i]), 0.81) << i << " leaves headroom";
    }
    EXPECT_EQ(synth_effect(7), synth_effect(7)) << "the same clip every build";
}

TEST(Clips, NoTwoClipsSoundAlike) {
    const auto clips = all_clips();
    std::set<std::string> names;
    for (int n = 0; n < kEffects; ++n) names.insert(std::string(effect_clip(n).name));
    EXPECT_EQ(names.size(), std::size_t(kEffects));
    // Starting j at i + 1 takes each pair once and keeps a clip from being compared with itself.
    for (std::size_t i = 0; i < clips.size(); ++i) {
        for (std::size_t j = i + 1; j < clips.size(); ++j) {
            EXPECT_LT(likeness(clips[i], clips[j]), 0.5) << i << " and " << j;
        }
    }
}

TEST(Clips, TheBuiltFilesDecodeToTheSynthesizedSamples) {
    for (int n = 0; n < kEffects + kTracks; ++n) {
        const bool effect = n < kEffects;
        const std::string path =
            std::string(ZELVANO_SOUND_DIR) + "/" + (effect ? effect_file(n) : music_file(n - kEffects));
        SDL_AudioSpec spec{};
        Uint8* buffer = nullptr;
        Uint32 length = 0;
        // Fatal, because the buffer read below would be null after a failed load.
        ASSERT_NE(SDL_LoadWAV(path.c_str(), &spec, &buffer, &length), nullptr)
            << path << ": " << SDL_GetError();
        EXPECT_EQ(spec.freq, kSampleRate);
        EXPECT_EQ(spec.channels, 1);
        EXPECT_EQ(spec.format, AUDIO_S16LSB);
        const auto expected = effect ? synth_effect(n) : synth_music(n - kEffects);
        // SDL reports the length in bytes, and a mono 16-bit sample takes two: 200 bytes are 100
        // samples.
        std::vector<std::int16_t> got(length / 2);
        std::memcpy(got.data(), buffer, got.size() * 2);
        SDL_FreeWAV(buffer);
        EXPECT_EQ(got, expected) << path;
    }
}

}  // namespace
}  // namespace zel::clips
