// xoshiro256** generator, its seeding, and the unbiased mappings to integer and float ranges.
#include "engine/random.h"

namespace zel {
namespace {

std::uint64_t splitmix64(std::uint64_t& state) {
    std::uint64_t z = (state += 0x9E3779B97F4A7C15);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EB;
    return z ^ (z >> 31);
}

}  // namespace

void Random::seed(std::uint64_t seed) {
    // splitmix64 spreads any seed (0 included) into a state that is never all zeros.
    for (std::uint64_t& word : s_) word = splitmix64(seed);
}

void Random::set_state(const State& s) {
    if (s == State{}) {
        seed(0);
        return;
    }
    s_ = s;
}

float Random::closed_point(float min, float max, std::uint32_t k) {
    // Weighted sum rather than min + (max - min) * f: the ends come out exactly and a range as wide as
    // the whole float line does not overflow. Each product is exact in double (24 x 25 bits).
    double f = static_cast<double>(k) / kClosedSteps;
    return static_cast<float>(static_cast<double>(min) * (1 - f) + static_cast<double>(max) * f);
}

float Random::range_float(float min, float max) {
    return closed_point(min, max, bounded_u32(kClosedSteps + 1));
}

double Random::value01() {
    return static_cast<double>(next_u64() >> 11) * 0x1.0p-53;
}

}  // namespace zel
