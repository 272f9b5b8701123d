// The coin counter stays inside its frame at every balance a 64-bit value holds: the counter's text laid
// out with the HUD's own font and style at the scale the HUD gives it, on the HUD as the slot screen
// builds it, in every culture the game knows.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "engine/render_components.h"
#include "hud_fixture.h"
#include "platform/sdl/asset_dir.h"
#include "platform/sdl/font_cache.h"
#include "platform/sdl/sdl_init.h"
#include "platform/sdl/text_painter.h"
#include "scenes/slot_styles.h"

namespace zel::testing {
namespace {

// 1, 12, 123, ... up to 19 digits, each also negative, and the two ends of the 64-bit range.
std::vector<std::int64_t> balances() {
    std::vector<std::int64_t> out;
    std::int64_t n = 0;
    for (int digits = 1; digits <= 18; ++digits) {
        n = n * 10 + 8;  // DejaVu's digits share one width; 8 stands for any of them
        out.push_back(n);
        out.push_back(-n);
    }
    out.push_back(8888888888888888888);
    out.push_back(std::numeric_limits<std::int64_t>::max());
    out.push_back(std::numeric_limits<std::int64_t>::min());
    return out;
}

TEST(CoinCounter, StaysInsideItsFrameAtEveryBalanceInEveryCulture) {
    sdl::SdlSession sdl;
    ASSERT_TRUE(sdl.ok());
    sdl::FontCache fonts(sdl::default_asset_dir());
    sdl::TextPainter painter(fonts);
    set_slot_styles();

    for (const std::string_view culture_name : Culture::known_names()) {
        HudOptions options;
        options.culture = *Culture::by_name(culture_name);
        HudScreen hud({}, options);
        hud.run(0.2);
        const TextBox& counter = hud.get<TextBox>("T_CASH");
        GameObject& frame = *hud.world.find_any("T_CASH_marco");
        const float frame_right = frame.transform().position().x + frame.get<SpriteRenderer>()->size.x / 2;
        const float box_left = counter.object().transform().position().x - counter.box.x / 2;
        ASSERT_EQ(counter.halign, HAlign::Left);
        ASSERT_LE(box_left + counter.box.x, frame_right);

        for (const std::int64_t balance : balances()) {
            write_balance(hud.store, balance);
            hud.run(0.2);
            // Pictures are painted at the size they have on screen: a 540 x 960 and a 1080 x 1920 phone.
            for (const float pixels_per_unit : {100.0f, 200.0f}) {
                const float glyph_px = counter.text_scale * pixels_per_unit;
                const sdl::TextPicture pic = painter.paint(counter.text, style_library().get(counter.styles),
                                                           counter.styles, glyph_px, counter.halign, 0);
                ASSERT_GT(pic.glyph_px, 0) << counter.text;
                const float width = pic.block_w / pic.glyph_px * counter.text_scale;
                EXPECT_LE(width, counter.box.x) << counter.text << " at " << counter.text_scale << " in "
                                                << culture_name << ", " << pixels_per_unit << " px a unit";
            }
        }
    }
}

}  // namespace
}  // namespace zel::testing
