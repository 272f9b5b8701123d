// A 64-bit digest of what a world holds, so a scripted run can be pinned to one value and a change of
// play shows at once. It reads, in the order the objects were made, each root and then its children
// depth first: every scene object's name, tag, layer, active flag and number of children; its local
// position, rotation and scale; each component's enabled flag; the fields of behaviours that report
// them (Inspectable); the text of text boxes, the picture and colour of sprite renderers and the size of
// cameras. Then the frame count and the world's random stream. Templates are left out.
//
// The value is the same on every run and platform for the same state: no memory address or hash-table
// order goes in, numbers go in byte by byte in a fixed order, and floats are rounded to a grid of 1/4096
// first, so the last bit of a sine (which maths libraries may round differently) or of a regrouped sum
// almost never counts as a change.
#pragma once

#include <cstdint>

namespace zel {

class World;

std::uint64_t state_hash(const World& world);

}  // namespace zel
