/*
 * Turns a scene's requests for effects and music into calls on the world's AudioOut. Effects all
 * pass through play(), which checks the number, the pitch and the sound setting; music and
 * ambience pass through start_player() and stop_player(), which keep each player's playing flag in
 * step with what was sent. The setting is read afresh at each request, so turning it off silences
 * nothing by itself: AMB(false) does that. start() has to run first, as it gives the players their
 * tracks.
 */
#include "settings/sonidos.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/audio.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/sequence.h"
#include "engine/world.h"
#include "settings/rules/clip_catalogue.h"
#include "slots/rules/machine_catalogue.h"
#include "state/keys.h"
#include "state/pref_store.h"

namespace zel {
namespace {

struct VolumeRange {
    int first, last;
    float volume;
};
// Both ends are inclusive, and the ranges cover 0 to 55 without a gap, so every number below
// kEffects finds a volume.
constexpr VolumeRange kVolumes[] = {
    {0, 2, 0.75f},  {3, 5, 1.0f},   {6, 7, 0.5f},   {8, 11, 0.3f},  {12, 12, 1.0f}, {13, 13, 0.75f},
    {14, 15, 0.3f}, {16, 16, 1.0f}, {17, 17, 0.5f}, {18, 18, 0.4f}, {19, 20, 0.5f}, {21, 27, 0.3f},
    {28, 28, 0.6f}, {29, 31, 0.5f}, {32, 32, 1.0f}, {33, 36, 0.5f}, {37, 37, 0.6f}, {38, 38, 0.5f},
    {39, 39, 0.6f}, {40, 40, 0.7f}, {41, 41, 0.8f}, {42, 44, 0.3f}, {45, 55, 0.5f}};

constexpr int kMusicPlayer = 0, kAmbiencePlayer = 1;

}  // namespace

float SONIDOS::volume_of(int n) {
    for (const VolumeRange& r : kVolumes) {
        if (n >= r.first && n <= r.last) return r.volume;
    }
    return 0;
}

bool SONIDOS::sound_on() const {
    const PrefStore* store = world().service<PrefStore>();
    // A missing store counts as sound off, as does any value but 1.
    return store && store->get(keys::V0021) == 1;
}

AudioOut* SONIDOS::out() const {
    return world().service<AudioOut>();
}

void SONIDOS::start() {
    const bool wheel = world().scene_name() == "ruleta";
    a1_.track = wheel ? kWheelIntro : kMainMusic;
    a1_.loop = !wheel;
    a2_.track = kAmbience;
    a2_.loop = true;
    const bool main_scene = world().scene_name() == "slot_all";
    a1_.volume = main_scene ? 0.25f : 0.35f;
    a2_.volume = main_scene ? 0.1f : 0.15f;
    if (sound_on()) AMB(true);
    if (wheel) {
        // The wheel's intro plays once, then the main music takes over - sounding only if the player
        // has not turned sound off or the music been muted meanwhile.
        start_sequence(wheel_intro(clips::music_clip(kWheelIntro).seconds));
    }
}

Sequence SONIDOS::wheel_intro(double seconds) {
    co_await wait(seconds);
    // Read before stop_player() clears it. The flag is still up after the intro has run out, since
    // only stop_player() lowers it.
    const bool was_playing = a1_.playing;
    stop_player(kMusicPlayer, a1_);
    a1_.track = kMainMusic;
    a1_.loop = true;
    if (was_playing || (sound_on() && !muted_)) start_player(kMusicPlayer, a1_);
}

void SONIDOS::update() {
    if (voices_.empty()) return;
    const double now = world().clock().time();
    std::erase_if(voices_, [now](const Voice& v) { return v.ends_at <= now; });
}

void SONIDOS::start_player(int index, Player& p) {
    // Track -1 marks a player that has not been given one yet.
    if (p.track < 0) return;
    // Set even when there is no AudioOut, so the state reads the same without a speaker.
    p.playing = true;
    if (AudioOut* o = out()) o->play_music(index, p.track, p.volume, p.loop);
}

void SONIDOS::stop_player(int index, Player& p) {
    if (!p.playing) return;
    p.playing = false;
    if (AudioOut* o = out()) o->stop_music(index);
}

void SONIDOS::AMB(bool on) {
    if (!on) {
        stop_player(kMusicPlayer, a1_);
        stop_player(kAmbiencePlayer, a2_);
        return;
    }
    if (!sound_on()) return;
    // Muting holds back the music alone; the ambience starts regardless.
    if (!a1_.playing && !muted_) start_player(kMusicPlayer, a1_);
    if (!a2_.playing) start_player(kAmbiencePlayer, a2_);
}

void SONIDOS::mutear(bool mute) {
    // Kept even while sound is off, so a later AMB(true) still respects it.
    muted_ = mute;
    if (mute) {
        stop_player(kMusicPlayer, a1_);
    } else if (sound_on() && !a1_.playing) {
        start_player(kMusicPlayer, a1_);
    }
}

void SONIDOS::SOUNBONUS(bool bonus) {
    // Stopped before the track changes, because start_player() does not look at the playing flag.
    stop_player(kMusicPlayer, a1_);
    a1_.track = bonus ? kBonusMusic : kMainMusic;
    a1_.volume = bonus ? 0.8f : 0.25f;
    a1_.loop = true;
    if (sound_on() && !muted_) start_player(kMusicPlayer, a1_);
}

void SONIDOS::play(int n, float volume, float pitch) {
    if (n < 0 || n >= kEffects) {
        log_line("sound: no effect " + std::to_string(n));
        return;
    }
    // Written as a negation so that NaN fails too; a zero pitch would break the division that
    // times the voice.
    if (!(pitch > 0) || !std::isfinite(pitch)) {
        log_line("sound: effect " + std::to_string(n) + " asked at pitch " + std::to_string(pitch));
        return;
    }
    // With sound off the request enters neither played_ nor voices_.
    if (!sound_on()) return;
    played_.push_back({n, volume, pitch});
    if (AudioOut* o = out()) o->play_effect(n, volume, pitch);
    const clips::EffectClip& clip = clips::effect_clip(n);
    // A 1 s clip at pitch 2 begun at time 10 ends at 10.5, when update() drops it.
    voices_.push_back({"Audio: " + std::string(clip.name), world().clock().time() + clip.seconds / pitch});
}

void SONIDOS::sonar(int n) {
    play(n, volume_of(n), 1);
}
void SONIDOS::sonar_pitch(int n, int k) {
    // k = 3 gives pitch 1.6; k = -6 gives -0.2, which play() logs and turns away.
    play(n, 1, 1 + 0.2f * static_cast<float>(k));
}
void SONIDOS::sonar_pitch_id_vol(int n, float pitch) {
    play(n, 1, pitch);
}

void SONIDOS::sonarSPIN(int machine) {
    // An id outside the catalogue plays effect 0.
    const SoundRange spin = valid_machine(machine) ? machine_traits(machine).spin_sounds : SoundRange{};
    sonar(spin.first + world().random().range_int(0, spin.count));
}

void SONIDOS::inspect(FieldList& out) const {
    const auto player = [](const Player& p) {
        return std::to_string(p.track) + (p.playing ? " playing" : " stopped");
    };
    out.add("a1", player(a1_));
    out.add("a2", player(a2_));
    out.add("muted", muted_ ? "1" : "0");
    out.add("voices", std::to_string(voices_.size()));
}

}  // namespace zel
