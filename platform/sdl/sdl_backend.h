// The user's window: SDL2 shows the screen and brings the mouse (the
// stylus) and the keyboard (the hardware keys). Only the program links it.
#pragma once

#include <memory>
#include <string>

#include "platform/backend.h"

namespace plat {

// Starts SDL's video. False, with SDL's reason, when there is no display;
// *refused is then true when an X server answered but turned the program
// away (it lacks the server's cookie), the reason being the server's.
// displayDpi receives the display's horizontal dpi, 0 when unknown.
bool StartSdlVideo(std::string* error, int* displayDpi, bool* refused = nullptr);

// Opens a window showing a width x height screen, each pixel zoom x zoom.
// Null, with a reason, when the window cannot be made.
std::unique_ptr<Backend> CreateSdlBackend(int width, int height, int zoom, const std::string& title,
                                          std::string* error);

}  // namespace plat
