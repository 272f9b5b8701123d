#include "popups/rules/popup_rules.h"

#include <algorithm>

#include "engine/text_escape.h"

namespace zel {
namespace {

// Level rewards grow linearly; a level this high only a broken store holds, and it must not overflow.
constexpr std::int64_t kTopLevel = 1'000'000'000;

std::int64_t clamp_level(std::int64_t level) {
    return std::clamp<std::int64_t>(level, 0, kTopLevel);
}

}  // namespace

std::optional<int> unlock_picture(std::int64_t level) {
    if (level < 5 || level > 40 || level % 5 != 0) return std::nullopt;
    return static_cast<int>(level / 5 - 1);
}

int machine_for_level(std::int64_t level, int current) {
    struct Band {
        std::int64_t below;
        int machine;
    };
    constexpr Band kBands[] = {{9, 5}, {14, 2}, {19, 3}, {24, 1}, {29, 6}, {34, 7}, {39, 8}, {44, 9}};
    for (const Band& b : kBands) {
        if (level < b.below) return b.machine;
    }
    return current;
}

PrizeCollection collect_prize(std::int32_t prize, PrizeChoice choice) {
    if (prize <= 0) return {};
    switch (choice) {
        case PrizeChoice::Collect:
            return {prize, 0};
        case PrizeChoice::WithoutFacebook:
            return {prize / 2, 0};
        case PrizeChoice::WithFacebook:
            // Half now, as a guest would have it, and the other half held until a login succeeds: a
            // player who then goes on as a guest gets what the guest's button offered, never more.
            return {prize - prize / 2, prize / 2};
    }
    return {};
}

FacebookOffer facebook_offer(std::int32_t state) {
    if (state == 1) return {false, true, 30, 31};
    if (state == 2) return {false, true, 29, 28};
    return {true, false, 27, 28};
}

std::int64_t level_up_reward(std::int64_t level) {
    return clamp_level(level) * 250;
}
std::int64_t two_hour_bonus(std::int64_t level) {
    return clamp_level(level) * 50 + 500;
}
std::int64_t two_hour_bonus_with_ad(std::int64_t level) {
    return clamp_level(level) * 100 + 1000;
}

std::string popup_server_text(std::string_view text, std::size_t max_chars) {
    return literal_outside_text(text, max_chars, true);
}

}  // namespace zel
