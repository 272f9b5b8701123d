// The picture of one frame as a flat list: for each camera in depth order, its viewport and the quads
// of the sprites and text boxes it sees, already projected to screen pixels (origin top left). Building
// it reads the scene and changes nothing, so it can run at any moment (for a screenshot, say).
#pragma once

#include <string>
#include <vector>

#include "engine/math.h"
#include "engine/render_components.h"

namespace zel {

class World;

struct ScreenRect {
    float x = 0, y = 0, w = 0, h = 0;  // pixels, origin top left
};

// The smallest and largest x and y of a quad's four corners.
struct CornerExtent {
    float x0, y0, x1, y1;
};
CornerExtent corner_extent(const Vec2 (&c)[4]);

struct DrawItem {
    enum class Kind { Sprite, Text } kind = Kind::Sprite;
    // Screen corners of the drawn area: bottom-left, bottom-right, top-right, top-left of the picture.
    Vec2 corners[4];
    Color color{};
    const SpriteRenderer* sprite = nullptr;  // Kind::Sprite
    const TextBox* text = nullptr;           // Kind::Text
    float pixels_per_unit = 100;             // screen pixels per world unit along the item's own axes
    ScreenRect clip;                         // the camera viewport (and the box when the text clips)
};

struct CameraPass {
    const Camera* camera = nullptr;
    ScreenRect viewport;
    std::vector<DrawItem> items;  // in drawing order
};

struct DrawList {
    Vec2 screen_size{};
    std::vector<CameraPass> passes;
    std::size_t item_count() const;
};

// Screen mapping of one camera.
struct CameraView {
    ScreenRect viewport;
    float pixels_per_unit = 0;  // signed: negative when the picture is upside down
    Vec3 position{};
    float roll_degrees = 0;
    Vec2 to_screen(Vec3 world) const;
    Vec2 to_world(Vec2 screen) const;  // on the camera's z plane
    bool contains(Vec2 screen) const;
};
CameraView camera_view(const Camera& cam, Vec2 screen_size);

DrawList build_draw_list(const World& world);

}  // namespace zel
