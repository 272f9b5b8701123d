// Straight-alpha compositing and alpha blur on ARGB8888 surfaces.
#include "platform/sdl/surface_blend.h"

#include <algorithm>
#include <vector>

namespace zel::sdl {
namespace {

// Keeps a surface's pixels accessible for the life of the object. A surface that needs no locking
// counts as ok at once, and the destructor unlocks only what the constructor managed to lock.
// Copying is deleted because two copies would unlock the same surface twice.
class Lock {
public:
    explicit Lock(SDL_Surface* s) : s_(s) { ok_ = !SDL_MUSTLOCK(s) || SDL_LockSurface(s) == 0; }
    ~Lock() {
        if (ok_ && SDL_MUSTLOCK(s_)) SDL_UnlockSurface(s_);
    }
    Lock(const Lock&) = delete;
    Lock& operator=(const Lock&) = delete;
    bool ok() const { return ok_; }

private:
    SDL_Surface* s_;
    bool ok_ = false;
};

// Pitch counts bytes and may be larger than four times the width, so the offset is added to a byte
// pointer before the cast to pixels.
Uint32* row(SDL_Surface* s, int y) {
    return reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) +
                                     static_cast<std::ptrdiff_t>(y) * s->pitch);
}

// One pass of a running-sum box blur over `n` values spaced `stride` apart.
void box_pass(Uint8* data, int n, int stride, int radius, std::vector<Uint8>& tmp) {
    // The pass works from a copy: it overwrites `data` from the front while the window still has
    // to subtract original values behind the write position.
    tmp.resize(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        tmp[static_cast<std::size_t>(i)] = data[static_cast<std::ptrdiff_t>(i) * stride];
    const int width = 2 * radius + 1;
    int sum = 0;
    auto at = [&](int i) {
        return (i < 0 || i >= n) ? 0 : static_cast<int>(tmp[static_cast<std::size_t>(i)]);
    };
    // Fills the window around index 0. Places outside the array count as 0 but the divisor stays
    // `width`, so values fade towards the edges. With radius 1, the values 0 0 90 0 0 become 0 30
    // 30 30 0.
    for (int i = -radius; i <= radius; ++i) sum += at(i);
    for (int i = 0; i < n; ++i) {
        data[static_cast<std::ptrdiff_t>(i) * stride] = static_cast<Uint8>(sum / width);
        // Slides the window one step by adding the value that enters and removing the one that
        // leaves, so the cost does not grow with the radius.
        sum += at(i + radius + 1) - at(i - radius);
    }
}

}  // namespace

SurfacePtr make_argb_surface(int w, int h) {
    SurfacePtr s(
        SDL_CreateRGBSurfaceWithFormat(0, std::max(1, w), std::max(1, h), 32, SDL_PIXELFORMAT_ARGB8888));
    if (s) SDL_FillRect(s.get(), nullptr, 0);
    return s;
}

SurfacePtr to_argb(SurfacePtr s) {
    if (!s || s->format->format == SDL_PIXELFORMAT_ARGB8888) return s;
    return SurfacePtr(SDL_ConvertSurfaceFormat(s.get(), SDL_PIXELFORMAT_ARGB8888, 0));
}

void blend_over(SDL_Surface* dst, SDL_Surface* src, int x, int y, Color tint) {
    if (!dst || !src) return;
    Lock ld(dst), ls(src);
    if (!ld.ok() || !ls.ok()) return;
    const float ta = clamp01(tint.a) / 255.0f;
    const float tr = clamp01(tint.r), tg = clamp01(tint.g), tb = clamp01(tint.b);
    // Clips in source coordinates. With x = -3, a source 10 wide and a target 5 wide, sx runs from
    // 3 to 7 and lands on target columns 0 to 4.
    const int x0 = std::max(0, -x), y0 = std::max(0, -y);
    const int x1 = std::min(src->w, dst->w - x), y1 = std::min(src->h, dst->h - y);
    for (int sy = y0; sy < y1; ++sy) {
        const Uint32* s = row(src, sy);
        Uint32* d = row(dst, sy + y);
        for (int sx = x0; sx < x1; ++sx) {
            const Uint32 sp = s[sx];
            const float sa = static_cast<float>(sp >> 24) * ta;
            // Besides saving work, this keeps `out_a` above zero for the division in `channel`.
            if (sa <= 0) continue;
            Uint32& dp = d[sx + x];
            const float da = static_cast<float>(dp >> 24) / 255.0f;
            const float out_a = sa + da * (1 - sa);
            auto channel = [&](int shift, float t) {
                const float sc = static_cast<float>((sp >> shift) & 0xffu) * t;
                const float dc = static_cast<float>((dp >> shift) & 0xffu);
                // The weighted colour sum is divided by the resulting alpha to get back to
                // straight alpha. Over a fully transparent pixel `da` is 0 and the result is just
                // `sc`, so soft edges keep their full colour.
                const float v = (sc * sa + dc * da * (1 - sa)) / out_a;
                return static_cast<Uint32>(std::clamp(v + 0.5f, 0.0f, 255.0f));
            };
            const Uint32 a = static_cast<Uint32>(std::clamp(out_a * 255.0f + 0.5f, 0.0f, 255.0f));
            dp = (a << 24) | (channel(16, tr) << 16) | (channel(8, tg) << 8) | channel(0, tb);
        }
    }
}

void blur_alpha(SDL_Surface* s, int radius) {
    if (!s || radius <= 0 || s->format->format != SDL_PIXELFORMAT_ARGB8888) return;
    Lock l(s);
    if (!l.ok()) return;
    // Work on a plain alpha plane; the colour of a blurred halo is given by the tint when it is drawn.
    std::vector<Uint8> alpha(static_cast<std::size_t>(s->w) * static_cast<std::size_t>(s->h));
    for (int y = 0; y < s->h; ++y) {
        const Uint32* r = row(s, y);
        for (int x = 0; x < s->w; ++x)
            alpha[static_cast<std::size_t>(y * s->w + x)] = static_cast<Uint8>(r[x] >> 24);
    }
    std::vector<Uint8> tmp;
    for (int pass = 0; pass < 3; ++pass) {
        for (int y = 0; y < s->h; ++y)
            box_pass(&alpha[static_cast<std::size_t>(y * s->w)], s->w, 1, radius, tmp);
        for (int x = 0; x < s->w; ++x) box_pass(&alpha[static_cast<std::size_t>(x)], s->h, s->w, radius, tmp);
    }
    for (int y = 0; y < s->h; ++y) {
        Uint32* r = row(s, y);
        for (int x = 0; x < s->w; ++x) {
            // The colour becomes white, so the tint multiplied in by blend_over comes out
            // unchanged.
            r[x] = (static_cast<Uint32>(alpha[static_cast<std::size_t>(y * s->w + x)]) << 24) | 0x00ffffffu;
        }
    }
}

}  // namespace zel::sdl
