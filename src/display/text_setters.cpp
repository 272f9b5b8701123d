#include "display/text_setters.h"

#include "engine/culture.h"
#include "engine/render_components.h"

namespace zel {
namespace {

void put(TextBox& box, std::string text) {
    box.first_visible_char = 0;
    box.text = std::move(text);
}

}  // namespace

std::string style_span(std::string_view style, std::string_view content) {
    std::string s;
    s.reserve(content.size() + 2 * style.size() + 5);
    s.append("<").append(style).append(">").append(content).append("</").append(style).append(">");
    return s;
}

std::string short1(float x, const Culture& culture) {
    if (x >= 1000000.0f) return culture.plain(x / 1000000.0f) + "M";
    if (x >= 10000.0f) return culture.plain(x / 1000.0f) + "K";
    return culture.plain(x);
}

std::string shortlong(std::int64_t n) {
    if (n > 999999) return std::to_string(n / 1000000) + "M";
    if (n > 9999) return std::to_string(n / 1000) + "K";
    return std::to_string(n);
}

void SetTextos(TextBox& box, std::string_view text, std::string_view style) { put(box, style_span(style, text)); }

void SetNUMBER(TextBox& box, std::int32_t n, std::string_view style, const Culture& culture) {
    put(box, style_span(style, culture.grouped(n)));
}

void SetNUMBERLONG(TextBox& box, std::int64_t n, std::string_view style, const Culture& culture) {
    put(box, style_span(style, culture.grouped(n)));
}

void Setpaytext(TextBox& box, std::int64_t n, std::string_view style) { put(box, style_span(style, shortlong(n))); }

void Setpaytextmaq8(TextBox& box, std::int32_t a, std::int32_t b, const Culture& culture) {
    put(box, style_span("paytable8", short1(static_cast<float>(a), culture)) + "\n" +
                 style_span("paytable8", short1(static_cast<float>(b), culture)));
}

}  // namespace zel
