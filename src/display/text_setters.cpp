#include "display/text_setters.h"

#include <string>

#include "engine/culture.h"
#include "engine/render_components.h"

namespace zel {
namespace {

void put(TextBox& box, std::string text) {
    box.first_visible_char = 0;
    box.text = std::move(text);
}

std::string open(std::string_view style) {
    return "<" + std::string(style) + ">";
}
std::string close(std::string_view style) {
    return "</" + std::string(style) + ">";
}

// The length of the shortest text of a whole number, sign included.
// The longest balance the coin counter shows with every digit; 12 grouped digits overflow it at 0.20.
constexpr std::size_t kCoinCounterFullLength = 11;

std::size_t digits_with_sign(std::int64_t n) {
    return std::to_string(n).size();
}

}  // namespace

std::string style_span(std::string_view style, std::string_view content) {
    std::string s;
    s.reserve(content.size() + 2 * style.size() + 5);
    s.append("<").append(style).append(">").append(content).append("</").append(style).append(">");
    return s;
}

// The divisions stay in single precision, so the shortest text is that of the float quotient
// ("2.5K", not the double's "2.5000001K").
std::string short1(float x, const Culture& culture) {
    if (x >= 1000000.0f) return culture.plain(x / 1000000.0f) + "M";
    if (x >= 10000.0f) return culture.plain(x / 1000.0f) + "K";
    return culture.plain(x);
}

std::string short2(float x, const Culture& culture) {
    if (x >= 1000000.0f) return culture.plain(x / 1000000.0f) + "M";
    if (x >= 1000.0f) return culture.plain(x / 1000.0f) + "K";
    return culture.plain(x);
}

std::string short3(std::int32_t n) {
    return shortlong(n);
}

std::string shortlong(std::int64_t n) {
    if (n > 999999) return std::to_string(n / 1000000) + "M";
    if (n > 9999) return std::to_string(n / 1000) + "K";
    return std::to_string(n);
}

std::string profit(float x, const Culture& culture) {
    const std::size_t c = culture.plain(x).size();
    const float thousands = x / 1000.0f;
    const float millions = x / 1000000.0f;
    switch (c) {
        case 4:
            return culture.fixed(thousands, 2) + "K";
        case 5:
            return culture.fixed(thousands, 1) + "K";
        case 6:
            return culture.fixed(thousands, 0) + "K";
        case 7:
            return culture.fixed(millions, 2) + "M";
        case 8:
            return culture.fixed(millions, 1) + "M";
        default:
            break;
    }
    if (c < 5) return culture.plain(x);
    return culture.fixed(millions, 0) + "M";
}

float coin_counter_scale(std::int64_t n) {
    const std::size_t c = digits_with_sign(n);
    if (c <= 4) return 0.35f;
    if (c <= 6) return 0.30f;
    if (c <= 8) return 0.27f;
    if (c == 9) return 0.22f;
    if (c <= 14) return 0.20f;
    if (c <= 16) return 0.18f;
    return 0.15f;
}

std::string coin_counter_amount(std::int64_t n, const Culture& culture) {
    if (digits_with_sign(n) <= kCoinCounterFullLength) return culture.grouped(n);
    return culture.grouped(n / 1'000'000) + "M";
}

float small_label_scale(std::int32_t n) {
    const std::size_t c = digits_with_sign(n);
    if (c <= 4) return 0.07f;
    if (c <= 6) return 0.055f;
    if (c <= 8) return 0.04f;
    return 0.035f;
}

void SetTextos(TextBox& box, std::string_view text, std::string_view style) {
    put(box, style_span(style, text));
}
void SetSRING(TextBox& box, std::string_view text, std::string_view style) {
    SetTextos(box, text, style);
}
void Setneon(TextBox& box, std::string_view text, std::string_view style) {
    SetTextos(box, text, style);
}
void Setwin(TextBox& box, std::string_view text) {
    put(box, style_span("win", text));
}

void SetNUMBER(TextBox& box, std::int32_t n, std::string_view style, const Culture& culture) {
    put(box, style_span(style, culture.grouped(n)));
}

void SetNUMBERLONG(TextBox& box, std::int64_t n, std::string_view style, const Culture& culture) {
    put(box, style_span(style, culture.grouped(n)));
}

void SetNUMBER2(TextBox& box, std::int32_t n, std::string_view style) {
    put(box, style_span(style, short3(n)));
}

void SetNUMBERMASTEXTO(TextBox& box, std::int32_t n, std::string_view text, std::string_view style,
                       const Culture& culture) {
    put(box,
        std::string(kCoinGlyph) + open(style) + culture.grouped(n) + " " + std::string(text) + close(style));
}

void SetNUMBERMASTEXTO2(TextBox& box, float x, std::string_view text, std::string_view style,
                        const Culture& culture) {
    const double v = x;
    const std::string amount = x > 10000.0f ? culture.grouped(v) : culture.grouped2(v);
    put(box, open(style) + amount + " " + std::string(text) + close(style));
}

void SetTEXTOMASNUMBER(TextBox& box, std::int32_t n, std::string_view text, std::string_view style,
                       const Culture& culture) {
    put(box, open(style) + std::string(text) + culture.grouped(n) + close(style));
}

void SetTEXTOMASNUMBER2(TextBox& box, std::int64_t n, std::string_view style, const Culture& culture) {
    put(box, open(style) + "@" + coin_counter_amount(n, culture) + close(style));
    box.text_scale = coin_counter_scale(n);
}

void SetTEXTOMASNUMBER3(TextBox& box, std::int32_t n, std::string_view text, std::string_view style,
                        const Culture& culture) {
    put(box, open(style) + std::string(text) + culture.grouped(n) + close(style));
    box.text_scale = small_label_scale(n);
}

void SetNUMBERMONEDA(TextBox& box, std::int32_t n, int pos, std::string_view style, const Culture& culture) {
    const std::string span = style_span(style, culture.grouped(n));
    put(box, pos == 0 ? std::string(kCoinGlyph) + span : span + std::string(kCoinGlyph));
}

void Set_tx_nun_tx(TextBox& box, std::string_view text, std::int32_t n, std::string_view text1,
                   std::string_view style, const Culture& culture) {
    // Through 64 bits, so the most negative amount has a size too.
    const std::int64_t size = n < 0 ? -static_cast<std::int64_t>(n) : n;
    put(box, open(style) + std::string(text) + (n < 0 ? "-" : "") + culture.grouped(size) +
                 std::string(text1) + close(style));
}

void Set_tx_conun_tx(TextBox& box, std::string_view text, std::int64_t n, std::string_view text1,
                     std::string_view style, const Culture& culture) {
    // The size as a real number: the most negative int64 has no positive counterpart.
    const double size = n < 0 ? -static_cast<double>(n) : static_cast<double>(n);
    put(box, open(style) + std::string(text) + (n < 0 ? "-" : "") +
                 profit(static_cast<float>(size), culture) + std::string(text1) + close(style));
}

void Setdenom(TextBox& box, std::int32_t n, std::string_view style, const Culture& culture) {
    put(box, style_span(style, "$" + short2(static_cast<float>(n), culture)));
}

void Setpaytext(TextBox& box, std::int64_t n, std::string_view style) {
    put(box, style_span(style, shortlong(n)));
}

void Setpaytextmaq8(TextBox& box, std::int32_t a, std::int32_t b, const Culture& culture) {
    put(box, style_span("paytable8", short1(static_cast<float>(a), culture)) + "\n" +
                 style_span("paytable8", short1(static_cast<float>(b), culture)));
}

void SetTexto_ruleta(TextBox& box, std::int32_t n, std::string_view style) {
    std::string lines;
    for (char c : short3(n)) {
        lines += c;
        lines += '\n';
    }
    put(box, style_span(style, lines));
}

}  // namespace zel
