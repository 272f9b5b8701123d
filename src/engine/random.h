// Seedable random numbers that come out the same on every platform and standard library: xoshiro256**
// seeded through splitmix64, with the mappings to ranges written out here rather than taken from <random>.
#pragma once

#include <array>
#include <bit>
#include <cstdint>

namespace zel {

class Random {
public:
    static constexpr std::uint64_t kDefaultSeed = 0x5A454C56414E4F;  // used until someone seeds

    explicit Random(std::uint64_t seed = kDefaultSeed) { this->seed(seed); }

    // Restarts the sequence; the same seed always gives the same numbers.
    void seed(std::uint64_t seed);
    std::uint64_t next_u64();

    // The whole generator state, for saving and restoring a sequence mid-way. An all-zero state would
    // only ever give zeros, so set_state treats it as seed(0).
    using State = std::array<std::uint64_t, 4>;
    const State& state() const { return s_; }
    void set_state(const State& s);

    // Uniform in [0, bound), without bias (Lemire's multiply-and-reject on the top 32 bits of a draw).
    // 0 for a bound of 0, without drawing.
    std::uint32_t bounded_u32(std::uint32_t bound);
    // Uniform in [min, max_exclusive). When max_exclusive <= min the answer is min and nothing is drawn.
    int range_int(int min, int max_exclusive);
    // Uniform in the closed range [min, max]: one of 2^24 + 1 evenly spaced steps (then rounded to the
    // nearest float), both ends included.
    // With min > max the result lies in [max, min].
    float range_float(float min, float max);
    // Uniform in [0, 1) with 53 random bits.
    double value01();

    // The point range_float picks for step k of 2^24 (k = 0 gives exactly min, k = 2^24 exactly max).
    static float closed_point(float min, float max, std::uint32_t k);
    static constexpr std::uint32_t kClosedSteps = 1u << 24;

    friend bool operator==(const Random&, const Random&) = default;

private:
    State s_{};
};

// The draws are defined here so that a caller making millions of them (the simulation) gets them inline.
inline std::uint64_t Random::next_u64() {
    const std::uint64_t result = std::rotl(s_[1] * 5, 7) * 9;
    const std::uint64_t t = s_[1] << 17;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = std::rotl(s_[3], 45);
    return result;
}

inline std::uint32_t Random::bounded_u32(std::uint32_t bound) {
    if (bound == 0) return 0;
    std::uint64_t m = (next_u64() >> 32) * bound;
    auto low = static_cast<std::uint32_t>(m);
    if (low < bound) {
        // Reject the few low parts that would favour some results; -bound % bound is 2^32 mod bound.
        const std::uint32_t threshold = (0u - bound) % bound;
        while (low < threshold) {
            m = (next_u64() >> 32) * bound;
            low = static_cast<std::uint32_t>(m);
        }
    }
    return static_cast<std::uint32_t>(m >> 32);
}

inline int Random::range_int(int min, int max_exclusive) {
    if (max_exclusive <= min) return min;
    auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(max_exclusive) - min);
    return static_cast<int>(min + static_cast<std::int64_t>(bounded_u32(span)));
}

}  // namespace zel
