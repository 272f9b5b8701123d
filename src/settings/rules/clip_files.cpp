/*
 * Builds WAV names from a clip's number and its catalogue name; effect numbers are padded to two
 * digits, music numbers are not.
 */
#include "settings/rules/clip_files.h"

#include <cstdio>

#include "settings/rules/clip_catalogue.h"

namespace zel::clips {

std::string effect_file(int n) {
    char number[8];
    std::snprintf(number, sizeof number, "%02d", n);
    return "effect_" + std::string(number) + "_" + std::string(effect_clip(n).name) + ".wav";
}

std::string music_file(int track) {
    return "music_" + std::to_string(track) + "_" + std::string(music_clip(track).name) + ".wav";
}

}  // namespace zel::clips
