/*
 * Turns a catalogue code and an index into a filled object record with its display names, and runs
 * the finder's search on top of that. GetCatalogObject picks the source by code: named lists,
 * built-in tables, comet and star files, user lines or the object file. FinderTypeDigit builds the
 * number text from key presses, and FindCatalogObject hands that text to the search fitting the
 * catalogue, which leaves its result in SelectedObject and FinderState. Positions depend on the
 * program's current date and time, so those must be set first.
 */
#include "catalog/catalog_lookup.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "catalog/catalog_files.h"
#include "catalog/comet_position.h"
#include "catalog/constellations.h"
#include "catalog/default_stars.h"
#include "catalog/named_lists.h"
#include "catalog/object_files.h"
#include "catalog/object_record_codec.h"
#include "catalog/object_tables.h"
#include "catalog/selected_object.h"
#include "catalog/selection_list.h"
#include "catalog/star_files.h"
#include "compute/calendar.h"
#include "compute/number_text.h"
#include "ephemeris/body_position.h"
#include "platform/core/info.h"
#include "records/preferences.h"
#include "shell/device_utils.h"

namespace {
// Name buffers passed to the functions here must hold at least this many bytes, because Put and
// PutText write up to that size without knowing the real one.
constexpr size_t kNameSize = 32;
constexpr double kRadToDeg = 57.29577951308232;
// Callbacks into the finder form. Any of them may be unset, so each is tested before it is called.
FinderControls finderControls;
OrbitCometSetter orbitCometSetter = nullptr;

// A code outside the table gives an empty prefix, so callers can format a name without checking
// first.
const char* Prefix(int code) { return code >= 0 && code < kCatalogCodes ? CatalogCodeTable[code].Prefix : ""; }

// The format must take a string and then a long. A null buffer means the caller does not want the
// name.
void Put(char* out, const char* format, const char* text, long number) {
  if (out) std::snprintf(out, kNameSize, format, text, number);
}
// Copies at most 31 characters and always ends the text with a zero; a null buffer is skipped.
void PutText(char* out, const char* text) {
  if (!out) return;
  size_t n = 0;
  for (; n + 1 < kNameSize && text[n]; ++n) out[n] = text[n];
  out[n] = 0;
}

// Passes an offset of 0, so the clock is taken as it stands; CometObject passes the site's GMT
// offset instead.
double CurrentJulianDate() {
  return DateTimeToJD(CurrentYear, CurrentMonth, CurrentDay, CurrentHour, CurrentMinute, CurrentSecond, 0);
}

// Reads the record's place, so Ra and Dec must be filled in before the call.
void SetConstellationNow(ObjectRecord* rec) {
  rec->Constellation = FindConstellation(rec->Ra, rec->Dec, CurrentJulianDate());
}

// A named list entry: Messier and Caldwell keep their list's code and index.
int NamedListObject(const NamedList& list, int32_t index, ObjectRecord* rec, char* name, char* secondName) {
  if (!list.get(index, rec)) return 0;
  if (list.ownLetter) {
    // For index 30 the name is the list's letter and 31, while the record keeps 30, counted from
    // 0. The second name has to be made before Catalog and Number are overwritten, since it comes
    // from the object's original catalogue.
    Put(name, "%s%ld", list.ownLetter, static_cast<long>(index) + 1);
    Put(secondName, "%s%ld", Prefix(int(rec->Catalog)), rec->Number);
    rec->Catalog = uint32_t(list.catalogCode);
    rec->Number = index;
  } else {
    Put(name, "%s%ld", Prefix(int(rec->Catalog)), rec->Number);
  }
  return 1;
}

// The catalogues whose object the object popup's row chooses: the keypad
// does not type their numbers.
bool ChosenByRow(int32_t code) {
  switch (code) {
    case 12:
    case 13:
    case 41:
    case 45:
    case 54:
    case 63:
      return true;
    default:
      return false;
  }
}

// A record of the comet file; with positions its place and magnitude now. An
// orbit that cannot be solved is not found.
int CometObject(int32_t index, ObjectRecord* rec, char* name, int positions) {
  CometRecord comet{};
  if (!GetCometRecord(index, &comet)) return 0;
  // Without positions the place, magnitude, size and constellation are left as the caller had
  // them, and the orbit is not computed.
  if (positions) {
    const double jd = DateTimeToJD(CurrentYear, CurrentMonth, CurrentDay, CurrentHour, CurrentMinute,
                                   CurrentSecond, ObserverSite.GmtOffset);
    CometPlace place;
    if (!ComputeCometPlace(&comet, jd, CurrentYear, &place)) return 0;
    rec->Ra = place.raHours;
    rec->Dec = place.decDeg;
    rec->Magnitude = place.magnitude;
    rec->Size1 = rec->Size2 = 0.5f;
    SetConstellationNow(rec);
  }
  PutText(name, comet.Name);
  SetRecordName(rec, comet.Name);
  rec->Number = index;
  rec->Type = comet.Type;
  rec->Catalog = 12;
  return 1;
}

// The default star's catalogue place carried by its proper motion to the
// program's date, into the record.
void MoveToTheProgramsDate(int index, ObjectRecord* rec) {
  if (CurrentYear == 0) return;  // no program date: the catalogue place stands
  double ra = 0, dec = 0;
  DefaultStarPlaceAt(index, DateTimeToJD(CurrentYear, CurrentMonth, CurrentDay, CurrentHour, CurrentMinute,
                                         CurrentSecond, 0),
                     &ra, &dec);
  rec->Ra = static_cast<float>(ra);
  rec->Dec = static_cast<float>(dec);
}

// A star of the HR (28), Hipparcos (26) or Tycho (60) star file; for Tycho
// number is region x 100000 + star.
int StarFileObject(int32_t code, int32_t number, ObjectRecord* rec, char* name, int positions) {
  // HR asks for file row 0, Hipparcos for row 4 and Tycho for row 6. OpenStarFile may still choose
  // a lower row because of the user's setting.
  const int32_t level = code == 28 ? 0 : code == 26 ? 8 : 10;
  if (!OpenStarFile(level)) {
    ShowInfo("Can't find stellar catalog", "");
    return 0;
  }
  StarPosition star{};
  if (code == 60) {
    if (number < 0 || !FindTychoStar(number, star)) return 0;
  } else if (FindStarByNumber(number, star) < 0) {
    ShowInfo("Not found", "");
    return 0;
  }
  char text[320];  // a prefix field and two numbers, cut by PutText
  if (code == 60)
    std::snprintf(text, sizeof text, "%s%ld-%ld-1", Prefix(code), long(number / 100000), long(number % 100000));
  else
    std::snprintf(text, sizeof text, "%s%ld", Prefix(code), long(number));
  PutText(name, text);
  // Without positions a star gives only its name: unlike the table cases of GetCatalogObject,
  // Catalog, Number and Type are not written either.
  if (positions) {
    rec->Catalog = uint32_t(code);
    SetRecordName(rec, text);
    rec->Number = number;
    rec->Type = 30;
    // The file holds angles in radians times 2 to the 24th. A right ascension of 26353589 is a
    // quarter turn, 90 degrees, and dividing by 15 makes it 6 hours.
    rec->Ra = static_cast<float>(star.Ra / 16777216.0 * kRadToDeg / 15.0);
    rec->Dec = static_cast<float>(star.Dec / 16777216.0 * kRadToDeg);
    // A default star carries its proper motion: its place at the program's date.
    const int index = code == 28 ? DefaultStarOfHr(number) : code == 26 ? DefaultStarOfHip(number) : -1;
    // Has to follow the two lines that store the catalogue place, because it overwrites them with
    // the moved one.
    if (index >= 0) MoveToTheProgramsDate(index, rec);
    rec->Magnitude = StarFileMagnitude(code, number, star.MagnitudeCode);
    rec->PositionAngle = 0;
    rec->ClassCode = static_cast<int16_t>(star.ColourCode);
    rec->Size1 = rec->Size2 = code == 60 ? 0.0f : 0.2f;
    // Takes a fixed date, half a day after J2000.0, where SetConstellationNow takes the program's
    // date.
    rec->Constellation = FindConstellation(rec->Ra, rec->Dec, 2451545.5);
  }
  return 1;
}

}  // namespace

// Fills rec and the names for one object and returns 1 when it is found. What index means depends
// on the code: a row from 0 in lists and tables, the star's own number for 26, 28 and 60, and an
// offset from the catalogue's first record in the object file. The name pointers and showSymbol
// may be null. A null rec or a code out of range returns 0 without writing showSymbol.
int GetCatalogObject(int32_t code, int32_t index, ObjectRecord* rec, char* name, char* secondName, int positions,
                     int* showSymbol) {
  if (!rec) return 0;
  rec->Name[0] = 0;
  int symbol = 1;
  int found = 0;
  if (code < 0 || code >= kCatalogCodes) return 0;
  if (const NamedList* list = FindNamedList(code)) {
    if (showSymbol) *showSymbol = symbol;
    return NamedListObject(*list, index, rec, name, secondName);
  }
  switch (code) {
    case 13:  // constellations
      // A bad index leaves the switch with found still 0, so showSymbol is written even for a
      // miss.
      if (index < 0 || index >= kConstellationRows) break;
      PutText(name, ConstellationTable[index].Abbreviation);
      PutText(secondName, ConstellationTable[index].Genitive);
      rec->Number = index;
      rec->Catalog = 13;
      rec->Type = 14;
      symbol = 0;
      if (positions) {
        // The label place is stored in whole numbers, thousandths for Ra and hundredths for Dec:
        // 5600 becomes 5.6 and -125 becomes -1.25.
        rec->Ra = static_cast<float>(ConstellationTable[index].LabelRa / 1000.0);
        rec->Dec = static_cast<float>(ConstellationTable[index].LabelDec / 100.0);
        rec->Magnitude = 0;
        rec->Size1 = rec->Size2 = 0;
        rec->Constellation = index;
      }
      found = 1;
      break;
    case 41: {  // meteor showers
      if (index < 0 || index >= kMeteorShowers) break;
      const MeteorShower& s = MeteorShowerTable[index];
      char date[16];
      if (s.PeakDay != 0)
        DateToStr(date, s.PeakDay, s.PeakMonth, 2000, sizeof date);
      else
        DateToStr(date, s.FirstDay, s.FirstMonth, 2000, sizeof date);
      date[5] = 0;
      // The date is the first name and the shower's own name the second; FindByRow relies on this
      // when it swaps them.
      PutText(name, date);
      PutText(secondName, s.Name);
      std::snprintf(rec->Name, sizeof rec->Name, "%.*s", static_cast<int>(sizeof rec->Name) - 1, s.Name);  // cut to the field
      rec->Number = index;
      rec->Catalog = 41;
      rec->Type = 29;
      symbol = (CurrentMonth == s.FirstMonth || CurrentMonth == s.LastMonth) ? 1 : 0;
      if (positions) {
        // For a shower these two fields carry the day and month of the peak, not a class and an
        // angle.
        rec->ClassCode = s.PeakDay;
        rec->PositionAngle = s.PeakMonth;
        rec->Ra = static_cast<float>(s.RadiantRa100 / 100.0);
        rec->Dec = s.RadiantDec;
        rec->Size1 = rec->Size2 = 400;
        rec->Magnitude = s.Zhr;
        SetConstellationNow(rec);
      }
      found = 1;
      break;
    }
    case 45: {  // Sun, Moon and planets
      if (index < 0 || index >= 10) break;
      PutText(name, BodyNames[index]);
      std::snprintf(rec->Name, sizeof rec->Name, "%s", BodyNames[index]);
      rec->Number = index;
      rec->Catalog = 45;
      rec->Type = 27;
      if (positions) {
        BodyPosition p{};
        // The index is used both as a row of BodyNames and as a BodyId, so the two must keep the
        // same order.
        ComputeBodyPosition(&p, static_cast<BodyId>(index), CurrentYear, CurrentMonth, CurrentDay, CurrentHour,
                            CurrentMinute, CurrentSecond);
        rec->Ra = static_cast<float>(p.ra);
        rec->Dec = static_cast<float>(p.dec);
        rec->Size1 = rec->Size2 = static_cast<float>(p.diameter);
        rec->Magnitude = static_cast<float>(p.magnitude);
        SetConstellationNow(rec);
      }
      found = 1;
      break;
    }
    case 54: {  // bright stars
      BrightStarRecord star{};
      if (!GetBrightStarRecord(static_cast<int16_t>(index), &star)) break;
      // The bright star record points into DefaultStarList for its magnitude, colour and place, so
      // the default stars must be loaded before this case is used. The test keeps a bad index from
      // reading outside the list.
      if (star.StarIndex < 0 || star.StarIndex >= kDefaultStarCapacity) break;
      const DefaultStarRecord& d = DefaultStarList[size_t(star.StarIndex)];
      // The precision limits the read to the name field, which therefore needs no closing zero.
      std::snprintf(rec->Name, sizeof rec->Name, "%.*s", int(sizeof star.Name), star.Name);
      PutText(name, rec->Name);
      rec->Number = static_cast<int16_t>(index);
      rec->Catalog = 54;
      rec->Type = 30;
      // Magnitudes are stored in sixteenths: 24 stands for 1.5.
      rec->Magnitude = d.Magnitude16 / 16.0f;
      rec->ClassCode = d.ColourCode;
      symbol = 0;
      if (positions) {
        rec->Ra = static_cast<float>(d.Ra / 16777216.0 * kRadToDeg / 15.0);
        rec->Dec = static_cast<float>(d.Dec / 16777216.0 * kRadToDeg);
        // Comes after the catalogue place is stored and before the constellation is looked up, so
        // that the constellation fits the moved place.
        MoveToTheProgramsDate(star.StarIndex, rec);
        rec->PositionAngle = 0;
        rec->Size1 = rec->Size2 = 0.1f;
        SetConstellationNow(rec);
      }
      found = 1;
      break;
    }
    case 63:  // user objects
      if (name) name[0] = 0;
      found = GetUserObjectRecord(index, rec);
      if (found) {
        // A line that is the program's object is wholly that, under its
        // name or designation; any other is the user catalogue's own
        // object: no road reads another catalogue's record of its number.
        const int lineCatalog = static_cast<int>(rec->Catalog);
        int32_t program = 0;
        // This call may replace the whole record, which is why the line's catalogue was saved
        // beforehand.
        if (ProgramRecordOfLine(rec, &program) == kListMemo) {
          // An unnamed line goes by the name every road gives it
          // ("Comet0", "5" under the blank prefix).
          if (rec->Name[0] == 0 && lineCatalog < kCatalogCodes) {
            char designation[kNameSize];
            UnnamedLineName(lineCatalog, rec->Number, designation, sizeof designation);
            SetRecordName(rec, designation);
          }
          rec->Catalog = kCatUser;
        } else if (rec->Name[0] == 0) {
          char designation[kNameSize];
          // The list's record carries the object's original catalogue and number, so the list's
          // own designation is rebuilt from the line's catalogue. The index counts from 0: 30
          // gives the letter and 31.
          const NamedList* list = FindNamedList(lineCatalog);
          if (list && list->ownLetter)
            std::snprintf(designation, sizeof designation, "%s%ld", list->ownLetter, long(program) + 1);
          else
            std::snprintf(designation, sizeof designation, "%s%ld", Prefix(int(rec->Catalog)), long(rec->Number));
          SetRecordName(rec, designation);
        }
        PutText(name, rec->Name);
      }
      break;
    case 12:  // comets and minor planets
      found = CometObject(index, rec, name, positions);
      break;
    case 26:  // Hipparcos, HR and Tycho
    case 28:
    case 60:
      found = StarFileObject(code, index, rec, name, positions);
      symbol = 0;
      break;
    default: {  // the object file
      if (name) name[0] = 0;
      const CatalogCode& c = CatalogCodeTable[code];
      // An empty record range means that the object file has nothing for this catalogue; the name
      // stays empty.
      if (c.FirstRecord >= c.EndRecord) break;
      // The sum is made in 64 bits, so a huge index cannot overflow: 1000 + 2147483647 is
      // 2147484647, which the next test refuses.
      const int64_t record = int64_t(c.FirstRecord) + index;
      if (index < 0 || record > INT32_MAX) break;
      found = GetObjectRecord(static_cast<int32_t>(record), rec);
      // The name shows the number found in the record, not the index that was asked for.
      if (found) Put(name, "%s%ld", c.Prefix, rec->Number);
      break;
    }
  }
  if (showSymbol) *showSymbol = symbol;
  return found;
}

// Replaces a user line by the program's own record of the same object and returns the kind of
// match. The lookup fills a separate record, so when nothing is found the line stays as it was,
// index receives the line's number and the result is kListMemo. Both pointers must be valid.
int ProgramRecordOfLine(ObjectRecord* rec, int32_t* index) {
  const int code = ProgramObjectOfLine(*rec, index);
  const int cat = static_cast<int>(rec->Catalog);
  ObjectRecord program{};
  char name[kNameSize] = "", second[kNameSize] = "";
  bool found = false;
  // Nothing to look up: found stays false and the memo return below applies.
  if (code == kListMemo) {
  } else if (const NamedList* list = FindNamedList(cat)) {
    // The list's own record, as its list entries hold it.
    found = list->get(*index, &program) != 0;
  } else if (CatalogHasObjectRecords(cat)) {
    // A record of the object file, by its index there.
    found = GetObjectRecord(*index, &program) != 0;
  } else {
    // A body, bright star, star of the star files, comet, constellation or
    // shower, by its row or number.
    if (cat == kCatBrightStars) LoadDefaultStars(0);  // the bright stars' places
    // Positions are asked for because a star of the star files fills in its record only then.
    found = GetCatalogObject(cat, *index, &program, name, second, 1, nullptr) != 0;
    // A constellation's record goes by its abbreviation.
    if (found && cat == kCatConstellation) SetRecordName(&program, name);
  }
  if (!found) {
    *index = rec->Number;
    return kListMemo;
  }
  *rec = program;
  return code;
}

void SetFinderControls(const FinderControls& controls) { finderControls = controls; }

// Adds one typed digit to the finder's number. The text is read back from the field without its
// prefix, checked against the catalogue's limits and written to the field, the label and
// numberText. With 12 in the field, digit 5 makes the candidate 125.
void FinderTypeDigit(int d) {
  const int code = FinderState.catalogCode;
  const char* prefix = Prefix(code);
  const size_t prefixLength = std::strlen(prefix);
  char field[16] = "";
  if (finderControls.getNumberField) finderControls.getNumberField(field, sizeof field);
  field[15] = 0;
  // A field no longer than the prefix leaves numberText as it was.
  if (std::strlen(field) > prefixLength)
    std::snprintf(FinderState.numberText, sizeof FinderState.numberText, "%s", field + prefixLength);
  char candidateText[32];
  std::snprintf(candidateText, sizeof candidateText, "%s%d", FinderState.numberText, d);
  const long long candidate = std::strtoll(candidateText, nullptr, 10);
  long long low = 0, high = 0;
  bool ranged = false;
  // Largest count of digits after the prefix; 4 holds for object file catalogues without a case of
  // their own below.
  size_t most = 4;
  if (ChosenByRow(code)) {
    ShowInfo("Please use the popup list to select your object and not the numeric keyboard.", "");
    return;
  }
  if (const NamedList* list = FindNamedList(code)) {
    ranged = true, low = 1, high = list->size, most = 3;
  } else {
    switch (code) {
      case 26:
      case 51: most = 6; break;
      case 28: most = 4; break;
      case 60: most = 12; break;
      default:
        if (code < 0 || code >= kCatalogCodes || !CatalogHasObjectRecords(code)) {
          FinderState.found = 0;
          ShowInfo("Sorry, there is no object available from this catalog using your current object database.", "");
          return;
        }
        break;
    }
  }
  // Named lists check the value itself, and a digit that leads outside is ignored without a
  // message. In a list of 109 entries, 10 followed by 9 is accepted, 11 followed by 0 is not, and
  // neither is a leading 0.
  if (ranged && (candidate < low || candidate > high)) return;
  if (std::strlen(FinderState.numberText) > most) {
    ShowInfo("To many digits", "");
    return;
  }
  char text[64];
  std::snprintf(text, sizeof text, "%s%s%d", prefix, FinderState.numberText, d);
  // Drops a digit typed past the limit: with 4 allowed, 1234 followed by 5 stays 1234.
  const size_t cut = prefixLength + most;
  if (std::strlen(text) > cut) text[cut] = 0;
  if (finderControls.setNumberField) finderControls.setNumberField(text);
  if (finderControls.setObjectLabel) finderControls.setObjectLabel(text);
  // Taken from the cut text, so that numberText and the field agree at the next key press.
  std::snprintf(FinderState.numberText, sizeof FinderState.numberText, "%s", text + prefixLength);
}

void SetOrbitCometSetter(OrbitCometSetter setter) { orbitCometSetter = setter; }

namespace {

int32_t FinderObjectRow() {
  // Without a form callback the row chosen last stands in for the popup.
  return finderControls.getObjectRow ? finderControls.getObjectRow() : FinderState.listChoice;
}
void ShowObjectRow(int32_t row) {
  if (finderControls.setObjectRow) finderControls.setObjectRow(row);
}
void ShowObjectLabel(const char* text) {
  if (finderControls.setObjectLabel) finderControls.setObjectLabel(text);
}

// A star file's number: the selection follows only a star that is found.
void FindStar(int32_t code, int64_t value) {
  ObjectRecord& rec = SelectedObject.record;
  // Tested in 64 bits before the number is narrowed: Tycho region 21475 already gives 2147500000,
  // more than an int32_t holds. Such a value counts as not found and is never looked up.
  const bool inRange = value >= 0 && value <= INT32_MAX;
  const int found = inRange && GetCatalogObject(code, int32_t(value), &rec, SelectedObject.name, nullptr, 1,
                                                nullptr);
  FinderState.found = uint8_t(found);
  SelectedObject.kind = KindToInfoTab(&rec);
  if (found) SelectedObject.isSelected = 1;
  FinderState.listChoice = inRange ? int32_t(value) : 0;
}

// The object information's tab of a catalogue code.
int32_t InfoTabOfCode(int32_t code) {
  ObjectRecord rec{};
  rec.Catalog = uint32_t(code);
  return KindToInfoTab(&rec);
}

// Tycho text "rrrr-ssss-1": region, one separator, star; the third part is
// not read. False (with the format message) when nothing follows the region.
bool TychoNumber(const char* text, int64_t* value) {
  size_t digits = 0;
  if (text[0] == '-' || text[0] == '+') ++digits;
  while (text[digits] >= '0' && text[digits] <= '9') ++digits;
  if (std::strlen(text) <= digits) {
    ShowInfo("It seems the format is not correct.", "Please use this one:\nTYCnnnn-nnnnnn-1");
    return false;
  }
  // Text 1234-567-1 has 4 leading digits, so the region is 1234, the star is read from after the
  // separator as 567, and the value is 123400567. StarFileObject splits it again by the same
  // factor of 100000.
  const int64_t region = StrToInt(text);
  const int64_t star = text[digits + 1] ? StrToInt(text + digits + 1) : 0;
  *value = region * 100000 + star;
  return true;
}

// Binary search of the object file's records of one catalogue for number.
void FindInObjectFile(int32_t code, int32_t number) {
  const CatalogCode& c = CatalogCodeTable[code];
  if (c.FirstRecord == kNoRecords) return;
  ObjectRecord& rec = SelectedObject.record;
  int64_t lo = c.FirstRecord, hi = c.EndRecord;
  while (lo <= hi) {
    const int64_t mid = (lo + hi) / 2;
    if (mid > INT32_MAX || !GetObjectRecord(int32_t(mid), &rec)) break;
    // The catalogue is compared too, because a record of another catalogue can carry the same
    // number.
    if (rec.Number == number && rec.Catalog == uint32_t(code)) {
      SelectedObject.sourceIndex = int32_t(mid);
      SelectedObject.kind = KindToInfoTab(&rec);
      SelectedObject.isSelected = 1;
      HideWaitCursor(0);
      FinderState.found = 1;
      FinderState.listChoice = int32_t(mid);
      std::snprintf(SelectedObject.name, sizeof SelectedObject.name, "%s%ld", c.Prefix, long(number));
      return;
    }
    if (number < rec.Number)
      hi = mid - 1;
    else
      lo = mid + 1;
  }
  SelectedObject.name[0] = 0;
}

// Entry value (from 1) of a named list.
void FindInNamedList(const NamedList& list, int32_t value) {
  char second[kNameSize];
  // Typed numbers start at 1 and list rows at 0, so 0 or unreadable text must be stopped before 1
  // is subtracted.
  if (value < 1 ||
      !GetCatalogObject(list.catalogCode, value - 1, &SelectedObject.record, SelectedObject.name, second, 1, nullptr))
    return;
  SelectedObject.isSelected = 1;
  // The tab comes from the list's code, since the record of a list without its own letter still
  // carries the object's original catalogue.
  SelectedObject.kind = InfoTabOfCode(list.catalogCode);
  FinderState.found = 1;
  // For entry 31 sourceIndex is 31, counted from 1, while listChoice and the popup row are 30.
  SelectedObject.sourceIndex = value;
  FinderState.listChoice = value - 1;
  ShowObjectRow(value - 1);
  // Replaces the typed list number in the label by the object's designation in its original
  // catalogue.
  if (!list.ownLetter) ShowObjectLabel(SelectedObject.name);
}

// The catalogues chosen by the object popup's row.
void FindByRow(int32_t code) {
  const int32_t row = FinderObjectRow();
  FinderState.listChoice = row;
  // The lookup works on a copy, so the selected object's record and name change only when the row
  // is found.
  ObjectRecord rec = SelectedObject.record;
  char name[kNameSize] = "", second[kNameSize] = "";
  if (!GetCatalogObject(code, row, &rec, name, second, 1, nullptr)) {
    ShowObjectRow(0);
    return;
  }
  ShowObjectRow(row);
  // Constellations and showers are selected under their second name: the genitive, or the shower's
  // name in place of its date.
  if (code == 13 || code == 41) std::snprintf(name, sizeof name, "%s", second);
  SelectedObject.record = rec;
  std::snprintf(SelectedObject.name, sizeof SelectedObject.name, "%s", name);
  ShowObjectLabel(SelectedObject.name);
  if (code == 12 && orbitCometSetter) orbitCometSetter(row);
  SelectedObject.isSelected = 1;
  // Added as unsigned, because adding 1 to the largest signed number would be undefined.
  SelectedObject.sourceIndex = int32_t(uint32_t(rec.Number) + 1u);
  SelectedObject.kind = KindToInfoTab(&rec);
  FinderState.found = 1;
}

}  // namespace

// Runs the finder's search for the current catalogue and number. The found flag is cleared first,
// so a search that gives up early needs no cleanup to report a miss.
void FindCatalogObject(int redraw) {
  FinderState.found = 0;
  const int32_t code = finderControls.getCatalogCode ? finderControls.getCatalogCode() : FinderState.catalogCode;
  if (code == 60) {
    char field[16] = "";
    if (finderControls.getNumberField) finderControls.getNumberField(field, sizeof field);
    field[15] = 0;
    // The Tycho text is read again from the field, with its three-character prefix dropped, so
    // separators typed there reach TychoNumber.
    std::snprintf(FinderState.numberText, sizeof FinderState.numberText, "%s",
                  std::strlen(field) > 3 ? field + 3 : "");
  }
  // An empty number or a code out of range searches nothing, but the redraw at the end still takes
  // place.
  if (FinderState.numberText[0] && code >= 0 && code < kCatalogCodes) {
    const int32_t value = StrToInt(FinderState.numberText);
    FinderState.catalogCode = code;
    if (const NamedList* list = FindNamedList(code)) {
      FindInNamedList(*list, value);
    } else if (ChosenByRow(code)) {
      FindByRow(code);
    } else {
      switch (code) {
        case 26:
        case 28:
          // Parsed again in 64 bits, so that a number too long for value reaches the range test in
          // FindStar.
          FindStar(code, std::strtoll(FinderState.numberText, nullptr, 10));
          break;
        case 60: {
          int64_t number = 0;
          if (TychoNumber(FinderState.numberText, &number)) FindStar(code, number);
          break;
        }
        default:
          FindInObjectFile(code, value);
          break;
      }
    }
  }
  if (redraw && finderControls.redrawData) finderControls.redrawData();
}
