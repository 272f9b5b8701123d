// The speaker through SDL2_mixer: the game's clips loaded from the folder the clip generator filled, a
// fixed pool of effect channels (the oldest effect gives way when all are busy), two reserved channels
// for the music players, and pitch by resampling a clip once per pitch asked for.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/audio.h"

struct Mix_Chunk;

namespace zel::sdl {

// The clip files to load: effects by number and music tracks by number.
struct AudioFiles {
    std::vector<std::string> effects;
    std::vector<std::string> tracks;
};

class SdlAudio : public AudioOut {
public:
    static constexpr int kEffectChannels = 16;
    static constexpr int kMixFrequency = 44100;
    static constexpr int kBufferFrames = 512;  // ~11.6 ms at 44.1 kHz: what a tap waits at most

    // Opens the audio device and loads the clips. Check ok(): without a device the game stays silent; a
    // clip that does not load stays silent alone.
    explicit SdlAudio(const AudioFiles& files);
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    bool ok() const { return open_; }
    int clips_loaded() const { return loaded_; }

    void play_effect(int clip, float volume, float pitch) override;
    void play_music(int player, int track, float volume, bool loop) override;
    void stop_music(int player) override;

    // Effects cut short because every channel was busy.
    int effects_dropped() const { return dropped_; }

private:
    Mix_Chunk* chunk_at_pitch(int clip, float pitch);

    bool open_ = false;
    int loaded_ = 0;
    int dropped_ = 0;
    int frequency_ = 0;
    int out_channels_ = 0;
    std::vector<Mix_Chunk*> effects_;
    std::vector<Mix_Chunk*> music_;
    struct Pitched {
        std::vector<std::uint8_t> samples;
        Mix_Chunk* chunk = nullptr;
    };
    std::map<std::pair<int, int>, Pitched> pitched_;  // (clip, pitch in hundredths)
};

}  // namespace zel::sdl
