// The SDL functions the window and the speaker call, each loading the SDL library the first
// time one is called. The program is not linked with SDL: a batch command or a terminal
// session that never opens a window or sounds a tone never loads SDL and the fifty
// libraries it brings (audio servers, X11, Wayland, codecs), which would cost every start
// several milliseconds. Without the library a window cannot open and the speaker stays
// silent, as without a display or a sound device; SDL_GetError says why.
#include <SDL.h>

#include "common/shared_library.h"

namespace {
const SharedLibrary& Sdl() {
  static const SharedLibrary library("libSDL2-2.0.so.0", "SDL");
  return library;
}
}  // namespace

#define VELDMARK_SDL(R, name, params, args, fallback) VELDMARK_LAZY(Sdl(), R SDLCALL, name, params, args, fallback)

VELDMARK_SDL(int, SDL_InitSubSystem, (Uint32 flags), (flags), -1)
VELDMARK_SDL(void, SDL_QuitSubSystem, (Uint32 flags), (flags), void())
VELDMARK_SDL(SDL_bool, SDL_SetHint, (const char* name, const char* value), (name, value), SDL_FALSE)
VELDMARK_SDL(char*, SDL_getenv, (const char* name), (name), nullptr)
VELDMARK_SDL(const char*, SDL_GetCurrentVideoDriver, (void), (), nullptr)
VELDMARK_SDL(int, SDL_GetDesktopDisplayMode, (int index, SDL_DisplayMode* mode), (index, mode), -1)
VELDMARK_SDL(SDL_Window*, SDL_CreateWindow, (const char* title, int x, int y, int w, int h, Uint32 flags),
             (title, x, y, w, h, flags), nullptr)
VELDMARK_SDL(void, SDL_ShowWindow, (SDL_Window * window), (window), void())
VELDMARK_SDL(void, SDL_DestroyWindow, (SDL_Window * window), (window), void())
VELDMARK_SDL(SDL_Renderer*, SDL_CreateRenderer, (SDL_Window * window, int index, Uint32 flags),
             (window, index, flags), nullptr)
VELDMARK_SDL(void, SDL_DestroyRenderer, (SDL_Renderer * renderer), (renderer), void())
VELDMARK_SDL(SDL_Texture*, SDL_CreateTexture, (SDL_Renderer * renderer, Uint32 format, int access, int w, int h),
             (renderer, format, access, w, h), nullptr)
VELDMARK_SDL(void, SDL_DestroyTexture, (SDL_Texture * texture), (texture), void())
VELDMARK_SDL(int, SDL_UpdateTexture, (SDL_Texture * texture, const SDL_Rect* rect, const void* pixels, int pitch),
             (texture, rect, pixels, pitch), -1)
VELDMARK_SDL(int, SDL_SetRenderTarget, (SDL_Renderer * renderer, SDL_Texture* texture), (renderer, texture), -1)
VELDMARK_SDL(int, SDL_SetRenderDrawColor, (SDL_Renderer * renderer, Uint8 r, Uint8 g, Uint8 b, Uint8 a),
             (renderer, r, g, b, a), -1)
VELDMARK_SDL(int, SDL_RenderClear, (SDL_Renderer * renderer), (renderer), -1)
VELDMARK_SDL(int, SDL_RenderCopy,
             (SDL_Renderer * renderer, SDL_Texture* texture, const SDL_Rect* source, const SDL_Rect* target),
             (renderer, texture, source, target), -1)
VELDMARK_SDL(void, SDL_RenderPresent, (SDL_Renderer * renderer), (renderer), void())
VELDMARK_SDL(int, SDL_RenderSetLogicalSize, (SDL_Renderer * renderer, int w, int h), (renderer, w, h), -1)
VELDMARK_SDL(int, SDL_RenderReadPixels,
             (SDL_Renderer * renderer, const SDL_Rect* rect, Uint32 format, void* pixels, int pitch),
             (renderer, rect, format, pixels, pitch), -1)
VELDMARK_SDL(void, SDL_StartTextInput, (void), (), void())
VELDMARK_SDL(int, SDL_PollEvent, (SDL_Event * event), (event), 0)
VELDMARK_SDL(int, SDL_WaitEventTimeout, (SDL_Event * event, int timeout), (event, timeout), 0)
VELDMARK_SDL(int, SDL_PushEvent, (SDL_Event * event), (event), -1)
VELDMARK_SDL(SDL_Scancode, SDL_GetScancodeFromKey, (SDL_Keycode key), (key), SDL_SCANCODE_UNKNOWN)
VELDMARK_SDL(void, SDL_Delay, (Uint32 ms), (ms), void())
VELDMARK_SDL(SDL_AudioDeviceID, SDL_OpenAudioDevice,
             (const char* device, int capture, const SDL_AudioSpec* desired, SDL_AudioSpec* obtained, int changes),
             (device, capture, desired, obtained, changes), 0)
VELDMARK_SDL(void, SDL_PauseAudioDevice, (SDL_AudioDeviceID device, int pause), (device, pause), void())
VELDMARK_SDL(void, SDL_CloseAudioDevice, (SDL_AudioDeviceID device), (device), void())
VELDMARK_SDL(size_t, SDL_strlcpy, (char* target, const char* source, size_t size), (target, source, size), 0)

// Without the library, why it is not there.
VELDMARK_SDL(const char*, SDL_GetError, (void), (), Sdl().LoadFailure().data())
// The window's own surface, which the picture is scaled into and sent from in rectangles.
VELDMARK_SDL(SDL_Surface*, SDL_GetWindowSurface, (SDL_Window * window), (window), nullptr)
VELDMARK_SDL(int, SDL_UpdateWindowSurface, (SDL_Window * window), (window), -1)
VELDMARK_SDL(int, SDL_UpdateWindowSurfaceRects, (SDL_Window * window, const SDL_Rect* rects, int count),
             (window, rects, count), -1)
VELDMARK_SDL(int, SDL_LockSurface, (SDL_Surface * surface), (surface), -1)
VELDMARK_SDL(void, SDL_UnlockSurface, (SDL_Surface * surface), (surface), void())
VELDMARK_SDL(int, SDL_FillRect, (SDL_Surface * surface, const SDL_Rect* rect, Uint32 colour), (surface, rect, colour),
             -1)
VELDMARK_SDL(Uint32, SDL_MapRGB, (const SDL_PixelFormat* format, Uint8 r, Uint8 g, Uint8 b), (format, r, g, b), 0)
VELDMARK_SDL(void, SDL_GetRGB, (Uint32 pixel, const SDL_PixelFormat* format, Uint8* r, Uint8* g, Uint8* b),
             (pixel, format, r, g, b), void())
// --version --verbose asks the library's own version; without the library it stays 0.0.0.
VELDMARK_SDL(void, SDL_GetVersion, (SDL_version * version), (version), void(*version = SDL_version{}))
