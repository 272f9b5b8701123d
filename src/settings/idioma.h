// The table of interface texts every popup and panel reads by index: 100 entries, 0..70 filled
// (entry 60 empty), the rest empty.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace zel {

inline constexpr int kTextTableSize = 100;
inline constexpr std::size_t kFilledTexts = 71;

const std::array<std::string, kTextTableSize>& IDIOMA();
// Text `index`; empty for an index outside the table.
const std::string& texto(int index);

}  // namespace zel
