// Reading the open object files: object records by index (the catalogue's
// object file and the user objects), the catalogue choices and the object
// index lookup by declination.
#pragma once

#include <cstdint>

#include "catalog/object_record_codec.h"

// Results: 1 = success, 0 = failure (the reader shows why), unless a
// function says otherwise.

int32_t ObjectCount();
// Record index of the object file; the name is emptied. 0 when the file is
// not open or the record can't be read.
int GetObjectRecord(int32_t index, ObjectRecord* out);
int32_t UserObjectCount();
int GetUserObjectRecord(int32_t index, ObjectRecord* out);
// The catalogues offered by the finder and the selection criteria: codes and
// long names (arrays of at least 9 entries); returns how many.
int ListCatalogChoices(int32_t* codes, const char** names);
// Record of the object index file at which the band of dec (Q24 radians)
// starts; -1 when the index file is not open.
int32_t FindObjectBlockByDec(int32_t dec);
