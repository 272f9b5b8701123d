// Running sums for sampled figures, their 95 % intervals, and the histogram of the pay per paid spin.
#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "sim/figures.h"

namespace zel::sim {

inline constexpr double kZ95 = 1.959963984540054;

// Sums of a value over samples; the sample count is kept by the caller when every sample adds (zeros are
// then left out), or here for figures over a subset (chains).
struct Tally {
    double sum = 0, sum2 = 0;
    std::int64_t n = 0;
    void add(double x) {
        sum += x;
        sum2 += x * x;
        ++n;
    }
    void merge(const Tally& o) {
        sum += o.sum;
        sum2 += o.sum2;
        n += o.n;
    }
    // Mean over `samples` and its 95 % interval (normal approximation).
    Estimate estimate(std::int64_t samples) const;
    Estimate estimate() const { return estimate(n); }
};

// The pay per paid spin with the higher moments its standard deviation's interval needs.
struct PayMoments {
    double s1 = 0, s2 = 0, s3 = 0, s4 = 0;
    void add(double x) {
        const double x2 = x * x;
        s1 += x;
        s2 += x2;
        s3 += x2 * x;
        s4 += x2 * x2;
    }
    void merge(const PayMoments& o) {
        s1 += o.s1;
        s2 += o.s2;
        s3 += o.s3;
        s4 += o.s4;
    }
    Estimate mean(std::int64_t n) const;
    Estimate sd(std::int64_t n) const;
};

// Pays per paid spin on a log scale: bin 0 holds the spins that pay nothing, then kPerDecade bins per
// power of ten from 10^kMinDecade bets up (the last bin also takes everything above its range).
struct WinHistogram {
    static constexpr int kPerDecade = 10;
    static constexpr int kMinDecade = -2;
    static constexpr int kMaxDecade = 5;
    static constexpr int kBins = 1 + (kMaxDecade - kMinDecade) * kPerDecade;
    std::array<std::int64_t, kBins> count{};

    static int bin(double pay);
    // The bin's range in bet multiples (bin 0 is [0, 0]).
    static double low(int bin);
    static double high(int bin);
    void add(double pay) { ++count[static_cast<std::size_t>(bin(pay))]; }
    void merge(const WinHistogram& o) {
        for (std::size_t i = 0; i < count.size(); ++i) count[i] += o.count[i];
    }
};

// The upper tail probability of a chi-square statistic with `dof` degrees of freedom.
double chi_square_p_value(double statistic, int dof);

}  // namespace zel::sim
