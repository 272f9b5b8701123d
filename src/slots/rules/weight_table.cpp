// Reading a machine's weight text into the cumulative grid, the built-in tables, and the weighted draw of
// one cell.
#include "slots/rules/weight_table.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <system_error>
#include <vector>

#include "slots/rules/default_weight_tables.h"
#include "slots/rules/machine_catalogue.h"

namespace zel {
namespace {

constexpr std::size_t kMaxGroups = 4;
constexpr std::size_t kMaxValues = 11;

// Machine 5's multiplier reel is not part of its stored text; these weights are fixed in the game.
constexpr std::array<int, 9> kMultiplierWeights{5, 15, 30, 50, 75, 105, 125, 140, 155};
constexpr int kMultiplierTotalColumn = 8;

std::vector<std::string_view> split(std::string_view text, char sep) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t at = text.find(sep, start);
        parts.push_back(
            text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
        if (at == std::string_view::npos) return parts;
        start = at + 1;
    }
}

// A weight is a plain run of decimal digits that fits an int: no sign, no spaces, no fraction.
std::optional<int> parse_weight(std::string_view s) {
    if (s.empty() || !std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return std::nullopt;
    }
    int value = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (ec != std::errc{} || end != s.data() + s.size()) return std::nullopt;
    return value;
}

std::optional<WeightTable> reject(std::string* why, std::string reason) {
    if (why) *why = std::move(reason);
    return std::nullopt;
}

// Reels whose draws come from the stored text (a multiplier reel is written in by the loader).
int text_reels(const MachineInfo& info) {
    return info.symbol_reels();
}

// The built-in table always parses (the tests hold it to that); should it ever not, the empty table
// still draws safely: every draw gives the first symbol.
WeightTable default_table(int machine) {
    if (auto t = parse_weight_table(machine, default_weight_table(machine))) return *t;
    WeightTable t;
    const MachineInfo& info = machine_info(machine);
    t.machine = info.id;
    t.n_symbol = info.n_symbol;
    t.n_multi = info.n_multi;
    t.initial_index = info.initial_index;
    return t;
}

}  // namespace

std::optional<WeightTable> parse_weight_table(int machine, std::string_view text, std::string* why) {
    if (!valid_machine(machine)) return reject(why, "there is no machine " + std::to_string(machine));
    const MachineInfo& info = machine_info(machine);
    if (text.empty()) return reject(why, "the text is empty");

    const std::vector<std::string_view> groups = split(text, ';');
    if (groups.size() > kMaxGroups) {
        return reject(why, std::to_string(groups.size()) + " groups, at most " + std::to_string(kMaxGroups));
    }
    const auto needed = static_cast<std::size_t>(text_reels(info));
    if (groups.size() < needed) {
        return reject(why,
                      std::to_string(groups.size()) + " groups for " + std::to_string(needed) + " reels");
    }

    WeightTable t;
    t.machine = info.id;
    t.n_symbol = info.n_symbol;
    t.n_multi = info.n_multi;
    t.initial_index = info.initial_index;
    for (std::size_t g = 0; g < groups.size(); ++g) {
        const std::string group_name = "group " + std::to_string(g + 1);
        if (groups[g].empty()) return reject(why, group_name + " is empty");
        const std::vector<std::string_view> values = split(groups[g], ':');
        if (values.size() > kMaxValues) {
            return reject(why, group_name + " has " + std::to_string(values.size()) + " values, at most " +
                                   std::to_string(kMaxValues));
        }
        // A value past the machine's symbols would draw a symbol id that has no picture.
        if (values.size() > static_cast<std::size_t>(info.n_symbol)) {
            return reject(why, group_name + " has " + std::to_string(values.size()) + " values for " +
                                   std::to_string(info.n_symbol) + " symbols");
        }
        for (std::size_t j = 0; j < values.size(); ++j) {
            const std::optional<int> v = parse_weight(values[j]);
            if (!v) {
                return reject(why, group_name + " value " + std::to_string(j + 1) + " \"" +
                                       std::string(values[j]) + "\" is not a whole number of 0 or more");
            }
            t.cumulative[g][j] = *v;
        }
        t.total[g] = t.cumulative[g][values.size() - 1];
        if (t.total[g] <= 0)
            return reject(why, group_name + " ends on " + std::to_string(t.total[g]) + ", not above 0");
    }

    if (info.traits.multiplier_wheel) {
        // Written over whatever a fourth group said: the multiplier reel's weights are not stored.
        t.cumulative[3] = {};
        std::copy(kMultiplierWeights.begin(), kMultiplierWeights.end(), t.cumulative[3].begin());
        t.n_multi_now = kMultiplierTotalColumn;
        t.total[3] = kMultiplierWeights[kMultiplierTotalColumn];
    }
    return t;
}

WeightTable built_in_weight_table(int machine) {
    return default_table(valid_machine(machine) ? machine : 1);
}

bool is_multiplier_reel(int machine, int reel) {
    return valid_machine(machine) && machine_info(machine).is_multiplier_reel(reel);
}

int draw_total(const WeightTable& t, int reel) {
    if (reel < 0 || reel >= kMaxReels) return 0;
    if (is_multiplier_reel(t.machine, reel)) {
        const int column = std::clamp(t.n_multi_now, 0, static_cast<int>(kMaxValues) - 1);
        return t.cumulative[3][static_cast<std::size_t>(column)];
    }
    return t.total[static_cast<std::size_t>(reel)];
}

int draw_index(const WeightTable& t, int reel, int r0) {
    if (reel < 0 || reel >= kMaxReels) return 0;
    const int count = is_multiplier_reel(t.machine, reel) ? t.n_multi : t.n_symbol;
    // The scan includes the column just past the last symbol, as the game always has; a valid table
    // leaves that column 0, so it can only be reached by a table built by hand and is then refused.
    const int last = std::min(count, static_cast<int>(kMaxValues) - 1);
    const auto& row = t.cumulative[static_cast<std::size_t>(reel)];
    for (int i = 0; i <= last; ++i) {
        if (row[static_cast<std::size_t>(i)] >= r0) return i < count ? i : 0;
    }
    return 0;
}

int draw_cell(const WeightTable& t, int reel, Random& rng) {
    const int r0 = rng.range_int(0, draw_total(t, reel));
    return draw_index(t, reel, r0) + 1;
}

}  // namespace zel
