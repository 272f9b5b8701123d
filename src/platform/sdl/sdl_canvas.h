// Turns a DrawList into pixels on an SDL renderer: for each camera pass, its viewport is the clip,
// cleared to the camera's background when it asks, then each item in order - sprites as textured quads
// through their four screen corners (tint and alpha as vertex colours, flips as texture coordinates),
// text boxes through the text renderer. Works on any renderer, the software one included.
#pragma once

#include <SDL.h>

#include <memory>

#include "engine/draw_list.h"
#include "platform/sdl/sprite_catalog.h"
#include "platform/sdl/sprite_textures.h"
#include "platform/sdl/text_renderer.h"

namespace zel::sdl {

class SdlCanvas {
public:
    // `renderer` is borrowed and must outlive the canvas, which owns the textures it makes for it.
    SdlCanvas(SDL_Renderer* renderer, std::shared_ptr<SpriteCatalog> catalog);

    // Draws the passes into the renderer's current target, whose pixels are the list's screen pixels.
    // What no camera covers is left as it was; nothing is presented.
    void draw(const DrawList& list);

    SpriteTextures& sprites() { return sprites_; }
    TextRenderer& text() { return text_; }
    const std::shared_ptr<SpriteCatalog>& catalog() const { return catalog_; }

private:
    void draw_sprite(const DrawItem& item, const SDL_Rect& clip);

    SDL_Renderer* renderer_;
    std::shared_ptr<SpriteCatalog> catalog_;
    SpriteTextures sprites_;
    TextRenderer text_;
};

}  // namespace zel::sdl
