// A memo file of any content, the way the import takes it: listed, previewed,
// read into the import buffer (narrowed when UTF-8) and parsed. The preview stays within its 256
// bytes and the buffer is always terminated within its size.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "catalog/list_files.h"
#include "catalog/memo.h"
#include "catalog/selection_list.h"
#include "fuzz/fuzz_file.h"
#include "platform/core/info.h"
#include "platform/core/options.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool once = [] {
    plat::SetUserFolder(FuzzFolder());
    SetInfoSink([](std::string_view, std::string_view) {});
    return true;
  }();
  (void)once;
  WriteFuzzFile("userlists/memo.txt", data, size);
  if (ListMemoFiles() != 1) __builtin_trap();
  std::string message, second;
  PreviewMemo("memo.txt", &message, &second);
  if (second.size() > kMemoPreviewBytes) __builtin_trap();
  std::string text;
  if (ReadMemoFile("memo.txt", &text)) {
    // A UTF-8 memo narrows to fewer bytes, never more.
    if (text.size() > size) __builtin_trap();
    ImportListText(text);
    if (SelectionList.entryCount > static_cast<int32_t>(SelectionList.entries.size())) __builtin_trap();
  }
  return 0;
}
