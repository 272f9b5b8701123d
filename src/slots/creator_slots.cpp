/*
 * Arranges the reels of the open machine from one of three fixed layouts. layout_of() picks the
 * layout by the machine's reel set, and moverSlot() applies it to the holders, front layers,
 * wheels and sensor frames, then gives the reel count to SLOT. Objects that are not set are
 * skipped.
 */
#include "slots/creator_slots.h"

#include "engine/game_object.h"
#include "slots/rules/machine_catalogue.h"
#include "slots/slot_1.h"

namespace zel {
namespace {

// The arrays have four entries even for three reels; the fourth is still applied to the hidden
// holder, so it needs a harmless value.
struct ReelLayout {
    int reels;
    std::array<float, 4> x;
    float y, z;
    std::array<float, 4> size;
    Vec3 front;
    Vec3 wheel;  // reels 1-2; reels 3-4 mirror it horizontally
};

// The layouts are static, so the returned reference outlives the call. ReelSet::Three leaves the
// switch and shares the final return.
const ReelLayout& layout_of(int id) {
    static const ReelLayout three{3,
                                  {-1.639f, 0.035f, 1.705f, 0},
                                  0.24f,
                                  1.61f,
                                  {1.281f, 1.281f, 1.281f, 1.281f},
                                  {0.6f, 0.6f, 0.6f},
                                  {0.6f, 0.6f, 0.6f}};
    static const ReelLayout five{4,
                                 {-1.86f, -0.48f, 0.88f, 2.06f},
                                 0.245f,
                                 0.77f,
                                 {1.05f, 1.05f, 1.05f, 0.8f},
                                 {0.6f, 0.6f, 0.6f},
                                 {0.6f, 0.6f, 0.6f}};
    static const ReelLayout eight{4,
                                  {-1.82f, -0.592f, 0.636f, 1.872f},
                                  0.245f,
                                  0.77f,
                                  {1.05f, 1.05f, 1.05f, 1.05f},
                                  {0.55f, 0.85f, 0.6f},
                                  {0.55f, 0.7f, 0.6f}};
    switch (machine_traits(id).reel_set) {
        case ReelSet::ThreeAndMultiplier:
            return five;
        case ReelSet::Four:
            return eight;
        case ReelSet::Three:
            break;
    }
    return three;
}

}  // namespace

void CREATOR_SLOTS::moverSlot(int id) {
    const ReelLayout& l = layout_of(id);
    for (std::size_t r = 0; r < 4; ++r) {
        const bool shown = static_cast<int>(r) < l.reels;
        if (holders[r]) {
            // Set for all four holders, so a reel hidden by one machine comes back when a
            // four-reel machine opens.
            holders[r]->set_active(shown);
            holders[r]->transform().set_local_position({l.x[r], l.y, l.z});
            holders[r]->transform().set_local_scale({l.size[r], l.size[r], l.size[r]});
        }
        if (fronts[r]) fronts[r]->transform().set_local_scale(l.front);
        // A copy, because the mirroring below must not alter the shared layout. With a wheel x of
        // 0.55, reels 1-2 get 0.55 and reels 3-4 get -0.55.
        Vec3 w = l.wheel;
        if (r >= 2) w.x = -w.x;
        if (wheels[r]) wheels[r]->transform().set_local_scale(w);
        // Takes the mirrored scale as well, so the sensors stay matched to their wheel.
        if (sensor_frames[r]) sensor_frames[r]->transform().set_local_scale(w);
    }
    if (SLOT) SLOT->N_SLOTS = l.reels;
}

}  // namespace zel
