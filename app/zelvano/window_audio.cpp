/*
 * Builds the list of clip files, opens the SDL audio with it and offers it to the world as
 * AudioOut. If the audio does not open, no service is installed.
 */
#include "app/zelvano/window_audio.h"

#include "engine/log.h"
#include "engine/world.h"
#include "settings/rules/clip_catalogue.h"
#include "settings/rules/clip_files.h"

namespace zel {

std::string default_sound_dir() {
#ifdef ZELVANO_SOUND_DIR
    return ZELVANO_SOUND_DIR;
#else
    return "sounds";
#endif
}

WindowAudio::WindowAudio(World& world, const std::string& sound_dir) : world_(world) {
    sdl::AudioFiles files;
    // Paths are added in number order, so a clip's place in the list equals its catalogue number.
    for (int n = 0; n < clips::kEffects; ++n)
        files.effects.push_back(sound_dir + "/" + clips::effect_file(n));
    for (int t = 0; t < clips::kTracks; ++t) files.tracks.push_back(sound_dir + "/" + clips::music_file(t));
    audio_ = std::make_unique<sdl::SdlAudio>(files);
    if (audio_->ok()) {
        world_.set_service<AudioOut>(audio_.get());
        if (audio_->clips_loaded() < clips::kEffects + clips::kTracks)
            log_line("audio: some clips are missing from " + sound_dir + "; those stay silent");
    }
}

WindowAudio::~WindowAudio() {
    // Clears the service only if it is still this object's, leaving a later replacement installed.
    if (world_.service<AudioOut>() == audio_.get()) world_.set_service<AudioOut>(nullptr);
}

}  // namespace zel
