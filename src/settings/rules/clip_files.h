// The file names the clip generator writes and the window's audio loads.
#pragma once

#include <string>

namespace zel::clips {

std::string effect_file(int n);     // "effect_07_popup_whoosh.wav"
std::string music_file(int track);  // "music_1_music_wheel_intro.wav"

}  // namespace zel::clips
