// The object list: the entries the finder, the charts and the list forms
// show, the criteria preset that starts a new list, and the build that fills
// it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Results: 1 = success, 0 = failure; functions named for a number return it.

struct ObjectRecord;

// One 72-byte entry of the object list, stored unchanged in list files;
// every field is read and written little-endian at its byte offset.
struct SelectionEntry {
  uint8_t bytes[72];
  const char* Name() const { return reinterpret_cast<const char*>(bytes); }  // byte 0, <= 14 chars
  void SetName(const char* name);      // cut to 14 characters
  int32_t ObjectNumber() const;        // byte 16; -1 marks a free entry and the list's end
  void SetObjectNumber(int32_t number);
  int16_t RecordIndex() const;         // byte 20, meaning by list code
  void SetRecordIndex(int16_t v);
  int16_t CatalogCode() const;         // byte 22
  void SetCatalogCode(int16_t v);
  int16_t TypeIndex() const;           // byte 24
  void SetTypeIndex(int16_t v);
  int16_t Constellation() const;       // byte 26
  void SetConstellation(int16_t v);
  float Ra() const;   // byte 28, hours
  float Dec() const;  // byte 32, degrees
  void SetPosition(float raHours, float decDegrees);
  int32_t Direction(int axis) const;   // bytes 36..47, Q24 unit vector
  void SetDirection(int axis, int32_t v);
  int16_t Size1() const;               // byte 48, arc minutes truncated
  int16_t Size2() const;               // byte 50
  void SetSizes(int16_t size1, int16_t size2);
  uint16_t ListCodeValue() const;      // byte 52, a ListCode
  void SetListCode(uint16_t v);
  uint8_t Extra() const { return bytes[54]; }
  // The record's class code: byte 55, with its high byte in byte 15 (the
  // name's spare byte, 0 in lists of older versions, which kept the low byte
  // only). A star's (type 30) is its colour code, B-V x 10, a signed byte.
  int ClassCode() const;
  void SetExtraAndClass(uint8_t extra, int classCode);
  int32_t Magnitude10() const;         // byte 56, tenths (MagnitudeTenths); 990 when missing
  void SetMagnitude10(int32_t v);
  int32_t ScreenX() const;             // byte 60, set by the chart
  int32_t ScreenY() const;             // byte 64
  void SetScreen(int32_t x, int32_t y);
  uint16_t ScreenMark() const;         // byte 68
  void SetScreenMark(uint16_t v);
  uint16_t ChartFlag() const;          // byte 70 (0 or 1)
  void SetChartFlag(uint16_t v);
  // Byte 71: the frame of Ra and Dec, set wherever they are written
  // (EntryFrame). Lists of older versions hold 0 there (the chart flag's
  // high byte): their type, catalogue and name tell, as PlaceIsOfDate
  // tells for a record, as they do for a byte that names no frame.
  uint8_t Frame() const { return bytes[71]; }
  void SetFrame(uint8_t frame) { bytes[71] = frame; }
  // Ra and Dec are a place of date (apparent, computed for the moment): a
  // chart reduces only the other places, J2000.0 ones, to its date.
  bool PlaceOfDate() const;
};
static_assert(sizeof(SelectionEntry) == 72);

// A magnitude in the nearest tenths, as an entry holds it (-1.4375 is -14,
// 0.1875 is 2, 99 is 990); 0 for a value that is no number.
int32_t MagnitudeTenths(double magnitude);
// A magnitude as every screen and export writes it: its MagnitudeTenths with
// one decimal, so that 3.25 reads "3.3" wherever it is shown.
void MagnitudeToStr(char* out, double magnitude, size_t outSize);

enum EntryFrame : uint8_t {
  kFrameByType = 0,  // older lists: PlaceIsOfDate of the entry's record
  kFrameJ2000 = 1,
  kFrameOfDate = 2,
};

// Where an entry came from; it says how its name is made and what its record
// index means.
enum ListCode : uint16_t {
  kListMemo = 0,
  kListBody = 1,       // record index: BodyId 0-9
  kListMessier = 2,    // Messier number - 1
  kListCaldwell = 3,   // Caldwell number - 1
  kListHerschel = 7,   // position 0-399
  kListBestNgc = 9,    // position 0-109
  kListStar = 11,
  kListComet = 12,     // comet record
  kListConstellation = 13,
  kListMeteorShower = 14,
  kListUserCatalog = 15,  // user-catalogue object and manual position
  kListUser = 99,
};

struct SelectionListRecord {
  std::vector<SelectionEntry> entries;         // capacity entries
  std::vector<int32_t> shownIndex;             // per shown row: its entry index
  std::vector<SelectionEntry*> shownEntries;   // per shown row: its entry
  int32_t shownCount = -1;  // rows shown; while filling, entries added so far
  int32_t entryCount = 0;
  int32_t classFilter = 0;  // class popup row 0-6
  // The current row: a shown row (an index of shownIndex), never an entry
  // index; -1 for none. An object handed to the chart goes by its entry
  // (ChartChoice.handedEntry, skyview/chart_choice.h).
  int32_t currentRow = -1;
};
extern SelectionListRecord SelectionList;

// Entries a fill may reach from the "Max Selected items" row: 25, 50, 100 ...
// 500 (row 0 and rows outside 0-10 give 25).
int MaxSelectedCount();
// The number of entries the list is allocated for: MaxSelectedCount() + the
// bright-star count + 5 spare entries, so the entry after the last exists.
int GetCatalogCapacity();
// How many entries AddSelectionEntry fills up to; -1 unset (then
// MaxSelectedCount() is taken).
extern int32_t SelectionFillLimit;
// (Re)allocates the three arrays for GetCatalogCapacity() entries and empties
// the list; 1, or 0 after a message.
int AllocSelectionList();
void FreeSelectionList();

// The chart lies above the catalogue: the program's start installs its
// InvalidateChartCache, called whenever the list is reallocated.
using ChartCacheInvalidator = void (*)();
void SetChartCacheInvalidator(ChartCacheInvalidator invalidate);
void NotifyChartCacheStale();

// The filter class (1 planet, 4 cluster, 5 multiple star, 6 galaxy, 8 nebula,
// 10 remnant, 11 star; 99 any other) of a type index; 99 outside 0-41.
int ObjectTypeClass(int typeIndex);
// Two names alike as a user writes them: the first 14 characters (what an
// entry keeps), letters of any case, blanks around them aside; each read up
// to 20 bytes (a record's name) or its end.
bool SameObjectName(const char* a, const char* b);
// The one rule that tells whether a user-object line (of the user catalogue
// or a memo) is the program's own object: it is when its number names an
// object of its catalogue and its name names that same object (ASCII case
// and blanks around it aside, the first 14 characters as an entry keeps
// them). Numbers and names by catalogue: a body 0 Sun to 9 Pluto (a planet's
// type) by its name; a bright star by its row from 0 (a star's type) and
// name; Messier, Caldwell, Herschel and "110 Best of NGC" objects by their
// number from 1 and their designation ("M42") or the name their list shows
// ("NGC1976"); a comet or minor planet by its record of the comet file and
// its name there; a constellation by its row and its abbreviation or
// genitive; a meteor shower by its row and name; a star of the star files by
// its number and designation ("HR424"); an object of the object file by its
// number and designation ("NGC224"). Returns the list code such an object is
// listed under (kListBody, kListStar, kListMessier ... kListComet,
// kListConstellation, kListMeteorShower, or an object file record's class)
// and in *index its record index there; kListMemo for any other line, which
// is wholly its own object (its name, place, magnitude and constellation),
// *index then its number: a line under another object's name, a line with no
// name, a line of the user's own prefix. The user-objects list, the memo
// import and the object information list a line under this code and index,
// an own line under its written catalogue code (the list export gives back
// the user's words); every road takes such an entry as the user catalogue's
// own object (EntryRecordCatalog). The program's own records carry their
// name.
int ProgramObjectOfLine(const ObjectRecord& rec, int32_t* index);
// A record whose place is of date (apparent, computed for the moment): one
// of the types the program computes (TypeIsOfDate), unless it is a user's
// own object, which holds J2000.0 numbers whatever its type: of the user
// catalogue (as every road takes an own line, EntryRecordCatalog), or of the
// bodies' catalogue and no body (ProgramObjectOfLine).
bool PlaceIsOfDate(const ObjectRecord& rec);
// The reduction mode (CorrectionMode) of a record's place: -1 (taken as
// computed) for a place of date, else `correction`.
inline int ReductionModeOf(const ObjectRecord& rec, int correction) { return PlaceIsOfDate(rec) ? -1 : correction; }
// Whether ProgramObjectOfLine takes the record for the program's body.
bool RecordIsProgramBody(const ObjectRecord& rec);
// The type whose symbol stands for an object: the record's, except that a
// record of the planet type that is no body (a user's own object, of any
// catalogue but none) takes a user object's symbol (type 0) rather than the
// disc of the body its number names.
int SymbolTypeOf(const ObjectRecord& rec);
// The same two for a list entry, by its catalogue code, number, type and
// name; a user's own single-star line (no colour index) takes a user
// object's symbol too.
bool EntryIsProgramBody(const SelectionEntry& e);
int EntrySymbolType(const SelectionEntry& e);
// Whether an entry is a user's own object: of the user catalogue, or a line
// listed under its own catalogue's code (list code 0).
bool EntryIsOwnLine(const SelectionEntry& e);
// The catalogue a record made of the entry goes by: the user catalogue for
// a user's own line, so that no road takes the record of its written
// catalogue and number (a comet's orbit, a shower's dates, a picture); the
// entry's catalogue code for any other.
uint32_t EntryRecordCatalog(const SelectionEntry& e);
// The class kept by each class-popup row; row 0 keeps every entry.
inline constexpr int ClassFilterTable[7] = {0, 11, 4, 5, 6, 8, 1};

// Whether an entry stands for that object: the same number and catalogue
// code, and then what the user sees of it. A point of the sky (code 0) goes
// by its place; a body of the solar system, a comet or a minor planet, whose
// place is a moment's, by its number; any other object by its name (the
// first 14 characters, as an entry holds it) or its place (within a second
// of arc). So two objects of one number that differ in both (two of a user's
// own catalogue, a hand-made list) stay two, and one object named on two
// roads (M31 as "M31" and as "NGC224") stays one.
bool EntryStandsFor(const SelectionEntry& entry, int32_t number, int catalog, const char* name, float raHours,
                    float decDegrees);
// The same for two entries.
bool EntriesAlike(const SelectionEntry& a, const SelectionEntry& b);
// Appends rec as entry shownCount (the caller increments shownCount); 0 when
// the list is full or already holds rec (EntryStandsFor).
int AddSelectionEntry(int32_t recordIndex, int32_t listCode, SelectionEntry* entries, const ObjectRecord& rec);
// The first of entryCount entries that stands for rec (EntryStandsFor); -1.
int FindSelectionEntry(const SelectionEntry* entries, const ObjectRecord& rec);
// Removes entry i and closes the gap; 0 for an index outside the list.
int DeleteSelectionEntry(int32_t i);
// Sets the shown flags of the 42 type rows for filter row f and rebuilds the
// shown rows over n entries; returns the shown count (0 when n < 1).
int FilterSelectionList(int32_t f, SelectionEntry* entries, int32_t n);
int SelectionEntryPassesFilter(int32_t entryIndex);
int FindShownSelectionRow(int32_t entryIndex);
int ShownSelectionEntry(int32_t row);
// The name of the entry a shown row stands for (at most 14 characters); ""
// for a row outside the list.
std::string ShownSelectionName(int32_t row);
// Turns an entry back into an object record (catalogue code and name kept).
void SelectionEntryToChartObject(ObjectRecord& out, const SelectionEntry& entry);
// Makes an entry's name (at most 14 characters) from its list code and fields.
void MakeSelectionEntryName(SelectionEntry& entry, const ObjectRecord& rec);
// The name of a line with none: its catalogue's prefix (a blank one is
// none) and its number ("2", "Comet0"), the same on every road.
void UnnamedLineName(int catalog, int32_t number, char* out, size_t size);
// Appends the entry as a user-object line (catalog/text_lines.h): its eleven
// fields and "\n"; returns 1. A user's own line whose name would name the
// program's object when read back (an unnamed "M;43" is "M43") is written
// unnamed.
int FormatObjectLine(std::string& line, const SelectionEntry& entry);

// Ascending orders over whole entries (<0, 0, >0).
int CompareByListCode(const SelectionEntry& a, const SelectionEntry& b);
int CompareByCatalogNumber(const SelectionEntry& a, const SelectionEntry& b);
int CompareByMagnitude(const SelectionEntry& a, const SelectionEntry& b);
// Bodies, Messier and Caldwell in their order, then the rest by catalogue code
// and number, over the list's first count entries.
void SortSelectionByName(int32_t count);

// Sets the criteria to one catalogue, class and type (visibility, eyepiece and
// magnitude choices 0; the date from the device clock when the time update is
// automatic or no date is set); when the list holds no entry, marks its
// entries free and both counts 0 (a filter that shows no row empties nothing).
void PresetSelectionCriteria(int classFilter, int catalogCode, int typeIndex);
// Fills the object list with the objects that meet the criteria, after what
// it holds (callers empty it for a new list); returns the number of rows
// shown. The build, the criteria test and the removal: catalog/list_build.h.
int BuildSelectionList();
