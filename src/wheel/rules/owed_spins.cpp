/*
 * Converts the stored list of owed spins to multipliers and back; pieces that do not parse are set
 * aside instead of failing the whole text, and the order of the rest is kept.
 */
#include "wheel/rules/owed_spins.h"

#include <charconv>

namespace zel::wheel {

OwedSpins parse_owed_spins(std::string_view text) {
    OwedSpins out;
    while (!text.empty()) {
        const std::size_t comma = text.find(',');
        std::string_view piece = text.substr(0, comma);
        text = comma == std::string_view::npos ? std::string_view{} : text.substr(comma + 1);
        while (!piece.empty() && piece.front() == ' ') piece.remove_prefix(1);
        while (!piece.empty() && piece.back() == ' ') piece.remove_suffix(1);
        if (piece.empty()) continue;
        int m = 0;
        auto [end, ec] = std::from_chars(piece.data(), piece.data() + piece.size(), m);
        // The end check refuses a number with anything after it: "10, 5x,,25" gives 10 and 25,
        // "5x" goes to dropped, and the empty piece is skipped without being recorded.
        if (ec == std::errc{} && end == piece.data() + piece.size() && m >= 1 && m <= kMaxSpinMultiplier) {
            out.multipliers.push_back(m);
        } else {
            out.dropped.emplace_back(piece);
        }
    }
    return out;
}

std::string format_owed_spins(const std::vector<int>& multipliers) {
    std::string out;
    for (int m : multipliers) {
        if (!out.empty()) out += ',';
        out += std::to_string(m);
    }
    return out;
}

}  // namespace zel::wheel
