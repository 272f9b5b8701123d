// The game's clips: 56 effects and 4 music tracks, each with a name and a length. The lengths are part of
// the game's timing (a temporary player lives for its clip's length, the wheel's intro hands over to the
// main music when it ends), so they come from this table and not from whatever file a backend loaded.
#pragma once

#include <string_view>

namespace zel::clips {

inline constexpr int kEffects = 56;
inline constexpr int kTracks = 4;
inline constexpr int kSampleRate = 22050;  // mono, 16-bit

// The kinds of sound the synthesizer knows; each effect is one of them with its own parameters.
enum class Family {
    Chime,      // a bell-like tone (bet steps, checks)
    Click,      // a short button click
    Coins,      // a shower of small metallic pings
    Register,   // a cash-register ring
    Whoosh,     // a filtered noise sweep (popups opening and closing)
    ReelStart,  // a rising whirr with a clunk
    ReelSpin,   // a rattling loop of reel clicks
    Tick,       // a wheel flapper tick
    Fanfare,    // a rising major arpeggio of square waves
    Jingle,     // a short melodic phrase
    Thump,      // a low knock (hydra heads, reel stops)
    Riser,      // a pitch sweep upwards (suspense, free spins)
};

struct EffectClip {
    std::string_view name;  // the clip's file name without extension
    Family family;
    float seconds;  // length as played at pitch 1
    float base_hz;  // the family's main frequency for this effect
    int variant;    // picks the family's pattern so effects of one family differ
};

struct MusicClip {
    std::string_view name;
    float seconds;
    bool loops;  // false for the wheel's intro, which plays once
};

// Effect n (0..55); n outside the table is a caller's mistake and gets effect 0.
const EffectClip& effect_clip(int n);
const MusicClip& music_clip(int track);

}  // namespace zel::clips
