#include "settings/sonidos.h"

#include <string>

#include "engine/log.h"
#include "engine/random.h"
#include "engine/world.h"
#include "slots/rules/machine_catalogue.h"
#include "state/keys.h"
#include "state/pref_store.h"

namespace zel {
namespace {

struct VolumeRange {
    int first, last;
    float volume;
};
constexpr VolumeRange kVolumes[] = {
    {0, 2, 0.75f},  {3, 5, 1.0f},   {6, 7, 0.5f},   {8, 11, 0.3f},  {12, 12, 1.0f}, {13, 13, 0.75f},
    {14, 15, 0.3f}, {16, 16, 1.0f}, {17, 17, 0.5f}, {18, 18, 0.4f}, {19, 20, 0.5f}, {21, 27, 0.3f},
    {28, 28, 0.6f}, {29, 31, 0.5f}, {32, 32, 1.0f}, {33, 36, 0.5f}, {37, 37, 0.6f}, {38, 38, 0.5f},
    {39, 39, 0.6f}, {40, 40, 0.7f}, {41, 41, 0.8f}, {42, 44, 0.3f}, {45, 55, 0.5f}};

}  // namespace

float SONIDOS::volume_of(int n) {
    for (const VolumeRange& r : kVolumes) {
        if (n >= r.first && n <= r.last) return r.volume;
    }
    return 0;
}

void SONIDOS::play(int n, float volume, float pitch) {
    if (n < 0 || n >= kEffects) {
        log_line("sound: no effect " + std::to_string(n));
        return;
    }
    const PrefStore* store = world().service<PrefStore>();
    if (!store || store->get(keys::V0021) != 1) return;
    played_.push_back({n, volume, pitch});
}

void SONIDOS::sonar(int n) {
    play(n, volume_of(n), 1);
}
void SONIDOS::sonar_pitch(int n, int k) {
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

}  // namespace zel
