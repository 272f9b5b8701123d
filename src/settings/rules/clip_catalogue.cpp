/*
 * Holds the fixed tables of effects and music tracks and gives out entries by number. A clip's
 * number is its position in the table, and nothing in a row repeats it. Both lookups replace a
 * number outside their table with 0, so callers get a usable entry whatever they pass.
 */
#include "settings/rules/clip_catalogue.h"

#include <array>

namespace zel::clips {
namespace {

using F = Family;
// Row order is the numbering: a row inserted in the middle renumbers those after it, and with them
// their file names and noise seeds. Too many rows fail to compile, but too few leave zeroed
// entries with an empty name and no length. The synthesizer reduces some variants by a modulus, so
// a high one can repeat a pattern: ReelStart 15 has the shape of 0 and differs by its 85 Hz base
// and its length.
constexpr std::array<EffectClip, kEffects> kEffectTable{{
    {"bet_up", F::Chime, 0.18f, 880, 0},
    {"bet_down", F::Chime, 0.18f, 660, 1},
    {"denomination", F::Chime, 0.22f, 990, 2},
    {"button", F::Click, 0.08f, 1400, 0},
    {"small_win", F::Coins, 0.6f, 2400, 0},
    {"cash_register", F::Register, 0.9f, 1800, 0},
    {"prize", F::Fanfare, 1.1f, 523, 0},
    {"popup_whoosh", F::Whoosh, 0.35f, 900, 0},
    {"reel_start_neon_a", F::ReelStart, 0.5f, 180, 0},
    {"reel_start_neon_b", F::ReelStart, 0.5f, 200, 1},
    {"reel_start_neon_c", F::ReelStart, 0.55f, 220, 2},
    {"reel_start_neon_d", F::ReelStart, 0.55f, 240, 3},
    {"reel_spin", F::ReelSpin, 1.2f, 320, 0},
    {"controller", F::Click, 0.12f, 900, 1},
    {"wheel_tick", F::Tick, 0.04f, 1900, 0},
    {"prize_popup", F::Jingle, 1.0f, 587, 0},
    {"level_up", F::Fanfare, 1.6f, 392, 1},
    {"coins_collected", F::Coins, 1.0f, 2800, 1},
    {"promotion", F::Jingle, 1.2f, 659, 1},
    {"free_spins", F::Riser, 0.9f, 440, 0},
    {"ticket", F::Jingle, 0.8f, 784, 2},
    {"reel_start_fruit_a", F::ReelStart, 0.45f, 260, 4},
    {"reel_start_fruit_b", F::ReelStart, 0.45f, 280, 5},
    {"reel_start_fruit_c", F::ReelStart, 0.5f, 300, 6},
    {"reel_start_gold_a", F::ReelStart, 0.5f, 150, 7},
    {"reel_start_gold_b", F::ReelStart, 0.5f, 165, 8},
    {"reel_start_gold_c", F::ReelStart, 0.55f, 140, 9},
    {"reel_start_reef_a", F::ReelStart, 0.6f, 120, 10},
    {"reel_start_reef_b", F::ReelStart, 0.6f, 130, 11},
    {"reel_start_reef_c", F::ReelStart, 0.65f, 110, 12},
    {"respin_a", F::Riser, 0.6f, 330, 1},
    {"respin_b", F::Riser, 0.6f, 370, 2},
    {"big_win", F::Fanfare, 2.2f, 349, 2},
    {"hydra_continue", F::Jingle, 0.9f, 440, 3},
    {"hydra_head", F::Thump, 0.5f, 70, 0},
    {"hydra_step", F::Thump, 0.4f, 95, 1},
    {"neutral_a", F::Chime, 0.25f, 740, 3},
    {"hydra_end", F::Fanfare, 1.4f, 294, 3},
    {"suspense", F::Riser, 1.0f, 220, 3},
    {"neutral_b", F::Chime, 0.25f, 830, 4},
    {"neutral_c", F::Click, 0.15f, 600, 2},
    {"neutral_d", F::Whoosh, 0.3f, 1400, 1},
    {"reel_start_dragon_a", F::ReelStart, 0.6f, 90, 13},
    {"reel_start_dragon_b", F::ReelStart, 0.6f, 100, 14},
    {"reel_start_dragon_c", F::ReelStart, 0.65f, 85, 15},
    {"bonus_check", F::Chime, 0.35f, 1047, 5},
    {"symbol_check", F::Chime, 0.3f, 1175, 6},
    {"check", F::Chime, 0.3f, 1319, 7},
    {"free_spins_dragon", F::Riser, 1.1f, 196, 4},
    {"banknote_check", F::Register, 0.5f, 2200, 1},
    {"banknote_start", F::Jingle, 1.3f, 523, 4},
    {"banknote_reveal", F::Chime, 0.45f, 1568, 8},
    {"banknote_screen", F::Whoosh, 0.5f, 600, 2},
    {"neutral_e", F::Tick, 0.1f, 1100, 1},
    {"banknote_accepted", F::Register, 0.8f, 1600, 2},
    {"banknote_complete", F::Fanfare, 1.8f, 440, 4},
}};

// The looping lengths are whole bars at the tempos set in synth_music: 9.6 s is four bars at 100
// bpm, 8.0 s two at 60, 6.4 s four at 150. Change a length and its tempo together, or the loop
// ends inside a bar.
constexpr std::array<MusicClip, kTracks> kMusicTable{{
    {"music_main", 9.6f, true},
    {"music_wheel_intro", 3.2f, false},
    {"music_ambience", 8.0f, true},
    {"music_bonus", 6.4f, true},
}};

}  // namespace

// The reference points into static data and stays valid for the whole run. 56 or -1 gives
// "bet_up".
const EffectClip& effect_clip(int n) {
    return kEffectTable[n >= 0 && n < kEffects ? n : 0];
}

// Same fallback as for effects: track 4 or -1 gives "music_main".
const MusicClip& music_clip(int track) {
    return kMusicTable[track >= 0 && track < kTracks ? track : 0];
}

}  // namespace zel::clips
