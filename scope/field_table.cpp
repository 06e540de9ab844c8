/*
 * Each call runs a form helper over the caller's table, so one list of entries serves set-up, taps
 * and release.
 */
#include "scope/field_table.h"

#include "shell/fields.h"
#include "shell/modal_dialogs.h"

void InitFieldTable(plat::WindowId dialog, std::span<const FieldTableEntry> entries) {
  for (const FieldTableEntry& e : entries) InitField(dialog, e.id, 0);
}

// A tapped id that is not in the table opens nothing.
void EditTappedField(plat::WindowId dialog, int fieldId, std::span<const FieldTableEntry> entries) {
  for (const FieldTableEntry& e : entries)
    if (e.id == fieldId) EditFieldDialog(dialog, e.id, e.label, e.limit);
}

void FreeFieldTable(plat::WindowId dialog, std::span<const FieldTableEntry> entries) {
  for (const FieldTableEntry& e : entries) FreeControl(dialog, e.id);
}
