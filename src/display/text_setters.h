// The text setters: every number the game shows is written through these, so each screen formats it
// the same way. Each one resets the box's first shown character to 0 and replaces its whole text; only
// SetTEXTOMASNUMBER2 and SetTEXTOMASNUMBER3 also change the box's text scale. Separators come from the
// culture passed in (the world's, through culture_of).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zel {

class TextBox;
class Culture;

// The coin glyph tag of the popup fonts, put before or after an amount.
inline constexpr std::string_view kCoinGlyph = "<coin>A</coin>";

std::string style_span(std::string_view style, std::string_view content);  // "<S>content</S>"

// Short forms of amounts.
// >= 1,000,000: x / 1,000,000 "M"; >= 10,000: x / 1,000 "K"; else x; in the culture's shortest text.
std::string short1(float x, const Culture& culture);
// The same with the "K" from 1,000 on: 2,500 reads "2.5K", 5,000,000 "5M".
std::string short2(float x, const Culture& culture);
// Whole thousands and millions, cut toward zero: > 999,999: n / 1,000,000 "M"; > 9,999: n / 1,000 "K";
// else the digits (12,345 reads "12K", 9,999 "9999").
std::string short3(std::int32_t n);
std::string shortlong(std::int64_t n);  // short3 on a 64-bit amount
// Gains and losses shown by their size: by the length c of x's shortest text, c = 4, 5, 6 give
// x / 1,000 with 2, 1, 0 decimals and "K"; c = 7, 8 give x / 1,000,000 with 2, 1 decimals and "M";
// c of 1 to 3 gives x itself; 9 or more gives whole millions and "M". 1,234 reads "1.23K".
std::string profit(float x, const Culture& culture);

// The coin counter's amount: the balance grouped, every digit, while its plain text (sign included) has
// up to 11 characters; beyond that it would not fit the counter at any readable size, so it shows whole
// millions, cut toward zero, grouped and followed by "M" (1,234,567,890,123 reads "1,234,567M").
std::string coin_counter_amount(std::int64_t n, const Culture& culture);
// Text scale of the coin counter by the length of the balance's plain text (sign included):
// 1-4: 0.35, 5-6: 0.30, 7-8: 0.27, 9: 0.22, 10-14: 0.20 (from 12 on in millions), 15-16: 0.18,
// 17 or more: 0.15 - so that every 64-bit balance stays inside the counter.
float coin_counter_scale(std::int64_t n);
// Text scale of a small label by the length of n's digits (sign included):
// 1-4: 0.07, 5-6: 0.055, 7-8: 0.04, 9 or more: 0.035.
float small_label_scale(std::int32_t n);

// <S>text</S>. SetSRING and Setneon are the same setter under the names other screens call it by.
void SetTextos(TextBox& box, std::string_view text, std::string_view style);
void SetSRING(TextBox& box, std::string_view text, std::string_view style);
void Setneon(TextBox& box, std::string_view text, std::string_view style);
// <win>text</win>: a win banner's amount.
void Setwin(TextBox& box, std::string_view text);

// <S>grouped n</S>.
void SetNUMBER(TextBox& box, std::int32_t n, std::string_view style, const Culture& culture);
void SetNUMBERLONG(TextBox& box, std::int64_t n, std::string_view style, const Culture& culture);
// <S>short3(n)</S>.
void SetNUMBER2(TextBox& box, std::int32_t n, std::string_view style);
// coin glyph + <S>grouped n + " " + text</S>.
void SetNUMBERMASTEXTO(TextBox& box, std::int32_t n, std::string_view text, std::string_view style,
                       const Culture& culture);
// <S>x + " " + text</S>, x grouped with no decimals above 10,000, else with two.
void SetNUMBERMASTEXTO2(TextBox& box, float x, std::string_view text, std::string_view style,
                        const Culture& culture);
// <S>text + grouped n</S>.
void SetTEXTOMASNUMBER(TextBox& box, std::int32_t n, std::string_view text, std::string_view style,
                       const Culture& culture);
// The coin counter: <S>@ + coin_counter_amount(n)</S> ("@" is the coin glyph of the neon fonts), at the
// coin-counter scale.
void SetTEXTOMASNUMBER2(TextBox& box, std::int64_t n, std::string_view style, const Culture& culture);
// <S>text + grouped n</S> at the small-label scale.
void SetTEXTOMASNUMBER3(TextBox& box, std::int32_t n, std::string_view text, std::string_view style,
                        const Culture& culture);
// pos 0: coin glyph before the span of grouped n; any other pos: after it.
void SetNUMBERMONEDA(TextBox& box, std::int32_t n, int pos, std::string_view style, const Culture& culture);
// <S>text + sign + grouped |n| + text1</S>.
void Set_tx_nun_tx(TextBox& box, std::string_view text, std::int32_t n, std::string_view text1,
                   std::string_view style, const Culture& culture);
// <S>text + sign + profit(|n|) + text1</S>.
void Set_tx_conun_tx(TextBox& box, std::string_view text, std::int64_t n, std::string_view text1,
                     std::string_view style, const Culture& culture);
// <S>$ + short2(n)</S>: a bet ("$999", "$1K").
void Setdenom(TextBox& box, std::int32_t n, std::string_view style, const Culture& culture);
// <S>shortlong(n)</S>: a paytable value.
void Setpaytext(TextBox& box, std::int64_t n, std::string_view style);
// Machine 8's two paytable values on two lines, each in its own <paytable8> span, in short1 form.
void Setpaytextmaq8(TextBox& box, std::int32_t a, std::int32_t b, const Culture& culture);
// <S>short3(n) written one character per line, each followed by a line break</S>.
void SetTexto_ruleta(TextBox& box, std::int32_t n, std::string_view style);

}  // namespace zel
