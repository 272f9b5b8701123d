// Owning smart pointers for SDL, SDL_ttf and SDL_image objects, so every early return frees them.
#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <memory>

namespace zel::sdl {

// unique_ptr calls its deleter only when it holds a pointer, so an empty handle makes no SDL call.
struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
struct TextureDeleter {
    // Destroying a renderer also frees its textures, so a texture handle must go before the
    // renderer that made it.
    void operator()(SDL_Texture* t) const { SDL_DestroyTexture(t); }
};
struct RendererDeleter {
    void operator()(SDL_Renderer* r) const { SDL_DestroyRenderer(r); }
};
struct WindowDeleter {
    void operator()(SDL_Window* w) const { SDL_DestroyWindow(w); }
};
struct FontDeleter {
    // Fonts have to be closed while SDL_ttf is still running, before TTF_Quit.
    void operator()(TTF_Font* f) const { TTF_CloseFont(f); }
};

using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;
using TexturePtr = std::unique_ptr<SDL_Texture, TextureDeleter>;
using RendererPtr = std::unique_ptr<SDL_Renderer, RendererDeleter>;
using WindowPtr = std::unique_ptr<SDL_Window, WindowDeleter>;
using FontPtr = std::unique_ptr<TTF_Font, FontDeleter>;

}  // namespace zel::sdl
