// The device culture: number separators and the general date-and-time text, with its parser, and the
// number forms every screen uses (grouped, grouped2, f0/f1/f2, plain). en-US is the default.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "engine/date_time.h"

namespace zel {

class Culture {
public:
    // en-US: group ",", decimal ".", dates "M/d/yyyy h:mm:ss tt" (e.g. "12/22/2026 11:21:54 PM").
    static Culture en_us();
    // A known culture by its name ("en-US", "en-GB", "de-DE", "fr-FR", "es-ES", "pt-BR", "it-IT", "ru-RU");
    // nothing for an unknown name. Letter case is ignored ("en-gb" finds en-GB).
    static std::optional<Culture> by_name(std::string_view name);
    // The names by_name knows, en-US first.
    static std::span<const std::string_view> known_names();

    const std::string& name() const { return name_; }
    const std::string& group_separator() const { return group_; }
    const std::string& decimal_separator() const { return decimal_; }

    // The general date-and-time text of this culture (date followed by long time). The year always has
    // four digits; a moment outside years 1..9999 is shown as the nearest end of that range.
    std::string format_date_time(DateTime t) const;
    // Reads what format_date_time writes; nothing when the text is not such a date. Accepts surrounding
    // whitespace, fields with or without their leading zeros (the year is taken as written: "26" is year
    // 26) and AM/PM in any letter case; rejects anything else, including impossible dates and times.
    std::optional<DateTime> parse_date_time(std::string_view text) const;

    // Number forms. Values round half away from zero in the fixed forms, like the platform's formatter.
    // The rounding looks at the exact binary value of the double, so 1.005 (stored as 1.00499999...)
    // gives "1.00" in f2 while 0.125 (exact) gives "0.13". A result that rounds to zero has no sign.
    // Not-a-number and infinities read "NaN", "Infinity" and "-Infinity".
    std::string grouped(std::int64_t n) const;  // 1,234,567
    std::string grouped(int n) const { return grouped(static_cast<std::int64_t>(n)); }
    std::string grouped(double x) const;              // rounded to whole, then grouped
    std::string grouped2(double x) const;             // 1,234.50
    std::string fixed(double x, int decimals) const;  // f0/f1/f2: no grouping, `decimals` (0..20) places
    // Shortest text that reads back as the same float: "2.5", "5", "98.765"; plain digits below 1e15,
    // "1E+15" style above. No grouping.
    std::string plain(float x) const;
    std::string plain(double x) const;        // the same for a double: plain(0.1) is "0.1"
    std::string plain(std::int64_t n) const;  // the digits, with a leading "-" when negative
    std::string plain(int n) const { return plain(static_cast<std::int64_t>(n)); }

private:
    std::string format_number(double x, int decimals, bool group) const;
    std::string group_digits(std::string_view digits) const;

    // A default-constructed Culture is en-US.
    std::string name_ = "en-US";
    std::string group_ = ",";
    std::string decimal_ = ".";
    // Date pattern pieces.
    char date_separator_ = '/';
    bool month_first_ = true;     // M/d/yyyy rather than d/M/yyyy
    bool pad_day_month_ = false;  // dd/MM rather than d/M
    bool twelve_hour_ = true;     // h:mm:ss tt rather than H:mm:ss
    bool pad_hour_ = false;       // hh / HH
};

// A stored date: the culture's general form (what the profile has always held) or, failing that, ISO
// 8601 (what the game server sends); nothing when it is neither.
std::optional<DateTime> read_date_text(const Culture& culture, std::string_view text);

class World;
// The culture the world runs in (its Culture service), or en-US when it has none.
const Culture& culture_of(const World& world);

}  // namespace zel
