/*
 * Builds the ad screen as a tree of named objects under the main camera and returns its root.
 * Sizes follow from the camera's half-height and the screen's shape, and the draw order rises from
 * backdrop to button to text. Nothing is driven here: the "5" is only a starting text, and the
 * skip button gets a collider but no action.
 */
#include "scenes/ad_video_scene.h"

#include <cmath>

#include "engine/collider.h"
#include "engine/styled_text.h"
#include "scenes/scene_kit.h"
#include "scenes/text_style.h"

namespace zel {
namespace {

using scene::node;

constexpr const char* kSheet = "ads";
constexpr int kOrder = 9000;  // over every screen and popup

// The names are the ones the texts below use as tags, such as <title> and <dim>, so rename both
// together.
void fill_ad_styles(StyleTable& t) {
    const Color outline{0.05f, 0.02f, 0.1f, 1};
    t.set("default", scene::style({1, 1, 1, 1}, 1, outline, 0.05f));
    t.set("title", scene::style({1, 0.92f, 0.35f, 1}, 1, outline, 0.05f));
    t.set("dim", scene::style({0.75f, 0.75f, 0.85f, 1}, 0.7f, outline, 0.05f));
}

}  // namespace

GameObject* build_ad_video_screen(World& w, bool test_mode) {
    style_library().fill_once("ad_video", fill_ad_styles);
    GameObject* camera = w.find("Main Camera");
    const Camera* cam = camera ? camera->get<Camera>() : nullptr;
    // The sign of the camera's size is dropped. Without a camera, 4.8 gives a height of 9.6 and k
    // = 1; a size of 6 gives 12 and k = 1.25.
    const float half_h = cam ? std::abs(cam->size) : 4.8f;
    const Vec2 screen = w.screen_size();
    // A screen with no height falls back to 5.4 / 9.6 = 0.5625 instead of dividing by zero.
    const float aspect = screen.y > 0 ? screen.x / screen.y : 0.5625f;
    const float height = 2 * half_h, width = height * aspect;
    // Its own scale keeps the layout in the 5.4 x 9.6 units the art was drawn for.
    const float k = height / 9.6f;

    GameObject& root = node(w, "AD_VIDEO", camera, {0, 0, 5});
    root.add<Collider2D>().size = {width, height};  // takes every touch the buttons do not
    // On a screen narrower than the art, the backdrop keeps its drawn width and runs past the
    // sides instead of being squeezed.
    auto& back = scene::sprite(root, kSheet, "video_backdrop", {std::max(width, 5.4f * k), height}, kOrder);
    back.order = kOrder;
    scene::text(w, "ad_video", "AD_TITLE", &root, {0, 3.6f * k, -0.1f}, {5 * k, 0.8f * k}, 0.45f * k,
                kOrder + 2)
        .text = "<title>REWARDED VIDEO</title>";
    scene::text(w, "ad_video", "AD_LINE", &root, {0, -1.9f * k, -0.1f}, {5 * k, 0.8f * k}, 0.32f * k,
                kOrder + 2)
        .text = "Watch to the end for your reward";
    scene::text(w, "ad_video", "AD_TIME", &root, {-1.8f * k, -3.7f * k, -0.1f}, {1.4f * k, 0.8f * k},
                0.5f * k, kOrder + 2)
        .text = "5";
    GameObject& skip = node(w, "AD_SKIP", &root, {1.4f * k, -3.7f * k, -0.2f});
    // Matches the sprite's size below, so the touch area is the button as seen; change both
    // together.
    skip.add<Collider2D>().size = {2.2f * k, 0.8f * k};
    scene::sprite(skip, kSheet, "skip_button", {2.2f * k, 0.8f * k}, kOrder + 1);
    scene::text(w, "ad_video", "AD_SKIP_TEXT", &skip, {-0.25f * k, 0, -0.1f}, {1.5f * k, 0.6f * k}, 0.32f * k,
                kOrder + 2)
        .text = "SKIP";
    if (test_mode) {
        scene::text(w, "ad_video", "AD_TEST", &root, {0, 4.3f * k, -0.1f}, {3 * k, 0.5f * k}, 0.25f * k,
                    kOrder + 2)
            .text = "<dim>TEST AD</dim>";
    }
    return &root;
}

}  // namespace zel
