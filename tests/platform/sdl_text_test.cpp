// Text boxes on the software canvas: style colours times the box colour, alignment in the box, line
// breaks, hidden first characters, clipping, outlines, turning with the camera, and the picture cache.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "engine/styled_text.h"
#include "platform/sdl/offscreen_canvas.h"
#include "sdl_test_assets.h"

namespace zel::sdl {
namespace {

using namespace zel::testing_sdl;

// Draws text boxes on a 200 x 200 software canvas and judges the picture by its pixels. A test
// adds a box through the fixture, renders the world and passes the canvas to ink(), which boils
// the picture down to a pixel count, red and green tallies and a bounding box. World, canvas and
// camera are new for each test, but the style tables sit in the global style_library() and outlive
// it. The canvas holds one picture at a time, so a test that compares two pictures keeps an Ink of
// each.
struct Ink {
    int count = 0, red = 0, green = 0;
    // The bounds start inverted so that the first inked pixel sets all four. With no ink they stay
    // that way and width() is hugely negative, so look at count before trusting them.
    int x0 = 1 << 20, y0 = 1 << 20, x1 = -1, y1 = -1;  // bounds, inclusive
    int width() const { return x1 - x0 + 1; }
    int height() const { return y1 - y0 + 1; }
    // Inclusive bounds put the centre on half pixels: 20..179 gives 99.5, not 100, which the
    // tolerances in the tests absorb.
    float centre_x() const { return static_cast<float>(x0 + x1) / 2; }
    float centre_y() const { return static_cast<float>(y0 + y1) / 2; }
};

// Pixels that differ clearly from the background, inside the given area of the canvas.
Ink ink(const OffscreenCanvas& c, int ax = 0, int ay = 0, int aw = 200, int ah = 200) {
    Ink k;
    for (int y = ay; y < ay + ah; ++y) {
        for (int x = ax; x < ax + aw; ++x) {
            Color p = c.pixel(x, y);
            // The differences of the three channels are added up. Pure red scores 1 + 0 + 0.25 =
            // 1.25 and counts; an edge pixel with a tenth of white scores 0.1 + 0.1 + 0.075 =
            // 0.275 and is skipped.
            if (std::fabs(p.r - kBackground.r) + std::fabs(p.g - kBackground.g) +
                    std::fabs(p.b - kBackground.b) <
                0.3f)
                continue;
            ++k.count;
            // The comparison adds 0 or 1. White and blended edge pixels fall in neither tally, so
            // red + green can be less than count; that is why tests ask for more than half and not
            // for all.
            k.red += p.r > 0.6f && p.g < 0.3f;
            k.green += p.g > 0.6f && p.r < 0.3f;
            k.x0 = std::min(k.x0, x);
            k.y0 = std::min(k.y0, y);
            k.x1 = std::max(k.x1, x);
            k.y1 = std::max(k.y1, y);
        }
    }
    return k;
}

class TextTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // Must come before any canvas exists, as SDL picks its video driver from the environment
        // when video starts. gtest runs this function before it builds the first fixture object.
        forget_display();
        StyleTable& t = style_library().table("canvas_test");
        TextStyle plain;
        t.set("default", plain);
        TextStyle red;
        red.color = {1, 0, 0, 1};
        t.set("r", red);
        TextStyle green;
        green.color = {0, 1, 0, 1};
        t.set("g", green);
        TextStyle outlined;
        outlined.outline = {1, 0, 0, 1};
        outlined.outline_width = 0.15f;
        t.set("outlined", outlined);
        TextStyle glowing;
        glowing.glow = {0, 1, 0, 1};
        glowing.glow_width = 0.2f;
        t.set("glowing", glowing);
    }

    // A box 8 x 4 units at the origin: screen 20..180 x 60..140, glyphs 1 unit (20 px) high.
    TextBox& add_text(const std::string& text) {
        GameObject& o = world.create("Text");
        TextBox& tb = o.add<TextBox>();
        tb.text = text;
        tb.styles = "canvas_test";
        tb.box = {8, 4};
        tb.text_scale = 1;
        return tb;
    }
    OffscreenCanvas& render() {
        // Handing back the canvas lets a test write ink(render()) and read the fresh picture in
        // one step.
        canvas.render(world);
        return canvas;
    }

    // The order of these members matters: canvas needs the assets folder and camera needs world
    // when they are initialised. Destruction runs backwards, so the canvas is gone before its
    // folder is removed.
    TempAssets assets;
    World world;
    OffscreenCanvas canvas{200, 200, assets.dir()};
    Camera& camera = add_camera(world);
};

// A product with a zero channel is zero, so with a pure green box no red can come through whatever
// the style holds.
TEST_F(TextTest, StyleColourIsMultipliedByTheBoxColour) {
    TextBox& tb = add_text("HHHH");
    tb.color = {0, 1, 0, 1};
    Ink k = ink(render());
    EXPECT_GT(k.count, 50);
    EXPECT_GT(k.green, k.count / 2);
    EXPECT_EQ(k.red, 0);
}

TEST_F(TextTest, TagsColourTheirRuns) {
    add_text("<r>HHH</r><g>HHH</g>");
    OffscreenCanvas& out = render();
    Ink all = ink(out);
    ASSERT_GT(all.count, 50);
    // Both runs are three equal letters, so the middle of the ink falls in the gap between the
    // third and the fourth and each half holds one colour.
    int mid = static_cast<int>(all.centre_x());
    Ink left = ink(out, 0, 0, mid, 200), right = ink(out, mid, 0, 200 - mid, 200);
    EXPECT_GT(left.red, left.count / 2);
    EXPECT_EQ(left.green, 0);
    EXPECT_GT(right.green, right.count / 2);
    EXPECT_EQ(right.red, 0);
}

struct AlignCase {
    HAlign h;
    VAlign v;
};

TEST_F(TextTest, AlignsTheTextInItsBox) {
    TextBox& tb = add_text("HH");
    // The four corners and the middle, which use each horizontal and vertical value shown at least
    // once. The same box is reused, so a change of alignment alone has to move the text.
    const AlignCase cases[] = {{HAlign::Left, VAlign::Top},
                               {HAlign::Center, VAlign::Middle},
                               {HAlign::Right, VAlign::Bottom},
                               {HAlign::Left, VAlign::Bottom},
                               {HAlign::Right, VAlign::Top}};
    for (const AlignCase& c : cases) {
        tb.halign = c.h;
        tb.valign = c.v;
        Ink k = ink(render());
        SCOPED_TRACE(::testing::Message()
                     << "halign " << static_cast<int>(c.h) << " valign " << static_cast<int>(c.v));
        // Stops here when nothing was drawn, as the bounds of an empty Ink would make the checks
        // below meaningless.
        ASSERT_GT(k.count, 20);
        // Glyphs sit a little inside their cell (side bearings, line gap), hence the slack.
        switch (c.h) {
            case HAlign::Left:
                EXPECT_NEAR(k.x0, 20, 4);
                break;
            case HAlign::Center:
                EXPECT_NEAR(k.centre_x(), 100, 2);
                break;
            case HAlign::Right:
                // The right edge of the box is at 180, so the last column inside it is 179;
                // likewise 139 is the last row above the bottom edge at 140.
                EXPECT_NEAR(k.x1, 179, 4);
                break;
        }
        switch (c.v) {
            case VAlign::Top:
                EXPECT_NEAR(k.y0, 60, 8);
                break;
            case VAlign::Middle:
                EXPECT_NEAR(k.centre_y(), 100, 4);
                break;
            case VAlign::Bottom:
                EXPECT_NEAR(k.y1, 139, 8);
                break;
        }
    }
}

TEST_F(TextTest, LineBreaksStackLines) {
    TextBox& tb = add_text("H");
    Ink one = ink(render());
    tb.text = "H\nH";
    Ink two = ink(render());
    EXPECT_EQ(two.width(), one.width());
    // Two lines span one line step plus one letter. If a letter is 14 px high and the step 20,
    // that is 34, more than twice 14; lines set too tightly would fail.
    EXPECT_GT(two.height(), one.height() * 2);
}

TEST_F(TextTest, HiddenFirstCharactersKeepTheirPlace) {
    TextBox& tb = add_text("<r>HH</r>HH");
    tb.halign = HAlign::Left;
    Ink full = ink(render());
    // The count skips the tags: the text has four characters, and 2 hides exactly the red pair.
    tb.first_visible_char = 2;
    Ink tail = ink(render());
    EXPECT_EQ(tail.red, 0) << "the red characters are the hidden ones";
    EXPECT_EQ(tail.x1, full.x1);
    // Were the hidden letters dropped from the layout, the left-aligned rest would start at
    // full.x0. Keeping their place moves the ink by about half the width, and a third leaves a
    // margin.
    EXPECT_GT(tail.x0, full.x0 + full.width() / 3);
    tb.first_visible_char = 4;
    EXPECT_EQ(ink(render()).count, 0);
    tb.first_visible_char = -3;  // as if 0
    EXPECT_EQ(ink(render()).count, full.count);
}

TEST_F(TextTest, ClippingKeepsTextInsideItsBox) {
    TextBox& tb = add_text("HHHHHHHHHHHHHHHH");  // wider than the box
    tb.box = {4, 2};                             // screen 60..140 x 80..120
    Ink spill = ink(render());
    // Ink beyond both sides shows that unclipped text is neither wrapped nor cut, which gives the
    // clipped picture something to prove.
    EXPECT_LT(spill.x0, 60);
    EXPECT_GT(spill.x1, 140);
    tb.clip = true;
    Ink clipped = ink(render());
    EXPECT_GT(clipped.count, 20);
    EXPECT_GE(clipped.x0, 60);
    EXPECT_LE(clipped.x1, 140);
}

TEST_F(TextTest, OutlineAndGlowAreDrawnAroundTheGlyphs) {
    TextBox& tb = add_text("<outlined>HH</outlined>");
    Ink outlined = ink(render());
    EXPECT_GT(outlined.red, 20);
    tb.text = "HH";
    Ink plain = ink(render());
    // Wider than the same letters without the tag: the outline adds ink outside the glyphs and
    // does not merely recolour them.
    EXPECT_GT(outlined.width(), plain.width());
    tb.text = "<glowing>HH</glowing>";
    Ink glowing = ink(render());
    EXPECT_GT(glowing.green, 10);
    EXPECT_GT(glowing.width(), plain.width() + 4);
}

TEST_F(TextTest, TextTurnsWithAnUpsideDownCamera) {
    add_text("<r>HHH</r><g>HHH</g>");
    // A negative size turns the picture by half a turn, so the red run, first in the text, lands
    // on the right. A mere top-to-bottom flip would leave it on the left.
    camera.size = -5;
    OffscreenCanvas& out = render();
    Ink all = ink(out);
    ASSERT_GT(all.count, 50);
    int mid = static_cast<int>(all.centre_x());
    EXPECT_GT(ink(out, 0, 0, mid, 200).green, 20);
    EXPECT_GT(ink(out, mid, 0, 200 - mid, 200).red, 20);
}

TEST_F(TextTest, StillTextIsPaintedOnce) {
    TextBox& tb = add_text("<r>1,234</r>");
    // The first pass paints the picture and the other four must reuse it.
    for (int i = 0; i < 5; ++i) render();
    ASSERT_NE(canvas.canvas(), nullptr);
    EXPECT_EQ(canvas.canvas()->text().paint_count(), 1u);
    tb.color = {0.5f, 0.5f, 0.5f, 1};  // a tint needs no new picture
    render();
    EXPECT_EQ(canvas.canvas()->text().paint_count(), 1u);
    // One changed character is enough to need a new picture.
    tb.text = "<r>1,235</r>";
    render();
    EXPECT_EQ(canvas.canvas()->text().paint_count(), 2u);
    // Editing the style table makes the old picture stale.
    TextStyle red;
    // The same red as before, so it is the call to set() and not a different colour that forces
    // the repaint. It also leaves the shared table as the other tests expect it.
    red.color = {1, 0, 0, 1};
    style_library().table("canvas_test").set("r", red);
    render();
    EXPECT_EQ(canvas.canvas()->text().paint_count(), 3u);
}

TEST_F(TextTest, UnknownTablesStylesAndFontsFallBackAndAreReportedOnce) {
    LogCatcher log;
    TextBox& tb = add_text("<nostyle>HH</nostyle>");
    TextBox& other = add_text("HH");
    other.styles = "no_such_table";
    // Three units up, 60 px, so that the boxes do not cover each other.
    other.object().transform().set_local_position({0, 3, 0});
    StyleTable& fonts = style_library().table("font_test");
    TextStyle odd;
    odd.font = "NoSuchFontAnywhere";
    fonts.set("default", odd);
    TextBox& third = add_text("HH");
    third.styles = "font_test";
    third.object().transform().set_local_position({0, -3, 0});
    for (int i = 0; i < 3; ++i) {
        tb.first_visible_char = i;  // new pictures each time
        render();
    }
    // In the last frame first_visible_char is 2 and hides both letters of the first box. The ink
    // left comes from the other two, so it shows that the unknown table and the unknown font still
    // draw.
    EXPECT_GT(ink(canvas).count, 50);
    EXPECT_EQ(log.count_containing("'nostyle'"), 1u);
    EXPECT_EQ(log.count_containing("'no_such_table'"), 1u);
    EXPECT_EQ(log.count_containing("'NoSuchFontAnywhere'"), 1u);
    // Exactly the three lines above, so nothing else was logged either.
    EXPECT_EQ(log.lines.size(), 3u);
}

TEST_F(TextTest, HostileTextAndSizesNeverBreakTheCanvas) {
    TextBox& tb = add_text("");
    // Stray and unclosed tags, bytes that never occur in UTF-8, a very long line, bare line
    // breaks, blanks and an embedded zero, which needs the explicit length 3 because a plain
    // literal would end at it.
    const std::string texts[] = {"<<>>\xff\xfe</x><a>",  "</a></a></a>", "<a><b><c>",
                                 std::string(3000, 'W'), "\n\n\n",       "  ",
                                 std::string("a\0b", 3)};
    const float scales[] = {0, 1e-4f, 1, 50, 1e6f};
    for (const std::string& t : texts) {
        for (float s : scales) {
            tb.text = t;
            tb.text_scale = s;
            // Nothing is checked inside the loop: all 35 pairs only have to return. The ordinary
            // text afterwards shows that the canvas still draws.
            render();
        }
    }
    tb.text = "HH";
    tb.text_scale = 1;
    tb.box = {0, 0};  // no box: the text still shows, centred on the object
    Ink k = ink(render());
    EXPECT_GT(k.count, 20);
    EXPECT_NEAR(k.centre_x(), 100, 3);
}

}  // namespace
}  // namespace zel::sdl
