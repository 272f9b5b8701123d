// Plots for people as SVG files: the return of each machine against the balance threshold, the spread
// of the pay per paid spin on log scales, and a balance path.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "sim/tally.h"

namespace zel::sim {

struct ThresholdSeries {
    int machine = 0;
    std::vector<std::pair<int, double>> points;  // threshold, return (fraction of the bet)
};

std::string threshold_plot_svg(const std::vector<ThresholdSeries>& series);
std::string histogram_svg(const WinHistogram& histogram, const std::string& title);
std::string balance_path_svg(const std::vector<std::int64_t>& path, const std::string& title);

// False with the reason in `error` when the file cannot be written.
bool write_text_file(const std::string& path, const std::string& text, std::string* error);

}  // namespace zel::sim
