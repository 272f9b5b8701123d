// Interval estimates, the log-scale win histogram, and the chi-square tail for the game path's checks.
#include "sim/tally.h"

#include <math.h>

#include <algorithm>
#include <cstring>
#include <limits>

namespace zel::sim {

Estimate Tally::estimate(std::int64_t samples) const {
    if (samples <= 0) return {};
    const auto n_ = static_cast<double>(samples);
    const double mean = sum / n_;
    const double var = samples > 1 ? std::max(0.0, (sum2 - n_ * mean * mean) / (n_ - 1)) : 0.0;
    // A figure never seen has no spread to go by: the rule of three bounds its chance by 3 / n.
    if (sum == 0) return {0, 3 / n_};
    return {mean, kZ95 * std::sqrt(var / n_)};
}

Estimate PayMoments::mean(std::int64_t n) const {
    Tally t;
    t.sum = s1;
    t.sum2 = s2;
    return t.estimate(n);
}

Estimate PayMoments::sd(std::int64_t n) const {
    if (n <= 1) return {};
    const auto n_ = static_cast<double>(n);
    const double m = s1 / n_;
    // Central moments from the raw sums.
    const double m2 = s2 / n_ - m * m;
    const double m4 = s4 / n_ - 4 * m * s3 / n_ + 6 * m * m * s2 / n_ - 3 * m * m * m * m;
    const double var = std::max(0.0, m2 * n_ / (n_ - 1));
    const double sd = std::sqrt(var);
    if (sd == 0) return {0, 0};
    // The sample variance spreads by (m4 - m2^2) / n; the delta method carries that to its root.
    const double var_of_var = std::max(0.0, (m4 - m2 * m2) / n_);
    return {sd, kZ95 * std::sqrt(var_of_var) / (2 * sd)};
}

int WinHistogram::bin(double pay) {
    if (pay <= 0) return 0;
    // A run pays the same few amounts over and over: each thread keeps the bins it has worked out.
    struct Seen {
        double pay = 0;
        int bin = 0;
    };
    static thread_local std::array<Seen, 256> seen{};
    std::uint64_t bits = 0;
    std::memcpy(&bits, &pay, sizeof bits);
    Seen& s = seen[static_cast<std::size_t>((bits ^ (bits >> 23) ^ (bits >> 41)) & 255)];
    if (s.pay == pay) return s.bin;
    const double k = std::floor((std::log10(pay) - kMinDecade) * kPerDecade + 1e-9);
    s = {pay, 1 + static_cast<int>(std::clamp(k, 0.0, static_cast<double>(kBins - 2)))};
    return s.bin;
}

double WinHistogram::low(int b) {
    if (b <= 0) return 0;
    return std::pow(10.0, kMinDecade + static_cast<double>(b - 1) / kPerDecade);
}

double WinHistogram::high(int b) {
    if (b <= 0) return 0;
    return std::pow(10.0, kMinDecade + static_cast<double>(b) / kPerDecade);
}

namespace {

// ln Gamma(a) for a > 0, in the reentrant form: plain lgamma also writes the sign to a global, which two
// simulations on two threads would race on.
double log_gamma(double a) {
    int sign = 0;
    return lgamma_r(a, &sign);
}

// The regularised lower incomplete gamma P(a, x) by its series (for x < a + 1).
double gamma_series(double a, double x) {
    double term = 1 / a, sum = term;
    for (int n = 1; n < 1000; ++n) {
        term *= x / (a + n);
        sum += term;
        if (std::abs(term) < std::abs(sum) * 1e-15) break;
    }
    return sum * std::exp(-x + a * std::log(x) - log_gamma(a));
}

// The regularised upper incomplete gamma Q(a, x) by its continued fraction (for x >= a + 1).
double gamma_fraction(double a, double x) {
    const double tiny = std::numeric_limits<double>::min() / std::numeric_limits<double>::epsilon();
    double b = x + 1 - a, c = 1 / tiny, d = 1 / b, h = d;
    for (int i = 1; i < 1000; ++i) {
        const double an = -i * (i - a);
        b += 2;
        d = an * d + b;
        if (std::abs(d) < tiny) d = tiny;
        c = b + an / c;
        if (std::abs(c) < tiny) c = tiny;
        d = 1 / d;
        const double delta = d * c;
        h *= delta;
        if (std::abs(delta - 1) < 1e-15) break;
    }
    return std::exp(-x + a * std::log(x) - log_gamma(a)) * h;
}

}  // namespace

double chi_square_p_value(double statistic, int dof) {
    if (dof <= 0) return 1;
    if (statistic <= 0) return 1;
    const double a = dof / 2.0, x = statistic / 2.0;
    return x < a + 1 ? 1 - gamma_series(a, x) : gamma_fraction(a, x);
}

}  // namespace zel::sim
