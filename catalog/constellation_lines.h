// The constellation figure lines the chart draws: the records of one figure
// set of orvinelle_constellation.ppc, joining default stars.
#pragma once

#include <cstdint>
#include <vector>

// Results: 1 = success, 0 = failure.

inline constexpr char kConstellationFile[] = "orvinelle_constellation.ppc";
inline constexpr int kConstellationLineRecordSize = 8;

// 8 bytes on file: figure set (0 "Classic", 1 "Rey Lines"), a carried value
// (the figure's ConstellationTable row), start and end star as indexes into
// DefaultStarList; each i16.
struct ConstellationLine {
  int32_t Value;
  int32_t Start, End;
};

// The loaded figure. Count is the number of lines the file holds for the
// set, 0 when nothing is loaded or the file is missing.
struct ConstellationLineSet {
  std::vector<ConstellationLine> Entries;
  int32_t Count = 0;
};
extern ConstellationLineSet ConstellationLines;

// Loads set 0 or 1 from the data folder. Returns 1 when the file was read,
// and at once (whatever the last load gave) when the set is the one loaded
// last; 0 when the file is missing, holds no line of the set, or ends before
// the count of its header (the lines before are kept). Records of another
// set, or whose stars lie outside the default-star list, are skipped.
int LoadConstellationLines(int32_t set);
// Frees the loaded figure; safe when none is loaded.
void FreeConstellationLines();
// Frees the figure and forgets which set was loaded, so that the next load
// reads the file again (a new program folder, the tests).
void ForgetConstellationLines();
// Forgets a failed load, so that the next load tries the file again (the
// catalogue set is reopened at every form opening). A good load is kept.
void ForgetFailedConstellationLoad();
