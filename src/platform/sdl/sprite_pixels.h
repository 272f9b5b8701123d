// Pixel work on ARGB8888 surfaces for pictures made ahead of drawing: resampling to an exact size,
// turning by quarter turns, and finding which parts of a picture are opaque, clear or in between.
#pragma once

#include <SDL.h>

#include <optional>
#include <vector>

#include "platform/sdl/axis_quad.h"
#include "platform/sdl/rotated_quad.h"
#include "platform/sdl/sdl_handles.h"

namespace zel::sdl {

// `src` resampled (bilinear) to w x h, or a copy when it already is that size; null on failure.
SurfacePtr resampled(SDL_Surface* src, int w, int h);

// The picture laid out as the screen rectangle shows it: `turn` applied to `picture` (whose size is
// the picture's own, picture_w x picture_h). The result is the rectangle's size.
SurfacePtr turned(SDL_Surface* picture, QuarterTurn turn);

// `picture` (picture_w x picture_h) turned as `quad` says into a picture of the quad's box, each pixel
// the nearest picture pixel (as the triangle rasteriser samples), clear outside the picture.
SurfacePtr rotated(SDL_Surface* picture, const RotatedQuad& quad);

// An ARGB8888 texture holding `s` (which must be ARGB8888): the format the software renderer blends
// fastest, whatever SDL_CreateTextureFromSurface would pick. Null on failure.
TexturePtr argb_texture(SDL_Renderer* renderer, SDL_Surface* s);

// True when every pixel is fully opaque.
bool all_opaque(SDL_Surface* s);
// The colour of every pixel when they all have the same one, else nothing.
std::optional<SDL_Color> solid_colour(SDL_Surface* s);

// Colours drawn with blending onto a clear target are multiplied by their alpha; this divides it out
// again so the picture can be drawn with ordinary blending.
void unpremultiply(SDL_Surface* s);

// Rectangles that together cover every pixel of `s` that is not fully clear, cut on a grid of `tile`
// pixels and merged along rows: first the ones with only opaque pixels (they can be copied without
// blending), then the rest.
struct TileCover {
    std::vector<SDL_Rect> opaque, blended;
};
TileCover tile_cover(SDL_Surface* s, int tile);

}  // namespace zel::sdl
