// Dreyer's abbreviated descriptions of NGC and IC objects: the lookup in the
// optional description file, the expansion into English and the description
// page of the object information.
#pragma once

#include <cstdint>

#include "catalog/object_record_codec.h"
#include "shell/rect.h"

// Results: 1 = found or drawn, 0 = none.

// Record: catalogue code (u32), number (u32), then the text to the record's
// end; records sorted by code and number, record 0 unused.
inline constexpr int kDescriptionTextField = 52;
inline constexpr int kDescriptionRecordSize = 8 + kDescriptionTextField;
// At most this many characters of a text are used.
inline constexpr int kDescriptionMaxChars = 49;
inline constexpr int kExpandedDescriptionSize = 256;

struct DreyerAbbreviation {
  const char* Abbreviation;
  const char* Expansion;
};
inline constexpr int kDreyerPrimaryRows = 47;
inline constexpr int kDreyerSecondaryRows = 49;
extern const DreyerAbbreviation DreyerPrimaryDictionary[kDreyerPrimaryRows];
extern const DreyerAbbreviation DreyerSecondaryDictionary[kDreyerSecondaryRows];

// True when the description slot holds a file whose records fit the layout.
bool DreyerDescriptionsInstalled();
// Empties dest (at least 50 bytes) and copies the text of (code, number), at
// most 49 characters, terminated. 0 when there is none; a failed read shows
// "Error during Dreyer description search".
int GetDreyerDescription(uint32_t code, uint32_t number, char* dest);
// Writes the English text into dest (256 bytes), always terminated, never
// past its end.
void ExpandDreyerDescription(const char* text, char* dest);
// Erases the rectangle and draws the raw text under "Dreyer desc." and its
// expansion under "Translation", for objects that have a description.
int DreyerDescriptionPage(const ObjectRecord& object, const Rect& area);
