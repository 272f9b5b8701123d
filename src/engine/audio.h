// The device's speaker, installed by the backend as a world service: effects played once at a volume
// and a pitch, and two music players that loop a track. Clips are known by number (effects 0..55, music
// tracks 0..3); which sounds they are is the backend's business. The headless backend records what
// would have been heard.
#pragma once

#include <cstddef>
#include <vector>

namespace zel {

class AudioOut {
public:
    static constexpr int kMusicPlayers = 2;
    virtual ~AudioOut() = default;

    // Effect `clip` once. volume 0..1; pitch > 0 plays it faster and higher (and shorter) above 1.
    virtual void play_effect(int clip, float volume, float pitch) = 0;
    // Music player `player` (0 or 1) starts `track` from its beginning at `volume`, looping or once.
    virtual void play_music(int player, int track, float volume, bool loop) = 0;
    virtual void stop_music(int player) = 0;
};

struct AudioEvent {
    enum class Kind { Effect, Music, Stop } kind = Kind::Effect;
    int clip = 0;  // effect or track number
    int player = -1;
    float volume = 1;
    float pitch = 1;
    bool loop = false;
    friend bool operator==(const AudioEvent&, const AudioEvent&) = default;
};

// Keeps every request instead of sounding it, and what each music player holds now.
class RecordingAudio : public AudioOut {
public:
    struct Player {
        int track = -1;
        float volume = 0;
        bool playing = false;
        bool loop = false;
    };

    void play_effect(int clip, float volume, float pitch) override {
        events.push_back({AudioEvent::Kind::Effect, clip, -1, volume, pitch, false});
    }
    void play_music(int player, int track, float volume, bool loop) override {
        events.push_back({AudioEvent::Kind::Music, track, player, volume, 1, loop});
        if (player >= 0 && player < kMusicPlayers)
            players[static_cast<std::size_t>(player)] = {track, volume, true, loop};
    }
    void stop_music(int player) override {
        events.push_back({AudioEvent::Kind::Stop, -1, player, 0, 1, false});
        if (player >= 0 && player < kMusicPlayers) players[static_cast<std::size_t>(player)].playing = false;
    }

    std::vector<AudioEvent> events;
    Player players[kMusicPlayers];
};

}  // namespace zel
