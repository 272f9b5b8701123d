#include "server/postgres/sql_placeholders.h"

#include <gtest/gtest.h>

namespace zel::server {
namespace {

TEST(SqlPlaceholders, NumbersOnlyTheQuestionMarksThatAreParameters) {
    struct Case {
        const char* in;
        const char* out;
        int parameters;
    };
    const Case cases[] = {
        {"SELECT ?, ? FROM t WHERE a = ?", "SELECT $1, $2 FROM t WHERE a = $3", 3},
        {"SELECT '?' || ?", "SELECT '?' || $1", 1},
        {"SELECT 'it''s ?', ?", "SELECT 'it''s ?', $1", 1},
        {"SELECT \"odd?name\" FROM t WHERE x = ?", "SELECT \"odd?name\" FROM t WHERE x = $1", 1},
        {"SELECT 1 -- why?\n, ?", "SELECT 1 -- why?\n, $1", 1},
        {"SELECT /* ? */ ?", "SELECT /* ? */ $1", 1},
        {"SELECT $$ ? $$, ?", "SELECT $$ ? $$, $1", 1},
        {"SELECT $q$ it's ? $q$, ?", "SELECT $q$ it's ? $q$, $1", 1},
        {"SELECT $1", "SELECT $1", 0},
        {"SELECT 'not closed ?", "SELECT 'not closed ?", 0},
        {"", "", 0},
    };
    for (const Case& c : cases) {
        NumberedSql n = number_placeholders(c.in);
        EXPECT_EQ(n.sql, c.out) << c.in;
        EXPECT_EQ(n.parameters, c.parameters) << c.in;
    }
}

}  // namespace
}  // namespace zel::server
