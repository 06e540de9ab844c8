// The program's readers of the satellite, eyepiece and description files a
// user rebuilds, on any bytes (the first byte picks the file): no read
// outside a record, and what a reader hands on is in its range.
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "catalog/catalog_set.h"
#include "catalog/dreyer.h"
#include "catalog/eyepieces.h"
#include "catalog/feature_records.h"
#include "catalog/record_file.h"
#include "fuzz/fuzz_file.h"
#include "platform/core/files.h"
#include "platform/core/info.h"
#include "skyevents/tle.h"

// Turns the input after its first byte into a catalogue file in the program's data folder, then
// reads it back through the program's own calls. The satellite and description branches open and
// close their slot around the reads; the eyepiece branch goes straight to its count and lookup. A
// refused record is passed over, an accepted one out of range traps.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  static const bool once = [] {
    SetProgramFolder(FuzzFolder());
    SetInfoSink([](std::string_view, std::string_view) {});
    return true;
  }();
  (void)once;
  const char* names[] = {kSatelliteFile, kEyepieceFile, kDescriptionFile};
  // A first byte of 7 gives 7 % 3 = 1, the eyepiece file; the names above and the cases below
  // share this order.
  const int which = data[0] % 3;
  // The header fitted to the records: the opening refuses any other file.
  const std::vector<uint8_t> image = FittedCatalogImage(data + 1, size - 1);
  WriteFuzzFile(std::string("data/") + names[which], image.data(), image.size());
  switch (which) {
    case 0: {
      OpenCatalogFile(SatelliteSlot, kDataFolder, kSatelliteFile);
      const int32_t count = SatelliteCount();
      // Tries one index past each end: a count of 2 gives -1, 0, 1 and 2. The cap of 64 bounds the
      // time a large count can take.
      for (int32_t i = -1; i <= count && i < 64; ++i) {
        SatelliteRecord r;
        if (!GetSatelliteRecord(i, &r)) continue;
        const std::string_view line1 = TLEFieldText(r.Line1), line2 = TLEFieldText(r.Line2);
        if (TLEFieldText(r.Name).size() > 71 || line1.size() > 71 || line2.size() > 71) __builtin_trap();
        TLEElements e;
        if (CheckTLE(line1, line2, nullptr)) DecodeTLE(line1, line2, &e);
      }
      CloseCatalogFile(SatelliteSlot);
      break;
    }
    case 1: {
      const int32_t count = EyepieceCount();
      for (int32_t i = -1; i <= count && i < 64; ++i) {
        float field = -1, focal = -1;
        char name[40];
        if (!GetEyepiece(i, &field, &focal, name, sizeof name)) continue;
        // Negated ranges make a NaN trap too, since it fails both comparisons.
        if (!(field > 0 && field <= 360) || !(focal > 0 && focal <= 10000) ||
            std::memchr(name, '\0', sizeof name) == nullptr)
          __builtin_trap();
      }
      break;
    }
    default: {
      OpenCatalogFile(DescriptionSlot, kDataFolder, kDescriptionFile);
      if (DreyerDescriptionsInstalled()) {
        char text[50], english[256];
        for (uint32_t code : {0u, 1u, 2u})
          for (uint32_t number : {0u, 1u, 224u, 7000u, 7009u, 9999u}) {
            if (!GetDreyerDescription(code, number, text)) continue;
            // 49 characters and the NUL fill the 50 bytes of text exactly.
            if (std::strlen(text) > 49) __builtin_trap();
            ExpandDreyerDescription(text, english);
          }
      }
      CloseCatalogFile(DescriptionSlot);
      break;
    }
  }
  return 0;
}
