// The text setters and short forms: the exact texts built, in an English and a continental culture,
// and the two text-scale rules at their boundaries.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "display/text_setters.h"
#include "engine/culture.h"
#include "engine/render_components.h"

namespace zel {
namespace {

// Both cultures are built once and shared by the tests below. Their separators are mirror images,
// so a setter that ignored its culture, or swapped the two marks, fails in at least one of them.
const Culture kEnglish = Culture::en_us();
const Culture kGerman = *Culture::by_name("de-DE");  // "." groups, "," is the decimal separator

// One setter call and the exact text it must leave in the box in each culture. Calls whose lambda
// drops the culture expect the same text twice.
struct SetterCase {
    const char* what;
    std::function<void(TextBox&, const Culture&)> set;
    std::string english, german;
};

TEST(TextSetters, BuildTheirTextsWithTheCulturesSeparators) {
    // The amounts sit where a form changes. SetNUMBERMASTEXTO2 keeps two decimals at 10,000 and
    // rounds to a whole number above it, so 10000.5 reads 10,001. Set_tx_conun_tx keeps three
    // figures: 98765 becomes 98.8K and -4500000 becomes -4.50M, sign included. SetTexto_ruleta
    // puts one character on a line and ends with a line break, so 75000 goes through 75K to 7, 5
    // and K.
    const std::vector<SetterCase> cases{
        {"SetTextos", [](TextBox& b, const Culture&) { SetTextos(b, "SALE", "neon_yellow"); },
         "<neon_yellow>SALE</neon_yellow>", "<neon_yellow>SALE</neon_yellow>"},
        {"SetSRING", [](TextBox& b, const Culture&) { SetSRING(b, "hi", "CARTEL_BLANCO"); },
         "<CARTEL_BLANCO>hi</CARTEL_BLANCO>", "<CARTEL_BLANCO>hi</CARTEL_BLANCO>"},
        {"Setneon", [](TextBox& b, const Culture&) { Setneon(b, "", "neon_red"); }, "<neon_red></neon_red>",
         "<neon_red></neon_red>"},
        {"Setwin", [](TextBox& b, const Culture&) { Setwin(b, "1,000"); }, "<win>1,000</win>",
         "<win>1,000</win>"},
        {"SetNUMBER", [](TextBox& b, const Culture& c) { SetNUMBER(b, 1234567, "cash", c); },
         "<cash>1,234,567</cash>", "<cash>1.234.567</cash>"},
        {"SetNUMBER negative", [](TextBox& b, const Culture& c) { SetNUMBER(b, -1500, "cash", c); },
         "<cash>-1,500</cash>", "<cash>-1.500</cash>"},
        {"SetNUMBERLONG", [](TextBox& b, const Culture& c) { SetNUMBERLONG(b, 9876543210123, "score", c); },
         "<score>9,876,543,210,123</score>", "<score>9.876.543.210.123</score>"},
        {"SetNUMBER2", [](TextBox& b, const Culture&) { SetNUMBER2(b, 12345, "bonus"); },
         "<bonus>12K</bonus>", "<bonus>12K</bonus>"},
        {"SetNUMBERMASTEXTO",
         [](TextBox& b, const Culture& c) { SetNUMBERMASTEXTO(b, 2500, "COINS", "CARTEL_BLANCO", c); },
         "<coin>A</coin><CARTEL_BLANCO>2,500 COINS</CARTEL_BLANCO>",
         "<coin>A</coin><CARTEL_BLANCO>2.500 COINS</CARTEL_BLANCO>"},
        {"SetNUMBERMASTEXTO2 at 10,000",
         [](TextBox& b, const Culture& c) { SetNUMBERMASTEXTO2(b, 10000.0f, "XP", "CARTEL_AMARILLO", c); },
         "<CARTEL_AMARILLO>10,000.00 XP</CARTEL_AMARILLO>",
         "<CARTEL_AMARILLO>10.000,00 XP</CARTEL_AMARILLO>"},
        {"SetNUMBERMASTEXTO2 above 10,000",
         [](TextBox& b, const Culture& c) { SetNUMBERMASTEXTO2(b, 10000.5f, "XP", "CARTEL_AMARILLO", c); },
         "<CARTEL_AMARILLO>10,001 XP</CARTEL_AMARILLO>", "<CARTEL_AMARILLO>10.001 XP</CARTEL_AMARILLO>"},
        {"SetNUMBERMASTEXTO2 small",
         [](TextBox& b, const Culture& c) { SetNUMBERMASTEXTO2(b, 12.5f, "XP", "S", c); }, "<S>12.50 XP</S>",
         "<S>12,50 XP</S>"},
        {"SetTEXTOMASNUMBER",
         [](TextBox& b, const Culture& c) { SetTEXTOMASNUMBER(b, 4500, "WIN ", "S", c); }, "<S>WIN 4,500</S>",
         "<S>WIN 4.500</S>"},
        {"SetTEXTOMASNUMBER2",
         [](TextBox& b, const Culture& c) { SetTEXTOMASNUMBER2(b, 1234567, "neon_yellow", c); },
         "<neon_yellow>@1,234,567</neon_yellow>", "<neon_yellow>@1.234.567</neon_yellow>"},
        {"SetTEXTOMASNUMBER3",
         [](TextBox& b, const Culture& c) { SetTEXTOMASNUMBER3(b, 50000, "x", "S", c); }, "<S>x50,000</S>",
         "<S>x50.000</S>"},
        {"SetNUMBERMONEDA before",
         [](TextBox& b, const Culture& c) { SetNUMBERMONEDA(b, 1500, 0, "CARTEL_AMARILLO", c); },
         "<coin>A</coin><CARTEL_AMARILLO>1,500</CARTEL_AMARILLO>",
         "<coin>A</coin><CARTEL_AMARILLO>1.500</CARTEL_AMARILLO>"},
        {"SetNUMBERMONEDA after",
         [](TextBox& b, const Culture& c) { SetNUMBERMONEDA(b, 1500, 1, "CARTEL_AMARILLO", c); },
         "<CARTEL_AMARILLO>1,500</CARTEL_AMARILLO><coin>A</coin>",
         "<CARTEL_AMARILLO>1.500</CARTEL_AMARILLO><coin>A</coin>"},
        {"Set_tx_nun_tx negative",
         [](TextBox& b, const Culture& c) { Set_tx_nun_tx(b, "", -2500, " coins", "S", c); },
         "<S>-2,500 coins</S>", "<S>-2.500 coins</S>"},
        {"Set_tx_nun_tx most negative",
         [](TextBox& b, const Culture& c) {
             // The magnitude 2,147,483,648 is one more than a 32-bit int can hold, so negating the
             // number in 32 bits before grouping its digits would overflow.
             Set_tx_nun_tx(b, "a", std::numeric_limits<std::int32_t>::min(), "b", "S", c);
         },
         "<S>a-2,147,483,648b</S>", "<S>a-2.147.483.648b</S>"},
        {"Set_tx_conun_tx", [](TextBox& b, const Culture& c) { Set_tx_conun_tx(b, "+", 98765, "", "S", c); },
         "<S>+98.8K</S>", "<S>+98,8K</S>"},
        {"Set_tx_conun_tx negative",
         [](TextBox& b, const Culture& c) { Set_tx_conun_tx(b, "", -4500000, "!", "S", c); },
         "<S>-4.50M!</S>", "<S>-4,50M!</S>"},
        {"Setdenom 999", [](TextBox& b, const Culture& c) { Setdenom(b, 999, "cash", c); },
         "<cash>$999</cash>", "<cash>$999</cash>"},
        {"Setdenom 1000", [](TextBox& b, const Culture& c) { Setdenom(b, 1000, "cash", c); },
         "<cash>$1K</cash>", "<cash>$1K</cash>"},
        {"Setdenom 2500", [](TextBox& b, const Culture& c) { Setdenom(b, 2500, "cash", c); },
         "<cash>$2.5K</cash>", "<cash>$2,5K</cash>"},
        {"Setpaytext", [](TextBox& b, const Culture&) { Setpaytext(b, 25000000000, "paytableON"); },
         "<paytableON>25000M</paytableON>", "<paytableON>25000M</paytableON>"},
        {"Setpaytextmaq8", [](TextBox& b, const Culture& c) { Setpaytextmaq8(b, 12500, 2500000, c); },
         "<paytable8>12.5K</paytable8>\n<paytable8>2.5M</paytable8>",
         "<paytable8>12,5K</paytable8>\n<paytable8>2,5M</paytable8>"},
        {"SetTexto_ruleta", [](TextBox& b, const Culture&) { SetTexto_ruleta(b, 75000, "ruleta_blanco"); },
         "<ruleta_blanco>7\n5\nK\n</ruleta_blanco>", "<ruleta_blanco>7\n5\nK\n</ruleta_blanco>"},
    };
    for (const SetterCase& c : cases) {
        // Each pair ties a culture to the text expected under it, so every setter runs twice, each
        // time on a fresh box.
        for (const auto& [culture, expected] :
             {std::pair{&kEnglish, c.english}, std::pair{&kGerman, c.german}}) {
            TextBox box;
            // The box starts with leftovers: the old text shows whether a setter replaces rather
            // than appends, and the 7 shows whether it also takes first_visible_char back to 0.
            box.text = "old";
            box.first_visible_char = 7;
            c.set(box, *culture);
            EXPECT_EQ(box.text, expected) << c.what << " in " << culture->name();
            EXPECT_EQ(box.first_visible_char, 0) << c.what;
        }
    }
}

// The order matters: the four setters that must leave the scale alone run first, while the box
// still holds its starting value. The two that set it follow, each overwriting what was there.
TEST(TextSetters, OnlyTheCounterAndSmallLabelSettersChangeTheTextScale) {
    TextBox box;
    // 0.5 is none of the scales expected from either rule, so a setter that wrote one would show
    // up.
    box.text_scale = 0.5f;
    SetNUMBER(box, 123456789, "S", kEnglish);
    SetNUMBERMASTEXTO(box, 123456789, "t", "S", kEnglish);
    Setdenom(box, 5000000, "S", kEnglish);
    Set_tx_conun_tx(box, "", 123456789, "", "S", kEnglish);
    EXPECT_EQ(box.text_scale, 0.5f);
    // 12345 has five characters, which selects 0.30 for the counter and 0.055 for the small label.
    SetTEXTOMASNUMBER2(box, 12345, "S", kEnglish);
    EXPECT_EQ(box.text_scale, 0.30f);
    SetTEXTOMASNUMBER3(box, 12345, "", "S", kEnglish);
    EXPECT_EQ(box.text_scale, 0.055f);
}

// Length here is the count of digits plus a minus sign, without group separators. The counter
// steps down after 4, 6, 8, 9, 14 and 16 characters, the label after 4, 6 and 8.
TEST(TextSetters, ScaleRulesChangeAtTheirLengthBoundariesCountingTheSign) {
    struct Case {
        std::int64_t n;
        float counter, label;
    };
    // Most rows stand on either side of a step. -999 and 9999 both have four characters and get
    // 0.35, while -1000 has five and drops to 0.30 together with 10000.
    const Case cases[] = {
        {0, 0.35f, 0.07f},
        {9999, 0.35f, 0.07f},
        {-999, 0.35f, 0.07f},
        {-1000, 0.30f, 0.055f},
        {10000, 0.30f, 0.055f},
        {999999, 0.30f, 0.055f},
        {1000000, 0.27f, 0.04f},
        {99999999, 0.27f, 0.04f},
        {100000000, 0.22f, 0.035f},
        {123456789, 0.22f, 0.035f},
        {-12345678, 0.22f, 0.035f},
        {1000000000, 0.20f, 0.035f},
        {-123456789, 0.20f, 0.035f},
        // Beyond 32 bits: full digits up to 11 characters, then millions, smaller as they grow.
        {99999999999, 0.20f, 0.0f},
        {99999999999999, 0.20f, 0.0f},
        {-9999999999999, 0.20f, 0.0f},
        {100000000000000, 0.18f, 0.0f},
        {9999999999999999, 0.18f, 0.0f},
        {10000000000000000, 0.15f, 0.0f},
        {std::numeric_limits<std::int64_t>::max(), 0.15f, 0.0f},
        {std::numeric_limits<std::int64_t>::min(), 0.15f, 0.0f},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(coin_counter_scale(c.n), c.counter) << c.n;
        // small_label_scale takes a 32-bit number, so wider rows are skipped and the 0 in their
        // label column is a filler that is not compared. Casting them would check some other,
        // wrapped number.
        if (c.n >= std::numeric_limits<std::int32_t>::min() &&
            c.n <= std::numeric_limits<std::int32_t>::max()) {
            EXPECT_EQ(small_label_scale(static_cast<std::int32_t>(c.n)), c.label) << c.n;
        }
    }
    // A balance of 12,345 is drawn at 0.30 and 123,456,789 at 0.22.
    TextBox box;
    // The setter has to apply the same rule as the bare function: nine characters give 0.22.
    SetTEXTOMASNUMBER2(box, 123456789, "neon_yellow", kEnglish);
    EXPECT_EQ(box.text_scale, 0.22f);
}

// The limit counts the minus sign: -9999999999 has 11 characters and is written out, while
// -99999999999 has 12 and turns into -99,999M. The millions are still grouped in the culture's
// way.
TEST(TextSetters, TheCoinCounterShowsEveryDigitUpToElevenCharactersThenWholeMillions) {
    struct Case {
        std::int64_t n;
        std::string english, german;
    };
    // The last two rows cut both ends of the 64-bit range to the same 9,223,372,036,854 millions,
    // and only the sign differs. The lower end has no positive 64-bit counterpart, so simply
    // negating it would overflow.
    const Case cases[] = {
        {12345, "12,345", "12.345"},
        {99999999999, "99,999,999,999", "99.999.999.999"},
        {-9999999999, "-9,999,999,999", "-9.999.999.999"},
        {123456789012, "123,456M", "123.456M"},
        {-99999999999, "-99,999M", "-99.999M"},
        {1999999999999, "1,999,999M", "1.999.999M"},  // cut toward zero, as the short forms are
        {std::numeric_limits<std::int64_t>::max(), "9,223,372,036,854M", "9.223.372.036.854M"},
        {std::numeric_limits<std::int64_t>::min(), "-9,223,372,036,854M", "-9.223.372.036.854M"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(coin_counter_amount(c.n, kEnglish), c.english) << c.n;
        EXPECT_EQ(coin_counter_amount(c.n, kGerman), c.german) << c.n;
    }
    // With thirteen digits the text is shortened to millions, 1234567890123 / 1000000 being
    // 1234567 after the cut, while the scale stays in the band for 10 to 14 characters.
    TextBox box;
    SetTEXTOMASNUMBER2(box, 1234567890123, "neon_yellow", kEnglish);
    EXPECT_EQ(box.text, "<neon_yellow>@1,234,567M</neon_yellow>");
    EXPECT_EQ(box.text_scale, 0.20f);
}

// Each form has its own threshold and its own way of dropping digits. short2 shortens from 1000
// and short1 from 10000, both keeping decimals. short3 also starts at 10000 but cuts to whole
// units, so 12345 reads 12K and 999999 reads 999K, and it leaves -50000 as it is.
TEST(ShortForms, FollowTheirThresholds) {
    struct Case {
        std::function<std::string(const Culture&)> form;
        std::string english, german;
    };
    // For whole amounts profit picks unit and decimals by length so that three figures remain:
    // 1234 gives 1.23K, 98765 gives 98.8K, 123456 gives 123K, and the cycle starts over in
    // millions with 4500000 as 4.50M. The last row uses 123456792 because a float holds it
    // exactly; 123456789 would be stored as that same value.
    const std::vector<Case> cases{
        {[](const Culture& c) { return short2(25, c); }, "25", "25"},
        {[](const Culture& c) { return short2(999, c); }, "999", "999"},
        {[](const Culture& c) { return short2(1000, c); }, "1K", "1K"},
        {[](const Culture& c) { return short2(2500, c); }, "2.5K", "2,5K"},
        {[](const Culture& c) { return short2(999999, c); }, "999.999K", "999,999K"},
        {[](const Culture& c) { return short2(5000000, c); }, "5M", "5M"},
        {[](const Culture& c) { return short1(9999, c); }, "9999", "9999"},
        {[](const Culture& c) { return short1(10000, c); }, "10K", "10K"},
        {[](const Culture& c) { return short1(1500000, c); }, "1.5M", "1,5M"},
        {[](const Culture&) { return short3(9999); }, "9999", "9999"},
        {[](const Culture&) { return short3(10000); }, "10K", "10K"},
        {[](const Culture&) { return short3(12345); }, "12K", "12K"},
        {[](const Culture&) { return short3(999999); }, "999K", "999K"},
        {[](const Culture&) { return short3(1000000); }, "1M", "1M"},
        {[](const Culture&) { return short3(-50000); }, "-50000", "-50000"},
        {[](const Culture&) { return shortlong(5000000000); }, "5000M", "5000M"},
        {[](const Culture& c) { return profit(7, c); }, "7", "7"},
        {[](const Culture& c) { return profit(999, c); }, "999", "999"},
        // The length counts the decimal separator: "12.5" has four characters, so it reads in thousands.
        {[](const Culture& c) { return profit(12.5f, c); }, "0.01K", "0,01K"},
        {[](const Culture& c) { return profit(1234, c); }, "1.23K", "1,23K"},
        {[](const Culture& c) { return profit(98765, c); }, "98.8K", "98,8K"},
        {[](const Culture& c) { return profit(123456, c); }, "123K", "123K"},
        {[](const Culture& c) { return profit(4500000, c); }, "4.50M", "4,50M"},
        {[](const Culture& c) { return profit(12345678, c); }, "12.3M", "12,3M"},
        {[](const Culture& c) { return profit(123456792, c); }, "123M", "123M"},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(cases[i].form(kEnglish), cases[i].english) << "case " << i;
        EXPECT_EQ(cases[i].form(kGerman), cases[i].german) << "case " << i;
    }
}

}  // namespace
}  // namespace zel
