#include "engine/sensor_pass.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <type_traits>

#include "engine/game_object.h"

namespace zel {
namespace {

using Place = SensorPass::Place;

// Past this a place is treated like a broken one (a NaN, an infinite scale): the sums of the windows
// below could overflow, so such a frame goes through the full scan, which knows what to do with it.
constexpr double kFar = 1e15;

void place_bounds(Place& p) {
    double r = 0;
    if (p.is_3d) {
        const auto& s = p.shape3;
        p.c[0] = s.center.x, p.c[1] = s.center.y, p.c[2] = s.center.z;
        r = s.sphere ? std::fabs(double{s.radius})
                     : std::sqrt(double{s.half.x} * s.half.x + double{s.half.y} * s.half.y +
                                 double{s.half.z} * s.half.z);
    } else {
        const auto& s = p.shape2;
        p.c[0] = s.center.x, p.c[1] = s.center.y, p.c[2] = 0;
        r = s.circle ? std::fabs(double{s.radius})
                     : std::sqrt(double{s.half.x} * s.half.x + double{s.half.y} * s.half.y);
    }
    p.bound = r * (1 + 1e-4) + 1e-4;
}

bool in_range(const Place& p) {
    return std::fabs(p.c[0]) < kFar && std::fabs(p.c[1]) < kFar && std::fabs(p.c[2]) < kFar && p.bound < kFar;
}

// The same place bit for bit (a NaN equals itself): the pairs found from it cannot differ.
template <class Shape>
bool same_shape(const Shape& a, const Shape& b, float Shape::*last_float, bool Shape::*flag) {
    static_assert(std::is_trivially_copyable_v<Shape>);
    // The floats come first and back to back; the padding after the flag is left out.
    const std::size_t floats = static_cast<std::size_t>(reinterpret_cast<const char*>(&(a.*last_float)) -
                                                        reinterpret_cast<const char*>(&a)) +
                               sizeof(float);
    return a.*flag == b.*flag && std::memcmp(&a, &b, floats) == 0;
}

bool bounds_apart(const Place& a, const Place& b) {
    const double dx = a.c[0] - b.c[0], dy = a.c[1] - b.c[1], dz = a.c[2] - b.c[2], r = a.bound + b.bound;
    return dx * dx + dy * dy + dz * dz > r * r;
}

bool pair_overlaps(const Place& a, const Place& b) {
    if (a.is_3d != b.is_3d) return false;
    if (bounds_apart(a, b)) return false;
    if (a.is_3d) return overlaps(a.shape3, b.shape3);
    return overlaps(a.shape2, b.shape2);
}

// Half the interval along an axis a collider is looked up with: a little wider than its bounding
// sphere, so a pair left out is one whose spheres are apart by a clear margin.
double reach_of(const Place& p) {
    return p.bound * 1.001 + 1e-6;
}

}  // namespace

const std::vector<SensorPass::Pair>& SensorPass::run(const std::vector<Collider*>& colliders,
                                                     std::uint64_t list_epoch,
                                                     std::uint64_t hierarchy_epoch) {
    const std::size_t n = colliders.size();
    bool full = !has_last_ || list_epoch != list_epoch_ || placed_.size() != n;
    list_epoch_ = list_epoch;
    placed_.resize(n);
    moved_.resize(n, 0);
    was_trigger_.resize(n);
    moved_list_.clear();
    auto mark = [this](std::size_t i) {
        if (moved_[i]) return;
        moved_[i] = 1;
        moved_list_.push_back(i);
    };
    bool has_trigger[2] = {false, false};
    auto look_at = [&](std::size_t i) {
        Place& p = placed_[i];
        Collider* c = colliders[i];
        const bool active = c->enabled && c->object().active_in_hierarchy();
        was_trigger_[i] = p.active && p.trigger;
        bool same = p.collider == c && p.active == active;
        if (p.collider != c) p.shaped = false;  // what it kept was another collider's
        p.collider = c;
        p.active = active;
        if (!active) {
            if (!same) mark(i);
            return;
        }
        const bool is_3d = c->is_3d();
        same = same && p.owner == &c->object() && p.trigger == c->is_trigger && p.is_3d == is_3d &&
               p.category == c->category && p.mask == c->mask;
        p.owner = &c->object();
        p.trigger = c->is_trigger;
        p.category = c->category;
        p.mask = c->mask;
        p.is_3d = is_3d;
        if (!same) mark(i);
        if (p.trigger) has_trigger[is_3d ? 1 : 0] = true;
    };
    // A collider on a hidden object stays off, whatever its own switch says, until activity changes:
    // until then only the colliders of active objects are looked at.
    if (full || hierarchy_epoch != live_hierarchy_epoch_) {
        live_.clear();
        for (std::size_t i = 0; i < n; ++i) {
            look_at(i);
            if (colliders[i]->object().active_in_hierarchy()) live_.push_back(i);
        }
        live_hierarchy_epoch_ = hierarchy_epoch;
    } else {
        for (std::size_t i : live_) look_at(i);
    }
    full = full || has_trigger[0] != has_trigger_[0] || has_trigger[1] != has_trigger_[1];
    has_trigger_[0] = has_trigger[0];
    has_trigger_[1] = has_trigger[1];
    // Every pair has a trigger of its own kind, so a kind without one (the 2D touch targets, mostly)
    // has no pairs and its places are not worked out: they are left blank.
    bool in_reach = true;
    for (std::size_t i : live_) {
        Place& p = placed_[i];
        if (!p.active) continue;
        if (!has_trigger[p.is_3d ? 1 : 0]) {
            if (p.shaped) {
                p.shape2 = {};
                p.shape3 = {};
                p.shaped = false;
            }
            continue;
        }
        const Transform& t = p.owner->transform();
        t.world_matrix();
        const std::uint64_t serial = t.world_matrix_serial();
        float key[8];
        if (p.is_3d) {
            const auto* c3 = static_cast<const Collider3D*>(p.collider);
            key[0] = c3->shape == Shape3D::Sphere ? 1.0f : 0.0f;
            key[1] = c3->size.x, key[2] = c3->size.y, key[3] = c3->size.z;
            key[4] = c3->radius;
            key[5] = c3->center.x, key[6] = c3->center.y, key[7] = c3->center.z;
        } else {
            const auto* c2 = static_cast<const Collider2D*>(p.collider);
            key[0] = c2->shape == Shape2D::Circle ? 1.0f : 0.0f;
            key[1] = c2->size.x, key[2] = c2->size.y, key[3] = 0;
            key[4] = c2->radius;
            key[5] = c2->offset.x, key[6] = c2->offset.y, key[7] = 0;
        }
        if (!p.shaped || serial != p.matrix_serial || std::memcmp(key, p.key, sizeof key) != 0) {
            bool same_shape_now = p.shaped;
            if (p.is_3d) {
                const Collider3D::World3D w = static_cast<const Collider3D*>(p.collider)->world_shape();
                same_shape_now = same_shape_now && same_shape(w, p.shape3, &Collider3D::World3D::radius,
                                                              &Collider3D::World3D::sphere);
                p.shape3 = w;
            } else {
                const Collider2D::World2D w = static_cast<const Collider2D*>(p.collider)->world_shape();
                same_shape_now = same_shape_now && same_shape(w, p.shape2, &Collider2D::World2D::radius,
                                                              &Collider2D::World2D::circle);
                p.shape2 = w;
            }
            p.shaped = true;
            p.matrix_serial = serial;
            std::memcpy(p.key, key, sizeof key);
            if (!same_shape_now) {
                place_bounds(p);
                mark(i);
            }
        }
        in_reach = in_reach && in_range(p);
    }

    bool changed = true;
    if (full || !in_reach) {
        full_scan();
    } else {
        // Nothing moved, came, went or changed: last frame's pairs (most frames between spins).
        if (moved_list_.empty()) {
            changed = false;
        } else if (!update_moved()) {
            full_scan();
        }
    }
    if (changed) {
        pairs_.clear();
        for (const auto& [i, j] : index_pairs_) pairs_.emplace_back(colliders[i], colliders[j]);
    }
    for (std::size_t i : moved_list_) moved_[i] = 0;
    has_last_ = true;
    return pairs_;
}

void SensorPass::consider(std::size_t a, std::size_t b, std::vector<IndexPair>& out) const {
    // As the full scan pairs them: the trigger first, two triggers in list order.
    std::size_t i = a, j = b;
    if (placed_[a].trigger == placed_[b].trigger ? b < a : placed_[b].trigger) std::swap(i, j);
    const Place& t = placed_[i];
    const Place& o = placed_[j];
    if (i == j || !t.trigger) return;
    if (!(t.category & o.mask) || !(o.category & t.mask) || t.owner == o.owner) return;
    if (pair_overlaps(t, o)) out.emplace_back(static_cast<std::uint32_t>(i), static_cast<std::uint32_t>(j));
}

void SensorPass::build_trigger_index(int kind) {
    TriggerIndex& index = trigger_index_[kind];
    index.items.clear();
    index.widest = 0;
    double mean[3] = {0, 0, 0}, spread[3] = {0, 0, 0};
    std::size_t count = 0;
    for (const Place& p : placed_) {
        if (!p.active || !p.trigger || p.is_3d != (kind == 1)) continue;
        for (int k = 0; k < 3; ++k) mean[k] += p.c[k];
        ++count;
    }
    if (count > 0) {
        for (double& m : mean) m /= static_cast<double>(count);
    }
    for (const Place& p : placed_) {
        if (!p.active || !p.trigger || p.is_3d != (kind == 1)) continue;
        for (int k = 0; k < 3; ++k) spread[k] += (p.c[k] - mean[k]) * (p.c[k] - mean[k]);
    }
    index.axis = spread[0] >= spread[1] ? (spread[0] >= spread[2] ? 0 : 2) : (spread[1] >= spread[2] ? 1 : 2);
    for (std::size_t i = 0; i < placed_.size(); ++i) {
        const Place& p = placed_[i];
        if (!p.active || !p.trigger || p.is_3d != (kind == 1)) continue;
        index.items.push_back({p.c[index.axis], reach_of(p), i});
        index.widest = std::max(index.widest, index.items.back().reach);
    }
    std::stable_sort(index.items.begin(), index.items.end(),
                     [](const SweepItem& x, const SweepItem& y) { return x.at < y.at; });
    index.spheres.clear();
    for (const SweepItem& item : index.items) {
        const Place& p = placed_[item.index];
        index.spheres.push_back({{p.c[0], p.c[1], p.c[2]}, p.bound});
    }
    trigger_index_valid_[kind] = true;
}

bool SensorPass::update_moved() {
    // A moved trigger is tried against every collider of its kind: with many of them the full scan
    // does better.
    constexpr std::size_t kMostMovedTriggers = 8;
    std::size_t moved_triggers = 0;
    bool rebuild = false;
    for (std::size_t m : moved_list_) {
        const bool now_trigger = placed_[m].active && placed_[m].trigger;
        const bool was_trigger = was_trigger_[m] != 0;
        moved_triggers += now_trigger ? 1 : 0;
        rebuild = rebuild || now_trigger || was_trigger;
    }
    if (moved_triggers > kMostMovedTriggers) return false;
    for (int kind = 0; kind < 2; ++kind) {
        if (rebuild || !trigger_index_valid_[kind]) build_trigger_index(kind);
    }

    kept_.clear();
    for (const IndexPair& p : index_pairs_) {
        if (!moved_[p.first] && !moved_[p.second]) kept_.push_back(p);
    }
    fresh_.clear();
    const std::size_t n = placed_.size();
    // A pair with a moved trigger is found by that trigger's own pass over every collider (the earlier
    // of two moved triggers); a moved collider that is not a trigger looks up the triggers that stood
    // still.
    for (std::size_t m : moved_list_) {
        const Place& p = placed_[m];
        if (!p.active || !has_trigger_[p.is_3d ? 1 : 0]) continue;
        if (p.trigger) {
            for (std::size_t j = 0; j < n; ++j) {
                const Place& q = placed_[j];
                if (j == m || !q.active || q.is_3d != p.is_3d) continue;
                if (moved_[j] && j < m && q.trigger) continue;
                consider(m, j, fresh_);
            }
            continue;
        }
        const TriggerIndex& index = trigger_index_[p.is_3d ? 1 : 0];
        const double at = p.c[index.axis], reach = reach_of(p);
        const double from = at - (reach + index.widest), to = at + (reach + index.widest);
        auto it = std::lower_bound(index.items.begin(), index.items.end(), from,
                                   [](const SweepItem& x, double v) { return x.at < v; });
        for (; it != index.items.end() && it->at <= to; ++it) {
            if (std::fabs(it->at - at) > reach + it->reach) continue;
            // Most are apart, which consider() would find too (bounds_apart, with the trigger's sphere
            // kept beside the item): asked here, it costs no call.
            const auto& t = index.spheres[static_cast<std::size_t>(it - index.items.begin())];
            const double dx = t.c[0] - p.c[0], dy = t.c[1] - p.c[1], dz = t.c[2] - p.c[2],
                         r = t.bound + p.bound;
            if (dx * dx + dy * dy + dz * dz > r * r) continue;
            // A moved trigger went through every collider itself.
            if (moved_[it->index]) continue;
            consider(it->index, m, fresh_);
        }
    }
    std::sort(fresh_.begin(), fresh_.end());
    index_pairs_.clear();
    std::merge(kept_.begin(), kept_.end(), fresh_.begin(), fresh_.end(), std::back_inserter(index_pairs_));
    return true;
}

void SensorPass::full_scan() {
    // Each kind (2D, 3D) is kept sorted along the axis where its centres spread most, so a trigger
    // looks only at the colliders whose intervals along that axis can meet its own. The intervals are a
    // little wider than the bounding spheres, so a pair left out is one whose spheres are apart by a
    // clear margin; every pair looked at goes through the same tests, and the pairs come out in the
    // order a full (trigger, other) scan in list order gives.
    const std::vector<Place>& pl = placed_;
    trigger_index_valid_[0] = trigger_index_valid_[1] = false;
    listed_.assign(pl.size(), 0);
    for (int kind = 0; kind < 2; ++kind) {
        std::erase_if(sweep_[kind], [&](std::size_t i) {
            if (i >= pl.size() || !pl[i].active || listed_[i] || pl[i].is_3d != (kind == 1)) return true;
            listed_[i] = 1;
            return false;
        });
    }
    for (std::size_t i = 0; i < pl.size(); ++i) {
        if (pl[i].active && !listed_[i]) sweep_[pl[i].is_3d ? 1 : 0].push_back(i);
    }
    index_pairs_.clear();
    // Pairs of each trigger, for the triggers in list order (of either kind).
    per_trigger_.resize(pl.size());
    for (std::size_t i = 0; i < pl.size(); ++i) per_trigger_[i].clear();
    for (int kind = 0; kind < 2; ++kind) {
        std::vector<std::size_t>& list = sweep_[kind];
        const bool any_trigger =
            std::any_of(list.begin(), list.end(), [&](std::size_t i) { return pl[i].trigger; });
        if (!any_trigger) continue;  // no pairs, and its places were left blank
        double mean[3] = {0, 0, 0}, spread[3] = {0, 0, 0};
        bool finite = true;
        for (std::size_t i : list) {
            for (int k = 0; k < 3; ++k) mean[k] += pl[i].c[k];
            finite = finite && std::isfinite(pl[i].bound);
        }
        for (double& m : mean) m /= static_cast<double>(list.size());
        for (std::size_t i : list) {
            for (int k = 0; k < 3; ++k) spread[k] += (pl[i].c[k] - mean[k]) * (pl[i].c[k] - mean[k]);
        }
        finite = finite && std::isfinite(spread[0] + spread[1] + spread[2]);
        if (!finite) {
            // A shape out of range (a broken scale): every pair, as a full scan would.
            for (std::size_t i : list) {
                if (!pl[i].trigger) continue;
                for (std::size_t j : list) per_trigger_[i].push_back(j);
            }
            continue;
        }
        const int axis =
            spread[0] >= spread[1] ? (spread[0] >= spread[2] ? 0 : 2) : (spread[1] >= spread[2] ? 1 : 2);
        items_.resize(list.size());
        double widest = 0;
        for (std::size_t a = 0; a < list.size(); ++a) {
            const Place& p = pl[list[a]];
            items_[a] = {p.c[axis], reach_of(p), list[a]};
            widest = std::max(widest, items_[a].reach);
        }
        for (std::size_t a = 1; a < items_.size(); ++a) {
            const SweepItem v = items_[a];
            std::size_t b = a;
            for (; b > 0 && items_[b - 1].at > v.at; --b) items_[b] = items_[b - 1];
            items_[b] = v;
        }
        for (std::size_t a = 0; a < items_.size(); ++a) list[a] = items_[a].index;
        for (const SweepItem& t : items_) {
            if (!pl[t.index].trigger) continue;
            const double from = t.at - (t.reach + widest), to = t.at + (t.reach + widest);
            auto it = std::lower_bound(items_.begin(), items_.end(), from,
                                       [](const SweepItem& x, double v) { return x.at < v; });
            std::vector<std::size_t>& mine = per_trigger_[t.index];
            for (; it != items_.end() && it->at <= to; ++it) {
                if (std::fabs(it->at - t.at) <= t.reach + it->reach) mine.push_back(it->index);
            }
        }
    }
    for (std::size_t i = 0; i < pl.size(); ++i) {
        std::vector<std::size_t>& mine = per_trigger_[i];
        if (mine.empty()) continue;
        // Mostly in order already (equal places keep list order).
        for (std::size_t a = 1; a < mine.size(); ++a) {
            const std::size_t v = mine[a];
            std::size_t b = a;
            for (; b > 0 && mine[b - 1] > v; --b) mine[b] = mine[b - 1];
            mine[b] = v;
        }
        for (std::size_t j : mine) {
            const Place& t = pl[i];
            const Place& o = pl[j];
            if (j == i || (o.trigger && j < i)) continue;
            if (!(t.category & o.mask) || !(o.category & t.mask) || t.owner == o.owner) continue;
            if (pair_overlaps(t, o))
                index_pairs_.emplace_back(static_cast<std::uint32_t>(i), static_cast<std::uint32_t>(j));
        }
    }
}

}  // namespace zel
