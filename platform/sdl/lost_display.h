// The end of the program when its X display goes away. Xlib's headers stay in
// lost_display.cpp: their macros (FocusIn, None, Status ...) would clash with
// our names.
#pragma once

namespace plat {

// Runs when the connection to the X display is lost (the server ended or the
// connection dropped), from inside Xlib: the window system cannot go on, and
// the window library's own exit would wait on the dead connection for ever.
// It may save and report, but must not touch the window; the program then
// ends at once with status 1 (_exit: no exit handlers, no destructors).
using DisplayLostHandler = void (*)();
void SetDisplayLostHandler(DisplayLostHandler handler);

// Installs the handler of a lost connection; SDL's X11 video must be running.
void WatchX11Connection();

}  // namespace plat
