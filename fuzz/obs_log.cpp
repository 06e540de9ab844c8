// Observing notes from arbitrary bytes: read through the log list (a note
// followed by more bytes is set aside and written alone), then written as an
// export line.
#include <cstring>
#include <filesystem>
#include <string>

#include "catalog/observer_log.h"
#include "catalog/text_lines.h"
#include "fuzz/fuzz_file.h"
#include "platform/core/info.h"
#include "platform/core/options.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = [] {
    SetInfoSink([](std::string_view, std::string_view) {});
    plat::SetUserFolder(FuzzFolder());
    return AllocObsLogRecord() == 1;
  }();
  if (!ready) return 0;
  // A note with bytes after it is kept aside as ".bad" when read: each
  // input starts from an empty folder.
  std::error_code ec;
  std::filesystem::remove_all(FuzzFolder() + "/userlogs", ec);
  WriteFuzzFile("userlogs/f.log", data, size);
  ScanObsLogs();
  if (ObsLogCount() != 1) __builtin_trap();
  std::memset(ObsLogData, 0x55, sizeof *ObsLogData);
  if (ReadObsLog(0) == 1) {
    const ObsLogRecord& rec = *ObsLogData;
    if (strnlen(rec.Comments, sizeof rec.Comments) == sizeof rec.Comments) __builtin_trap();
    if (rec.Transparency < 0 || rec.Transparency > 2 || rec.Brightness < 0 || rec.Brightness > 1) __builtin_trap();
    std::string line;
    FormatLogLine(line, rec);
    // A ";" inside a quoted text separates nothing; a quote inside one is
    // doubled, so the state flips back.
    size_t fields = 1;
    bool quoted = false;
    for (char c : line) {
      if (c == '"') quoted = !quoted;
      fields += c == ';' && !quoted;
    }
    if (quoted) __builtin_trap();
    if (fields != 17 || line.find('\n') != line.size() - 1) __builtin_trap();
  }
  return 0;
}
