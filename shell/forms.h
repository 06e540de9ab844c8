// The form mechanism: every screen is one full-screen modeless dialog opened
// by form id; exactly one is open at a time.
//
// GotoForm closes the open form (command 9502 to it) and posts the main
// window command 9900 with the new id; the main window opens it from the
// message loop, so between the two no form exists.
#pragma once

#include <cstdint>

#include "platform/dc.h"
#include "platform/messages.h"
#include "resources/ids.h"  // kCmdOk, kCmdCloseForm, kCmdOpenForm, kMsgFieldTapped

// Calls of the higher layers that the form layer makes; the program's
// start-up installs them (the catalogue files, the title menu).
struct FormServices {
  void (*closeAllCatalogs)() = nullptr;
  int (*ensureCatalogsOpen)(int reopen) = nullptr;
  void (*trackTitleMenu)(plat::WindowId dialog) = nullptr;
};
extern FormServices formServices;

// Index of the title menu's popup that opened last; each new form resets it.
extern int LastTopMenu;

// The shell's activation record of a form: size, last focus, input-panel flags.
struct ShellActivationRecord {
  uint32_t size = 12;
  uint32_t lastFocus = 0;
  uint32_t flags = 0;
};

// The one way to change screens (id taken modulo 65536).
void GotoForm(uint32_t formId);
// Whether the last GotoForm asked again for the form that was open (the
// night switch redraws the form in front so): a form opened so may come back
// as it was rather than as a new opening.
bool FormReopenedInPlace();
// The back button: drops the current entry and goes to the one before.
void ReturnToPreviousForm();
// Closes the open form, if any, refitting the main window around it.
void CloseActiveForm();
// Destroys the open form's window; reports control ids left registered. The
// argument is not used.
void CloseForm(int formId);

// Draw handlers draw on the current draw target, which PaintForm sets.
using FormDrawFunc = void (*)();
// The paint of every form: when just opened, a full draw that is saved as the
// form's picture; later paints put the picture back, except the bottom
// margin, which the form fills itself. The underline flag draws the rule
// under the title.
void PaintForm(plat::WindowId dialog, FormDrawFunc draw, int* justOpened, int margin, int underline);

// Puts the dialog back to cover the whole screen.
void FitFormToScreen(plat::WindowId dialog);
// A form's activation: losing it to outside the program (lparam 0) closes
// the catalogue files, regaining it refits the form and, coming from outside,
// reopens them; nothing while the form is just opened.
void HandleFormActivate(plat::WindowId dialog, uintptr_t wparam, intptr_t lparam, ShellActivationRecord* record,
                        int justOpened);
// First step of every form's initialisation: full screen, without a menu bar.
void InitFormDialog(plat::WindowId dialog);

// Thin rules in the selection colour: under a control (2 * scale high, its
// bottom on the control's bottom edge) and under the title (y from 22 * s to 24 * s).
void DrawRuleUnderControl(plat::WindowId dialog, plat::DC& dc, int controlId);
void DrawTitleUnderline(plat::WindowId window, plat::DC& dc);

// The shell's full-screen request. Our screen has no task bar, input-panel
// button or start icon to hide, so it has no effect.
inline void SetFullScreenMode(plat::WindowId, int /*flags*/) {}
inline constexpr int kFullScreenFlags = 42;

// Makes the modeless dialog of a form from its template (a bare full-screen
// one when it has none), owned by the main window, with its procedure.
using FormDialogProc = intptr_t (*)(plat::WindowId, uint32_t, uintptr_t, intptr_t);
plat::WindowId CreateFormDialog(int formId, FormDialogProc proc);
