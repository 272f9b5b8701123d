// What the scene asks to be drawn: sprites, styled text boxes and the cameras that look at them.
// These hold data only; a backend turns them into pixels through a DrawList (draw_list.h).
#pragma once

#include <cstdint>
#include <string>

#include "engine/component.h"
#include "engine/math.h"

namespace zel {

// Names one picture of a named sprite sheet. An empty sprite name draws nothing.
struct SpriteRef {
    std::string sheet;
    std::string name;
    bool empty() const { return name.empty(); }
    friend bool operator==(const SpriteRef&, const SpriteRef&) = default;
};

// A picture drawn on the object's XY plane, `size` world units wide and high, around `pivot`
// (0..1 of the size; 0.5, 0.5 is the centre). A zero size takes the picture's own size at
// 100 pixels per unit.
class SpriteRenderer : public ComponentOf<SpriteRenderer> {
public:
    SpriteRef sprite;
    Color color{};  // tint and alpha
    Vec2 size{};
    Vec2 pivot{0.5f, 0.5f};
    int order = 0;  // draw order among renderers of one camera: higher is drawn later (on top)
    bool flip_x = false, flip_y = false;
    // "glow" draws the picture once more on top, added to what is below it, so it shines; any other
    // name (or none) draws it plainly.
    std::string material;
};

enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Middle, Bottom };

// A styled text box: `text` holds inline style tags ("<neon_yellow>12</neon_yellow>") that the
// style table `styles` turns into fonts, sizes and colours. `box` is the area in world units around
// the object's position; glyphs are `text_scale` world units high at style size 1.
class TextBox : public ComponentOf<TextBox> {
public:
    std::string text;
    std::string styles = "default";  // name of the style table
    float text_scale = 0.3f;
    Vec2 box{4, 1};
    HAlign halign = HAlign::Center;
    VAlign valign = VAlign::Middle;
    int first_visible_char = 0;  // characters before this one are not shown
    bool clip = false;           // cut what falls outside the box
    Color color{};               // multiplies the style colours
    int order = 0;
};

// An orthographic camera looking down +z from its object's position. `size` is half the height of the
// view in world units; a negative size shows the picture turned upside down. `viewport` is the part of
// the screen it draws into, in 0..1 of the screen with the origin at the bottom left. The camera's
// roll is its object's rotation about z.
class Camera : public ComponentOf<Camera> {
public:
    float size = 5;
    struct Rect {
        float x = 0, y = 0, w = 1, h = 1;
    } viewport;
    int depth = 0;  // cameras draw in rising depth
    std::uint32_t layer_mask = 0xffffffffu;
    bool clear = true;
    Color background{0, 0, 0, 1};
};

}  // namespace zel
