// Which colliders overlap this frame, for the world's trigger events.
//
// The pairs are (trigger, other) with the trigger first, two triggers once, in the order a full scan of
// every trigger against every collider in list order gives. They depend on the colliders' places alone,
// so the pass keeps last frame's places and pairs: a frame in which only a few colliders moved (the cells
// of the turning wheels, with the sensors standing still) looks only at the pairs those can be in.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "engine/collider.h"

namespace zel {

class GameObject;

class SensorPass {
public:
    using Pair = std::pair<Collider*, Collider*>;
    // The overlapping pairs of `colliders` as they stand now. `list_epoch` changes whenever a collider
    // joins or leaves the list, which makes the pass start again from a full scan; `hierarchy_epoch`
    // whenever an object's activity or parent may have changed.
    const std::vector<Pair>& run(const std::vector<Collider*>& colliders, std::uint64_t list_epoch,
                                 std::uint64_t hierarchy_epoch);

    // A collider's place this frame, worked out once however many pairs it is in.
    struct Place {
        Collider* collider = nullptr;
        const GameObject* owner = nullptr;
        bool active = false;
        bool trigger = false;
        bool is_3d = false;
        std::uint32_t category = 0, mask = 0;
        Collider2D::World2D shape2{};
        Collider3D::World3D shape3{};
        // A sphere (a circle for 2D, z = 0) holding the whole shape, a little larger than needed, so a
        // pair whose spheres are apart cannot overlap and skips the exact test.
        double c[3] = {0, 0, 0};
        double bound = 0;
        // What the shape was worked out from: the object's world matrix (by its serial) and the
        // collider's own fields. While both stand still the shape is the same, so it is not worked out.
        bool shaped = false;
        std::uint64_t matrix_serial = 0;
        float key[8] = {};
    };

private:
    using IndexPair = std::pair<std::uint32_t, std::uint32_t>;
    struct SweepItem {
        double at = 0;     // the centre along the axis
        double reach = 0;  // half the interval
        std::size_t index = 0;
    };
    // The triggers of one kind sorted along one axis, for the colliders that moved to look up.
    struct TriggerIndex {
        int axis = 0;
        double widest = 0;
        std::vector<SweepItem> items;
        // The bounding sphere of each item (as in its place), beside it for the look-ups' first test.
        struct Sphere {
            double c[3];
            double bound;
        };
        std::vector<Sphere> spheres;
    };

    void full_scan();
    bool update_moved();
    void build_trigger_index(int kind);
    void consider(std::size_t a, std::size_t b, std::vector<IndexPair>& out) const;

    std::vector<Place> placed_;
    std::vector<char> moved_, was_trigger_;  // moved_ is all zero between frames
    // The colliders whose objects were active when activity last changed.
    std::vector<std::size_t> live_;
    std::uint64_t live_hierarchy_epoch_ = 0;
    std::vector<std::size_t> moved_list_;
    std::vector<IndexPair> index_pairs_, kept_, fresh_;
    std::vector<Pair> pairs_;
    std::uint64_t list_epoch_ = 0;
    bool has_last_ = false;
    bool has_trigger_[2] = {false, false};  // by kind: 2D, 3D
    TriggerIndex trigger_index_[2];
    bool trigger_index_valid_[2] = {false, false};
    // The full scan's per-kind order of last frame: the sort has little to do.
    std::vector<std::size_t> sweep_[2];
    std::vector<SweepItem> items_;
    std::vector<char> listed_;
    std::vector<std::vector<std::size_t>> per_trigger_;
};

}  // namespace zel
