// SDL2, loaded when a window is wanted: a headless run maps neither SDL nor
// the fifty-odd libraries it brings (sound, Wayland, X11, D-Bus ...), so
// its start is short and an end signal finds its handler sooner. The program
// links no SDL: the functions it calls are taken by name into a table.
#pragma once

#include <SDL.h>

#include <string>

struct SDL_SysWMinfo;  // SDL_syswm.h brings Xlib's macros: lost_display.cpp and keys_down.cpp include it

// X(name) for each SDL function the program calls. SDL_BlitSurface and
// SDL_BlitScaled are SDL's macros for SDL_UpperBlit and SDL_UpperBlitScaled.
#define ORV_SDL_FUNCTIONS(X)                                                                                  \
  X(SDL_SetHint) X(SDL_Init) X(SDL_Quit) X(SDL_GetError) X(SDL_GetCurrentVideoDriver)                        \
  X(SDL_GetNumVideoDisplays) X(SDL_GetDisplayDPI) X(SDL_CreateWindow) X(SDL_DestroyWindow)                    \
  X(SDL_StartTextInput) X(SDL_GetTicks) X(SDL_WaitEventTimeout) X(SDL_PollEvent) X(SDL_EventState)            \
  X(SDL_RestoreWindow) X(SDL_RaiseWindow) X(SDL_GetWindowSurface) X(SDL_CreateRGBSurfaceWithFormatFrom)       \
  X(SDL_UpperBlit) X(SDL_UpperBlitScaled) X(SDL_FreeSurface) X(SDL_UpdateWindowSurface)

namespace plat::sdl {

struct Functions {
#define ORV_SDL_POINTER(name) decltype(&::name) name = nullptr;
  ORV_SDL_FUNCTIONS(ORV_SDL_POINTER)
#undef ORV_SDL_POINTER
  SDL_bool (*SDL_GetWindowWMInfo)(SDL_Window*, SDL_SysWMinfo*) = nullptr;
};

// Loads libSDL2-2.0.so.0 and takes its functions, once (it stays loaded to
// the end); false, with the reason, when it or one of them cannot be had.
bool Load(std::string* error);
// SDL's functions; only once Load has succeeded.
const Functions& Sdl();

// A function of the Xlib that SDL's X11 video uses, by name; null when that
// library is not loaded or has no such function.
void* X11Function(const char* name);
template <typename F>
F* X11(const char* name) {
  return reinterpret_cast<F*>(X11Function(name));
}

}  // namespace plat::sdl
