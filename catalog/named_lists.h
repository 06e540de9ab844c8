// The named observing lists: Messier, Caldwell, Herschel 400 and "110 Best of
// NGC", each a table of record indexes into the object file.
#pragma once

#include <cstdint>

#include "catalog/object_file_scan.h"
#include "catalog/object_record_codec.h"

// Results: 1 = success, 0 = failure (no message for an entry the file lacks).

// Record index of each entry in the open object file; -1 where the file
// lacks the object (the small file has no Messier 40 and no Caldwell 9, 41
// or 99), which the readers answer with 0 and no message.
extern int16_t MessierRecordTable[110];
extern int16_t CaldwellRecordTable[109];
extern int16_t HerschelRecordTable[400];
extern int16_t BestNgcRecordTable[110];

// Fills the four tables from the shared records of an object file.
void ResolveNamedLists(const ObjectFileLayout& layout);
// Marks every entry missing (no object file).
void ClearNamedLists();

// Entry n (from 0) of a list as GetObjectRecord reads it; 0 for n outside
// the list or an object beyond the file.
int GetMessierObject(int32_t n, ObjectRecord* out);
int GetCaldwellObject(int32_t n, ObjectRecord* out);
int GetHerschelObject(int32_t n, ObjectRecord* out);
int GetBestNgcObject(int32_t n, ObjectRecord* out);

// One list as the lookups by catalogue code see it: entries 0 to size - 1
// read by get. Messier and Caldwell name an entry by their own letter and
// number; the others by the object's catalogue and number.
struct NamedList {
  int32_t catalogCode;
  int32_t size;
  int (*get)(int32_t n, ObjectRecord* out);
  const char* ownLetter;  // "M", "C"; null for the others
};
// The list of a catalogue code (Messier, Caldwell, Herschel, best of NGC);
// null for any other code.
const NamedList* FindNamedList(int32_t catalogCode);
