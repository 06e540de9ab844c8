// The six preference pages (forms 1400, 1430, 1450, 1620, 1476, 1337),
// chained by Prev and Next, each with an Ok that stores the page and goes
// back. A page stores its controls into Preferences when it is left by Ok,
// Prev or Next, and then writes the settings file; the drive popup of page 1
// and the View popups of page 4 store at the moment they are chosen.
#pragma once

#include <cstdint>
#include <span>

#include "platform/messages.h"
#include "shell/rect.h"

// Load a page's controls from Preferences; the page must be the active form.
void PrefPage1Init();
void PrefPage2Init();
void PrefPage3Init();
void PrefPage4Init();
void PrefPage5Init();
void PrefPage6Init();
// Store a page's controls into Preferences. Page 3 returns 0 when the chosen
// star file cannot be opened (its message shown); the others return 1.
int PrefPage1Save();
int PrefPage2Save();
int PrefPage3Save();
int PrefPage4Save();
int PrefPage5Save();
int PrefPage6Save();
// Page n's Init or Save (n 1..6).
void PrefPageInit(int page);
int PrefPageSave(int page);

// The command handler of every page: Ok, Prev, Next, the help buttons, the
// drive popup and the View popups. 1 when the control is one of them.
int PrefsCommand(int controlId);

// Every popup and check box of the pages with the Preferences word it edits
// (a popup stores its row, a check box 1 when ticked).
enum class PrefBindKind : uint8_t { kPopup, kCheck };
struct PrefBinding {
  int page;
  PrefBindKind kind;
  int id;    // the trigger or the check box
  int word;  // Preferences word index
};
std::span<const PrefBinding> PreferenceBindings();

// Row-drawing callback of the three port popups: the port list's row text.
void DrawPortName(int16_t row, Rect* bounds, int selected);

// A numeric field's text checked against its range: true with the value, or
// false with the message to show (the field then keeps its value).
struct FieldRange {
  int id;
  const char* entryLabel;  // the text entry's label
  int entryLength;         // the text entry's limit
  double low, high;        // accepted values; integer fields take whole numbers
  bool integer;
  const char* message;     // shown for a refused text
};
const FieldRange* FindFieldRange(int fieldId);
bool ParseFieldValue(const FieldRange& range, const char* text, double* value);

// The encoder boxes whose step counts page 1 shows.
bool DriveHasEncoderSteps(int drive);

// Writes Preferences and the site to the settings file; a failure is shown.
void WritePreferencesFile();

// Called when a stored page changes the encoder steps: ResetEncoderSync, set
// by the program's start (tests count the calls through it).
extern void (*PrefsEncoderSyncReset)();

intptr_t Preference1FormProc(plat::WindowId dialog, uint32_t message, uintptr_t wparam, intptr_t lparam);
intptr_t Preference2FormProc(plat::WindowId dialog, uint32_t message, uintptr_t wparam, intptr_t lparam);
intptr_t Preference3FormProc(plat::WindowId dialog, uint32_t message, uintptr_t wparam, intptr_t lparam);
intptr_t Preference4FormProc(plat::WindowId dialog, uint32_t message, uintptr_t wparam, intptr_t lparam);
intptr_t Preference5FormProc(plat::WindowId dialog, uint32_t message, uintptr_t wparam, intptr_t lparam);
intptr_t Preference6FormProc(plat::WindowId dialog, uint32_t message, uintptr_t wparam, intptr_t lparam);
