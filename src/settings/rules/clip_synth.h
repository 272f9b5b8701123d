// The synthesizer behind the game's clips: every effect and music track made from a few oscillators,
// noise and envelopes, so the game ships sounds of its own. Deterministic: the same clip always comes
// out sample for sample the same (the clip generator runs it at build time).
#pragma once

#include <cstdint>
#include <vector>

namespace zel::clips {

// Mono 16-bit samples at kSampleRate, exactly the catalogue's length long.
std::vector<std::int16_t> synth_effect(int n);
std::vector<std::int16_t> synth_music(int track);

// The same samples as a RIFF/WAVE file image (PCM, mono, 16-bit, little endian).
std::vector<std::uint8_t> wav_file(const std::vector<std::int16_t>& samples);

}  // namespace zel::clips
