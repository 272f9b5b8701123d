/*
 * Reads and sets the next face through the world's service; without one, reads give Machine and
 * writes do nothing.
 */
#include "lobby/slot_all_view.h"

#include "engine/world.h"

namespace zel {

SlotAllView::Face slot_all_face(const World& world) {
    const SlotAllView* v = world.service<SlotAllView>();
    return v ? v->next : SlotAllView::Face::Machine;
}

void set_slot_all_face(World& world, SlotAllView::Face face) {
    if (SlotAllView* v = world.service<SlotAllView>()) v->next = face;
}

}  // namespace zel
