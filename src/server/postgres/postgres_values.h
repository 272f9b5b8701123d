// How the storage interface's values cross to PostgreSQL and back: parameters go as text of unknown
// type (the server infers each one's type from where it stands), columns come back as text with their
// type, read here as integers, reals or text.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "server/storage/database.h"

namespace zel::server {

// The text PostgreSQL is sent for `value`, nothing for null. A text holding a zero byte cannot be
// stored by PostgreSQL and throws DatabaseError.
std::optional<std::string> parameter_text(const Value& value);

// A column of type `type_oid` holding `text` (never null here).
Value column_value(unsigned type_oid, std::string_view text);

}  // namespace zel::server
