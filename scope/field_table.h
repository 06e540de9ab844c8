// The text fields of a telescope form as one table: each field with the
// label and length of the entry box a tap on it opens. The forms set the
// table up, answer the taps and free it through these.
#pragma once

#include <span>

#include "platform/messages.h"

struct FieldTableEntry {
  int id;
  const char* label;  // the entry box's title
  int limit;          // characters the box takes, with the terminator
};

// Each field as a form field, not yet shown.
void InitFieldTable(plat::WindowId dialog, std::span<const FieldTableEntry> entries);
// The entry box of the tapped field, when it is one of the table's.
void EditTappedField(plat::WindowId dialog, int fieldId, std::span<const FieldTableEntry> entries);
void FreeFieldTable(plat::WindowId dialog, std::span<const FieldTableEntry> entries);
