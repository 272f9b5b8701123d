// The gift box (17), the coupon result and tournament message (18), the coupon entry (19) and rate-us
// (16): their objects and the coupon button the game server can reveal.
#pragma once

namespace zel {

class World;
class GameObject;
class LOAD_CARTEL;
class StyleTable;

// Builds the four popups under `holder` and wires them into the manager; gives the scene's coupon
// button (the object "COUPON", when the scene has one) its picture and its touch area.
void build_gift_coupon_popups(World& w, GameObject& holder, LOAD_CARTEL& popups);
// Their styles in the popups' table.
void fill_gift_coupon_styles(StyleTable& t);

}  // namespace zel
