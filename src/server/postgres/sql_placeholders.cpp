#include "server/postgres/sql_placeholders.h"

namespace zel::server {
namespace {

bool is_tag_char(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// Length of a dollar-quote opening tag ("$$", "$body$") at sql[i], 0 when there is none. "$1" is a
// parameter, not a tag: a tag does not start with a digit.
std::size_t dollar_tag_at(std::string_view sql, std::size_t i) {
    if (sql[i] != '$') return 0;
    std::size_t j = i + 1;
    if (j < sql.size() && sql[j] >= '0' && sql[j] <= '9') return 0;
    while (j < sql.size() && is_tag_char(sql[j])) ++j;
    if (j < sql.size() && sql[j] == '$') return j - i + 1;
    return 0;
}

}  // namespace

NumberedSql number_placeholders(std::string_view sql) {
    NumberedSql out;
    out.sql.reserve(sql.size() + 16);
    std::size_t i = 0;
    auto copy_until = [&](std::string_view end) {
        std::size_t found = sql.find(end, i);
        std::size_t stop = found == std::string_view::npos ? sql.size() : found + end.size();
        out.sql.append(sql.substr(i, stop - i));
        i = stop;
    };
    while (i < sql.size()) {
        char c = sql[i];
        if (c == '\'' || c == '"') {
            // A doubled quote inside stays inside: scanning on to the next quote handles it as two
            // adjacent quoted pieces.
            out.sql.push_back(c);
            ++i;
            copy_until(std::string_view(&c, 1));
        } else if (c == '-' && i + 1 < sql.size() && sql[i + 1] == '-') {
            copy_until("\n");
        } else if (c == '/' && i + 1 < sql.size() && sql[i + 1] == '*') {
            out.sql.append("/*");
            i += 2;
            copy_until("*/");
        } else if (std::size_t tag = dollar_tag_at(sql, i); tag > 0) {
            std::string_view t = sql.substr(i, tag);
            out.sql.append(t);
            i += tag;
            copy_until(t);
        } else if (c == '?') {
            out.sql.push_back('$');
            out.sql.append(std::to_string(++out.parameters));
            ++i;
        } else {
            out.sql.push_back(c);
            ++i;
        }
    }
    return out;
}

}  // namespace zel::server
