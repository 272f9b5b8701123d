// Inline style tags, visible character counts and the style tables' fallbacks.
#include "engine/styled_text.h"

#include <gtest/gtest.h>

#include "engine/text_escape.h"

#include <string>
#include <vector>

namespace zel {

// Found by GoogleTest through the argument's namespace, so failures show runs readably.
void PrintTo(const StyledRun& r, std::ostream* os) {
    // A break carries a style but no text to show, so it prints in a form of its own.
    if (r.line_break) {
        *os << "<break in '" << r.style << "'>";
    } else {
        *os << "{'" << r.style << "', \"" << r.text << "\"}";
    }
}

namespace {

StyledRun run(std::string style, std::string text) {
    return {std::move(style), std::move(text), false};
}
// The style is the one open where the line ends; left empty, it means a break outside tags.
StyledRun brk(std::string style = {}) {
    return {std::move(style), {}, true};
}

// The name becomes the end of the test's name, so it must be unique and hold just letters, digits
// or underscores, as GoogleTest demands.
struct ParseCase {
    const char* name;
    std::string input;
    std::vector<StyledRun> expected;
};

class ParseStyledText : public testing::TestWithParam<ParseCase> {};

TEST_P(ParseStyledText, GivesRuns) {
    const ParseCase& c = GetParam();
    EXPECT_EQ(parse_styled_text(c.input), c.expected) << "input: " << c.input;
}

// A tag counts when a matching pair is found, and a closing tag takes the nearest open one of its
// name. In "<a><b>x</a></b>" the </a> closes over <b>, which turns into text, and </b> then has
// nothing left to close.
INSTANTIATE_TEST_SUITE_P(
    Cases, ParseStyledText,
    testing::Values(
        ParseCase{"Empty", "", {}}, ParseCase{"Plain", "Spin to win", {run("", "Spin to win")}},
        ParseCase{"HudLine",
                  "<coin>A</coin><neon_yellow>@1,234</neon_yellow>",
                  {run("coin", "A"), run("neon_yellow", "@1,234")}},
        ParseCase{"NestedInnermostWins",
                  "<a>x<b>y</b>z</a>w",
                  {run("a", "x"), run("b", "y"), run("a", "z"), run("", "w")}},
        ParseCase{"SameStyleMerges", "<a>x</a><a>y</a>", {run("a", "xy")}},
        ParseCase{"LineBreaks",
                  "one\n<big>two\nthree</big>\n",
                  {run("", "one"), brk(), run("big", "two"), brk("big"), run("big", "three"), brk()}},
        ParseCase{"CrLfIsOneBreakLoneCrDropped", "a\r\nb\rc", {run("", "a"), brk(), run("", "bc")}},
        ParseCase{"LessThanInProse", "a < b", {run("", "a < b")}},
        ParseCase{"LessThanBeforeName", "a <b c", {run("", "a <b c")}},
        ParseCase{"StrayLessThanBeforeTag", "<<a>x</a>", {run("", "<"), run("a", "x")}},
        ParseCase{"TrailingLessThan", "x<", {run("", "x<")}},
        ParseCase{"EmptyTagName", "<>x</>", {run("", "<>x</>")}},
        ParseCase{"TagWithSpaceIsText", "<color red>x</color red>", {run("", "<color red>x</color red>")}},
        ParseCase{"UnclosedTagIsText", "<a>x", {run("", "<a>x")}},
        ParseCase{"CloseWithoutOpenIsText", "x</b>y", {run("", "x</b>y")}},
        ParseCase{"CloseOfOtherName", "<a>x</b>y</a>", {run("a", "x</b>y")}},
        ParseCase{"MisnestedInnerOpenIsText", "<a><b>x</a></b>", {run("a", "<b>x"), run("", "</b>")}},
        ParseCase{"OnlyMatchedPairsStyle", "<a><a>x</a>", {run("", "<a>"), run("a", "x")}},
        ParseCase{"TagsAcrossLines", "<a>x\ny</a>", {run("a", "x"), brk("a"), run("a", "y")}},
        ParseCase{"Utf8Kept", "<w>\xC2\xA1Gan\xC3\xA1!</w>", {run("w", "\xC2\xA1Gan\xC3\xA1!")}}),
    [](const testing::TestParamInfo<ParseCase>& p) { return std::string(p.param.name); });

TEST(ParseStyledText, SurvivesHostileInput) {
    // Long runs of broken tags and a deep stack of opens with a closing tag far away.
    std::string s;
    // One round is 11 bytes and leaves another <a> open, so 20,000 opens are waiting when the
    // closing tag arrives.
    for (int i = 0; i < 20000; ++i) s += "<a><b</c>\xFF<";
    s += "</a>";
    std::vector<StyledRun> runs = parse_styled_text(s);
    std::string all;
    // The input has no line breaks, so the joined texts account for all the bytes shown: 220,004
    // less the 7 of the matched pair.
    for (const auto& r : runs) all += r.text;
    EXPECT_FALSE(runs.empty());
    // Every byte is either shown or consumed by exactly one matched pair ("<a>" and the final "</a>").
    EXPECT_EQ(all.size(), s.size() - 7);
}

struct CountCase {
    std::string input;
    std::size_t visible;
};

TEST(CountVisibleChars, CountsCodePointsOutsideTags) {
    const CountCase cases[] = {
        {"", 0},
        {"abc", 3},
        {"<coin>A</coin><neon_yellow>@1,234</neon_yellow>", 7},
        {"a\nb", 2},                  // a line break is not a character
        {"\xC2\xA1Gan\xC3\xA1!", 6},  // two-byte code points count once
        {"\xF0\x9F\x8E\xB0 x", 3},    // four-byte code point
        {"a < b", 5},                 // literal "<" is visible
        {"<a>x", 4},                  // so is an unclosed tag
        {"\x80\x80z", 1},             // stray continuation bytes add nothing
    };
    for (const auto& c : cases) EXPECT_EQ(count_visible_chars(c.input), c.visible) << c.input;
}

TEST(CodePointOffset, FindsByteOffsets) {
    // Split in two because a hex escape swallows the hex digits after it, and "b" would be read as
    // part of \xA1.
    std::string s =
        "a\xC3\xA1"
        "b";
    EXPECT_EQ(code_point_offset(s, 0), 0u);
    EXPECT_EQ(code_point_offset(s, 1), 1u);
    // Two code points are one byte for "a" and two for the accented letter, so the third starts at
    // byte 3.
    EXPECT_EQ(code_point_offset(s, 2), 3u);
    EXPECT_EQ(code_point_offset(s, 3), 4u);
    // An index past the end stops at the length of the string.
    EXPECT_EQ(code_point_offset(s, 99), 4u);
}

TEST(StyleTable, FallsBackToDefaultThenPlain) {
    StyleTable t;
    // With no "default" entry either, the lookup ends at a plain TextStyle.
    EXPECT_EQ(t.get("gold"), TextStyle{});
    TextStyle base;
    base.size = 2;
    t.set("default", base);
    TextStyle gold;
    gold.color = {1, 0.8f, 0, 1};
    t.set("gold", gold);
    EXPECT_EQ(t.get("gold"), gold);
    EXPECT_EQ(t.get("missing"), base);
    EXPECT_EQ(t.get(""), base);
    // Unlike get(), find() does not fall back, so a caller can tell a missing style from a default
    // one.
    EXPECT_EQ(t.find("missing"), nullptr);
}

TEST(StyleTable, RevisionChangesOnEveryEditAndDiffersAcrossTables) {
    StyleTable a, b;
    a.set("x", {});
    b.set("x", {});
    // The same edit on two tables still gives different numbers, so a remembered revision cannot
    // match another table by chance.
    EXPECT_NE(a.revision(), b.revision());
    std::uint64_t r = a.revision();
    // Writing an equal value counts as an edit, while removing an absent name below does not.
    a.set("x", {});
    EXPECT_NE(a.revision(), r);
    r = a.revision();
    a.remove("absent");
    EXPECT_EQ(a.revision(), r);
    a.remove("x");
    EXPECT_NE(a.revision(), r);
}

TEST(StyleLibrary, UnknownTableFallsBackToDefaultTable) {
    StyleLibrary lib;
    TextStyle hud;
    hud.size = 3;
    // Asking for a table by name creates it on first use.
    lib.table("hud").set("big", hud);
    EXPECT_EQ(lib.get("hud").get("big"), hud);
    // Compares addresses: the fallback is the default table itself, not a copy.
    EXPECT_EQ(&lib.get("nope"), lib.find("default"));
    lib.remove("default");
    // A default table exists even after its removal, so get() has something to return for unknown
    // names.
    ASSERT_NE(lib.find("default"), nullptr);
    EXPECT_EQ(lib.get("nope").get("x"), TextStyle{});
    lib.remove("hud");
    EXPECT_EQ(lib.find("hud"), nullptr);
}

TEST(StyledText, EscapedOutsideTextReadsBackAsItWasWhateverItHolds) {
    const char* texts[] = {"<coin>A</coin>", "<b>unclosed", "</x>", "&lt; &amp; &", "a<<b>>c", "<>"};
    for (const char* t : texts) {
        const auto runs = parse_styled_text("<S>" + escape_styled(t) + "</S>");
        // If part of the text were read as a tag, or a "</S>" went unmatched, there would be a
        // different number of runs or another style.
        ASSERT_EQ(runs.size(), 1u) << t;
        EXPECT_EQ(runs[0].style, "S") << t;
        EXPECT_EQ(runs[0].text, t);
        // The samples are plain ASCII, so their byte length equals the number of visible
        // characters.
        EXPECT_EQ(count_visible_chars("<S>" + escape_styled(t) + "</S>"), std::string(t).size()) << t;
    }
    // The escapes read as their characters wherever they stand, and other '&'s as they are.
    EXPECT_EQ(parse_styled_text("1 &lt;2&gt; &amp;amp;")[0].text, "1 <2&gt; &amp;");
    // With the flag true the line break is kept. The control byte turns into a space, the invalid
    // byte into "?" and "<" into its escape.
    EXPECT_EQ(literal_outside_text("ab\ncd\x01\xff<", 10, true), "ab\ncd ?&lt;");
    EXPECT_EQ(literal_outside_text("ab\ncd", 10, false), "ab cd");
    EXPECT_EQ(literal_outside_text("<<<<", 2, false), "&lt;&lt;") << "the cap counts characters, not escapes";
}

}  // namespace
}  // namespace zel
