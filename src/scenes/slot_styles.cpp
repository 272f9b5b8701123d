/*
 * Fills the text style table "slot", giving each style name a colour, a size, an outline and an
 * outline width. set_slot_styles hands fill_slot_styles to the style library under that table
 * name, the same name the share button's caption is built with.
 */
#include "scenes/slot_styles.h"

#include "engine/styled_text.h"
#include "scenes/text_style.h"

namespace zel {
namespace {

using scene::style;

void fill_slot_styles(StyleTable& t) {
    // The shared outline colour; entries whose glyphs need another rim pass their own.
    const Color dark{0.08f, 0.02f, 0.12f, 1};
    t.set("default", style({1, 1, 1, 1}, 1, dark, 0.05f));
    t.set("cash", style({1, 0.86f, 0.3f, 1}, 1, dark, 0.06f));
    t.set("score", style({0.55f, 1, 0.45f, 1}, 1, dark, 0.06f));
    t.set("paytableON", style({1, 0.95f, 0.75f, 1}, 0.8f, dark, 0.06f));
    t.set("CARTEL_ROJO", style({1, 0.3f, 0.25f, 1}, 0.8f, {0.2f, 0, 0, 1}, 0.06f));
    t.set("paytable8", style({1, 0.95f, 0.75f, 1}, 0.6f, dark, 0.06f));
    // The trailing false picks the regular sans and clears the bold flag; the other entries omit
    // it and come out bold.
    t.set("neon_red", style({1, 0.35f, 0.4f, 1}, 0.5f, dark, 0.04f, false));
    TextStyle win = style({1, 0.85f, 0.2f, 1}, 1.2f, {0.35f, 0.12f, 0, 1}, 0.07f);
    // style() sets no glow, so it is added to the local before the table receives it. The width
    // stays at TextStyle's default, while neon_yellow and neon_blue set 0.12.
    win.glow = {1, 0.6f, 0.1f, 0.6f};
    t.set("win", win);
    t.set("CARTEL_BORDEBLANCO", style({0.15f, 0.05f, 0.3f, 1}, 1.2f, {1, 1, 1, 1}, 0.07f));
    t.set("label", style({1, 1, 1, 1}, 0.7f, dark, 0.05f));
    t.set("CARTEL_NEGRO", style({0.1f, 0.05f, 0.15f, 1}, 0.8f, {1, 0.9f, 0.6f, 1}, 0.03f));
    t.set("CARTEL_BLANCO", style({1, 1, 1, 1}, 0.8f, dark, 0.06f));
    t.set("led9", style({1, 0.25f, 0.2f, 1}, 1, {0.2f, 0, 0, 1}, 0.04f));
    // The HUD's neon captions and counters: bright glyphs with a dark rim and a soft halo.
    TextStyle neon_yellow = style({1, 0.92f, 0.35f, 1}, 0.8f, {0.3f, 0.1f, 0, 1}, 0.06f);
    neon_yellow.glow = {1, 0.6f, 0.05f, 0.45f};
    neon_yellow.glow_width = 0.12f;
    t.set("neon_yellow", neon_yellow);
    TextStyle neon_blue = style({0.55f, 0.9f, 1, 1}, 0.8f, {0, 0.1f, 0.3f, 1}, 0.06f);
    neon_blue.glow = {0.2f, 0.6f, 1, 0.45f};
    neon_blue.glow_width = 0.12f;
    t.set("neon_blue", neon_blue);
    t.set("bonus", style({1, 0.9f, 0.3f, 1}, 1, {0.25f, 0.08f, 0, 1}, 0.07f));
    t.set("bonus_texto", style({1, 1, 1, 1}, 0.9f, {0.05f, 0.15f, 0.2f, 1}, 0.07f));
    t.set("CARTEL_BORDENEGRO", style({1, 1, 1, 1}, 1, {0, 0, 0, 1}, 0.08f));
}

}  // namespace

void set_slot_styles() {
    style_library().fill_once("slot", fill_slot_styles);
}

}  // namespace zel
