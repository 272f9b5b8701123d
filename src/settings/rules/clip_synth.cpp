/*
 * Synthesizes the effects and music as 16-bit mono samples and wraps samples in a WAV file.
 * synth_effect and synth_music look up the clip, size a silent buffer from its length, seed a
 * noise source from its number and let a generator fill the buffer. Generators add to what is
 * there, so layers mix, and their gains matter only relative to each other because finish scales
 * the sum to one peak level. Noise is passed by reference through a whole clip, so adding,
 * dropping or reordering a draw changes the noise after it.
 */
#include "settings/rules/clip_synth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "settings/rules/clip_catalogue.h"

namespace zel::clips {
namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;
constexpr double kRate = kSampleRate;

// A small noise source of our own, so a clip never depends on a library's random stream.
class Noise {
public:
    // The multiplication wraps at 32 bits and spreads neighbouring seeds far apart. The + 1 gives
    // seed 0 a nonzero state, since a state of zero would stay zero under the shifts below.
    explicit Noise(std::uint32_t seed) : s_(seed * 2654435761u + 1) {}
    // A 32-bit xorshift step. Dividing by 2^31 gives 0 to just under 2, and subtracting 1 centres
    // it.
    double next() {  // uniform in [-1, 1)
        s_ ^= s_ << 13;
        s_ ^= s_ >> 17;
        s_ ^= s_ << 5;
        return static_cast<double>(s_) / 2147483648.0 - 1.0;
    }

private:
    std::uint32_t s_;
};

using Buffer = std::vector<double>;

// Rounds to the nearest sample: 0.5 s is 11025 samples, and 0.004 s (88.2) is 88.
std::size_t samples_for(double seconds) {
    return static_cast<std::size_t>(std::lround(seconds * kRate));
}

// The sum peaks at about 0.93, not 1, at a phase of pi/6: 0.5 + 0.333 + 0.1.
double square(double phase) {
    // A soft square (a few odd harmonics), kinder to the ear than a hard one.
    return std::sin(phase) + std::sin(3 * phase) / 3 + std::sin(5 * phase) / 5;
}
// asin(sin(phase)) folds a growing phase into -pi/2..pi/2 in straight lines; the factor stretches
// that to -1..1.
double triangle(double phase) {
    return 2 / std::numbers::pi * std::asin(std::sin(phase));
}

// Adds a tone with an exponential decay starting at `start` seconds.
void add_bell(Buffer& b, double start, double hz, double decay_s, double gain, double ratio = 2.76) {
    // A start past the end of the buffer adds nothing, and a tail that reaches the end is cut
    // there.
    const std::size_t first = samples_for(start);
    for (std::size_t i = first; i < b.size(); ++i) {
        const double t = static_cast<double>(i - first) / kRate;
        // The second factor is a 2.5 ms attack, which avoids a click at the onset.
        const double env = std::exp(-t / decay_s) * std::min(1.0, t * 400);
        // Stops once the tail is inaudible, after about 9.2 decay times. The time test is needed
        // because the attack starts at zero: without it the loop would end on its first sample.
        if (env < 1e-4 && t > 0.01) break;
        // The quieter second partial gives the colour: a ratio of 2.0 is a plain octave, while
        // values such as 2.76 fall between harmonics and sound metallic.
        b[i] += gain * env * (std::sin(kTwoPi * hz * t) + 0.4 * std::sin(kTwoPi * hz * ratio * t));
    }
}

// `smooth` is the weight of a one-pole low-pass filter: near 1 the noise passes almost unchanged,
// near 0 it turns dull and quieter. The level falls in a straight line over the burst. A length
// that rounds to no samples skips the loop, so n is not divided by when zero.
void add_noise_burst(Buffer& b, double start, double length_s, double gain, Noise& noise, double smooth) {
    const std::size_t first = samples_for(start);
    const std::size_t n = samples_for(length_s);
    double low = 0;
    for (std::size_t k = 0; k < n && first + k < b.size(); ++k) {
        low += smooth * (noise.next() - low);
        const double env = 1.0 - static_cast<double>(k) / static_cast<double>(n);
        b[first + k] += gain * env * low;
    }
}

// Unlike a bell, a note has a set length: a 5 ms attack, a level easing from 1 towards 0.7, and a
// release over the last 20 ms (441 samples). A note running past the buffer loses its release.
void add_note(Buffer& b, double start, double length_s, double hz, double gain, bool soft_square) {
    const std::size_t first = samples_for(start);
    const std::size_t n = samples_for(length_s);
    for (std::size_t k = 0; k < n && first + k < b.size(); ++k) {
        const double t = static_cast<double>(k) / kRate;
        const double attack = std::min(1.0, t * 200);
        const double release = std::min(1.0, static_cast<double>(n - k) / (0.02 * kRate));
        const double env = attack * release * (0.7 + 0.3 * std::exp(-t * 6));
        const double phase = kTwoPi * hz * t;
        b[first + k] += gain * env * (soft_square ? square(phase) * 0.6 : triangle(phase));
    }
}

// Equal temperament: twelve steps double the frequency and negative steps go down, so 440 Hz with
// 12 gives 880 and with -12 gives 220.
double semitones(double hz, int steps) {
    return hz * std::pow(2.0, steps / 12.0);
}

// The variant sets the decay by its remainder of 4 and the second bell by its remainder of 3:
// none, a fifth up, or an octave up. Variant 5 at 1047 Hz decays over 0.08 s and adds 2094 Hz
// after 0.07 s.
void chime(Buffer& b, const EffectClip& c) {
    add_bell(b, 0, c.base_hz, 0.06 + 0.02 * (c.variant % 4), 0.8);
    if (c.variant % 3 == 1) add_bell(b, 0.05, semitones(c.base_hz, 7), 0.05, 0.5);
    if (c.variant % 3 == 2) add_bell(b, 0.07, semitones(c.base_hz, 12), 0.06, 0.45);
}

void click(Buffer& b, const EffectClip& c, Noise& noise) {
    add_noise_burst(b, 0, 0.006, 0.9, noise, 0.6);
    add_bell(b, 0, c.base_hz, 0.012 + 0.01 * c.variant, 0.6, 1.5);
}

void coins(Buffer& b, const EffectClip& c, Noise& noise) {
    const double seconds = static_cast<double>(b.size()) / kRate;
    // The cast drops the fraction: 0.6 s with variant 0 gives 6 + 0 + 4 = 10 pings.
    const int pings = 6 + 5 * c.variant + static_cast<int>(seconds * 8);
    for (int i = 0; i < pings; ++i) {
        // Each ping lands at random between 0 and a limit that grows with i, so they crowd towards
        // the start. For ten pings in 0.6 s the first falls within 0.048 s and the last anywhere
        // within 0.48 s. The 0.12 s held back leaves room to ring, so the clip must be longer than
        // that.
        const double at = (seconds - 0.12) * (0.5 + 0.5 * noise.next()) * (i + 1.0) / pings;
        const double hz = c.base_hz * (1 + 0.25 * noise.next());
        add_bell(b, at, hz, 0.04, 0.35, 1.47);
    }
}

void register_ring(Buffer& b, const EffectClip& c, Noise& noise) {
    add_noise_burst(b, 0, 0.08, 0.5, noise, 0.15);  // the drawer
    add_bell(b, 0.05, c.base_hz, 0.18, 0.7, 2.0);
    // 1.26 is about four semitones, a major third above the first bell; a higher variant delays
    // this second ring.
    add_bell(b, 0.2 + 0.05 * c.variant, c.base_hz * 1.26, 0.2, 0.6, 2.0);
}

void whoosh(Buffer& b, const EffectClip& c, Noise& noise) {
    double low = 0;
    const double n = static_cast<double>(b.size());
    for (std::size_t i = 0; i < b.size(); ++i) {
        const double x = static_cast<double>(i) / n;
        // The cutoff climbs from 0.3 to 2.3 times the base at mid-clip and falls back: 270 to 2070
        // Hz for a base of 900.
        const double cutoff = c.base_hz * (0.3 + 2 * std::sin(std::numbers::pi * x));
        // The filter weight is capped at 1, as beyond it `low` would overshoot the noise it
        // follows.
        const double a = std::min(1.0, kTwoPi * cutoff / kRate);
        low += a * (noise.next() - low);
        b[i] += 1.6 * std::sin(std::numbers::pi * x) * low * (c.variant == 2 ? (1 - x) : 1);
    }
}

void reel_start(Buffer& b, const EffectClip& c, Noise& noise) {
    const double n = static_cast<double>(b.size());
    double phase = 0;
    // The share of the clip spent speeding up, 0.55 to 0.67; the clunk below uses the same point.
    const double rise = 0.55 + 0.03 * (c.variant % 5);
    for (std::size_t i = 0; i < b.size(); ++i) {
        const double x = static_cast<double>(i) / n;
        const double sweep = x < rise ? x / rise : 1;
        // The pitch rises with the square of the sweep, then holds. Variant 4 at 260 Hz ends at 1
        // + 2.2 = 3.2 times the base, 832 Hz, after 67% of the clip.
        const double hz = c.base_hz * (1 + (2 + 0.2 * (c.variant % 3)) * sweep * sweep);
        // The phase is summed sample by sample because hz changes; computing it as hz times time
        // would bend the pitch wrongly.
        phase += kTwoPi * hz / kRate;
        const double saw = std::fmod(phase / kTwoPi, 1.0) * 2 - 1;
        const double env =
            std::min(1.0, x * 20) * (x < rise ? 0.5 + 0.5 * sweep : 1 - (x - rise) / (1 - rise));
        b[i] += env * (0.35 * saw + 0.15 * noise.next());
    }
    // The clunk of the reel catching.
    const double clunk_at = rise * static_cast<double>(b.size()) / kRate;
    add_bell(b, clunk_at, c.base_hz * 0.4, 0.05, 0.8, 1.3);
    add_noise_burst(b, clunk_at, 0.02, 0.5, noise, 0.3);
}

void reel_spin(Buffer& b, const EffectClip& c, Noise& noise) {
    const double seconds = static_cast<double>(b.size()) / kRate;
    // Eighteen clicks a second; stopping 0.02 s early lets the last 12 ms burst finish inside the
    // buffer.
    for (double t = 0; t < seconds - 0.02; t += 1.0 / 18) {
        add_noise_burst(b, t, 0.012, 0.45, noise, 0.5);
        add_bell(b, t, c.base_hz * (1 + 0.05 * noise.next()), 0.01, 0.35, 1.9);
    }
}

void tick(Buffer& b, const EffectClip& c, Noise& noise) {
    add_bell(b, 0, c.base_hz, 0.008 + 0.01 * c.variant, 0.9, 2.3);
    add_noise_burst(b, 0, 0.003, 0.4, noise, 0.7);
}

void fanfare(Buffer& b, const EffectClip& c) {
    // Semitones above the base, one row per variant.
    static constexpr std::array<std::array<int, 5>, 5> kPatterns{
        {{0, 4, 7, 12, 12}, {0, 4, 7, 4, 12}, {0, 7, 4, 12, 16}, {0, 3, 7, 10, 12}, {7, 4, 0, 7, 12}}};
    const auto& steps = kPatterns[static_cast<std::size_t>(c.variant) % kPatterns.size()];
    const double seconds = static_cast<double>(b.size()) / kRate;
    // Five notes on a grid of sevenths: four take one part each and the last holds the other
    // three. In 1.6 s a part is 0.229 s and the last note starts at 0.914 s, doubled an octave
    // lower.
    const double note = seconds / 7;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const bool last = i + 1 == steps.size();
        const double start = note * static_cast<double>(i);
        add_note(b, start, last ? seconds - start : note * 0.95, semitones(c.base_hz, steps[i]), 0.45, true);
        if (last) add_note(b, start, seconds - start, semitones(c.base_hz, steps[i] - 12), 0.3, false);
    }
}

void jingle(Buffer& b, const EffectClip& c) {
    static constexpr std::array<int, 5> kPentatonic{0, 2, 4, 7, 9};
    const double seconds = static_cast<double>(b.size()) / kRate;
    const int notes = 5 + c.variant % 3;
    const double note = seconds / (notes + 1);
    for (int i = 0; i < notes; ++i) {
        // Walks the scale in jumps of variant + 2, wrapping at five. Variant 2 gives degrees 2, 1,
        // 0, 4, 3, 2, 1, with its second and sixth notes raised an octave by the line below.
        const int degree = (i * (c.variant + 2) + c.variant) % 5;
        const int octave = (i + c.variant) % 4 == 3 ? 12 : 0;
        const double start = note * i;
        const double len = i + 1 == notes ? seconds - start : note;
        const double hz = semitones(c.base_hz, kPentatonic[static_cast<std::size_t>(degree)] + octave);
        add_note(b, start, len, hz, 0.45, false);
        add_bell(b, start, hz * 2, 0.08, 0.15);
    }
}

void thump(Buffer& b, const EffectClip& c, Noise& noise) {
    double phase = 0;
    for (std::size_t i = 0; i < b.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        // The pitch starts at 2.5 times the base and drops quickly to it, like a struck skin: 175
        // to 70 Hz for a base of 70.
        const double hz = c.base_hz * (1 + 1.5 * std::exp(-t * 25));
        phase += kTwoPi * hz / kRate;
        b[i] += std::exp(-t * (6 + 4 * c.variant)) * std::sin(phase);
    }
    add_noise_burst(b, 0, 0.03, 0.6, noise, 0.2);
}

void riser(Buffer& b, const EffectClip& c) {
    double phase = 0;
    const double n = static_cast<double>(b.size());
    for (std::size_t i = 0; i < b.size(); ++i) {
        const double x = static_cast<double>(i) / n;
        // Climbs 1.5, 2 or 2.5 octaves over the clip, by variant; 440 Hz with variant 0 ends near
        // 1245.
        const double hz = c.base_hz * std::pow(2.0, (1.5 + 0.5 * (c.variant % 3)) * x);
        phase += kTwoPi * hz / kRate;
        // x * n / kRate is the time in seconds, so the tremolo runs at 6 Hz plus 3 per variant
        // whatever the length.
        const double tremolo = 0.75 + 0.25 * std::sin(kTwoPi * (6 + 3 * c.variant) * x * n / kRate);
        const double env = std::min(1.0, x * 10) * std::min(1.0, (1 - x) * 12);
        b[i] += 0.6 * env * tremolo * (std::sin(phase) + 0.3 * std::sin(2 * phase));
    }
}

// Scales to a common loudness and turns into 16-bit samples.
std::vector<std::int16_t> finish(const Buffer& b, bool fade_ends) {
    // The tiny floor keeps the division below defined for a silent or empty buffer.
    double peak = 1e-9;
    for (double v : b) peak = std::max(peak, std::abs(v));
    const double gain = 0.8 / peak;
    // 88 samples at each end, or a quarter of a very short clip, so the two fades cannot overlap.
    const std::size_t fade = fade_ends ? std::min<std::size_t>(b.size() / 4, samples_for(0.004)) : 0;
    std::vector<std::int16_t> out(b.size());
    for (std::size_t i = 0; i < b.size(); ++i) {
        double v = b[i] * gain;
        if (fade && i < fade) v *= static_cast<double>(i) / static_cast<double>(fade);
        // Counts down to exactly zero on the last sample.
        if (fade && b.size() - i <= fade)
            v *= static_cast<double>(b.size() - i - 1) / static_cast<double>(fade);
        out[i] = static_cast<std::int16_t>(std::lround(std::clamp(v, -1.0, 1.0) * 32767));
    }
    return out;
}

// Music: a chord progression with bass, a soft pad and an arpeggiated lead, in whole bars so the loop
// closes on its first beat.
struct Song {
    // Songs are written as positional lists in synth_music, so the order of these fields matters.
    // A gain of zero switches its layer off.
    double root_hz;
    double bpm;
    std::array<int, 4> chords;  // semitones from the root, one per bar
    bool minor;
    double lead_gain, pad_gain, bass_gain, hush_gain;
};

void play_song(Buffer& b, const Song& s, Noise& noise) {
    const double beat = 60 / s.bpm;
    const double bar = 4 * beat;
    const double seconds = static_cast<double>(b.size()) / kRate;
    const int third = s.minor ? 3 : 4;
    int bar_index = 0;
    // The small tolerance stops rounding in the summed start from adding a sliver of a bar at the
    // end.
    for (double start = 0; start + 1e-6 < seconds; start += bar, ++bar_index) {
        // The chords repeat every four bars; a two-bar track such as the ambience reaches only the
        // first two.
        const double root = semitones(s.root_hz, s.chords[static_cast<std::size_t>(bar_index) % 4]);
        const double len = std::min(bar, seconds - start);
        if (s.pad_gain > 0) {
            for (int step : {0, third, 7})
                add_note(b, start, len, semitones(root, step + 12), s.pad_gain, false);
        }
        for (int k = 0; k < 4 && s.bass_gain > 0; ++k) {
            add_note(b, start + k * beat, beat * 0.8, root / 2, s.bass_gain, false);
        }
        static constexpr std::array<int, 8> kArp{0, 7, 12, 7, 3, 7, 12, 19};
        for (int k = 0; k < 8 && s.lead_gain > 0; ++k) {
            int step = kArp[static_cast<std::size_t>(k)];
            // 3 and 19 in the pattern are markers, replaced by the song's own third one and two
            // octaves up, so one pattern serves major and minor: 16 and 28 in major, 15 and 27 in
            // minor.
            if (step == 3) step = third + 12;
            if (step == 19) step = third + 24;
            add_note(b, start + k * beat / 2, beat / 2 * 0.9, semitones(root, step + 12), s.lead_gain, true);
        }
    }
    if (s.hush_gain > 0) {
        // The murmur of a busy floor: slow, low noise.
        double low = 0;
        for (double& v : b) {
            // Such a small weight leaves only slow movement and little level, which the factor 6
            // partly restores.
            low += 0.02 * (noise.next() - low);
            v += s.hush_gain * low * 6;
        }
    }
}

void wheel_intro(Buffer& b, Noise& noise) {
    // A drum roll that climbs into a chord.
    const double seconds = static_cast<double>(b.size()) / kRate;
    // The gap between strokes shrinks from 0.05 s to about 0.015 s. It stays positive because t
    // stops at 70% of the length, so the loop ends.
    for (double t = 0; t < seconds * 0.7; t += 0.05 * (1 - t / seconds)) {
        add_noise_burst(b, t, 0.03, 0.25 + 0.5 * t / seconds, noise, 0.4);
    }
    const double hit = seconds * 0.7;
    for (int step : {0, 4, 7, 12}) add_note(b, hit, seconds - hit, semitones(261.63, step), 0.35, true);
    // Eight rising whole-tone notes spread over the roll, each a little shorter than its slot.
    for (int k = 0; k < 8; ++k)
        add_note(b, k * seconds * 0.7 / 8, seconds * 0.08, semitones(196, k * 2), 0.3, true);
}

}  // namespace

std::vector<std::int16_t> synth_effect(int n) {
    const EffectClip& c = effect_clip(n);
    Buffer b(samples_for(c.seconds), 0.0);
    // Effects use seeds 1..56 and music 100..103, so no two catalogue clips share a noise stream.
    Noise noise(static_cast<std::uint32_t>(n + 1));
    switch (c.family) {
        case Family::Chime:
            chime(b, c);
            break;
        case Family::Click:
            click(b, c, noise);
            break;
        case Family::Coins:
            coins(b, c, noise);
            break;
        case Family::Register:
            register_ring(b, c, noise);
            break;
        case Family::Whoosh:
            whoosh(b, c, noise);
            break;
        case Family::ReelStart:
            reel_start(b, c, noise);
            break;
        case Family::ReelSpin:
            reel_spin(b, c, noise);
            break;
        case Family::Tick:
            tick(b, c, noise);
            break;
        case Family::Fanfare:
            fanfare(b, c);
            break;
        case Family::Jingle:
            jingle(b, c);
            break;
        case Family::Thump:
            thump(b, c, noise);
            break;
        case Family::Riser:
            riser(b, c);
            break;
    }
    return finish(b, true);
}

std::vector<std::int16_t> synth_music(int track) {
    const MusicClip& m = music_clip(track);
    Buffer b(samples_for(m.seconds), 0.0);
    Noise noise(static_cast<std::uint32_t>(100 + track));
    // Selects by the number itself, not by the catalogue entry. A track without a case here gets
    // the main song, which matches the catalogue's fallback to entry 0.
    switch (track) {
        case 1:
            wheel_intro(b, noise);
            // Plays once, so its ends are faded; the looping tracks below skip the fade, which
            // would dip the sound at each repeat.
            return finish(b, true);
        case 2:
            play_song(b, {220, 60, {0, 5, 7, 5}, false, 0, 0.12, 0, 0.5}, noise);
            break;
        case 3:
            play_song(b, {220, 150, {0, 8, 3, 10}, true, 0.28, 0.1, 0.4, 0}, noise);
            break;
        default:
            play_song(b, {261.63, 100, {0, 9, 5, 7}, false, 0.22, 0.1, 0.35, 0}, noise);
            break;
    }
    return finish(b, false);
}

std::vector<std::uint8_t> wav_file(const std::vector<std::int16_t>& samples) {
    const auto data_bytes = static_cast<std::uint32_t>(samples.size() * 2);
    // Sized up front: a 44-byte header plus two bytes per sample. The writers below advance `at`
    // without a check, so the fields must add up to exactly that.
    std::vector<std::uint8_t> out(44 + data_bytes);
    std::size_t at = 0;
    // Shifting out the low byte first gives the little-endian order WAV requires on any host.
    const auto u32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) out[at++] = static_cast<std::uint8_t>(v >> (8 * i));
    };
    const auto u16 = [&](std::uint16_t v) {
        out[at++] = static_cast<std::uint8_t>(v);
        out[at++] = static_cast<std::uint8_t>(v >> 8);
    };
    // Takes only literals of four characters plus the terminator, so a tag of the wrong length
    // does not compile; "fmt " needs its space.
    const auto tag = [&](const char(&t)[5]) {
        for (int i = 0; i < 4; ++i) out[at++] = static_cast<std::uint8_t>(t[i]);
    };
    tag("RIFF");
    // Counts what follows this field: the 44 header bytes less the first 8, plus the data.
    u32(36 + data_bytes);
    tag("WAVE");
    tag("fmt ");
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(kSampleRate);
    // Bytes per second, then bytes per sample frame and bits per sample; all three must change
    // with the sample format or channel count.
    u32(kSampleRate * 2);
    u16(2);
    u16(16);
    tag("data");
    u32(data_bytes);
    // The cast keeps the bit pattern of negative samples: -1 is stored as FF FF.
    for (std::int16_t s : samples) u16(static_cast<std::uint16_t>(s));
    return out;
}

}  // namespace zel::clips
