// List files and user catalogue files from arbitrary bytes.
#include <cstring>
#include <string>

#include "catalog/catalog_set.h"
#include "catalog/list_files.h"
#include "catalog/object_files.h"
#include "catalog/record_file.h"
#include "catalog/selection_list.h"
#include "fuzz/fuzz_file.h"
#include "platform/core/files.h"
#include "platform/core/options.h"
#include "platform/core/info.h"
#include "records/preferences.h"

// Feeds the same bytes to two readers in turn, first as a list file, then as the user catalogue.
// The folders and the selection list are set up once, on the first input. Traps check the loaded
// list's count and names; the catalogue reads only have to return.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = [] {
    SetInfoSink([](std::string_view, std::string_view) {});
    plat::SetUserFolder(FuzzFolder());
    SetProgramFolder(FuzzFolder());
    return AllocSelectionList() == 1;
  }();
  if (!ready) return 0;
  WriteFuzzFile("userlists/f.lst", data, size);
  if (LoadListFile("f.lst") == ListLoad::Loaded) {
    const int32_t n = SelectionList.entryCount;
    // A count equal to the size traps too: 10 entries allow at most 9.
    if (n < 0 || n >= static_cast<int32_t>(SelectionList.entries.size())) __builtin_trap();
    for (int32_t i = 0; i < n; ++i)
      if (std::strlen(SelectionList.entries[size_t(i)].Name()) > 14) __builtin_trap();
  }
  WriteFuzzFile("usercatalogs/f.txt", data, size);
  std::snprintf(Preferences.UserCatalogName, sizeof Preferences.UserCatalogName, "f.txt");
  // Closed first so that the count comes from the file just written, not one the previous input
  // left open.
  CloseUserCatalog();
  const int32_t count = UserObjectCount();
  ObjectRecord rec{};
  for (int32_t i = 0; i < count && i < 100; ++i) GetUserObjectRecord(i, &rec);
  return 0;
}
