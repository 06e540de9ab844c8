// One star of an alignment: where it is in the sky and where the telescope
// read it, shared by the alignment, the pointing model and their forms.
//
// Angles: star records hold degrees (Time and Ra in degrees of time), except
// CHor and CElv straight after EquatorialToTelescope (radians).
#pragma once

#include <cstddef>
#include <cstdint>

// One alignment star, 32 words; the settings record keeps two of them.
struct AlignStarRecord {
  int32_t source = -1;  // object-list entry or catalogue number; -1 none
  char name[20] = {};
  double Time = 0;  // degrees of time (hours x 15)
  double Ra = 0;    // degrees
  double Dec = 0;
  double Hor = 0, Elv = 0;    // axis readings, degrees
  double CHor = 0, CElv = 0;  // computed angles (radians after EquatorialToTelescope)
  double MHor = 0, MElv = 0;  // measured readings, degrees
  double CorrHor = 0, CorrElv = 0;
  double Lst = 0;  // hours
  int32_t catalogCode = 0;
  int32_t spare = 0;
};
static_assert(sizeof(AlignStarRecord) == 128);
static_assert(offsetof(AlignStarRecord, name) == 4);
static_assert(offsetof(AlignStarRecord, Time) == 24);
static_assert(offsetof(AlignStarRecord, Ra) == 32);
static_assert(offsetof(AlignStarRecord, Dec) == 40);
static_assert(offsetof(AlignStarRecord, Hor) == 48);
static_assert(offsetof(AlignStarRecord, Elv) == 56);
static_assert(offsetof(AlignStarRecord, CHor) == 64);
static_assert(offsetof(AlignStarRecord, CElv) == 72);
static_assert(offsetof(AlignStarRecord, MHor) == 80);
static_assert(offsetof(AlignStarRecord, MElv) == 88);
static_assert(offsetof(AlignStarRecord, CorrHor) == 96);
static_assert(offsetof(AlignStarRecord, CorrElv) == 104);
static_assert(offsetof(AlignStarRecord, Lst) == 112);
static_assert(offsetof(AlignStarRecord, catalogCode) == 120);
static_assert(offsetof(AlignStarRecord, spare) == 124);
