// Each machine's paytable art: beside every value box, the combination it pays, drawn with the
// machine's own symbol pictures, and the machine's feature symbols round the table.
#pragma once

#include "engine/world.h"

namespace zel {

class ORDENPAY;

// Builds one hidden group per machine under `table` (the paytable's frame) and hands them to `orden`,
// which shows the open machine's.
void build_paytable_art(World& world, GameObject& table, ORDENPAY& orden, int order);

}  // namespace zel
