// The text styles of the slot screen.
#pragma once

namespace zel {

void set_slot_styles();  // fills the style table "slot"

}  // namespace zel
