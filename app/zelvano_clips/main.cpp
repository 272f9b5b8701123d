// Writes the game's sound clips as WAV files into the folder given: effect_NN_<name>.wav for the 56
// effects and music_N_<name>.wav for the four tracks. The build runs it; the window plays the files.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "settings/rules/clip_catalogue.h"
#include "settings/rules/clip_files.h"
#include "settings/rules/clip_synth.h"

namespace {

// Replaces a file that already exists. A file that cannot be opened puts the stream in a failed
// state, which the final conversion turns into false.
bool write(const std::filesystem::path& path, const std::vector<std::int16_t>& samples) {
    const std::vector<std::uint8_t> bytes = zel::clips::wav_file(samples);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: zelvano-clips DIR\n");
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    std::error_code ec;
    // With ec given, a failure here does not throw; if the folder is unusable, the first write
    // reports it and ends the run.
    std::filesystem::create_directories(dir, ec);
    std::size_t bytes = 0;
    for (int n = 0; n < zel::clips::kEffects; ++n) {
        const auto samples = zel::clips::synth_effect(n);
        // The run stops at the first clip that cannot be written, with exit code 1 so that a build
        // step fails; clips written before it stay in the folder.
        if (!write(dir / zel::clips::effect_file(n), samples)) {
            std::fprintf(stderr, "zelvano-clips: cannot write %s\n", zel::clips::effect_file(n).c_str());
            return 1;
        }
        // Each 16-bit sample takes two bytes and the WAV header 44, so 1000 samples count as 2044
        // bytes.
        bytes += samples.size() * 2 + 44;
    }
    for (int t = 0; t < zel::clips::kTracks; ++t) {
        const auto samples = zel::clips::synth_music(t);
        if (!write(dir / zel::clips::music_file(t), samples)) {
            std::fprintf(stderr, "zelvano-clips: cannot write %s\n", zel::clips::music_file(t).c_str());
            return 1;
        }
        bytes += samples.size() * 2 + 44;
    }
    std::printf("zelvano-clips: %d effects and %d tracks, %zu bytes in %s\n", zel::clips::kEffects,
                zel::clips::kTracks, bytes, dir.string().c_str());
    return 0;
}
