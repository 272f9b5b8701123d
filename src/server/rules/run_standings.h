// The ranked players of one tournament run in place order, held in memory so a ranking upload finds
// the player's place and his neighbours with a binary search instead of walking the run's scores.
// Order: more points first, then the one who got there first, then the lower account id.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace zel::server {

struct RankedScore {
    double points = 0;
    std::int64_t updated_at = 0;
    std::int64_t account = 0;
};

// Whether `a` stands ahead of `b`.
bool ranks_ahead(const RankedScore& a, const RankedScore& b);
// Whether `a` is a later state of the same player's score than `b` (points only grow in a run).
bool is_newer_score(const RankedScore& a, const RankedScore& b);

struct PlayerName {
    std::string facebook_id;
    std::string facebook_name;
};

class RunStandings {
public:
    // Replaces everything with the ranked scores read from the database (any order) and their names.
    void reset(std::vector<RankedScore> ranked, std::unordered_map<std::int64_t, PlayerName> names);

    // Puts the player where `score` places him (moving him from where he stood, or adding him) and
    // answers his place, 1 for the first. A score below `threshold` takes him out and answers 0.
    std::int64_t place(const RankedScore& score, double threshold);
    // The player's score as held here, if he is ranked.
    const RankedScore* find(std::int64_t account) const;

    // The score at `place` (1-based), null past either end.
    const RankedScore* at(std::int64_t place) const;
    const PlayerName* name(std::int64_t account) const;
    std::int64_t size() const { return static_cast<std::int64_t>(order_.size()); }

private:
    std::size_t index_of(const RankedScore& score) const;  // of a score that is held

    std::vector<RankedScore> order_;
    std::unordered_map<std::int64_t, RankedScore> by_account_;
    std::unordered_map<std::int64_t, PlayerName> names_;
};

}  // namespace zel::server
