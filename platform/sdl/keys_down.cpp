/*
 * Turns the X server's picture of the keyboard into SDL key codes. It uses the display connection
 * SDL already holds and Xlib calls looked up by name, so it opens and closes nothing. Each set bit
 * goes from keycode to key symbol to SDL code, and symbols outside the program's set fall away.
 */
#include "platform/sdl/keys_down.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include "platform/sdl/sdl_library.h"

// Last: their macros must not reach our headers.
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>

namespace plat {

namespace {

// A key symbol as SDL names the key: the keys the program reads, others 0.
SDL_Keycode KeycodeOfSymbol(KeySym s) {
  if (s >= XK_a && s <= XK_z) return SDLK_a + static_cast<SDL_Keycode>(s - XK_a);
  if (s >= XK_0 && s <= XK_9) return SDLK_0 + static_cast<SDL_Keycode>(s - XK_0);
  if (s >= XK_F1 && s <= XK_F12) return SDLK_F1 + static_cast<SDL_Keycode>(s - XK_F1);
  switch (s) {
    case XK_Up: return SDLK_UP;
    case XK_Down: return SDLK_DOWN;
    case XK_Left: return SDLK_LEFT;
    case XK_Right: return SDLK_RIGHT;
    case XK_Prior: return SDLK_PAGEUP;
    case XK_Next: return SDLK_PAGEDOWN;
    case XK_Home: return SDLK_HOME;
    case XK_End: return SDLK_END;
    case XK_Return: return SDLK_RETURN;
    case XK_KP_Enter: return SDLK_KP_ENTER;
    case XK_Escape: return SDLK_ESCAPE;
    case XK_BackSpace: return SDLK_BACKSPACE;
    case XK_Tab: return SDLK_TAB;
    case XK_space: return SDLK_SPACE;
    case XK_Delete: return SDLK_DELETE;
    case XK_Control_L: return SDLK_LCTRL;
    case XK_Control_R: return SDLK_RCTRL;
    case XK_Shift_L: return SDLK_LSHIFT;
    case XK_Shift_R: return SDLK_RSHIFT;
    case XK_Alt_L: return SDLK_LALT;
    case XK_Alt_R: return SDLK_RALT;
    default: return 0;
  }
}

}  // namespace

std::vector<SDL_Keycode> X11KeysDown(SDL_Window* window) {
  std::vector<SDL_Keycode> out;
  SDL_SysWMinfo info;
  // SDL reads this version to learn the struct's layout, so it must be filled in before the call.
  SDL_VERSION(&info.version);
  if (!window || !sdl::Sdl().SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return out;
  const auto queryKeymap = sdl::X11<decltype(::XQueryKeymap)>("XQueryKeymap");
  const auto keysymOf = sdl::X11<decltype(::XkbKeycodeToKeysym)>("XkbKeycodeToKeysym");
  if (!queryKeymap || !keysymOf) return out;
  ::Display* display = info.info.x11.display;
  char keys[32] = {};
  queryKeymap(display, keys);
  // X keycodes start at 8. Code 38 is bit 6 of byte 4: 38 / 8 = 4 and 38 % 8 = 6.
  for (int code = 8; code < 256; ++code) {
    if ((keys[code / 8] & (1 << (code % 8))) == 0) continue;
    // Group 0, level 0 is the symbol without Shift, so letters arrive in lower case, as
    // KeycodeOfSymbol expects.
    const SDL_Keycode k = KeycodeOfSymbol(keysymOf(display, static_cast<KeyCode>(code), 0, 0));
    if (k != 0) out.push_back(k);
  }
  return out;
}

}  // namespace plat
