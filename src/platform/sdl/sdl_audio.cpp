/*
 * Plays numbered effects and music tracks through SDL_mixer channels. The constructor opens the
 * device, splits its channels between music players and effects, and loads the clips into two
 * lists indexed by clip number. An effect passes through the pitch cache before it gets a channel,
 * while a track goes straight to its player's own channel. The play and stop calls do nothing
 * unless the device opened, and the destructor relies on the same flag to know what to release.
 */
#include "platform/sdl/sdl_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/log.h"

namespace zel::sdl {
namespace {

constexpr int kReserved = AudioOut::kMusicPlayers;  // channels 0 and 1: the music players
constexpr int kEffectGroup = 1;

// Clamps first, so out-of-range volumes stay within the mixer's scale of 0 to 128: 0.5 gives 64
// and 1.7 gives 128.
int mixer_volume(float v) {
    return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

}  // namespace

SdlAudio::SdlAudio(const AudioFiles& files) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log_line(std::string("audio: no audio subsystem: ") + SDL_GetError());
        return;
    }
    if (Mix_OpenAudio(kMixFrequency, AUDIO_S16SYS, 2, kBufferFrames) != 0) {
        log_line(std::string("audio: no audio device: ") + Mix_GetError());
        // Undone here because the destructor returns early while open_ is false.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    open_ = true;
    Uint16 format = 0;
    Mix_QuerySpec(&frequency_, &format, &out_channels_);
    if (format != AUDIO_S16SYS) log_line("audio: the device took another sample format; pitches play at 1");
    Mix_AllocateChannels(kReserved + kEffectChannels);
    // Keeps the music channels out of the search when an effect asks for any free channel.
    Mix_ReserveChannels(kReserved);
    Mix_GroupChannels(kReserved, kReserved + kEffectChannels - 1, kEffectGroup);
    const auto load = [&](const std::string& path) -> Mix_Chunk* {
        Mix_Chunk* c = Mix_LoadWAV(path.c_str());
        if (!c)
            log_line("audio: cannot load " + path + ": " + Mix_GetError());
        else
            ++loaded_;
        // A failed load still takes its slot as null, so later clips keep their numbers.
        return c;
    };
    for (const std::string& f : files.effects) effects_.push_back(load(f));
    for (const std::string& f : files.tracks) music_.push_back(load(f));
}

SdlAudio::~SdlAudio() {
    if (!open_) return;
    // Playback stops before the chunks go, since a playing channel still reads their samples.
    Mix_HaltChannel(-1);
    for (auto& [key, p] : pitched_) Mix_FreeChunk(p.chunk);
    for (Mix_Chunk* c : effects_) Mix_FreeChunk(c);
    for (Mix_Chunk* c : music_) Mix_FreeChunk(c);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* SdlAudio::chunk_at_pitch(int clip, float pitch) {
    Mix_Chunk* base = effects_[static_cast<std::size_t>(clip)];
    const int hundredths = static_cast<int>(std::lround(pitch * 100));
    // Pitches that round to 1.00, such as 1.004, share the loaded clip.
    if (!base || hundredths == 100 || hundredths <= 0) return base;
    Uint16 format = 0;
    int freq = 0, channels = 0;
    Mix_QuerySpec(&freq, &format, &channels);
    if (format != AUDIO_S16SYS || channels <= 0) return base;
    auto [it, made] = pitched_.try_emplace({clip, hundredths});
    if (!made) return it->second.chunk;
    // Linear resampling of the device-format frames: at pitch p a clip plays p times as fast.
    const auto* in = reinterpret_cast<const std::int16_t*>(base->abuf);
    const std::size_t in_frames = base->alen / (2 * static_cast<std::size_t>(channels));
    const double step = hundredths / 100.0;
    // At pitch 1.5, 44100 frames become 29400, and output frame 1 reads position 1.5, halfway
    // between input frames 1 and 2.
    const auto out_frames = static_cast<std::size_t>(static_cast<double>(in_frames) / step);
    std::vector<std::uint8_t>& bytes = it->second.samples;
    bytes.resize(out_frames * 2 * static_cast<std::size_t>(channels));
    auto* out = reinterpret_cast<std::int16_t*>(bytes.data());
    for (std::size_t f = 0; f < out_frames; ++f) {
        const double at = static_cast<double>(f) * step;
        const auto i = static_cast<std::size_t>(at);
        const double frac = at - static_cast<double>(i);
        for (int c = 0; c < channels; ++c) {
            const double a = in[i * channels + c];
            // The last frame fades towards silence, as nothing follows it.
            const double b = i + 1 < in_frames ? in[(i + 1) * channels + c] : 0.0;
            out[f * channels + c] = static_cast<std::int16_t>(std::lround(a + (b - a) * frac));
        }
    }
    // The chunk points at these bytes without copying them, so the vector must stay unchanged as
    // long as the chunk is in use.
    it->second.chunk = Mix_QuickLoad_RAW(bytes.data(), static_cast<Uint32>(bytes.size()));
    return it->second.chunk;
}

void SdlAudio::play_effect(int clip, float volume, float pitch) {
    if (!open_ || clip < 0 || clip >= static_cast<int>(effects_.size())) return;
    Mix_Chunk* chunk = chunk_at_pitch(clip, pitch);
    if (!chunk) return;
    int channel = Mix_PlayChannel(-1, chunk, 0);
    if (channel < 0) {
        // Every effect channel is busy: the oldest effect gives way to the new one.
        const int oldest = Mix_GroupOldest(kEffectGroup);
        if (oldest < 0) return;
        Mix_HaltChannel(oldest);
        ++dropped_;
        channel = Mix_PlayChannel(oldest, chunk, 0);
        if (channel < 0) return;
    }
    Mix_Volume(channel, mixer_volume(volume));
}

void SdlAudio::play_music(int player, int track, float volume, bool loop) {
    if (!open_ || player < 0 || player >= kMusicPlayers || track < 0 ||
        track >= static_cast<int>(music_.size()))
        return;
    Mix_Chunk* chunk = music_[static_cast<std::size_t>(track)];
    // Returning before the halt leaves the player's current track running when the new one did not
    // load.
    if (!chunk) return;
    Mix_HaltChannel(player);
    if (Mix_PlayChannel(player, chunk, loop ? -1 : 0) >= 0) Mix_Volume(player, mixer_volume(volume));
}

void SdlAudio::stop_music(int player) {
    if (!open_ || player < 0 || player >= kMusicPlayers) return;
    Mix_HaltChannel(player);
}

}  // namespace zel::sdl
