// The style table "torneo" of the tournament panel and its tab.
#pragma once

namespace zel {

void set_torneo_styles();

}  // namespace zel
