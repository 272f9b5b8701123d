// The bonus games' short form of an amount of coins: 1,234 reads "1.23K", 12,345 "12.3K", 123,456
// "123K", then millions likewise, with the culture's decimal separator.
#pragma once

#include <cstdint>
#include <string>

namespace zel {

class Culture;

std::string short_amount(std::int64_t coins, const Culture& culture);

}  // namespace zel
