// The sound player of a scene (on the object "SONIDO"): effects by number at their own volumes, the
// reel-spin effect of each machine, the two music players (the music and the ambience) and the
// player's sound setting "V0021". What it plays goes to the world's AudioOut (the speaker in the
// window, a recorder headless); every effect asked for is also kept here for tests.
#pragma once

#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/field_list.h"
#include "engine/sequence.h"

namespace zel {

class AudioOut;

struct PlayedSound {
    int effect = 0;
    float volume = 1;
    float pitch = 1;
};

class SONIDOS : public ComponentOf<SONIDOS>, public Inspectable {
public:
    static constexpr int kEffects = 56;
    // Music tracks.
    static constexpr int kMainMusic = 0, kWheelIntro = 1, kAmbience = 2, kBonusMusic = 3;

    void start() override;
    void update() override;
    void inspect(FieldList& out) const override;

    // Effect n at its table volume.
    void sonar(int n);
    // Effect n at volume 1 and pitch 1 + 0.2 k.
    void sonar_pitch(int n, int k);
    // Effect n at volume 1 and the given pitch.
    void sonar_pitch_id_vol(int n, float pitch);
    // The reel-spin effect of a machine, drawn among its own effects.
    void sonarSPIN(int machine);

    // Starts (true) or stops (false) both music players. Starting players that already play leaves
    // them where they are; nothing starts while sound is off.
    void AMB(bool on);
    // Silences the music player (true) or starts it again while sound is on (false).
    void mutear(bool mute);
    // Switches the music player to the bonus track (true) or back to the main one. The track and volume
    // change either way; it only sounds while sound is on and the music is not muted.
    void SOUNBONUS(bool bonus);

    static float volume_of(int n);
    bool sound_on() const;

    // A music player: what it holds and whether it sounds.
    struct Player {
        int track = -1;
        float volume = 0;
        bool loop = true;
        bool playing = false;
    };
    const Player& a1() const { return a1_; }
    const Player& a2() const { return a2_; }
    bool music_muted() const { return muted_; }
    bool bonus_music() const { return a1_.track == kBonusMusic; }

    // The temporary players of the effects sounding now: "Audio: " + clip name, each gone once its
    // clip has played (its length divided by its pitch).
    struct Voice {
        std::string name;
        double ends_at = 0;  // world time
    };
    const std::vector<Voice>& voices() const { return voices_; }

    const std::vector<PlayedSound>& played() const { return played_; }
    void clear_played() { played_.clear(); }

private:
    void play(int n, float volume, float pitch);
    Sequence wheel_intro(double seconds);
    void start_player(int index, Player& p);
    void stop_player(int index, Player& p);
    AudioOut* out() const;

    Player a1_, a2_;
    bool muted_ = false;
    std::vector<Voice> voices_;
    std::vector<PlayedSound> played_;
};

}  // namespace zel
