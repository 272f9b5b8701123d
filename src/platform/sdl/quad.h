// Draws a texture over any four screen corners with SDL_RenderGeometry, so rotated, stretched and
// upside-down pictures all go through one path.
#pragma once

#include <SDL.h>

#include "engine/math.h"

namespace zel::sdl {

SDL_Color to_sdl_color(Color c);  // components clamped to 0..1

// `corners` are the screen positions of the picture's bottom-left, bottom-right, top-right and top-left,
// in the renderer's pixels. The texture is multiplied by `tint` (and its alpha). The quad is cut to
// `clip` first (the renderer clips too, but SDL's software rasteriser fails on coordinates far outside
// the target). Returns false when nothing was drawn.
bool draw_quad(SDL_Renderer* renderer, SDL_Texture* texture, const Vec2 (&corners)[4], Color tint,
               bool flip_x, bool flip_y, const SDL_Rect& clip);

}  // namespace zel::sdl
