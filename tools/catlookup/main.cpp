// catlookup CATALOGUE NUMBER [--at YYYY-MM-DDTHH:MM] [--site LAT,LONW] [--folder DIR]
//
// Prints what the lookup by catalogue and number returns, positions
// included: name, second name, catalogue, number, type, constellation, RA,
// Dec, magnitude and sizes. CATALOGUE is a catalogue prefix (M, C, NGC, IC,
// HR, HIP, TYC, ...) or a code 0-67. NUMBER is the catalogue number for
// Messier, Caldwell, Herschel 400 and 110 Best of NGC (their list position),
// for HR and Hipparcos, for Tycho (RRRR-SSSSS-1) and for the catalogues of
// the object file (found as the finder finds them); for comets,
// constellations, meteor showers, planets, bright stars and user objects
// it is the 0-based row. The number printed is the catalogue number; for
// the four lists the record index (the list's 0-based row) follows it.
// Times are UT; without --at the clock's. DIR is the folder that holds
// data/ (default: the build folder of this executable).
#include <strings.h>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <string>

#include "catalog/catalog_lookup.h"
#include "catalog/catalog_set.h"
#include "catalog/constellations.h"
#include "catalog/default_stars.h"
#include "catalog/object_record_codec.h"
#include "catalog/object_tables.h"
#include "catalog/record_file.h"
#include "catalog/selected_object.h"
#include "compute/calendar.h"
#include "records/preferences.h"
#include "tools/tool_usage.h"

namespace {

int Usage(bool asked = false) {
  return PrintUsage("usage: catlookup CATALOGUE NUMBER [--at YYYY-MM-DDTHH:MM] [--site LAT,LONW] [--folder DIR]\n"
                    "  CATALOGUE a prefix (M, C, NGC, HR, HIP, TYC, ...) or a code 0-67; times UT;\n"
                    "  LAT degrees north, LONW degrees west; DIR holds data/\n",
                    asked);
}

int CatalogueCode(const char* text) {
  char* end = nullptr;
  const long code = std::strtol(text, &end, 10);
  if (end != text && *end == 0) return code >= 0 && code < kCatalogCodes ? int(code) : -1;
  for (int c = 0; c < kCatalogCodes; ++c)
    if (CatalogCodeTable[c].Prefix[0] && strcasecmp(CatalogCodeTable[c].Prefix, text) == 0) return c;
  for (int c = 0; c < kCatalogCodes; ++c)
    if (strcasecmp(CatalogCodeTable[c].LongName, text) == 0) return c;
  return -1;
}

bool ByRow(int code) { return code == 12 || code == 13 || code == 41 || code == 45 || code == 54 || code == 63; }
bool NamedList(int code) { return code == 40 || code == 9 || code == 25 || code == 49; }

// recordIndex: the row of a named list's record (-1 for none), printed
// beside the catalogue number.
void Print(const ObjectRecord& r, const char* name, const char* second, int recordIndex) {
  const int type = r.Type;
  const int con = r.Constellation;
  std::printf("name           %s\n", name);
  std::printf("second name    %s\n", second);
  std::printf("catalogue      %u (%s)\n", r.Catalog,
              r.Catalog < uint32_t(kCatalogCodes) ? CatalogCodeTable[r.Catalog].LongName : "?");
  std::printf("number         %d\n", r.Number);
  if (recordIndex >= 0) std::printf("record index   %d\n", recordIndex);
  std::printf("type           %d (%s)\n", type, type >= 0 && type < kObjectTypes ? ObjectTypeTable[type].LongName : "?");
  std::printf("constellation  %d (%s)\n", con, con >= 0 && con < kConstellationRows ? ConstellationTable[con].Abbreviation : "-");
  // Sexagesimal from tenths of a second, so that 59.96 s never prints as 60.0.
  const long raTenths = std::lround(double(r.Ra) * 36000.0);
  const long decTenths = std::lround(std::fabs(double(r.Dec)) * 36000.0);
  std::printf("RA             %.6f h  (%02ldh %02ldm %02ld.%lds)\n", double(r.Ra), raTenths / 36000,
              raTenths / 600 % 60, raTenths / 10 % 60, raTenths % 10);
  std::printf("Dec            %+.5f deg  (%c%02ld %02ld' %02ld.%ld\")\n", double(r.Dec), r.Dec < 0 ? '-' : '+',
              decTenths / 36000, decTenths / 600 % 60, decTenths / 10 % 60, decTenths % 10);
  std::printf("magnitude      %.2f\n", double(r.Magnitude));
  std::printf("sizes          %.2f x %.2f arcmin\n", double(r.Size1), double(r.Size2));
}

std::string DefaultFolder() {
  std::error_code ec;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return ".";
  return exe.parent_path().parent_path().parent_path().string();  // build/dev/tools/catlookup/catlookup
}

}  // namespace

int main(int argc, char** argv) {
  if (AskedForHelp(argc, argv)) return Usage(true);
  if (argc < 3) return Usage();
  const int code = CatalogueCode(argv[1]);
  if (code < 0) {
    std::fprintf(stderr, "catlookup: no catalogue \"%s\"\n", argv[1]);
    return 2;
  }
  const char* numberText = argv[2];
  std::string folder = DefaultFolder();
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  int y = utc.tm_year + 1900, mo = utc.tm_mon + 1, d = utc.tm_mday, h = utc.tm_hour, mi = utc.tm_min;
  ObserverSite.GmtOffset = 0;
  for (int a = 3; a < argc; ++a) {
    float lat = 0, lon = 0;
    if (std::strcmp(argv[a], "--at") == 0 && a + 1 < argc) {
      if (std::sscanf(argv[++a], "%d-%d-%dT%d:%d", &y, &mo, &d, &h, &mi) != 5 || mo < 1 || mo > 12 || d < 1 ||
          d > 31 || h < 0 || h > 23 || mi < 0 || mi > 59)
        return Usage();
    } else if (std::strcmp(argv[a], "--site") == 0 && a + 1 < argc) {
      if (std::sscanf(argv[++a], "%f,%f", &lat, &lon) != 2 || !(std::fabs(lat) <= 90) || !(std::fabs(lon) <= 360))
        return Usage();
      ObserverSite.Latitude = lat;
      ObserverSite.Longitude = lon;
    } else if (std::strcmp(argv[a], "--folder") == 0 && a + 1 < argc) {
      folder = argv[++a];
    } else {
      return Usage();
    }
  }
  CurrentYear = y, CurrentMonth = mo, CurrentDay = d, CurrentHour = h, CurrentMinute = mi, CurrentSecond = 0;
  SetProgramFolder(folder);
  Preferences.CardCatalog = 6;  // every star file up to Tycho
  if (OpenAllCatalogs() != 0) std::fprintf(stderr, "catlookup: some catalogues of %s/data did not open\n", folder.c_str());
  // As the finder does: the default stars carry the proper motions.
  LoadDefaultStars(0);

  ObjectRecord r{};
  char name[32] = "", second[32] = "";
  int found = 0, recordIndex = -1;
  if (NamedList(code) || ByRow(code) || code == 26 || code == 28) {
    char* end = nullptr;
    const long n = std::strtol(numberText, &end, 10);
    if (end == numberText || *end || n < INT32_MIN + 1 || n > INT32_MAX) return Usage();
    found = GetCatalogObject(code, int32_t(NamedList(code) ? n - 1 : n), &r, name, second, 1, nullptr);
    // A Messier or Caldwell record carries its list's 0-based row as its
    // number (a Herschel 400 or Best of NGC one is the NGC object itself):
    // the catalogue number is the one asked for.
    if (found && NamedList(code)) {
      recordIndex = int(n - 1);
      if (int(r.Catalog) == code) r.Number = int32_t(n);
    }
  } else {
    // Tycho and the object file: the finder's search on the number text.
    FinderState.catalogCode = code;
    std::snprintf(FinderState.numberText, sizeof FinderState.numberText, "%s", numberText);
    static char field[16];
    std::snprintf(field, sizeof field, "TYC%.12s", numberText);
    FinderControls controls;
    controls.getNumberField = [](char* out, int size) { std::snprintf(out, size_t(size), "%s", field); };
    SetFinderControls(controls);
    FindCatalogObject(0);
    found = FinderState.found;
    r = SelectedObject.record;
    std::snprintf(name, sizeof name, "%s", SelectedObject.name);
  }
  CloseAllCatalogs();
  if (!found) {
    std::printf("not found\n");
    return 1;
  }
  std::printf("at             %04d-%02d-%02dT%02d:%02d UT\n", y, mo, d, h, mi);
  Print(r, name, second, recordIndex);
  return 0;
}
