// A request form: name/value pairs kept in the order they are added, and its
// application/x-www-form-urlencoded text. Every name and every value is percent-encoded, so a value
// can never add a field of its own ("X&ID_USER=5" stays one value).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zel::protocol {

class Form {
public:
    using Field = std::pair<std::string, std::string>;

    Form& add(std::string name, std::string value);
    Form& add_int(std::string name, std::int64_t value);
    Form& add_float(std::string name, float value);

    const std::vector<Field>& fields() const { return fields_; }
    std::size_t size() const { return fields_.size(); }
    // The first value under `name`, or nothing.
    std::optional<std::string_view> get(std::string_view name) const;

    friend bool operator==(const Form&, const Form&) = default;

private:
    std::vector<Field> fields_;
};

// Unreserved characters (letters, digits, "-", ".", "_", "~") stay; every other byte becomes %XX with
// upper-case hex digits, a space included.
std::string percent_encode(std::string_view text);
std::string encode_form(const Form& form);

struct FormLimits {
    std::size_t max_bytes = 64 * 1024;
    std::size_t max_fields = 64;
};

struct FormDecode {
    std::optional<Form> form;  // empty on error
    std::string error;         // what was wrong, for a diagnostic line (never echoes a value)
};

// Reads a form body. "+" reads as a space; a "%" must be followed by two hex digits; a field without
// "=" reads as an empty value; an empty body is an empty form. Bodies or field counts over the limits are
// refused whole.
FormDecode decode_form(std::string_view body, const FormLimits& limits = {});

}  // namespace zel::protocol
