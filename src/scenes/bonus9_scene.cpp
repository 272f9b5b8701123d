// The banknote panel above machine 9's reels: the LED screen with its two side lights, ten banknotes in
// two rows below it, OK and NEXT either side, and the switch that fades the banknotes.
#include "scenes/bonus9_scene.h"

#include <string>

#include "bonus/bonus_9.h"
#include "engine/collider.h"
#include "engine/game_object.h"
#include "engine/render_components.h"
#include "scenes/scene_kit.h"

namespace zel {
namespace {

GameObject& child(World& w, const std::string& name, GameObject& parent, Vec3 at) {
    return scene::node(w, name, &parent, at);
}

SpriteRenderer& picture(GameObject& o, const std::string& name, Vec2 size, int order) {
    return scene::sprite(o, "bonus9", name, size, order);
}

TextBox& led_text(World& w, const std::string& name, GameObject& parent, Vec3 at, Vec2 box, float scale) {
    return scene::text(w, "slot", name, &parent, at, box, scale, 14);
}

}  // namespace

// Looks the template up first, so a second call returns the panel already built and adds no
// duplicate children. The pointers stored in BONUS_9 below refer to the template's own children.
GameObject& bonus9_template(World& w) {
    if (GameObject* t = w.find_template("bonus_9")) return *t;
    GameObject& panel = w.create_template("bonus_9");
    panel.transform().set_local_position({0, 3.15f, -0.5f});
    auto& b = panel.add<BONUS_9>();
    picture(panel, "panel", {5.3f, 1.75f}, 9);

    GameObject& screen = child(w, "PANTALLA_LED", panel, {0, 0.3f, -0.05f});
    // This scale touches only the screen's own picture, 2.4 by 1.0 shown at about 2.13 by 0.89.
    // The side lights and texts hang from the panel instead, so they keep their full size.
    screen.transform().set_local_scale({0.8858579f, 0.8858579f, 0.4027007f});
    b.PANTALLA_LED_GO = &screen;
    b.PANTALLA_LED = &picture(screen, "led12", {2.4f, 1.0f}, 11);
    // Picture names carry two digits: index 9 gives "led09" and index 10 gives "led10".
    for (int i = 0; i < 14; ++i)
        b.S_LED[static_cast<std::size_t>(i)] = {"bonus9", (i < 10 ? "led0" : "led") + std::to_string(i)};
    b.PANTALLA_LED_L =
        &picture(child(w, "PANTALLA_LED_L", panel, {-1.35f, 0.3f, -0.05f}), "", {0.3f, 0.8f}, 12);
    b.PANTALLA_LED_R =
        &picture(child(w, "PANTALLA_LED_R", panel, {1.35f, 0.3f, -0.05f}), "", {0.3f, 0.8f}, 12);

    GameObject& dollar = child(w, "ANIMA_DOLAR", panel, {0, 0.3f, -0.1f});
    picture(dollar, "dolar", {0.9f, 0.9f}, 13);
    dollar.set_active(false);
    b.ANIMA_DOLAR = &dollar;

    // Objects are named by index but pictures are chosen by value, so BILLETE_1 and BILLETE_6 both
    // show "billete_2".
    const int value[10] = {200, 2, 5, 3, 10, 3, 2, 5, 10, 25};
    for (int i = 0; i < 10; ++i) {
        // Five columns centred on the panel: index 7 falls in column 2 of the lower row, at x 0
        // and y -0.7. The 0.95 step leaves 0.09 between notes 0.86 wide.
        const float x = -1.9f + 0.95f * static_cast<float>(i % 5);
        const float y = i < 5 ? -0.32f : -0.7f;
        GameObject& note = child(w, "BILLETE_" + std::to_string(i), panel, {x, y, -0.05f});
        picture(note, "billete_" + std::to_string(value[i]), {0.86f, 0.36f}, 11);
        b.billetes_GO[static_cast<std::size_t>(i)] = &note;
    }
    const char* buttons[2] = {"BOTON_OK", "BOTON_NEXT"};
    for (int i = 0; i < 2; ++i) {
        // Index 0 is OK on the left and index 1 is NEXT on the right; botones_GO keeps that order.
        GameObject& button = child(w, buttons[i], panel, {i == 0 ? -2.05f : 2.05f, 0.3f, -0.15f});
        picture(button, i == 0 ? "boton_ok" : "boton_next", {0.95f, 0.55f}, 13);
        button.add<Collider2D>().size = {0.95f, 0.55f};
        button.set_active(false);
        b.botones_GO[static_cast<std::size_t>(i)] = &button;
    }
    GameObject& payt = child(w, "BOTON_PAYT", panel, {2.42f, 0.68f, -0.15f});
    picture(payt, "boton_payt", {0.45f, 0.45f}, 13);
    payt.add<Collider2D>().size = {0.45f, 0.45f};

    // TX_CURRENT and TX_FINAL share one position and box, so they overlap if both hold text at
    // once.
    b.TX_CURRENT = &led_text(w, "TX_CURRENT", panel, {0, 0.22f, -0.2f}, {2.0f, 0.5f}, 0.34f);
    b.TX_LEFT = &led_text(w, "TX_LEFT", panel, {0.8f, 0.62f, -0.2f}, {0.5f, 0.3f}, 0.2f);
    b.TX_FINAL = &led_text(w, "TX_FINAL", panel, {0, 0.22f, -0.2f}, {2.0f, 0.5f}, 0.4f);
    return panel;
}

}  // namespace zel
