// The storage interface writes parameters as `?`; PostgreSQL numbers them ($1, $2 ...).
#pragma once

#include <string>
#include <string_view>

namespace zel::server {

struct NumberedSql {
    std::string sql;
    int parameters = 0;
};

// Rewrites each `?` outside quoted text ('...', "...", $tag$...$tag$) and comments (-- and /* */) as
// $1, $2 ... from left to right. Text that already uses $n is left as it is (and counted as none).
NumberedSql number_placeholders(std::string_view sql);

}  // namespace zel::server
