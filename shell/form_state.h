// State shared by every form: the form last asked for, the window whose
// controls are addressed by id, the back-button history and the registry of
// control ids set up on the open form.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/messages.h"
#include "resources/ids.h"  // kFormMainMenu

// A growable array of ints: slots.size() is the capacity, count the slots in use.
struct IntArray {
  std::vector<int32_t> slots;
  int32_t count = 0;
  int32_t capacity() const { return static_cast<int32_t>(slots.size()); }
};

// The slot at index (null for a negative index), growing the array so that it
// exists and counts as used. Growth: capacity -> 2 * capacity + 1 until large enough.
int32_t* IntArrayAt(IntArray& array, int32_t index);
void IntArrayAppend(IntArray& array, int32_t value);
// Removes the first slot holding value; the last used slot moves into its place.
void IntArrayRemove(IntArray& array, int32_t value);

// Control ids set up on the open form (room for 10 at start). Each control
// set-up appends its id, FreeControl removes it, CloseForm reports what is left.
extern IntArray ControlRegistry;
void RegisterControlId(int32_t id);
void UnregisterControlId(int32_t id);

inline constexpr int kFormHistoryLength = 7;

// The form id last passed to GotoForm; 0 before the first.
extern uint32_t CurrentFormId;
// The dialog whose controls the id-addressed helpers act on.
extern plat::WindowId ActiveForm;
// The dialog of the open form, set by its title set-up; 0 when none is open.
extern plat::WindowId OpenFormWindow;
// Entry 6 is the current form, entry 5 the one before it.
extern std::array<uint32_t, kFormHistoryLength> FormHistory;

void SetCurrentFormId(uint32_t formId);
uint32_t GetCurrentFormId();
void SetActiveForm(plat::WindowId window);
plat::WindowId GetActiveForm();

// Called by each form's opening or drawing with its own id; also stored as
// the last form of the settings. The main menu form resets the history; a
// form already in it is not added again.
void PushFormHistory(uint32_t formId);
uint32_t GetPreviousFormId();
void PopFormHistory();
// Seven times the main menu form, as at start.
void ResetFormHistory();
