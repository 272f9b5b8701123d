// The text setters: every number the game shows is written through these, so each screen formats it
// the same way. Each one resets the box's first shown character and replaces its whole text.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zel {

class TextBox;
class Culture;

std::string style_span(std::string_view style, std::string_view content);  // "<S>content</S>"

// Short forms of amounts.
std::string short1(float x, const Culture& culture);  // >= 1,000,000: "nM"; >= 10,000: "nK"; else plain
std::string shortlong(std::int64_t n);  // > 999,999: n / 1,000,000 "M"; > 9,999: n / 1,000 "K"; else n

void SetTextos(TextBox& box, std::string_view text, std::string_view style);
void SetNUMBER(TextBox& box, std::int32_t n, std::string_view style, const Culture& culture);
void SetNUMBERLONG(TextBox& box, std::int64_t n, std::string_view style, const Culture& culture);
void Setpaytext(TextBox& box, std::int64_t n, std::string_view style);
void Setpaytextmaq8(TextBox& box, std::int32_t a, std::int32_t b, const Culture& culture);

}  // namespace zel
