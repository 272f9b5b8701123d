/*
 * Converts single JSON values to C++ types without throwing on a bad one. Each reader checks the
 * JSON type first, then converts, and reports failure through absent() with one of the constants
 * below. Numbers sent as text go through the strict parsers of number_text, while the two
 * whole-number readers for JSON numbers share the whole_number template. A text "5" is therefore
 * refused by read_number_int, and a number 5 by read_text_int.
 */
#include "protocol/answer_value.h"

#include <cmath>
#include <limits>

#include "protocol/number_text.h"

namespace zel::protocol {

namespace {

// Checked keeps only a view of its reason, so reasons must be texts that outlive every result, as
// these constants do.
constexpr std::string_view kNotText = "not a text";
constexpr std::string_view kNotNumber = "not a number";
constexpr std::string_view kNotTruth = "not true or false";
constexpr std::string_view kNoInteger = "text does not hold a whole number in range";
constexpr std::string_view kNoDecimal = "text does not hold a decimal number";
constexpr std::string_view kOutOfRange = "number out of range";

template <class T>
Checked<T> absent(std::string_view why) {
    return Checked<T>{std::nullopt, why};
}

// The library stores a number as unsigned, signed or floating, and each form needs its own range
// check before the cast to T.
template <class T>
Checked<T> whole_number(const Json& v) {
    if (v.is_number_integer()) {
        // Covers both signed and unsigned storage; compare in the widest form that keeps the sign.
        if (v.is_number_unsigned()) {
            const auto u = v.get<std::uint64_t>();
            // For a 32-bit T, 3000000000 is above 2147483647 and is refused here instead of
            // wrapping to a negative number.
            if (u > static_cast<std::uint64_t>(std::numeric_limits<T>::max())) return absent<T>(kOutOfRange);
            return {static_cast<T>(u), {}};
        }
        const auto i = v.get<std::int64_t>();
        // With a 64-bit T each signed value already fits, so the comparison is compiled only for
        // narrower targets.
        if constexpr (sizeof(T) < sizeof(std::int64_t)) {
            if (i < std::numeric_limits<T>::min() || i > std::numeric_limits<T>::max())
                return absent<T>(kOutOfRange);
        }
        return {static_cast<T>(i), {}};
    }
    if (v.is_number_float()) {
        // Truncating before the check lets 2147483647.9 read as 2147483647 for a 32-bit T, and
        // -0.5 read as 0.
        const double d = std::trunc(v.get<double>());
        // The upper bound is exclusive: 2^63 is representable as a double but not as an int64.
        const double lo = static_cast<double>(std::numeric_limits<T>::min());
        // Negating the minimum gives exactly 2^31 or 2^63. Converting the 64-bit maximum to double
        // would instead round it up to 2^63.
        const double hi = -lo;
        // This must precede the cast, because casting a NaN or an out-of-range double to an
        // integer is undefined behaviour.
        if (!std::isfinite(d) || d < lo || d >= hi) return absent<T>(kOutOfRange);
        return {static_cast<T>(d), {}};
    }
    return absent<T>(kNotNumber);
}

}  // namespace

Checked<std::string> read_text(const Json& v) {
    if (!v.is_string()) return absent<std::string>(kNotText);
    return {v.get<std::string>(), {}};
}

Checked<std::int32_t> read_text_int(const Json& v) {
    if (!v.is_string()) return absent<std::int32_t>(kNotText);
    // get_ref reads the stored string without copying it and throws on another type, so the
    // is_string test above has to stay first.
    auto n = parse_int32(v.get_ref<const std::string&>());
    if (!n) return absent<std::int32_t>(kNoInteger);
    return {*n, {}};
}

Checked<std::int64_t> read_text_int64(const Json& v) {
    if (!v.is_string()) return absent<std::int64_t>(kNotText);
    auto n = parse_int64(v.get_ref<const std::string&>());
    if (!n) return absent<std::int64_t>(kNoInteger);
    return {*n, {}};
}

Checked<double> read_text_decimal(const Json& v) {
    if (!v.is_string()) return absent<double>(kNotText);
    auto d = parse_decimal(v.get_ref<const std::string&>());
    if (!d) return absent<double>(kNoDecimal);
    return {*d, {}};
}

Checked<std::int32_t> read_number_int(const Json& v) {
    return whole_number<std::int32_t>(v);
}
Checked<std::int64_t> read_number_int64(const Json& v) {
    return whole_number<std::int64_t>(v);
}

Checked<double> read_number_decimal(const Json& v) {
    if (!v.is_number()) return absent<double>(kNotNumber);
    const double d = v.get<double>();
    if (!std::isfinite(d)) return absent<double>(kOutOfRange);
    return {d, {}};
}

Checked<bool> read_truth(const Json& v) {
    if (!v.is_boolean()) return absent<bool>(kNotTruth);
    return {v.get<bool>(), {}};
}

}  // namespace zel::protocol
