// The satellite file as memo text: three lines a satellite, cut into memos.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "catalog/feature_records.h"

inline constexpr int kSatelliteMemoCut = 3596;  // a memo is closed past this length

// Appends records 0..count-1 (read by `read`, stopping at the first failed
// read) and hands each memo to `write`: a memo is closed before a record
// when the text's length before the previous record was above 3596. The
// last memo is written too, also when empty. A failed write ends the cut.
// *exported: the records appended. Returns 1, or 0 after a failed write.
int CutSatelliteMemos(int32_t count, const std::function<int(int32_t, SatelliteRecord*)>& read,
                      const std::function<int(const std::string&)>& write, int* exported);

// The Data page's "Export": every record as memos of the user folder, then
// "%d Satellite record%s exported." (not after a failed write). Returns 1.
int ExportSatellitesToMemo();
