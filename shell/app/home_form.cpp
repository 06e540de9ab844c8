/*
 * Runs the main menu form: kCmdOk becomes a quit command posted to MainWindow, and other messages
 * go to PlainFormProc.
 */
#include "platform/system.h"
#include "shell/app/app.h"
#include "shell/forms.h"
#include "shell/plain_form.h"

namespace {
constexpr int kCmdQuit = 1035;
}

intptr_t HomeFormProc(plat::WindowId dialog, uint32_t message, uintptr_t wparam, intptr_t lparam) {
  // The main menu form's OK (also Ctrl+Q) ends the program.
  if (message == plat::msg::kCommand && plat::CommandId(wparam) == kCmdOk) {
    plat::PostMessage(MainWindow, plat::msg::kCommand, plat::MakeCommandParam(kCmdQuit));
    // Returning here keeps OK from reaching PlainFormProc.
    return 1;
  }
  return PlainFormProc(dialog, message, wparam, lparam, 1950, "Orvinelle Menu");
}
