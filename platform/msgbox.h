// Message boxes: a caption, a wrapped text of up to 511 characters and OK or
// Yes and No buttons, run modally and drawn in the program's system colours.
// Tests can answer them without showing anything (SetMessageBoxScript).
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "platform/window.h"

namespace plat {

namespace mb {
constexpr uint32_t kOk = 0;
constexpr uint32_t kYesNo = 4;
}  // namespace mb

// The longest text shown; longer texts are cut (at a character boundary).
constexpr size_t kMessageBoxTextLimit = 511;

// Shows the box over owner (0: none) until a button is pressed. Returns
// kIdOk, kIdYes or kIdNo (platform/dialog.h); -1 when the run quit or no box
// could be made. Return presses the first button, Escape the last.
// Asked for inside a paint or a drawing bracket (platform/nesting.h), an OK
// box is queued and shown once that has ended (kIdOk now); a question there
// is a program error (platform/core/diagnostics.h): not asked, it gives kIdNo. A box whose text and caption are already open
// or waiting is not shown again (kIdOk, or kIdNo for a question). Once a quit
// is posted no box shows: the text goes to standard error and -1 comes back.
int MessageBox(WindowId owner, std::string_view text, std::string_view caption, uint32_t type);

// Once a quit has ended every loop: shows one OK box, the run's last word
// (a save that failed), then the quit stands again with its code. A close of
// the window or an end signal ends the box as a quit does. -1 when no quit
// was posted, the run stopped, or no box could be shown.
int MessageBoxAfterQuit(WindowId owner, std::string_view text, std::string_view caption);

// A script that answers instead of the user: it receives what the box would
// show (the text already cut) and returns the answer. Empty: boxes are shown.
using MessageBoxScript = std::function<int(std::string_view text, std::string_view caption, uint32_t type)>;
MessageBoxScript SetMessageBoxScript(MessageBoxScript script);

// The text as the box shows it: cut to kMessageBoxTextLimit characters.
std::string MessageBoxText(std::string_view text);

}  // namespace plat
