// Driver commands of the gift box, the coupon popups and rate-us: typing into the focused text field,
// the gifts waiting, the coupon rewards owed and the addresses the popups opened.
#pragma once

namespace zel {

class Driver;
class HeadlessPlatform;

void add_gift_coupon_commands(Driver& driver, HeadlessPlatform& platform);

}  // namespace zel
