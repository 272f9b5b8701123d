// Reading answers: what is refused before it reaches the dispatcher, the walk in answer order, and each
// value form checked against wrong types and out-of-range numbers.
#include "protocol/answer.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "protocol/answer_value.h"

namespace zel::protocol {
namespace {

using Keys = std::vector<std::string>;

Keys walked_keys(std::string_view body) {
    Keys keys;
    auto a = parse_answer(body);
    if (a.value) walk_answer(*a.value, [&](std::string_view k, const Json&) { keys.emplace_back(k); });
    return keys;
}

TEST(Answer, RefusesWhatIsNotOneJsonValueWithinTheLimits) {
    const std::string deep = std::string(40, '[') + std::string(40, ']');
    const std::string over = "\"" + std::string(1024 * 1024, 'a') + "\"";
    const struct {
        std::string body;
        const char* error;
    } cases[] = {
        {"", "not JSON"},
        {"<html>502</html>", "not JSON"},
        {"{\"ID_USER\":57", "not JSON"},
        {"{\"a\":1} {\"b\":2}", "not JSON"},
        {"{\"a\":NaN}", "not JSON"},
        {"{\"a\":\"\xff\"}", "not JSON"},  // not UTF-8
        {deep, "deeper"},
        {over, "over the limit"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body.substr(0, 40));
        auto r = parse_answer(c.body);
        EXPECT_FALSE(r.value);
        EXPECT_NE(r.error.find(c.error), std::string::npos) << r.error;
    }
    // Brackets inside strings are text, not nesting.
    EXPECT_TRUE(parse_answer("{\"a\":\"" + std::string(100, '[') + "\\\"\"}").value);
}

TEST(Answer, WalksKeysInAnswerOrder) {
    EXPECT_EQ(walked_keys(R"({"CODE_OK":2,"CODE_VALOR":500,"HOY":"x"})"),
              (Keys{"CODE_OK", "CODE_VALOR", "HOY"}));
    EXPECT_EQ(walked_keys(R"([{"b":1,"a":2},{"c":3},7,"s",{"d":{"e":1}}])"), (Keys{"b", "a", "c", "d"}));
    EXPECT_EQ(walked_keys(R"([[{"x":1}],{"y":2}])"), (Keys{"x", "y"}));
    EXPECT_EQ(walked_keys("{}"), Keys{});
    EXPECT_EQ(walked_keys("[]"), Keys{});
    EXPECT_EQ(walked_keys("57"), Keys{});
    EXPECT_EQ(walked_keys("null"), Keys{});
}

TEST(Answer, NestedObjectIsHandedOverWhole) {
    auto a = parse_answer(R"({"DATA":{"V1000":1,"V003":2},"after":true})");
    ASSERT_TRUE(a.value);
    std::vector<std::pair<std::string, std::string>> seen;
    walk_answer(*a.value, [&](std::string_view k, const Json& v) { seen.emplace_back(k, v.dump()); });
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].second, R"({"V1000":1,"V003":2})");
    EXPECT_EQ(seen[1].first, "after");
}

TEST(Answer, RepeatedKeyKeepsItsFirstPlaceAndLastValue) {
    auto a = parse_answer(R"({"a":1,"b":2,"a":3})");
    ASSERT_TRUE(a.value);
    Keys keys;
    std::vector<int> values;
    walk_answer(*a.value, [&](std::string_view k, const Json& v) {
        keys.emplace_back(k);
        values.push_back(*read_number_int(v));
    });
    EXPECT_EQ(keys, (Keys{"a", "b"}));
    EXPECT_EQ(values, (std::vector<int>{3, 2}));
}

Json one(std::string_view literal) {
    return *parse_answer(literal).value;
}

TEST(AnswerValue, EachFormReadsOnlyItsOwnJsonType) {
    // Every form against every kind of value: string int, string decimal, string word, number int,
    // number fraction, huge number, true, null, object.
    EXPECT_EQ(*read_text(one(R"("125")")), "125");
    EXPECT_EQ(*read_text(one(R"("")")), "");
    EXPECT_FALSE(read_text(one("125")));
    EXPECT_FALSE(read_text(one("null")));
    EXPECT_FALSE(read_text(one("{}")));

    EXPECT_EQ(*read_text_int(one(R"("125")")), 125);
    EXPECT_EQ(*read_text_int(one(R"("-3")")), -3);
    for (const char* bad : {R"("3.5")", R"("abc")", R"("")", R"("99999999999")", "125", "true"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(read_text_int(one(bad)));
    }
    EXPECT_EQ(*read_text_int64(one(R"("99999999999")")), 99'999'999'999);

    EXPECT_EQ(*read_text_decimal(one(R"("3.5")")), 3.5);
    EXPECT_EQ(*read_text_decimal(one(R"("12")")), 12.0);
    for (const char* bad : {R"("3,5")", R"("nan")", R"("1e999")", "3.5"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(read_text_decimal(one(bad)));
    }

    EXPECT_EQ(*read_truth(one("true")), true);
    EXPECT_EQ(*read_truth(one("false")), false);
    EXPECT_FALSE(read_truth(one("1")));
    EXPECT_FALSE(read_truth(one(R"("true")")));
}

TEST(AnswerValue, NumbersAreRangeCheckedForTheirTarget) {
    const struct {
        const char* json;
        std::optional<std::int32_t> as_int;
        std::optional<std::int64_t> as_int64;
    } cases[] = {
        {"57", 57, 57},
        {"57.9", 57, 57},
        {"-57.9", -57, -57},
        {"2147483647", 2147483647, 2147483647},
        {"2147483648", std::nullopt, 2147483648},
        {"-2147483649", std::nullopt, -2147483649},
        {"1e30", std::nullopt, std::nullopt},
        {"-1e30", std::nullopt, std::nullopt},
        {"18446744073709551615", std::nullopt, std::nullopt},
        {"9223372036854775807", std::nullopt, 9223372036854775807},
        {"9223372036854775808", std::nullopt, std::nullopt},
        {"1e400", std::nullopt, std::nullopt},  // parses as infinity
        {R"("57")", std::nullopt, std::nullopt},
        {"true", std::nullopt, std::nullopt},
        {"null", std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        const auto parsed = parse_answer(c.json);
        if (!parsed.value) {
            // A literal the parser itself refuses never reaches a conversion.
            EXPECT_FALSE(c.as_int);
            continue;
        }
        const auto i = read_number_int(*parsed.value);
        EXPECT_EQ(i.value, c.as_int);
        if (!i) {
            EXPECT_FALSE(i.reason.empty());
        }
        EXPECT_EQ(read_number_int64(*parsed.value).value, c.as_int64);
    }
    EXPECT_EQ(*read_number_decimal(one("2.5")), 2.5);
    EXPECT_EQ(*read_number_decimal(one("-7")), -7.0);
    EXPECT_FALSE(read_number_decimal(one(R"("2.5")")));
}

}  // namespace
}  // namespace zel::protocol
