// User-object lines, memo imports and user catalogues from arbitrary text.
#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "catalog/list_files.h"
#include "catalog/memo.h"
#include "catalog/object_record_codec.h"
#include "catalog/selection_list.h"
#include "catalog/text_lines.h"
#include "catalog/user_catalog.h"
#include "platform/core/info.h"

// Runs the same bytes through the object-line parser, the list import and the user-catalogue
// parser, trapping when a returned length, name, angle or entry count breaks its limit.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = [] {
    SetInfoSink([](std::string_view, std::string_view) {});
    return true;
  }();
  (void)quiet;
  // A line as the text readers see it: terminated.
  std::vector<char> buffer(kMemoImportBytes + 1, 0);
  // The buffer is one byte longer than the most copied here and starts zeroed, so even a
  // full-length input stays terminated.
  std::memcpy(buffer.data(), data, std::min(size, kMemoImportBytes));
  ObjectRecord rec{};
  const int used = ParseUserObjectLine(buffer.data(), &rec);
  // The parser may count the terminator as used, hence the + 1, but nothing beyond it.
  if (used > static_cast<int>(std::strlen(buffer.data())) + 1) __builtin_trap();
  if (rec.Name[sizeof rec.Name - 1] != 0) __builtin_trap();
  if (rec.PositionAngle < 0 || rec.PositionAngle > 179) __builtin_trap();  // an axis, 0 to 179 degrees
  ImportListText(std::string_view(reinterpret_cast<const char*>(data), std::min(size, kMemoImportBytes)));
  if (SelectionList.entryCount > static_cast<int32_t>(SelectionList.entries.size())) __builtin_trap();
  ParseUserCatalogText(std::string(reinterpret_cast<const char*>(data), size));
  return 0;
}
