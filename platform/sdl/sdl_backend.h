// The user's window: SDL2 shows the screen and brings the mouse (the
// stylus) and the keyboard (the hardware keys). Only the program links it.
#pragma once

#include <memory>
#include <string>

#include "platform/backend.h"

namespace plat {

// Starts SDL's video. False, with SDL's reason, when there is no display.
// displayDpi receives the display's horizontal dpi, 0 when unknown.
bool StartSdlVideo(std::string* error, int* displayDpi);

// Runs when the connection to the X display is lost (the server ended or the
// connection dropped), from inside Xlib: the window system cannot go on, and
// the window library's own exit would wait on the dead connection for ever.
// It may save and report, but must not touch the window; the program then
// ends at once with status 1 (_exit: no exit handlers, no destructors).
using DisplayLostHandler = void (*)();
void SetDisplayLostHandler(DisplayLostHandler handler);

// Opens a window showing a width x height screen, each pixel zoom x zoom.
// Null, with a reason, when the window cannot be made.
std::unique_ptr<Backend> CreateSdlBackend(int width, int height, int zoom, const std::string& title,
                                          std::string* error);

}  // namespace plat
