// Resampling, quarter turns and opacity maps of ARGB8888 pictures.
#include "platform/sdl/sprite_pixels.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/sdl/surface_blend.h"

namespace zel::sdl {
namespace {

// Makes and inspects ARGB8888 pictures in memory, where a pixel is one 32-bit word with alpha in
// the top byte. The functions that make a picture hand a new surface to the caller and return null
// when the input is unusable or a step fails; the others scan the pixels or rewrite them in place.
// The pixel loops find a line through one helper that steps by the pitch in bytes, since a line
// can be longer in memory than its visible width. No state is kept between calls apart from one
// constant table of inverse alphas.
Uint32* row(SDL_Surface* s, int y) {
    return reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) +
                                     static_cast<std::ptrdiff_t>(y) * s->pitch);
}

enum class Cover { Clear, Opaque, Mixed };

// Classes the half-open area [x0, x1) by [y0, y1), which must lie inside the surface. The answer
// can only be Mixed once a partial alpha, or both clear and opaque pixels, have turned up, so the
// scan stops at the end of that row. An empty area counts as Clear.
Cover cover_of(SDL_Surface* s, int x0, int y0, int x1, int y1) {
    bool any_clear = false, any_opaque = false, any_partial = false;
    for (int y = y0; y < y1; ++y) {
        const Uint32* r = row(s, y);
        for (int x = x0; x < x1; ++x) {
            const Uint32 a = r[x] >> 24;
            if (a == 0) {
                any_clear = true;
            } else if (a == 255) {
                any_opaque = true;
            } else {
                any_partial = true;
            }
        }
        if (any_partial || (any_clear && any_opaque)) return Cover::Mixed;
    }
    if (any_opaque) return Cover::Opaque;
    return Cover::Clear;
}

}  // namespace

SurfacePtr resampled(SDL_Surface* src, int w, int h) {
    if (!src || w <= 0 || h <= 0) return nullptr;
    SurfacePtr out = make_argb_surface(w, h);
    if (!out) return nullptr;
    if (src->w == w && src->h == h) {
        // Without blending the blit copies alpha as it is; with blending, translucent pixels would
        // be mixed into the new surface instead. The mode stays set on `src` afterwards.
        SDL_SetSurfaceBlendMode(src, SDL_BLENDMODE_NONE);
        SDL_BlitSurface(src, nullptr, out.get(), nullptr);
        return out;
    }
    if (SDL_SoftStretchLinear(src, nullptr, out.get(), nullptr) != 0) return nullptr;
    return out;
}

SurfacePtr turned(SDL_Surface* picture, QuarterTurn turn) {
    if (!picture) return nullptr;
    if (turn == QuarterTurn{}) return resampled(picture, picture->w, picture->h);
    const int pw = picture->w, ph = picture->h;
    // When the picture's u axis runs down the screen, width and height change places: a 3x2
    // picture gives a 2x3 result.
    const int w = turn.u_vertical ? ph : pw, h = turn.u_vertical ? pw : ph;
    SurfacePtr out = make_argb_surface(w, h);
    if (!out) return nullptr;
    for (int py = 0; py < ph; ++py) {
        const Uint32* src = row(picture, py);
        // A picture row lies at a fixed distance along v and a picture column along u; a reversed
        // axis counts from the far end. With a 3x2 picture, u vertical and v reversed, pixel (0,
        // 0) gets along_v = 2 - 1 - 0 = 1 and along_u = 0, so it lands at x = 1, y = 0, the top
        // right corner.
        const int along_v = turn.v_reversed ? (turn.u_vertical ? w : h) - 1 - py : py;
        for (int px = 0; px < pw; ++px) {
            const int along_u = turn.u_reversed ? (turn.u_vertical ? h : w) - 1 - px : px;
            const int x = turn.u_vertical ? along_v : along_u, y = turn.u_vertical ? along_u : along_v;
            row(out.get(), y)[x] = src[px];
        }
    }
    return out;
}

// Goes through the pixels of the box and looks up the picture pixel under each one, rather than
// moving picture pixels to the box, so rounding cannot leave holes in the result.
SurfacePtr rotated(SDL_Surface* picture, const RotatedQuad& q) {
    if (!picture || q.rect.w <= 0 || q.rect.h <= 0) return nullptr;
    SurfacePtr out = make_argb_surface(q.rect.w, q.rect.h);
    if (!out) return nullptr;
    const double a = 2 * 3.14159265358979323846 * q.angle / RotatedQuad::kAngleSteps;
    const double ux = std::cos(a), uy = std::sin(a);
    // The picture's up on the screen: u turned a quarter towards -y, or towards +y when mirrored.
    const double vx = q.mirrored ? -uy : uy, vy = q.mirrored ? ux : -ux;
    const double pw = picture->w, ph = picture->h;
    for (int j = 0; j < q.rect.h; ++j) {
        Uint32* dst = row(out.get(), j);
        // Measured from the box's centre to the pixel's centre: a box 4 high gives -1.5, -0.5, 0.5
        // and 1.5.
        const double py = j + 0.5 - q.rect.h * 0.5;
        for (int i = 0; i < q.rect.w; ++i) {
            const double px = i + 0.5 - q.rect.w * 0.5;
            // Projects the offset on the picture's two axes and scales it so that the picture
            // spans 0 to 1 each way, with its centre at 0.5. At angle 0, unmirrored, the top row
            // of a 4-high box over a 4-high picture has t = 1.5 / 4 + 0.5 = 0.875; turned over
            // below, that is 0.125, which picks row 0.
            double s = (px * ux + py * uy) / pw + 0.5, t = (px * vx + py * vy) / ph + 0.5;
            if (s < 0 || s >= 1 || t < 0 || t >= 1) continue;
            if (q.flip_x) s = 1 - s;
            if (!q.flip_y) t = 1 - t;  // rows run from the picture's top down
            // The flips can turn an s or t of exactly 0 into 1, which would index one past the
            // last pixel, hence the limit.
            const int x = std::min(picture->w - 1, static_cast<int>(s * pw));
            const int y = std::min(picture->h - 1, static_cast<int>(t * ph));
            dst[i] = row(picture, y)[x];
        }
    }
    return out;
}

TexturePtr argb_texture(SDL_Renderer* renderer, SDL_Surface* s) {
    // The pixels are uploaded as they are, with no conversion, so a surface of another format is
    // refused.
    if (!s || s->format->format != SDL_PIXELFORMAT_ARGB8888) return nullptr;
    TexturePtr t(SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, s->w, s->h));
    if (!t || SDL_UpdateTexture(t.get(), nullptr, s->pixels, s->pitch) != 0) return nullptr;
    return t;
}

bool all_opaque(SDL_Surface* s) {
    if (!s) return false;
    for (int y = 0; y < s->h; ++y) {
        const Uint32* r = row(s, y);
        for (int x = 0; x < s->w; ++x) {
            if ((r[x] >> 24) != 255) return false;
        }
    }
    return true;
}

// Compares whole words, alpha included: an evenly translucent picture also yields a colour, and
// clear pixels whose hidden colours differ do not match.
std::optional<SDL_Color> solid_colour(SDL_Surface* s) {
    if (!s || s->w <= 0 || s->h <= 0 || s->format->format != SDL_PIXELFORMAT_ARGB8888) return std::nullopt;
    const Uint32 first = row(s, 0)[0];
    for (int y = 0; y < s->h; ++y) {
        const Uint32* r = row(s, y);
        for (int x = 0; x < s->w; ++x) {
            if (r[x] != first) return std::nullopt;
        }
    }
    return SDL_Color{static_cast<Uint8>(first >> 16), static_cast<Uint8>(first >> 8),
                     static_cast<Uint8>(first), static_cast<Uint8>(first >> 24)};
}

void unpremultiply(SDL_Surface* s) {
    if (!s) return;
    // 255 / a in 16.16 fixed point, rounded, so each channel is one multiply.
    static const auto kInverse = [] {
        std::array<Uint32, 256> t{};
        // For a = 128 this is (16711680 + 64) / 128 = 130560, about 1.992 in 16.16. Entry 0 stays
        // 0 and is not read, as clear pixels are skipped.
        for (Uint32 a = 1; a < 256; ++a) t[a] = (255u * 65536u + a / 2) / a;
        return t;
    }();
    for (int y = 0; y < s->h; ++y) {
        Uint32* r = row(s, y);
        for (int x = 0; x < s->w; ++x) {
            const Uint32 p = r[x], a = p >> 24;
            if (a == 0 || a == 255) continue;
            const Uint32 inv = kInverse[a];
            auto channel = [&](int shift) {
                // With a = 128, c = 64 becomes (64 * 130560 + 32768) >> 16 = 128. The largest
                // product, 255 * 16711680, still fits 32 bits with the rounding added. A channel
                // above its alpha would come out over 255 and spill into its neighbour, so it is
                // limited.
                const Uint32 c = (p >> shift) & 0xffu;
                return std::min<Uint32>(255, (c * inv + 32768u) >> 16) << shift;
            };
            r[x] = (a << 24) | channel(16) | channel(8) | channel(0);
        }
    }
}

TileCover tile_cover(SDL_Surface* s, int tile) {
    TileCover out;
    if (!s || tile <= 0) return out;
    for (int y0 = 0; y0 < s->h; y0 += tile) {
        const int y1 = std::min(s->h, y0 + tile);
        // Starting with an empty clear run means the first tile needs no special case: closing a
        // clear run or one of no width adds nothing.
        Cover run = Cover::Clear;
        int run_x = 0;
        auto close_run = [&](int x_end) {
            if (run == Cover::Clear || x_end <= run_x) return;
            (run == Cover::Opaque ? out.opaque : out.blended).push_back({run_x, y0, x_end - run_x, y1 - y0});
        };
        for (int x0 = 0; x0 < s->w; x0 += tile) {
            const Cover c = cover_of(s, x0, y0, std::min(s->w, x0 + tile), y1);
            // Neighbouring tiles of the same cover extend one rectangle. With tiles of 4 over a
            // width of 10, covers Opaque, Opaque, Mixed give an opaque rectangle from 0 to 8 and a
            // blended one from 8 to 10.
            if (c != run) {
                close_run(x0);
                run = c;
                run_x = x0;
            }
        }
        // The last run has no following tile to close it, so the right edge does.
        close_run(s->w);
    }
    return out;
}

}  // namespace zel::sdl
