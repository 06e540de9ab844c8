// Dialogs made from templates: data tables of controls laid out in dialog
// units, created modeless (a form) or run modally (a nested loop that ends
// with EndDialog and returns its value).
//
// Dialog units map to pixels with fixed base units 7 x 13 at 96 dpi:
// x = round(x * 7/4 * s), y = round(y * 13/8 * s) with s = dpi / 96; sizes
// scale the same way. A full-screen dialog covers the screen's width and its
// height less the menu-bar allowance, trunc(26 * s): the program's forms add
// that allowance back when they initialise, so a form ends up covering the
// whole screen, as on the handheld whose menu bar they were laid out around.
//
// The dialog procedure receives the window's messages first: msg::kInitDialog
// (lparam: the creation parameter), msg::kCommand (from buttons, edits,
// accelerators), msg::kNotify and msg::kDrawItem (from list views), msg::kPaint,
// msg::kEraseBackground, keys, the stylus, msg::kClose and the rest. It returns
// nonzero when it handled the message (that value is the message's result);
// with 0 the dialog's default handling follows: the background is erased in
// the static-background system colour, close sends command kIdCancel, and
// everything else goes to DefWindowProc.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string_view>

#include "platform/system.h"
#include "platform/controls.h"
#include "platform/window.h"

namespace plat {

// Command ids of the usual buttons.
constexpr int kIdOk = 1, kIdCancel = 2, kIdYes = 6, kIdNo = 7;

using DialogProc = std::function<intptr_t(WindowId dialog, uint32_t message, uintptr_t wparam, intptr_t lparam)>;

namespace dlg {
constexpr uint32_t kFullScreen = 1u << 16;  // screen width x (screen height - menu-bar allowance) at 0, 0
constexpr uint32_t kCentered = 1u << 17;    // centred on the screen (ignores the template's x and y)
}  // namespace dlg

// One control of a template; position and size in dialog units.
struct DialogItem {
  std::string_view className;  // kStaticClass, kButtonClass, kEditClass, kListViewClass, or a registered class
  std::string_view text;       // UTF-8
  int id = 0;
  uint32_t style = 0;  // ctl::k... (and style::kDisabled); shown unless ctl::kHidden
  int x = 0, y = 0, cx = 0, cy = 0;
};

struct DialogTemplate {
  int id = 0;
  std::string_view title;
  uint32_t style = 0;  // dlg::k...
  int x = 0, y = 0, cx = 0, cy = 0;
  std::span<const DialogItem> items;
  bool hiddenItems = false;  // true: every control starts hidden
};

// Control style flag: the control starts hidden (the window system's kVisible left off).
namespace ctl {
constexpr uint32_t kHidden = 1u << 11;
}

// --- geometry
Rect DialogUnitsToPixels(int x, int y, int cx, int cy);
// trunc(26 * dpi / 96): the height the handheld's menu bar took from a full-screen dialog.
int MenuBarAllowance();
// Sizes and places a dialog as a full-screen dialog without a menu bar (see above).
void InitDialogFullScreen(WindowId dialog);

// --- dialogs
// Creates and shows a modeless dialog owned by owner (0: none); 0 when the
// window or one of its controls cannot be made or the init message destroyed it.
WindowId CreateDialog(const DialogTemplate& t, WindowId owner, DialogProc proc, intptr_t param = 0);
// Runs the dialog modally over owner until EndDialog: a nested message loop in
// which input for windows outside the dialog (and outside windows it owns) is
// dropped. Returns EndDialog's value, or -1 when it could not be made or the run quit.
intptr_t RunModalDialog(const DialogTemplate& t, WindowId owner, DialogProc proc, intptr_t param = 0);
// Ends a modal dialog with the value (its loop then destroys it) or destroys a modeless one.
bool EndDialog(WindowId dialog, intptr_t result);
bool IsDialog(WindowId w);
bool IsModalDialogRunning();

// The control with that id (taken modulo 65536), or 0.
WindowId GetDialogItem(WindowId dialog, int id);
bool SetDialogItemText(WindowId dialog, int id, std::string text);
std::string GetDialogItemText(WindowId dialog, int id);

// --- templates by id (the program's resources register theirs)
void RegisterDialogTemplate(const DialogTemplate& t);  // replaces one of the same id
const DialogTemplate* FindDialogTemplate(int id);

// --- the modal loop shared by dialogs, message boxes and menus
// Dispatches messages until done() holds or the run stops (false then).
// Input for windows outside `modal` (and windows it owns) is dropped; the
// top-level windows outside it when the loop began stay behind it while it
// shows: a tap does not bring them forward, activating one activates `modal`,
// the focus cannot move into one, and raising one raises `modal` again.
// Return becomes a kIdOk command for `modal` when it has an OK button and the
// focus is not in a multi-line edit or on a button; Escape becomes kIdCancel
// for a dialog (with or without a Cancel button) and for any modal window
// with a Cancel button.
bool RunModalLoop(WindowId modal, const std::function<bool()>& done);
// Key chords a modal loop takes as Escape: the program's own key that leaves
// a form (its Ctrl+Q) leaves a dialog or answers a box as Escape does.
void SetModalEscapeChords(AcceleratorTable chords);
// Whether `m` is the press of one of those chords: an open popup list or
// menu takes it as Escape too.
bool IsModalEscapeChord(const Message& m);

}  // namespace plat
