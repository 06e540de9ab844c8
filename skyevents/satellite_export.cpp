/*
 * Collects satellite records as text and hands it on in memo-sized pieces. CutSatelliteMemos does
 * the cutting through two callbacks; ExportSatellitesToMemo supplies the satellite file, the memo
 * writer and the closing message.
 */
#include "skyevents/satellite_export.h"

#include <cstdio>

#include "catalog/memo.h"
#include "catalog/text_lines.h"
#include "platform/core/info.h"
#include "shell/device_utils.h"

int CutSatelliteMemos(int32_t count, const std::function<int(int32_t, SatelliteRecord*)>& read,
                      const std::function<int(const std::string&)>& write, int* exported) {
  std::string text;
  text.reserve(16384);
  size_t lagged = 0;  // the text's length before the previous record
  int n = 0;
  for (int32_t i = 0; i < count; ++i) {
    SatelliteRecord record;
    if (!read(i, &record)) break;
    // The test looks one record back, so a memo runs past the limit. At 140 bytes a record, lagged
    // is 3640 when index 27 comes up, and the memo closes with 27 records, 3780 bytes.
    if (lagged > kSatelliteMemoCut) {
      if (!write(text)) {
        *exported = n;
        return 0;
      }
      text.clear();
      lagged = 0;
    }
    lagged = text.size();
    FormatMemoLines(text, reinterpret_cast<const char*>(&record));
    ++n;
  }
  *exported = n;
  return write(text) ? 1 : 0;
}

int ExportSatellitesToMemo() {
  int exported = 0;
  const auto read = [](int32_t index, SatelliteRecord* record) {
    if (index % 5 == 0) ShowWaitCursor(1);
    return GetSatelliteRecord(index, record);
  };
  const auto write = [](const std::string& text) {
    const int ok = WriteMemoFile(text);
    EndMemoExport();
    return ok;
  };
  const int ok = CutSatelliteMemos(SatelliteCount(), read, write, &exported);
  HideWaitCursor(0);
  // A failed write has said why; a count after it would read as success.
  if (!ok) return 1;
  char message[64];
  std::snprintf(message, sizeof message, "%d Satellite record%s exported.\n", exported, exported > 1 ? "s" : "");
  ShowInfo(message, "");
  return 1;
}
