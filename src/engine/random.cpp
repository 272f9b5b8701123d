// xoshiro256** generator, its seeding, and the unbiased mappings to integer and float ranges.
#include "engine/random.h"

namespace zel {
namespace {

constexpr std::uint64_t rotl(std::uint64_t x, int k) {
    return (x << k) | (x >> (64 - k));
}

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

std::uint64_t Random::next_u64() {
    std::uint64_t result = rotl(s_[1] * 5, 7) * 9;
    std::uint64_t t = s_[1] << 17;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = rotl(s_[3], 45);
    return result;
}

std::uint32_t Random::bounded_u32(std::uint32_t bound) {
    if (bound == 0) return 0;
    std::uint64_t m = (next_u64() >> 32) * bound;
    auto low = static_cast<std::uint32_t>(m);
    if (low < bound) {
        // Reject the few low parts that would favour some results; -bound % bound is 2^32 mod bound.
        std::uint32_t threshold = (0u - bound) % bound;
        while (low < threshold) {
            m = (next_u64() >> 32) * bound;
            low = static_cast<std::uint32_t>(m);
        }
    }
    return static_cast<std::uint32_t>(m >> 32);
}

int Random::range_int(int min, int max_exclusive) {
    if (max_exclusive <= min) return min;
    auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(max_exclusive) - min);
    return static_cast<int>(min + static_cast<std::int64_t>(bounded_u32(span)));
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
