// Which face "slot_all" shows when it next comes up: the lobby, or the machine stored in "V0017".
// The game session holds one for the run (a world service): the game's first scene opens on the
// lobby, the lobby turns it to the machine before it reloads the scene on one, and the slot screen's
// lobby button turns it back. Until the game opens its first scene, and in a world without one (a
// test building the slot screen alone), "slot_all" shows the machine.
#pragma once

namespace zel {

struct SlotAllView {
    enum class Face { Lobby, Machine };
    Face next = Face::Machine;
};

// The face a world's "slot_all" shows: its SlotAllView's, or the machine when it has none.
class World;
SlotAllView::Face slot_all_face(const World& world);
void set_slot_all_face(World& world, SlotAllView::Face face);

}  // namespace zel
