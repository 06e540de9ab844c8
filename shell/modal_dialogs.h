// Modal dialogs over the open form: any form run modally, the text entry of
// fields, the position input of the sky chart and the night-mode settings.
#pragma once

#include <cstdint>

#include "platform/dialog.h"

inline constexpr int kEntryTextMax = 255;      // characters of the text-entry dialog's text
inline constexpr int kEntryLabelMax = 63;
inline constexpr int kPositionTextMax = 14;    // characters given back per position text

// Runs the dialog of that id modally over the active form, then makes the
// form the draw window again, erases it and gives it the focus. 1.
int RunModalForm(int dialogId, plat::DialogProc proc);

// The form's answer to a field tap: the field's text is edited in dialog 135
// under the label; OK stores at most maximumLength - 1 characters, Cancel
// leaves the text as it was. A field of one line (a name, a number) opens
// with its text marked, so that typing replaces it, ends its entry at Return
// as OK does and never takes a line break; lines lets Return start a new
// line (a note's comments), whose entry opens with the caret after the text.
enum class EntryLines { kOne, kMany };
void EditFieldDialog(plat::WindowId form, int fieldId, const char* label, int maximumLength,
                     EntryLines lines = EntryLines::kOne);
intptr_t EditFieldDialogProc(plat::WindowId dialog, uint32_t message, uintptr_t wparam, intptr_t lparam);

// Edits a name and two coordinates (mode 0: azimuth and altitude, otherwise
// right ascension and declination) in dialog 2950. Each buffer holds at
// least 15 characters and receives at most 14. Returns 1 after Ok with the
// typed texts, 0 after Cancel (the texts as they were given) or when the
// dialog could not run (the texts untouched).
// Ok refuses coordinates that do not read (PositionFieldMessage names the
// first such field) and keeps the dialog open.
int PositionInputDialog(plat::WindowId owner, int mode, char* name, char* first, char* second);
// The dialog's coordinate texts read (ReadTypedAngle): mode 0 azimuth 0 to
// 360 and altitude -90 to 90 degrees, otherwise RA 0 to 24 hours and Dec -90
// to 90 degrees. 0 when both read, the values in a and b; otherwise the
// first field that does not (1 or 2), a and b as they were.
int ReadPositionFields(int mode, const char* first, const char* second, double* a, double* b);
// What field 1 or 2 of the mode takes, starting with its label.
const char* PositionFieldMessage(int mode, int field);
intptr_t PositionInputDialogProc(plat::WindowId dialog, uint32_t message, uintptr_t wparam, intptr_t lparam);
void PositionInputFreeControls(plat::WindowId dialog);

// The night-mode settings (dialog 1999); each button ("Off" too) applies its
// level at once; OK, Escape and closing keep the level in force. Afterwards
// the current form is opened again in the chosen colours.
int NightModeDialog();
intptr_t NightModeDialogProc(plat::WindowId dialog, uint32_t message, uintptr_t wparam, intptr_t lparam);

// "Normal", "Dark", "Medium", "Bright" by night level; "Normal" out of range.
const char* NightModeLevelName(int level);
