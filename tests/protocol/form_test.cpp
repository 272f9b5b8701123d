// Request forms on the wire: field order, percent-encoding of anything a value may hold, and the decoder
// the server reads them with.
#include "protocol/form.h"

#include <gtest/gtest.h>

#include <string>

#include "protocol/endpoints.h"
#include "protocol/requests.h"

namespace zel::protocol {
namespace {

TEST(Form, EncodesEveryNameAndValue) {
    const struct {
        const char* value;
        const char* encoded;
    } cases[] = {
        {"ABC-12_x.~", "ABC-12_x.~"},
        {"a&b", "a%26b"},
        {"a=b", "a%3Db"},
        {"a+b", "a%2Bb"},
        {"a b", "a%20b"},
        {"%", "%25"},
        {"\xC3\xB1", "%C3%B1"},  // "ñ" in UTF-8
        {"", ""},
        {"X&ID_USER=5", "X%26ID_USER%3D5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        Form f;
        f.add("CODE", c.value);
        EXPECT_EQ(encode_form(f), std::string("CODE=") + c.encoded);
        auto back = decode_form(encode_form(f));
        ASSERT_TRUE(back.form) << back.error;
        EXPECT_EQ(*back.form, f);
    }
    Form odd;
    odd.add("na me&", "v");
    EXPECT_EQ(encode_form(odd), "na%20me%26=v");
}

TEST(Form, ACouponThatLooksLikeAFieldStaysOneField) {
    const auto r = validator_code("X&ID_USER=5", "secret", 7);
    const auto back = decode_form(encode_form(r.form));
    ASSERT_TRUE(back.form);
    ASSERT_EQ(back.form->size(), 3u);
    EXPECT_EQ(back.form->get("CODE"), "X&ID_USER=5");
    EXPECT_EQ(back.form->get("ID_USER"), "7");
}

TEST(Form, RoundTripsEveryByte) {
    std::string all;
    for (int c = 0; c < 256; ++c) all.push_back(static_cast<char>(c));
    Form f;
    f.add(all, all).add("second", "2");
    auto back = decode_form(encode_form(f));
    ASSERT_TRUE(back.form);
    EXPECT_EQ(*back.form, f);
}

TEST(Form, DecoderReadsWhatBrowsersAndToolsSend) {
    auto r = decode_form("a=1+2&b=%7e&&c&d=&e=x%3d");
    ASSERT_TRUE(r.form) << r.error;
    const Form& f = *r.form;
    ASSERT_EQ(f.size(), 5u);
    EXPECT_EQ(f.get("a"), "1 2");
    EXPECT_EQ(f.get("b"), "~");
    EXPECT_EQ(f.get("c"), "");
    EXPECT_EQ(f.get("d"), "");
    EXPECT_EQ(f.get("e"), "x=");
    EXPECT_EQ(decode_form("").form->size(), 0u);
}

TEST(Form, DecoderRefusesMalformedOrOversizedBodies) {
    const char* bad[] = {"a=%", "a=%4", "a=%G1", "a=%%41", "%zz=1", "a=1&b=%2"};
    for (const char* b : bad) {
        SCOPED_TRACE(b);
        auto r = decode_form(b);
        EXPECT_FALSE(r.form);
        EXPECT_NE(r.error.find("escape"), std::string::npos) << r.error;
    }
    EXPECT_FALSE(decode_form(std::string(100, 'a'), {.max_bytes = 99, .max_fields = 64}).form);
    EXPECT_TRUE(decode_form(std::string(99, 'a'), {.max_bytes = 99, .max_fields = 64}).form);
    EXPECT_FALSE(decode_form("a=1&b=2&c=3", {.max_bytes = 100, .max_fields = 2}).form);
    EXPECT_TRUE(decode_form("a=1&b=2", {.max_bytes = 100, .max_fields = 2}).form);
}

}  // namespace
}  // namespace zel::protocol
