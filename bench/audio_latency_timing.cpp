// How long a tap waits for its sound: from the call that plays an effect to the first mixed buffer that
// carries it, through SDL2_mixer with the window's settings. Run with the real device to include the
// sound card; SDL_AUDIODRIVER=dummy paces buffers like a device without one.
//   build/bench/audio_latency_timing [trials]
#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "platform/sdl/sdl_audio.h"
#include "settings/rules/clip_catalogue.h"
#include "settings/rules/clip_files.h"

namespace {

std::atomic<Uint64> g_heard{0};

void on_mix(void* /*udata*/, Uint8* stream, int len) {
    if (g_heard.load() != 0) return;
    const auto* s = reinterpret_cast<const Sint16*>(stream);
    for (int i = 0; i < len / 2; ++i) {
        if (s[i] != 0) {
            g_heard = SDL_GetPerformanceCounter();
            return;
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    const int trials = argc > 1 ? std::max(1, std::atoi(argv[1])) : 40;
    zel::sdl::AudioFiles files;
    for (int n = 0; n < zel::clips::kEffects; ++n)
        files.effects.push_back(std::string(ZELVANO_BUILD_DIR) + "/sounds/" + zel::clips::effect_file(n));
    zel::sdl::SdlAudio audio(files);
    if (!audio.ok()) {
        std::fprintf(stderr, "no audio device\n");
        return 1;
    }
    int freq = 0, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&freq, &format, &channels);
    Mix_SetPostMix(on_mix, nullptr);
    std::vector<double> ms;
    for (int t = 0; t < trials; ++t) {
        Mix_HaltChannel(-1);
        std::this_thread::sleep_for(std::chrono::milliseconds(30));  // a silent mixer again
        g_heard = 0;
        const Uint64 start = SDL_GetPerformanceCounter();
        audio.play_effect(3, 1, 1);  // the button click
        while (g_heard.load() == 0) std::this_thread::sleep_for(std::chrono::microseconds(100));
        ms.push_back(static_cast<double>(g_heard.load() - start) * 1000.0 /
                     static_cast<double>(SDL_GetPerformanceFrequency()));
    }
    std::sort(ms.begin(), ms.end());
    const double buffer_ms = 1000.0 * zel::sdl::SdlAudio::kBufferFrames / freq;
    std::printf("driver %s, %d Hz, %d channels, buffer %d frames (%.1f ms)\n", SDL_GetCurrentAudioDriver(),
                freq, channels, zel::sdl::SdlAudio::kBufferFrames, buffer_ms);
    std::printf("call to mixed: median %.1f ms, p95 %.1f ms, max %.1f ms over %d taps\n", ms[ms.size() / 2],
                ms[ms.size() * 95 / 100], ms.back(), trials);
    std::printf("tap to speaker at most about mixed + one buffer: %.1f ms median\n",
                ms[ms.size() / 2] + buffer_ms);
    return 0;
}
