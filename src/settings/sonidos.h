// The sound player of a scene (on the object "SONIDO"): effects by number at their own volumes, the
// reel-spin effect of each machine, and the player's sound setting "V0021". Until the audio backend
// plays clips, every effect that would sound is recorded, so tests and the driver can see it.
#pragma once

#include <array>
#include <vector>

#include "engine/component.h"

namespace zel {

struct PlayedSound {
    int effect = 0;
    float volume = 1;
    float pitch = 1;
};

class SONIDOS : public ComponentOf<SONIDOS> {
public:
    static constexpr int kEffects = 56;

    // Effect n at its table volume.
    void sonar(int n);
    // Effect n at volume 1 and pitch 1 + 0.2 k.
    void sonar_pitch(int n, int k);
    // Effect n at volume 1 and the given pitch.
    void sonar_pitch_id_vol(int n, float pitch);
    // The reel-spin effect of a machine, drawn among its own effects.
    void sonarSPIN(int machine);

    // Silences the music (true) or starts it again while sound is on (false).
    void mutear(bool mute) { music_muted = mute; }
    bool music_muted = false;
    // Switches the music to the bonus track (true) or back to the main one.
    void SOUNBONUS(bool bonus) { bonus_music = bonus; }
    bool bonus_music = false;

    static float volume_of(int n);
    const std::vector<PlayedSound>& played() const { return played_; }
    void clear_played() { played_.clear(); }

private:
    void play(int n, float volume, float pitch);
    std::vector<PlayedSound> played_;
};

}  // namespace zel
