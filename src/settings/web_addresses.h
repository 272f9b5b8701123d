// The addresses the game opens outside itself: where the player writes to for support, and the game's
// listing in each store. Defaults of this build; a store build changes them here.
#pragma once

#include <string_view>

namespace zel::web_addresses {

inline constexpr std::string_view kSupportEmail = "support@zelvano.example";
inline constexpr std::string_view kStoreGooglePlay =
    "https://play.google.com/store/apps/details?id=com.zelvano.slots";
inline constexpr std::string_view kStoreAmazon =
    "https://www.amazon.com/gp/mas/dl/android?p=com.zelvano.slots";

}  // namespace zel::web_addresses
