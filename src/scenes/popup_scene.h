// The popups' objects: every popup of the popup manager with its texts and controls, the backdrop
// behind them, the menu with its seven entries and the buttons that open the menu and the level panel.
#pragma once

namespace zel {

class World;
class GameObject;
class LOAD_CARTEL;

// Builds the popups under the manager's object and wires them into it. `level_panel` is the object
// the slot screen's layout moves as its information panel (null off the slot screen: one is made);
// `hud` is the HUD's object, which carries the menu and level-panel buttons (null when there is none).
void build_popups(World& world, LOAD_CARTEL& popups, GameObject* level_panel, GameObject* hud);

// The popups' style table ("popups").
void set_popup_styles();

}  // namespace zel
