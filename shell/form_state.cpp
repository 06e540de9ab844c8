/*
 * Holds the globals that forms share and the small operations on them: a growable int array behind
 * the control registry, and a seven-entry history for the back button. History runs from oldest to
 * newest, so opening a form shifts entries down and going back shifts them up. Entry 0 stays the
 * main menu through both, which gives repeated going back a place to end.
 */
#include "shell/form_state.h"

#include <algorithm>

#include "records/preferences.h"
#include "shell/compat.h"

namespace {

IntArray MakeIntArray(int32_t capacity) {
  IntArray array;
  array.slots.assign(static_cast<size_t>(capacity), 0);
  return array;
}

}  // namespace

IntArray ControlRegistry = MakeIntArray(10);
uint32_t CurrentFormId = 0;
plat::WindowId ActiveForm = 0;
plat::WindowId OpenFormWindow = 0;
std::array<uint32_t, kFormHistoryLength> FormHistory = {kFormMainMenu, kFormMainMenu, kFormMainMenu,
                                                        kFormMainMenu, kFormMainMenu, kFormMainMenu,
                                                        kFormMainMenu};

int32_t* IntArrayAt(IntArray& array, int32_t index) {
  if (index < 0) return nullptr;
  if (index >= array.capacity()) {
    // Held in 64 bits so that the doubling cannot overflow. Capacity 10 and index 25 go 10, 21,
    // 43; the added 1 lets an empty array grow too.
    int64_t capacity = array.capacity();
    while (capacity < static_cast<int64_t>(index) + 1) capacity = 2 * capacity + 1;
    array.slots.resize(static_cast<size_t>(capacity), 0);
  }
  if (index >= array.count) array.count = index + 1;
  // The pointer is good until the array next grows, which may move the slots.
  return &array.slots[static_cast<size_t>(index)];
}

void IntArrayAppend(IntArray& array, int32_t value) {
  if (int32_t* slot = IntArrayAt(array, array.count)) *slot = value;
}

void IntArrayRemove(IntArray& array, int32_t value) {
  for (int32_t i = 0; i < array.count; ++i) {
    if (array.slots[static_cast<size_t>(i)] != value) continue;
    --array.count;
    if (array.count > 0) array.slots[static_cast<size_t>(i)] = array.slots[static_cast<size_t>(array.count)];
    return;
  }
}

void RegisterControlId(int32_t id) { IntArrayAppend(ControlRegistry, id); }
void UnregisterControlId(int32_t id) { IntArrayRemove(ControlRegistry, id); }

void SetCurrentFormId(uint32_t formId) { CurrentFormId = formId; }
uint32_t GetCurrentFormId() { return CurrentFormId; }
void SetActiveForm(plat::WindowId window) { ActiveForm = window; }
plat::WindowId GetActiveForm() { return ActiveForm; }

void ResetFormHistory() { FormHistory.fill(kFormMainMenu); }

void PushFormHistory(uint32_t formId) {
  Preferences.LastForm = static_cast<int32_t>(formId);
  if (formId == kFormMainMenu) {
    ResetFormHistory();
    return;
  }
  // A form opened again moves to the top, so that going back from it leads
  // where the user came from, never to itself; otherwise entry 1 drops out
  // (entry 0 stays).
  const auto at = std::find(FormHistory.begin() + 1, FormHistory.end(), formId);
  // With A, B as the last two entries, opening A gives B, A; opening C gives A, B, C.
  if (at != FormHistory.end())
    std::copy(at + 1, FormHistory.end(), at);
  else
    std::copy(FormHistory.begin() + 2, FormHistory.end(), FormHistory.begin() + 1);
  FormHistory[6] = formId;
}

uint32_t GetPreviousFormId() { return FormHistory[5]; }

void PopFormHistory() {
  // Copied from the end because the ranges overlap; a forward copy would spread entry 0 over the
  // whole array.
  std::copy_backward(FormHistory.begin(), FormHistory.end() - 1, FormHistory.end());
  FormHistory[0] = kFormMainMenu;
}
