#include "scenes/ruleta_styles.h"

#include "engine/styled_text.h"
#include "scenes/text_style.h"

namespace zel {
namespace {

using scene::style;

void fill_ruleta_styles(StyleTable& t) {
    const Color dark{0.1f, 0.02f, 0.12f, 1};
    t.set("default", style({1, 1, 1, 1}, 1, dark, 0.06f));
    // The jackpot's label, red on its gold segment; the others white on their colours.
    t.set("ruleta_rojo", style({0.85f, 0.05f, 0.1f, 1}, 1, {1, 0.96f, 0.8f, 1}, 0.08f));
    t.set("ruleta_blanco", style({1, 1, 1, 1}, 1, dark, 0.09f));
    TextStyle amarillo = style({1, 0.88f, 0.25f, 1}, 1, {0.3f, 0.1f, 0, 1}, 0.07f);
    amarillo.glow = {1, 0.6f, 0.1f, 0.5f};
    t.set("CARTEL_AMARILLO", amarillo);
    // The ticket glyph keeps its room in the counter; the ticket picture under it shows through.
    t.set("coin", style({0, 0, 0, 0}, 1, {0, 0, 0, 0}, 0));
    TextStyle title = style({1, 0.95f, 0.7f, 1}, 1, {0.35f, 0.05f, 0.3f, 1}, 0.08f);
    title.glow = {1, 0.4f, 0.9f, 0.6f};
    title.glow_width = 0.2f;
    t.set("ruleta_titulo", title);
    t.set("ruleta_boton", style({1, 1, 1, 1}, 1, {0.05f, 0.1f, 0.25f, 1}, 0.08f));
    t.set("ruleta_spin", style({1, 1, 1, 1}, 1, {0.45f, 0.02f, 0.05f, 1}, 0.1f));
}

}  // namespace

void set_ruleta_styles() {
    style_library().fill_once("ruleta", fill_ruleta_styles);
}

}  // namespace zel
