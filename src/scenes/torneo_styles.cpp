/*
 * Fills the style table "torneo" with the colours, outlines and glows its texts use.
 * set_torneo_styles hands the filler to the shared style library under that name instead of
 * calling it, so the library decides when it runs.
 */
#include "scenes/torneo_styles.h"

#include "engine/styled_text.h"
#include "scenes/text_style.h"

namespace zel {
namespace {

using scene::style;

void fill_torneo_styles(StyleTable& t) {
    const Color dark{0.07f, 0.02f, 0.12f, 1};
    t.set("default", style({1, 1, 1, 1}, dark, 0.05f));
    TextStyle neon_red = style({1, 0.42f, 0.45f, 1}, {0.3f, 0, 0.05f, 1}, 0.06f);
    neon_red.glow = {1, 0.15f, 0.25f, 0.55f};
    neon_red.glow_width = 0.14f;
    t.set("neon_red", neon_red);
    TextStyle neon_yellow = style({1, 0.93f, 0.4f, 1}, {0.3f, 0.1f, 0, 1}, 0.06f);
    neon_yellow.glow = {1, 0.6f, 0.05f, 0.45f};
    neon_yellow.glow_width = 0.12f;
    t.set("neon_yellow", neon_yellow);
    t.set("CARTEL_SIN", style({0.93f, 0.9f, 1, 1}, dark, 0.05f, false));
    TextStyle gold = style({1, 0.84f, 0.25f, 1}, {0.3f, 0.12f, 0, 1}, 0.07f);
    gold.glow = {1, 0.7f, 0.1f, 0.3f};
    // Only the glow colour is set here; the glow width stays as style() left it, unlike the two
    // neon styles.
    t.set("CARTEL_AMARILLO", gold);
    t.set("CARTEL_BLANCO", style({1, 1, 1, 1}, dark, 0.06f));
    t.set("CARTEL_POSICION", style({1, 1, 1, 1}, {0.12f, 0.05f, 0.02f, 1}, 0.09f));
    // The coin glyph keeps its room but is not drawn: a coin picture placed by the scene shows there.
    TextStyle coin = style({0, 0, 0, 0}, {0, 0, 0, 0}, 0);
    // Size still counts with nothing drawn, since it sets the room kept for the picture.
    coin.size = 1.3f;
    t.set("coin", coin);
}

}  // namespace

void set_torneo_styles() {
    style_library().fill_once("torneo", fill_torneo_styles);
}

}  // namespace zel
