// The window's speaker: the clips the build synthesized, played through SDL2_mixer, installed as the
// world's AudioOut for as long as this object lives.
#pragma once

#include <memory>
#include <string>

#include "platform/sdl/sdl_audio.h"

namespace zel {

class World;

// The folder the build wrote the clips into.
std::string default_sound_dir();

class WindowAudio {
public:
    WindowAudio(World& world, const std::string& sound_dir = default_sound_dir());
    ~WindowAudio();
    WindowAudio(const WindowAudio&) = delete;
    WindowAudio& operator=(const WindowAudio&) = delete;

    bool ok() const { return audio_->ok(); }

private:
    World& world_;
    std::unique_ptr<sdl::SdlAudio> audio_;
};

}  // namespace zel
