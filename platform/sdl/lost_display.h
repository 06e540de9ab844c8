// The end of the program when its X display goes away (SetDisplayLostHandler
// in platform/sdl/sdl_backend.h). Xlib's headers stay in lost_display.cpp:
// their macros (FocusIn, None, Status ...) would clash with our names.
#pragma once

namespace plat {

// Installs the handler of a lost connection; SDL's X11 video must be running.
void WatchX11Connection();

}  // namespace plat
