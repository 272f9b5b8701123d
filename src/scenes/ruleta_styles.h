// The wheel scene's text styles (table "ruleta"): the segment labels, the ticket counter, the title and
// the buttons.
#pragma once

namespace zel {

void set_ruleta_styles();

}  // namespace zel
