// Checked reading of one answer value in the form its key expects. A value of the wrong JSON type, a
// number outside the target's range, or a text that does not hold the number reads as absent with a
// reason for the diagnostic line; the caller decides what absent means (usually: leave the stored
// value as it is).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "protocol/answer.h"

namespace zel::protocol {

template <class T>
struct Checked {
    std::optional<T> value;
    std::string_view reason;  // empty when value is set; a static text otherwise

    explicit operator bool() const { return value.has_value(); }
    const T& operator*() const { return *value; }
};

// A JSON string.
Checked<std::string> read_text(const Json& v);
// A JSON string holding a whole number in range ("125").
Checked<std::int32_t> read_text_int(const Json& v);
Checked<std::int64_t> read_text_int64(const Json& v);
// A JSON string holding a finite decimal ("3.5").
Checked<double> read_text_decimal(const Json& v);
// A JSON number taken as a whole number: a fraction is dropped toward zero, then the range is checked.
Checked<std::int32_t> read_number_int(const Json& v);
Checked<std::int64_t> read_number_int64(const Json& v);
// A JSON number taken as it is.
Checked<double> read_number_decimal(const Json& v);
// A JSON boolean.
Checked<bool> read_truth(const Json& v);

}  // namespace zel::protocol
