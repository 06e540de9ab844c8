// The keys the keyboard holds down when the window opens, read from the X
// server: SDL hears of a key only when it goes down or up, and one already
// down reaches the window as a press once the keyboard repeats it.
// Xlib's headers stay in keys_down.cpp, as in lost_display.cpp.
#pragma once

#include <SDL_keycode.h>

#include <vector>

struct SDL_Window;

namespace plat {

// SDL's key codes of the keys down now on the window's X display; empty off
// X11 or when the server cannot say.
std::vector<SDL_Keycode> X11KeysDown(SDL_Window* window);

}  // namespace plat
