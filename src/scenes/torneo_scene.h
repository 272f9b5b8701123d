// The tournament panel and its folded tab in "slot_all": popup objects 11 (the tab) and 12 (the
// panel, on the floating object the slot controller moves with the orientation).
#pragma once

namespace zel {

class World;
class LOAD_CARTEL;
class SLOT_C;
class TORNEO_RANKING;

TORNEO_RANKING& build_torneo(World& w, LOAD_CARTEL& popups, SLOT_C& slotc);

}  // namespace zel
