// Pixel work on 32-bit ARGB surfaces in straight (not premultiplied) alpha, for building text pictures:
// SDL's own blit darkens edges when drawing onto a transparent surface, so text layers are composed here.
#pragma once

#include <SDL.h>

#include "engine/math.h"
#include "platform/sdl/sdl_handles.h"

namespace zel::sdl {

// A transparent ARGB8888 surface, or null when SDL cannot make one.
SurfacePtr make_argb_surface(int w, int h);

// The same pixels as ARGB8888 (the surface itself when it already is); null on failure.
SurfacePtr to_argb(SurfacePtr s);

// Draws `src` over `dst` with its top-left at (x, y), its colour multiplied by `tint` and its alpha by
// tint.a. Parts outside `dst` are skipped. Both surfaces must be ARGB8888.
void blend_over(SDL_Surface* dst, SDL_Surface* src, int x, int y, Color tint);

// Softens the alpha channel with three box blurs of `radius` pixels (close to a Gaussian).
void blur_alpha(SDL_Surface* s, int radius);

}  // namespace zel::sdl
