// HUD texts stay where they belong once laid out with the HUD's own font and style at the scale the HUD
// gives them, on the HUD as the slot screen builds it: the coin counter inside its frame at every
// balance a 64-bit value holds, in every culture the game knows, and the sale tag's caption clear of its
// countdown.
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

// World units across the text of `box` as the painter lays it out at `pixels_per_unit`.
float laid_out_width(sdl::TextPainter& painter, const TextBox& box, float pixels_per_unit) {
    const sdl::TextPicture pic = painter.paint(box.text, style_library().get(box.styles), box.styles,
                                               box.text_scale * pixels_per_unit, box.halign, 0);
    EXPECT_GT(pic.glyph_px, 0) << box.text;
    return pic.glyph_px > 0 ? pic.block_w / pic.glyph_px * box.text_scale : 0;
}

float box_left(const TextBox& box) {
    return box.object().transform().position().x - box.box.x / 2;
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
        ASSERT_EQ(counter.halign, HAlign::Left);
        ASSERT_LE(box_left(counter) + counter.box.x, frame_right);

        for (const std::int64_t balance : balances()) {
            write_balance(hud.store, balance);
            hud.run(0.2);
            // Pictures are painted at the size they have on screen: a 540 x 960 and a 1080 x 1920 phone.
            for (const float pixels_per_unit : {100.0f, 200.0f}) {
                EXPECT_LE(laid_out_width(painter, counter, pixels_per_unit), counter.box.x)
                    << counter.text << " at " << counter.text_scale << " in " << culture_name << ", "
                    << pixels_per_unit << " px a unit";
            }
        }
    }
}

TEST(SaleTag, ItsCaptionAndCountdownStayApartAtEveryScreenDensity) {
    sdl::SdlSession sdl;
    ASSERT_TRUE(sdl.ok());
    sdl::FontCache fonts(sdl::default_asset_dir());
    sdl::TextPainter painter(fonts);
    set_slot_styles();
    // The widest countdown of a sale shorter than a hundred hours.
    HudScreen hud([](PrefStore& s) {
        s.set(keys::V0020, 1);
        s.set(keys::V0006, Culture::en_us().format_date_time(kNow.plus_seconds(88 * 3600 + 58 * 60 + 59)));
    });
    hud.run(0.2);
    const TextBox& caption = hud.get<TextBox>("T_OFERTA");
    const TextBox& countdown = hud.get<TextBox>("T_OFERTATIME");
    ASSERT_EQ(countdown.text, "<neon_yellow>88:58:58</neon_yellow>");
    ASSERT_EQ(caption.halign, HAlign::Left);
    ASSERT_EQ(countdown.halign, HAlign::Right);
    // Pixels a world unit: the slot screen on its side in a 960 x 540 window, a 540 x 960 and a
    // 1080 x 1920 phone.
    for (const float pixels_per_unit : {56.25f, 100.0f, 200.0f}) {
        const float caption_end = box_left(caption) + laid_out_width(painter, caption, pixels_per_unit);
        const float countdown_start =
            box_left(countdown) + countdown.box.x - laid_out_width(painter, countdown, pixels_per_unit);
        // At least two pixels of the tag between them.
        EXPECT_GE((countdown_start - caption_end) * pixels_per_unit, 2) << pixels_per_unit << " px a unit";
    }
}

}  // namespace
}  // namespace zel::testing
