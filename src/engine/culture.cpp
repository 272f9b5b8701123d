// The known cultures, their number forms and their general date-and-time text and parser.
#include "engine/culture.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

#include "engine/world.h"

namespace zel {
namespace {

struct CultureInfo {
    std::string_view name, group, decimal;
    char date_separator;
    bool month_first, pad_day_month, twelve_hour, pad_hour;
};

// fr-FR groups with U+202F (narrow no-break space): that is what current CLDR data, and so the ICU-based
// platforms, write; the older U+00A0 remains only in legacy tables. Either keeps a number on one line.
constexpr std::string_view kNarrowNbsp = "\xE2\x80\xAF";
constexpr std::string_view kNbsp = "\xC2\xA0";

constexpr std::array<CultureInfo, 8> kCultures{{
    {"en-US", ",", ".", '/', true, false, true, false},          // M/d/yyyy h:mm:ss tt
    {"en-GB", ",", ".", '/', false, true, false, true},          // dd/MM/yyyy HH:mm:ss
    {"de-DE", ".", ",", '.', false, true, false, true},          // dd.MM.yyyy HH:mm:ss
    {"fr-FR", kNarrowNbsp, ",", '/', false, true, false, true},  // dd/MM/yyyy HH:mm:ss
    {"es-ES", ".", ",", '/', false, false, false, false},        // d/M/yyyy H:mm:ss
    {"pt-BR", ".", ",", '/', false, true, false, true},          // dd/MM/yyyy HH:mm:ss
    {"it-IT", ".", ",", '/', false, true, false, true},          // dd/MM/yyyy HH:mm:ss
    {"ru-RU", kNbsp, ",", '.', false, true, false, false},       // dd.MM.yyyy H:mm:ss
}};

constexpr std::array<std::string_view, kCultures.size()> kNames = [] {
    std::array<std::string_view, kCultures.size()> names{};
    for (std::size_t i = 0; i < kCultures.size(); ++i) names[i] = kCultures[i].name;
    return names;
}();

constexpr char ascii_lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool equal_ignoring_case(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (ascii_lower(a[i]) != ascii_lower(b[i])) return false;
    }
    return true;
}

// ---- Numbers ----

std::string non_finite_text(double x) {
    if (std::isnan(x)) return "NaN";
    return x < 0 ? "-Infinity" : "Infinity";
}

// Exact decimal digits of a finite |x| >= 0, rounded to `decimals` places with ties away from zero.
// Returns the integer digits and the fraction digits.
struct DecimalDigits {
    std::string whole, fraction;
};

DecimalDigits round_exact(double magnitude, int decimals) {
    // A double has at most 53 - exponent binary fraction digits, and each gives one decimal digit, so
    // this precision makes to_chars write the exact value and the rounding below sees every digit.
    int exponent = 0;
    std::frexp(magnitude, &exponent);
    int precision = std::max(decimals + 1, std::min(53 - exponent, 1074));
    std::array<char, 1500> buf{};  // 309 integer digits + point + 1074 fraction digits at most
    auto res =
        std::to_chars(buf.data(), buf.data() + buf.size(), magnitude, std::chars_format::fixed, precision);
    std::string_view text(buf.data(), static_cast<std::size_t>(res.ptr - buf.data()));
    std::size_t point = text.find('.');
    std::string digits(text.substr(0, point));
    digits.append(text.substr(point + 1, static_cast<std::size_t>(decimals)));
    if (text[point + 1 + static_cast<std::size_t>(decimals)] >= '5') {
        std::size_t i = digits.size();
        while (i > 0 && digits[i - 1] == '9') digits[--i] = '0';
        if (i == 0) {
            digits.insert(digits.begin(), '1');
            ++point;
        } else {
            ++digits[i - 1];
        }
    }
    return {digits.substr(0, point), digits.substr(point)};
}

template <typename T>
std::string shortest_text(T x) {
    if (!std::isfinite(x)) return non_finite_text(static_cast<double>(x));
    if (x == 0) return "0";       // no "-0"
    std::array<char, 400> buf{};  // a double's longest fixed form is 309 integer digits
    auto format =
        std::fabs(x) < static_cast<T>(1e15) ? std::chars_format::fixed : std::chars_format::scientific;
    auto res = std::to_chars(buf.data(), buf.data() + buf.size(), x, format);
    std::string text(buf.data(), res.ptr);
    for (char& c : text) {
        if (c == 'e') c = 'E';
    }
    return text;
}

// ---- Dates ----

constexpr bool is_space(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

std::string_view trim(std::string_view s) {
    while (!s.empty() && is_space(s.front())) s.remove_prefix(1);
    while (!s.empty() && is_space(s.back())) s.remove_suffix(1);
    return s;
}

void append_number(std::string& out, int value, int width) {
    std::array<char, 16> buf{};
    auto res = std::to_chars(buf.data(), buf.data() + buf.size(), value);
    auto len = static_cast<int>(res.ptr - buf.data());
    if (len < width) out.append(static_cast<std::size_t>(width - len), '0');
    out.append(buf.data(), res.ptr);
}

// Reads the text the formatter writes one piece at a time; each piece is false when the text differs.
class Reader {
public:
    explicit Reader(std::string_view s) : s_(s) {}

    bool literal(char c) {
        if (s_.empty() || s_.front() != c) return false;
        s_.remove_prefix(1);
        return true;
    }
    // 1..max_digits ASCII digits. A longer run is left for the next piece, which then fails on it.
    bool number(int max_digits, int& out) {
        int value = 0, n = 0;
        while (n < max_digits && !s_.empty() && s_.front() >= '0' && s_.front() <= '9') {
            value = value * 10 + (s_.front() - '0');
            s_.remove_prefix(1);
            ++n;
        }
        out = value;
        return n > 0;
    }
    // "AM" or "PM" in any case; sets pm.
    bool meridiem(bool& pm) {
        if (s_.size() < 2 || ascii_lower(s_[1]) != 'm') return false;
        char first = ascii_lower(s_[0]);
        if (first != 'a' && first != 'p') return false;
        pm = first == 'p';
        s_.remove_prefix(2);
        return true;
    }
    bool at_end() const { return s_.empty(); }

private:
    std::string_view s_;
};

constexpr DateTime kFirstMoment = DateTime::from_seconds(0);
constexpr DateTime kLastMoment = DateTime::from_seconds(315537897599);  // 9999-12-31 23:59:59

}  // namespace

Culture Culture::en_us() {
    return Culture();
}

std::optional<Culture> Culture::by_name(std::string_view name) {
    for (const CultureInfo& info : kCultures) {
        if (!equal_ignoring_case(name, info.name)) continue;
        Culture c;
        c.name_ = info.name;
        c.group_ = info.group;
        c.decimal_ = info.decimal;
        c.date_separator_ = info.date_separator;
        c.month_first_ = info.month_first;
        c.pad_day_month_ = info.pad_day_month;
        c.twelve_hour_ = info.twelve_hour;
        c.pad_hour_ = info.pad_hour;
        return c;
    }
    return std::nullopt;
}

std::span<const std::string_view> Culture::known_names() {
    return kNames;
}

// ---- Numbers ----

std::string Culture::group_digits(std::string_view digits) const {
    std::string out;
    out.reserve(digits.size() + digits.size() / 3 * group_.size());
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) out += group_;
        out += digits[i];
    }
    return out;
}

std::string Culture::format_number(double x, int decimals, bool group) const {
    if (!std::isfinite(x)) return non_finite_text(x);
    decimals = std::clamp(decimals, 0, 20);
    DecimalDigits d = round_exact(std::fabs(x), decimals);
    bool zero = d.whole.find_first_not_of('0') == std::string::npos &&
                d.fraction.find_first_not_of('0') == std::string::npos;
    std::string out = std::signbit(x) && !zero ? "-" : "";
    out += group ? group_digits(d.whole) : d.whole;
    if (decimals > 0) out += decimal_ + d.fraction;
    return out;
}

std::string Culture::grouped(std::int64_t n) const {
    // Through the unsigned magnitude so that the most negative int64 has a positive counterpart.
    std::uint64_t magnitude = n < 0 ? 0 - static_cast<std::uint64_t>(n) : static_cast<std::uint64_t>(n);
    std::array<char, 24> buf{};
    auto res = std::to_chars(buf.data(), buf.data() + buf.size(), magnitude);
    std::string out = n < 0 ? "-" : "";
    return out + group_digits(std::string_view(buf.data(), static_cast<std::size_t>(res.ptr - buf.data())));
}

std::string Culture::grouped(double x) const {
    return format_number(x, 0, true);
}
std::string Culture::grouped2(double x) const {
    return format_number(x, 2, true);
}
std::string Culture::fixed(double x, int decimals) const {
    return format_number(x, decimals, false);
}

std::string Culture::plain(float x) const {
    std::string text = shortest_text(x);
    std::size_t point = text.find('.');
    return point == std::string::npos ? text : text.replace(point, 1, decimal_);
}

std::string Culture::plain(double x) const {
    std::string text = shortest_text(x);
    std::size_t point = text.find('.');
    return point == std::string::npos ? text : text.replace(point, 1, decimal_);
}

std::string Culture::plain(std::int64_t n) const {
    std::array<char, 24> buf{};
    auto res = std::to_chars(buf.data(), buf.data() + buf.size(), n);
    return std::string(buf.data(), res.ptr);
}

// ---- Dates ----

std::string Culture::format_date_time(DateTime t) const {
    CivilTime c = std::clamp(t, kFirstMoment, kLastMoment).civil();
    int dm_width = pad_day_month_ ? 2 : 1;
    std::string out;
    out.reserve(24);
    append_number(out, month_first_ ? c.month : c.day, dm_width);
    out += date_separator_;
    append_number(out, month_first_ ? c.day : c.month, dm_width);
    out += date_separator_;
    append_number(out, c.year, 4);
    out += ' ';
    int hour = twelve_hour_ ? (c.hour % 12 == 0 ? 12 : c.hour % 12) : c.hour;
    append_number(out, hour, pad_hour_ ? 2 : 1);
    out += ':';
    append_number(out, c.minute, 2);
    out += ':';
    append_number(out, c.second, 2);
    if (twelve_hour_) out += c.hour < 12 ? " AM" : " PM";
    return out;
}

std::optional<DateTime> Culture::parse_date_time(std::string_view text) const {
    Reader r(trim(text));
    int first = 0, second = 0;
    CivilTime c;
    if (!r.number(2, first) || !r.literal(date_separator_) || !r.number(2, second) ||
        !r.literal(date_separator_) || !r.number(4, c.year) || !r.literal(' ') || !r.number(2, c.hour) ||
        !r.literal(':') || !r.number(2, c.minute) || !r.literal(':') || !r.number(2, c.second)) {
        return std::nullopt;
    }
    if (twelve_hour_) {
        bool pm = false;
        if (!r.literal(' ') || !r.meridiem(pm) || c.hour < 1 || c.hour > 12) return std::nullopt;
        c.hour = c.hour % 12 + (pm ? 12 : 0);
    }
    if (!r.at_end()) return std::nullopt;
    c.month = month_first_ ? first : second;
    c.day = month_first_ ? second : first;
    if (!is_valid(c)) return std::nullopt;
    return DateTime::from_civil(c);
}

const Culture& culture_of(const World& world) {
    static const Culture fallback = Culture::en_us();
    const Culture* c = world.service<Culture>();
    return c ? *c : fallback;
}

std::optional<DateTime> read_date_text(const Culture& culture, std::string_view text) {
    if (auto t = culture.parse_date_time(text)) return t;
    return parse_iso_date_time(text);
}

}  // namespace zel
