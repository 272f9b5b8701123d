// SVG plots drawn by hand: a frame with axes, ticks and grid, then lines or bars.
#include "sim/svg_plot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace zel::sim {
namespace {

// Canvas size in SVG units; the margins below are taken from it, and what remains is the plot
// area.
constexpr double kWidth = 900, kHeight = 540;
constexpr double kLeft = 90, kTop = 50, kBottom = 70;
// Room on the right for a legend, or a narrow edge without one.
constexpr double kLegendRight = 170, kPlainRight = 40;

// Nine colours that stay apart for most eyes.
constexpr const char* kColours[] = {"#1b9e77", "#d95f02", "#7570b3", "#e7298a", "#66a61e",
                                    "#e6ab02", "#a6761d", "#1f78b4", "#444444"};

// Two decimals are fine enough for coordinates and keep the file small.
std::string num(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", v);
    return buf;
}

// Works character by character, so the & of an inserted entity is not escaped again. Quotes pass
// unchanged, which suits element text but not attribute values.
std::string escape(const std::string& s) {
    std::string out;
    for (char c : s) {
        if (c == '<')
            out += "&lt;";
        else if (c == '>')
            out += "&gt;";
        else if (c == '&')
            out += "&amp;";
        else
            out += c;
    }
    return out;
}

// Maps data values to canvas positions and collects the SVG text. begin() comes first and end()
// last; in between, later elements are painted over earlier ones, so grid lines go before the
// curves or bars.
class Chart {
public:
    // Each axis needs two different ends, because x() and y() divide by their distance. A chart
    // with a legend must pass kLegendRight to leave room for it.
    Chart(double x0, double x1, double y0, double y1, double right = kPlainRight)
        : x0_(x0), x1_(x1), y0_(y0), y1_(y1), kRight(right) {}

    // On the threshold plot the area is 900 - 90 - 170 = 640 wide for 11.5..25.5, so threshold 12
    // lands at 90 + 0.5 / 14 * 640, about 112.9.
    double x(double v) const { return kLeft + (v - x0_) / (x1_ - x0_) * (kWidth - kLeft - kRight); }
    // SVG counts y downwards, so the value is subtracted from the bottom edge: y0_ lands at 470
    // and y1_ at 50.
    double y(double v) const {
        return kHeight - kBottom - (v - y0_) / (y1_ - y0_) * (kHeight - kTop - kBottom);
    }

    void begin(const std::string& title, const std::string& x_label, const std::string& y_label) {
        s_ << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << kWidth << "\" height=\"" << kHeight
           << "\" viewBox=\"0 0 " << kWidth << " " << kHeight
           << "\" font-family=\"DejaVu Sans, sans-serif\">\n";
        // The background comes first so that everything else lies on top of it.
        s_ << "<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n";
        s_ << "<text x=\"" << kWidth / 2 << "\" y=\"28\" font-size=\"18\" text-anchor=\"middle\">"
           << escape(title) << "</text>\n";
        // Centred on the plot area, not on the canvas as the title is: without a legend that is
        // 475 against 450.
        s_ << "<text x=\"" << (kLeft + kWidth - kRight) / 2 << "\" y=\"" << kHeight - 20
           << "\" font-size=\"14\" text-anchor=\"middle\">" << escape(x_label) << "</text>\n";
        s_ << "<text transform=\"translate(22 " << (kTop + kHeight - kBottom) / 2
           << ") rotate(-90)\" font-size=\"14\" text-anchor=\"middle\">" << escape(y_label) << "</text>\n";
    }
    // Draws the grid line over the full height of the plot and its label below the frame.
    void x_tick(double v, const std::string& label) {
        s_ << "<line x1=\"" << num(x(v)) << "\" y1=\"" << kTop << "\" x2=\"" << num(x(v)) << "\" y2=\""
           << kHeight - kBottom << "\" stroke=\"#e4e4e4\"/>\n";
        s_ << "<text x=\"" << num(x(v)) << "\" y=\"" << kHeight - kBottom + 18
           << "\" font-size=\"12\" text-anchor=\"middle\">" << escape(label) << "</text>\n";
    }
    void y_tick(double v, const std::string& label) {
        s_ << "<line x1=\"" << kLeft << "\" y1=\"" << num(y(v)) << "\" x2=\"" << kWidth - kRight << "\" y2=\""
           << num(y(v)) << "\" stroke=\"#e4e4e4\"/>\n";
        // The 4 units lower the text baseline so the label looks centred on its line.
        s_ << "<text x=\"" << kLeft - 8 << "\" y=\"" << num(y(v) + 4)
           << "\" font-size=\"12\" text-anchor=\"end\">" << escape(label) << "</text>\n";
    }
    void frame() {
        s_ << "<rect x=\"" << kLeft << "\" y=\"" << kTop << "\" width=\"" << kWidth - kLeft - kRight
           << "\" height=\"" << kHeight - kTop - kBottom << "\" fill=\"none\" stroke=\"#333\"/>\n";
    }
    // Points are data values in drawing order; nothing is sorted or clipped here, so the axis
    // range has to cover them.
    void polyline(const std::vector<std::pair<double, double>>& pts, const char* colour, bool dots) {
        s_ << "<polyline fill=\"none\" stroke=\"" << colour << "\" stroke-width=\"2.2\" points=\"";
        for (const auto& [px, py] : pts) s_ << num(x(px)) << "," << num(y(py)) << " ";
        s_ << "\"/>\n";
        if (!dots) return;
        for (const auto& [px, py] : pts) {
            s_ << "<circle cx=\"" << num(x(px)) << "\" cy=\"" << num(y(py)) << "\" r=\"3\" fill=\"" << colour
               << "\"/>\n";
        }
    }
    void bar(double xa, double xb, double ya, double yb, const char* colour) {
        // ya and yb may come in either order, as a rect needs its top edge and a positive height.
        // xa must not lie right of xb.
        const double top = std::min(y(ya), y(yb)), bottom = std::max(y(ya), y(yb));
        s_ << "<rect x=\"" << num(x(xa)) << "\" y=\"" << num(top) << "\" width=\""
           << num(std::max(0.5, x(xb) - x(xa))) << "\" height=\"" << num(bottom - top) << "\" fill=\""
           << colour << "\"/>\n";
    }
    void legend(int index, const std::string& label, const char* colour) {
        // Rows are 24 units apart from y = 60, so a ninth entry sits at 252. The left edge lies 16
        // units into the right margin.
        const double ly = kTop + 10 + 24 * index, lx = kWidth - kRight + 16;
        s_ << "<line x1=\"" << lx << "\" y1=\"" << ly << "\" x2=\"" << lx + 26 << "\" y2=\"" << ly
           << "\" stroke=\"" << colour << "\" stroke-width=\"3\"/>\n";
        s_ << "<text x=\"" << lx + 34 << "\" y=\"" << ly + 5 << "\" font-size=\"13\">" << escape(label)
           << "</text>\n";
    }
    // Does not check the range: the caller makes sure that `v` lies on the axis.
    void dashed_y(double v, const std::string& label) {
        s_ << "<line x1=\"" << kLeft << "\" y1=\"" << num(y(v)) << "\" x2=\"" << kWidth - kRight << "\" y2=\""
           << num(y(v)) << "\" stroke=\"#888\" stroke-dasharray=\"6 4\"/>\n";
        s_ << "<text x=\"" << kWidth - kRight - 6 << "\" y=\"" << num(y(v) - 5)
           << "\" font-size=\"11\" fill=\"#666\" text-anchor=\"end\">" << escape(label) << "</text>\n";
    }
    // Unlike the other drawing calls, at_y is a canvas position and not a data value.
    void note(const std::string& text, double at_y) {
        s_ << "<text x=\"" << kLeft << "\" y=\"" << at_y << "\" font-size=\"11\" fill=\"#555\">"
           << escape(text) << "</text>\n";
    }
    std::string end() {
        s_ << "</svg>\n";
        return s_.str();
    }

private:
    double x0_, x1_, y0_, y1_;
    double kRight;
    std::ostringstream s_;
};

// Round tick steps: 1, 2 or 5 times a power of ten, about `count` of them over the range.
double tick_step(double range, int count) {
    // The smallest of the steps not below range / count is taken: a range of 14 with 8 ticks gives
    // raw 1.75 and a step of 2. The range must be above 0 for the logarithm.
    const double raw = range / count;
    const double p = std::pow(10.0, std::floor(std::log10(raw)));
    for (double m : {1.0, 2.0, 5.0, 10.0}) {
        if (m * p >= raw) return m * p;
    }
    // raw / p stays below 10 apart from rounding, so the loop normally returns first.
    return 10 * p;
}

}  // namespace

std::string threshold_plot_svg(const std::vector<ThresholdSeries>& series) {
    // The bounds start crossed, so that lo > hi afterwards means no point was seen; the axis then
    // falls back to 0..100.
    double lo = 1e9, hi = -1e9;
    for (const ThresholdSeries& s : series) {
        for (const auto& [t, v] : s.points) {
            lo = std::min(lo, v * 100);
            hi = std::max(hi, v * 100);
        }
    }
    if (lo > hi) lo = 0, hi = 100;
    // At least one percentage point of room on each side, which also gives a flat curve a range.
    // Values of 90..98 get pad 1 and step 2, and the axis becomes 88..100.
    const double pad = std::max(1.0, (hi - lo) * 0.08);
    const double step = tick_step(hi - lo + 2 * pad, 8);
    lo = std::floor((lo - pad) / step) * step;
    hi = std::ceil((hi + pad) / step) * step;
    // Half a threshold of room on both sides keeps the dots at 12 and 25 off the frame.
    Chart c(11.5, 25.5, lo, hi, kLegendRight);
    c.begin("Return to player against the balance threshold",
            "balance threshold inthuerco (12: empty purse, 25: balance of level x 250 + 1000)",
            "return to player (% of the bet)");
    for (int t = 12; t <= 25; ++t) c.x_tick(t, std::to_string(t));
    // The half step lets the last tick appear even when repeated addition has drifted slightly
    // past hi.
    for (double v = lo; v <= hi + step / 2; v += step) {
        char label[32];
        // The padded range is at least 2, so the step is never under 0.5 and one decimal is
        // enough.
        std::snprintf(label, sizeof label, step >= 1 ? "%.0f" : "%.1f", v);
        c.y_tick(v, label);
    }
    c.frame();
    if (lo < 100 && hi > 100) c.dashed_y(100, "100 % (pays back the bet)");
    int i = 0;
    for (const ThresholdSeries& s : series) {
        std::vector<std::pair<double, double>> pts;
        for (const auto& [t, v] : s.points) pts.push_back({t, v * 100});
        // Coloured by machine and not by position, so a machine keeps its colour when others are
        // left out. The clamp keeps the index within the nine entries.
        const char* colour = kColours[static_cast<std::size_t>(std::clamp(s.machine - 1, 0, 8))];
        c.polyline(pts, colour, true);
        c.legend(i++, "machine " + std::to_string(s.machine), colour);
    }
    c.note("Exact figures per paid spin, free spins, respins and bonus games included.", kHeight - 4);
    return c.end();
}

// Both axes are logarithmic. Spins without pay have no place on such an axis, so bin 0 is drawn as
// a separate grey bar to the left.
std::string histogram_svg(const WinHistogram& h, const std::string& title) {
    std::int64_t total = 0;
    for (std::int64_t n : h.count) total += n;
    // Avoids dividing by zero; with no spins every bin is empty and no bar is drawn.
    if (total == 0) total = 1;
    // Log of the share of paid spins in each bin, down to the smallest share seen.
    double lo = 0;
    for (std::int64_t n : h.count) {
        if (n > 0) lo = std::min(lo, std::log10(static_cast<double>(n) / static_cast<double>(total)));
    }
    // Rounds down to a whole decade and goes half a decade further, so the rarest bin still has a
    // visible bar: a share of 2e-6 is -5.7 and gives -6.5.
    lo = std::floor(lo) - 0.5;
    // Crossed start values again; if no paying bin is filled, both end up at bin 1 and the axis
    // still has a range.
    int first = WinHistogram::kBins - 1, last = 1;
    for (int b = 1; b < WinHistogram::kBins; ++b) {
        if (h.count[static_cast<std::size_t>(b)] == 0) continue;
        first = std::min(first, b);
        last = b;
    }
    if (first > last) first = last;
    // Widens the axis to whole decades. The 1e-9 keeps an edge lying on a power of ten from
    // slipping into the next decade through rounding.
    const double x_lo = std::floor(std::log10(WinHistogram::low(first)) + 1e-9);
    const double x_hi = std::ceil(std::log10(WinHistogram::high(last)) - 1e-9);
    const double zero_x = x_lo - 0.5;
    // The top at 0.2 leaves a little room above a share of 1, whose logarithm is 0.
    Chart c(zero_x - 0.3, x_hi, lo, 0.2);
    c.begin(title,
            "pay of a paid spin, bet multiples (log scale; the bar at 0 is the spins that pay nothing)",
            "share of paid spins (log scale)");
    c.x_tick(zero_x, "0");
    for (int d = static_cast<int>(x_lo); d <= x_hi; ++d) {
        char label[32];
        std::snprintf(label, sizeof label, "%g", std::pow(10.0, d));
        c.x_tick(d, label);
    }
    // lo ends in a half, so the first label is the whole decade above it: -6.5 starts at 1e-6.
    for (int d = static_cast<int>(std::ceil(lo)); d <= 0; ++d)
        c.y_tick(d, d == 0 ? "1" : "1e" + std::to_string(d));
    c.frame();
    for (int b = 0; b < WinHistogram::kBins; ++b) {
        const std::int64_t n = h.count[static_cast<std::size_t>(b)];
        // An empty bin has no logarithm and is skipped.
        if (n == 0) continue;
        const double share = std::log10(static_cast<double>(n) / static_cast<double>(total));
        if (b == 0) {
            c.bar(zero_x - 0.1, zero_x + 0.1, lo, share, "#999999");
        } else {
            // The 0.01 taken off the right edge leaves a thin gap between neighbouring bars.
            c.bar(std::log10(WinHistogram::low(b)), std::log10(WinHistogram::high(b)) - 0.01, lo, share,
                  "#1f78b4");
        }
    }
    return c.end();
}

// Whole coins with a thousands separator, as a reader expects on an axis.
std::string grouped(long long v) {
    std::string digits = std::to_string(v < 0 ? -v : v);
    std::string out;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A comma goes in wherever the digits still to come are a multiple of three: 1234567 gets
        // one before the 2 and one before the 5. The sign is added last so it does not count as a
        // digit.
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return (v < 0 ? "-" : "") + out;
}

// Plots the change from the first balance, not the balance itself, so the start is the zero line.
std::string balance_path_svg(const std::vector<std::int64_t>& path, const std::string& title) {
    const std::int64_t start = path.empty() ? 0 : path.front();
    // Starting both at 0 keeps the start line on the axis even when the path only rises or only
    // falls.
    double lo = 0, hi = 0;
    for (std::int64_t b : path) {
        lo = std::min(lo, static_cast<double>(b - start));
        hi = std::max(hi, static_cast<double>(b - start));
    }
    // A flat path would give a range of 0, which neither tick_step nor Chart can divide by.
    if (hi - lo < 1) hi = lo + 1;
    const double step = tick_step(hi - lo, 8);
    lo = std::floor(lo / step) * step;
    hi = std::ceil(hi / step) * step;
    // Number of steps between points, at least 1: an empty path or a single balance counts as two
    // points, which also keeps the unsigned subtraction from wrapping.
    const double n = static_cast<double>(std::max<std::size_t>(path.size(), 2) - 1);
    Chart c(0, n, lo, hi);
    c.begin(title, "paid spins", "coins won or lost since the start");
    const double xs = tick_step(n, 10);
    for (double v = 0; v <= n + xs / 2; v += xs) c.x_tick(v, grouped(static_cast<long long>(v)));
    for (double v = lo; v <= hi + step / 2; v += step) c.y_tick(v, grouped(static_cast<long long>(v)));
    c.frame();
    c.dashed_y(0, "start: " + grouped(static_cast<long long>(start)) + " coins");
    std::vector<std::pair<double, double>> pts;
    // Thins long paths: 100000 balances keep one in 50, about 2000 points, while a path under 4000
    // is drawn whole. Peaks between the kept points do not show.
    const std::size_t every = std::max<std::size_t>(1, path.size() / 2000);
    for (std::size_t i = 0; i < path.size(); i += every) {
        pts.push_back({static_cast<double>(i), static_cast<double>(path[i] - start)});
    }
    // Thinning can miss the final balance, so it is added explicitly; if it was kept already, the
    // repeated point changes nothing visible.
    if (!path.empty())
        pts.push_back({static_cast<double>(path.size() - 1), static_cast<double>(path.back() - start)});
    c.polyline(pts, "#1f78b4", false);
    return c.end();
}

// Replaces an existing file. Binary mode writes the line ends exactly as they are in the text.
// `error` may be null and is set only on failure.
bool write_text_file(const std::string& path, const std::string& text, std::string* error) {
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    if (!f) {
        if (error) *error = "cannot open " + path + " for writing";
        return false;
    }
    f << text;
    // Closed before the check because buffered text may reach the disk only now; a failure then
    // shows in the stream state.
    f.close();
    if (!f) {
        if (error) *error = "could not write " + path;
        return false;
    }
    return true;
}

}  // namespace zel::sim
