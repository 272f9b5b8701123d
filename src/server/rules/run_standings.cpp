/*
 * Keeps the ranked players in a sorted vector, with a map from account to the same score. The two
 * must hold equal copies, because the map's copy is what the binary search uses to find a player
 * in the vector. reset fills both and place changes both together. Names change only in reset, so
 * a player added by place may have none.
 */
#include "server/rules/run_standings.h"

#include <algorithm>

namespace zel::server {

// The account id as last tie-break gives two different players a fixed order, so a held score has
// exactly one position and index_of lands on it.
bool ranks_ahead(const RankedScore& a, const RankedScore& b) {
    if (a.points != b.points) return a.points > b.points;
    if (a.updated_at != b.updated_at) return a.updated_at < b.updated_at;
    return a.account < b.account;
}

bool is_newer_score(const RankedScore& a, const RankedScore& b) {
    if (a.updated_at != b.updated_at) return a.updated_at > b.updated_at;
    return a.points > b.points;
}

void RunStandings::reset(std::vector<RankedScore> ranked,
                         std::unordered_map<std::int64_t, PlayerName> names) {
    // The table holds one row per player; should a read ever hand the same one twice, his later state wins.
    by_account_.clear();
    by_account_.reserve(ranked.size());
    for (const RankedScore& s : ranked) {
        auto [at, added] = by_account_.emplace(s.account, s);
        if (!added && is_newer_score(s, at->second)) at->second = s;
    }
    // Fewer accounts than scores means there were duplicates. The list is rebuilt from the map,
    // whose arbitrary order the sort below puts right.
    if (by_account_.size() != ranked.size()) {
        ranked.clear();
        for (const auto& [account, s] : by_account_) ranked.push_back(s);
    }
    std::sort(ranked.begin(), ranked.end(), ranks_ahead);
    order_ = std::move(ranked);
    names_ = std::move(names);
}

// For a score not held this is the number of players ahead of it, which is where place inserts it.
std::size_t RunStandings::index_of(const RankedScore& score) const {
    return static_cast<std::size_t>(std::lower_bound(order_.begin(), order_.end(), score, ranks_ahead) -
                                    order_.begin());
}

std::int64_t RunStandings::place(const RankedScore& score, double threshold) {
    auto old = by_account_.find(score.account);
    // Written as a negated ">=" so that a NaN score also counts as below the threshold.
    if (!(score.points >= threshold)) {
        if (old != by_account_.end()) {
            order_.erase(order_.begin() + static_cast<std::ptrdiff_t>(index_of(old->second)));
            by_account_.erase(old);
        }
        return 0;
    }
    // Found while the player's old entry is still in the vector, so it counts him too if he falls.
    std::size_t to = index_of(score);
    if (old == by_account_.end()) {
        order_.insert(order_.begin() + static_cast<std::ptrdiff_t>(to), score);
        by_account_.emplace(score.account, score);
        return static_cast<std::int64_t>(to) + 1;
    }
    // A player climbs a few places per upload: only the scores between his old and new place move.
    std::size_t from = index_of(old->second);
    auto base = order_.begin();
    // A falls from first to between C and D in A B C D: from is 0, to is 3, the rotation gives B C
    // A D, and to drops to 2 because his old slot closed up. That is place 3.
    if (to > from) {
        std::rotate(base + static_cast<std::ptrdiff_t>(from), base + static_cast<std::ptrdiff_t>(from) + 1,
                    base + static_cast<std::ptrdiff_t>(to));
        to -= 1;
    } else {
        // D climbing to second has from 3 and to 1, which gives A D B C. With equal positions
        // nothing moves.
        std::rotate(base + static_cast<std::ptrdiff_t>(to), base + static_cast<std::ptrdiff_t>(from),
                    base + static_cast<std::ptrdiff_t>(from) + 1);
    }
    // The rotation moved the old score, so both copies are overwritten now; a stale one in the map
    // would mislead the next search.
    order_[to] = score;
    old->second = score;
    return static_cast<std::int64_t>(to) + 1;
}

const RankedScore* RunStandings::find(std::int64_t account) const {
    auto found = by_account_.find(account);
    return found == by_account_.end() ? nullptr : &found->second;
}

const RankedScore* RunStandings::at(std::int64_t place) const {
    if (place < 1 || place > size()) return nullptr;
    return &order_[static_cast<std::size_t>(place - 1)];
}

const PlayerName* RunStandings::name(std::int64_t account) const {
    auto found = names_.find(account);
    return found == names_.end() ? nullptr : &found->second;
}

}  // namespace zel::server
