// Pictures of the game without a window: the sprite sheets and an offscreen canvas, for the headless
// driver's screenshots.
#pragma once

#include <memory>
#include <string>

#include "engine/world.h"

namespace zel {

class OffscreenScreens {
public:
    // `assets_dir` empty: the built-in art folder.
    explicit OffscreenScreens(std::string assets_dir);
    ~OffscreenScreens();
    OffscreenScreens(const OffscreenScreens&) = delete;
    OffscreenScreens& operator=(const OffscreenScreens&) = delete;

    // Gives the world the native sizes of the pictures.
    void attach(World& world);
    // Draws the world as it stands into a PNG file; empty text on success, else the reason.
    std::string screenshot(const World& world, const std::string& path);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace zel
