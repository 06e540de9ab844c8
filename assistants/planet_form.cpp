/*
 * Runs one dialog that serves Jupiter, Saturn or Mars, whichever planet was chosen before it
 * opens, with a page table for each of them. Window messages go to the shared paged-form code
 * first; what that leaves becomes commands, key steps and pen steps, which change the form's state
 * or date and draw the page again. The state, the date and the strip cursor are globals that
 * outlast the window, so a later opening starts from them. Opening stores the background
 * preference and closing puts it back, so the two must come in pairs.
 */
#include "assistants/planet_form.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <cstdio>
#include <cstring>

#include "services/globe.h"
#include "assistants/jupiter_events.h"
#include "assistants/jupiter_moons.h"
#include "assistants/mars_drawings.h"
#include "services/mars_features.h"
#include "assistants/planet_form_state.h"
#include "assistants/planet_strip.h"
#include "assistants/planet_views.h"
#include "assistants/red_spot.h"
#include "catalog/catalog_files.h"
#include "catalog/feature_records.h"
#include "catalog/record_file.h"
#include "services/mode_icon.h"
#include "skyview/star_layers.h"
#include "compute/calendar.h"
#include "compute/number_text.h"
#include "platform/color.h"
#include "platform/core/info.h"
#include "platform/dialog.h"
#include "platform/window.h"
#include "records/preferences.h"
#include "resources/ids.h"
#include "resources/planet_assistant_template.h"
#include "resources/planet_form_template.h"
#include "services/datetime_form.h"
#include "shell/compat.h"
#include "shell/device_utils.h"
#include "shell/display_scale.h"
#include "shell/draw_primitives.h"
#include "shell/draw_target.h"
#include "shell/fields.h"
#include "shell/fonts.h"
#include "shell/form_state.h"
#include "shell/forms.h"
#include "shell/icon_buttons.h"
#include "shell/key_repeat.h"
#include "shell/paged_form.h"
#include "shell/popups.h"
#include "shell/title.h"

PlanetFormStateRecord PlanetFormState;

namespace {
constexpr plat::Color kPlanetInfoKey = plat::Rgb(0, 255, 0);

// Zero until kInitDialog stores the window. The helpers below test it before they touch a control,
// so page code can run with no window there.
plat::WindowId planetFormDialog = 0;
// Shared with the paged-form code through the pointer in `form`; set again on opening and when the
// controls are freed, so the next opening starts as a first one.
int planetJustOpened = 1;

// The planet number indexes this table as well as kPlanetPages, kShown, the page counts and the
// help texts, so they must keep one order: Jupiter 0, Saturn 1, Mars 2.
const char* const kTitles[3] = {"JupiterAssistant", "SaturnAssistant", "MarsAssistant"};
const char* const kPlanetSpanRows[] = {"1", "2", "4", "Max"};
const char* const kPlanetTypeRows[] = {"All",      "Catena", "Cavus",  "Chasma", "Crater", "Landing",
                                 "Mons",     "Planitia", "Planum", "Rupes",  "Terra"};
// The type code in the feature records for the row of the same place in kPlanetTypeRows: row 4,
// "Crater", gives 2. Row 0 has -1, which lets every type through. A row added to one table needs
// its partner in the other.
constexpr int kTypeCodes[11] = {-1, 6, 0, 7, 2, 5, 1, 3, 4, 8, 9};
constexpr int kTypeRowCount = 11;

// Design units to screen pixels, with the fraction cut off. A sum of scaled parts can thus differ
// from the scaled sum: at a scale of 1.25, 13 and 3 give 16 + 3 = 19, while 16 gives 20. Drawing
// and hit tests should split a length the same way.
int PlanetSx(double n) { return static_cast<int>(n * DisplayScaleX); }
int PlanetSy(double n) { return static_cast<int>(n * DisplayScaleY); }

void PlanetShow(int id, bool show) {
  if (planetFormDialog != 0) ShowControl(planetFormDialog, id, show ? 1 : 0);
}

// Choosing the same planet again keeps its page. A new planet starts on its first page, except
// Mars, which starts on its View page; a page number of the old planet might not exist for the new
// one.
void SelectPlanet(int p) {
  PlanetFormStateRecord& st = PlanetFormState;
  if (p == st.planet) return;
  st.planet = p;
  st.page = p == kPlanetMars ? 1 : 0;
}

// The area between the title band of 24 design units and the bottom band of 22. At scale 1 a
// screen 320 high leaves 320 - 22 - 24 = 274 rows, starting at y 24.
Rect MapRect() {
  const PlanetFormStateRecord& st = PlanetFormState;
  return {0, PlanetSy(24), st.width, st.height - PlanetSy(22) - PlanetSy(24)};
}

void WriteDateFields() {
  const PlanetFormDateRecord& d = PlanetFormDate;
  WriteDateStrip(kCtlPfDate, kCtlPfTime, d.year, d.month, d.day, d.hour, d.minute);
}

// The date field back into the form's date; text that gives no valid date
// keeps the date.
void ReadDateField() {
  char text[31] = {};
  if (GetField(kCtlPfDate, text, sizeof text) <= 0) return;
  int day = 0, month = 0, year = 0;
  if (!StrToDate(text, &day, &month, &year)) return;
  // The whole date is checked before any part is stored, so the form's date is never half changed.
  // The month test must stand before DaysInMonth, which then gets a month from 1 to 12; 31 April
  // fails here because April has 30 days.
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month)) return;
  PlanetFormDate.year = year;
  PlanetFormDate.month = month;
  PlanetFormDate.day = day;
}

// An index of -1 stands for no feature, so negative indexes are turned away before the record file
// is asked.
bool ReadFeature(int index, MarsFeature* out) { return index >= 0 && ReadMarsFeature(index, out) != 0; }

void SetFeatureLabel(const char* name) {
  if (planetFormDialog != 0) SetPopupLabel(kCtlPfFeature, name);
}

void DrawMapAndLabels(const Rect& map) {
  PlanetFormStateRecord& st = PlanetFormState;
  // DrawMarsMap gets the offsets by pointer and may change them, so it has to run before the
  // labels, which are placed with the limited values.
  DrawMarsMap(kMarsMapBitmap, &map, &st.mapOffsetX, &st.mapOffsetY);
  // Keeps labels near the edge from running into the title and bottom bands.
  SetClip(&map);
  DrawMarsFeatureLabels(&map, st.mapOffsetX, st.mapOffsetY);
  ResetClip();
}

void DrawMapPage() {
  PlanetFormStateRecord& st = PlanetFormState;
  const Rect map = MapRect();
  EraseRect(&map, 0);
  DrawMapAndLabels(map);
  MarsFeature f{};
  // The chosen feature outlasts a page change, so its info and its name on the popup are put back
  // after the map has covered the area.
  if (st.selectedFeature >= 0 && ReadFeature(st.selectedFeature, &f)) {
    DrawMarsFeatureInfo(&f, st.mapOffsetX, st.mapOffsetY, &map);
    SetFeatureLabel(f.Name);
  }
  if (planetFormDialog != 0) SetListItemCount(plat::GetDialogItem(planetFormDialog, kCtlPfFeatureList), st.featureListCount);
}

// The feature list of a type row: the run of records of that type.
void FindFeatureGroup(int row) {
  // Relies on records of one type standing next to each other in the file. If records 40 to 59
  // hold the type, start becomes 40 and count 20, and list row 3 then means record 43.
  // ChooseFeature and the row functions add the start in the same way.
  PlanetFormStateRecord& st = PlanetFormState;
  const int code = MarsTypeCode(row);
  const int total = MarsFeatureTotal();
  // The whole file is the default. It stays so for the "All" row and for a type that has no
  // record.
  st.featureListStart = 0;
  st.featureListCount = total;
  if (code < 0) return;
  int first = -1, count = 0;
  MarsFeature f{};
  for (int i = 0; i < total; ++i) {
    if (!ReadMarsFeature(i, &f) || f.Type != code) {
      // The run ends at the first record after it that is of another type or can't be read, so the
      // rest of the file is not scanned.
      if (first >= 0) break;
      continue;
    }
    if (first < 0) first = i;
    ++count;
  }
  if (first >= 0) {
    st.featureListStart = first;
    st.featureListCount = count;
  }
}

// Controls of each page: bits of kPageControls' order.
constexpr int kPageControls[] = {kCtlPfPage,  kCtlPfOrientation, kCtlPfSpan,    kCtlPfDate,   kCtlPfTime,
                                 kCtlPfClock, kCtlPfFeature,     kCtlPfMarsType, kCtlPfAdjust, kCtlPfCamera};
// Bit i belongs to kPageControls[i]. The camera, the tenth control, has no bit here, so
// PlanetFormShowPage hides it whichever page comes up.
enum : unsigned {
  kP = 1u << 0, kO = 1u << 1, kS = 1u << 2, kD = 1u << 3, kT = 1u << 4, kC = 1u << 5, kF = 1u << 6,
  kM = 1u << 7, kA = 1u << 8,
};
// Indexed by planet, then page; 0 fills the places of pages a planet doesn't have. The Mars map,
// [2][2], has kP | kF | kM = 1 + 64 + 128 = 193: the page, feature and type popups.
constexpr unsigned kShown[3][4] = {
    {kP | kO | kS | kD | kT | kC, kP | kD | kC | kA, kP | kD | kC, 0},
    {kP | kO | kS | kD | kT | kC, kP | kO | kS | kD | kC, 0, 0},
    {kP | kO | kS | kD | kT | kC, kP | kO | kD | kT | kC, kP | kF | kM, kP | kS | kD | kC},
};

// The strip pages (every planet's first and the year strips) draw the strip;
// the others their own views.
void DrawStripPage(int32_t) {
  DropStripCursorBand();
  DrawPlanetFormPage();
}

void DrawRedSpotPage(int32_t) { ListRedSpotTransits(); }

void DrawEventsPage(int32_t) { ListJupiterEvents(); }

void DrawMarsViewPage(int32_t) {
  const PlanetFormStateRecord& st = PlanetFormState;
  const PlanetFormDateRecord& d = PlanetFormDate;
  const Rect area{0, PlanetSy(24), st.width, st.height - PlanetSy(22) - PlanetSy(24)};
  EraseRect(&area, 0);
  // The globe is drawn for the form's own date and time, so a change to PlanetFormDate shows once
  // the page is drawn again.
  DrawMarsOverview(0, PlanetSy(24), st.width, st.height - PlanetSy(22) - PlanetSy(24), d.year, d.month, d.day, d.hour, d.minute,
                   PlanetColorTable.moons, PlanetViewOrientation.row);
  ResetClip();
}

void DrawMarsMapPage(int32_t) { DrawMapPage(); }

// The page tables name these handlers, whose bodies stand further down where the unnamed namespace
// is opened again.
int DragStrip(int x, int y);
int DragMap(int x, int y);
int LiftOnMap(int x, int y);

// A row holds the popup's name, the drawing, the drag handler and the lift handler, with nullptr
// where the page has none. The row number is the page number in kShown and PlanetFormHelp, so a
// page moved here must move there too.
const PagedFormPage kJupiterPages[] = {
    {"Satellites", DrawStripPage, DragStrip, nullptr},
    {"Red Spot", DrawRedSpotPage, nullptr, nullptr},
    {"Events", DrawEventsPage, nullptr, nullptr},
};
const PagedFormPage kSaturnPages[] = {
    {"Satellites", DrawStripPage, DragStrip, nullptr},
    {"Rings", DrawStripPage, DragStrip, nullptr},
};
const PagedFormPage kMarsPages[] = {
    {"Satellites", DrawStripPage, DragStrip, nullptr},
    {"View", DrawMarsViewPage, nullptr, nullptr},
    {"Map", DrawMarsMapPage, DragMap, LiftOnMap},
    {"Size", DrawStripPage, DragStrip, nullptr},
};
const PagedFormPage* const kPlanetPages[3] = {kJupiterPages, kSaturnPages, kMarsPages};

// PlanetFormClose still reads the date field, so it must run before the controls are freed.
void CloseDialog(plat::WindowId dialog) {
  PlanetFormClose();
  PlanetFormFreeControls(dialog);
}

// The pages are the chosen planet's (Form()).
PagedForm form{kFormPlanet, kCtlPfPage, kCtlPfPageList, nullptr, 0, PlanetFormLayout, PlanetFormInit,
               CloseDialog, &planetJustOpened, &planetFormDialog};

// The form with the chosen planet's pages.
PagedForm& Form() {
  // Filled in at each call because the planet can change between openings while `form` stays one
  // object. A planet out of range gives 0 pages and a null table instead of a read past
  // kPlanetPages.
  const int planet = PlanetFormState.planet;
  form.pageCount = PlanetPageCount(planet);
  form.pages = form.pageCount > 0 ? kPlanetPages[planet] : nullptr;
  return form;
}

void DrawCurrentPage() { DrawPagedPage(Form(), PlanetFormState.page, 0); }

// A whole page again: window and bottom band erased, the title's rule drawn,
// the form's saved picture rebuilt.
void RedrawForm(void (*step)()) {
  // Uses `form` as the last call of Form() left it; PlanetFormProc makes that call at the start of
  // each message, before a redraw can be reached.
  PagedRedrawStyle style;
  style.invalidate = false;
  style.fresh = true;
  style.erase = true;
  style.eraseBand = true;
  style.underline = PagedRedrawStyle::Underline::kAfterOnFirst;
  PagedRedraw(form, style, [step] {
    step();
    return 0;
  });
}

// A handler that draws over the page as it stands.
void DrawOnForm(void (*step)()) {
  PagedRedrawStyle style;
  style.invalidate = false;
  PagedRedraw(form, style, [step] {
    step();
    return 0;
  });
}

// The clock's seconds are read but dropped, since the form's date goes down to minutes.
void PlanetClockDate() {
  PlanetFormDateRecord& d = PlanetFormDate;
  int second = 0;
  GetLocalDateTime(&d.year, &d.month, &d.day, &d.hour, &d.minute, &second);
}

// The field is read before the page is shown because PlanetFormShowPage writes the fields from
// PlanetFormDate, which would wipe out a date that so far stands only in the field.
void AfterChoice() {
  ReadDateField();
  PlanetFormShowPage();
}

// Takes a row of the filtered list, not a record number. With no row chosen, or a record that
// can't be read, the map and the earlier selection stay as they are.
void ChooseFeature(int row) {
  PlanetFormStateRecord& st = PlanetFormState;
  if (planetFormDialog != 0) SetListSelection(kCtlPfFeatureList, row);
  const int index = st.featureListStart + row;
  MarsFeature f{};
  if (row < 0 || !ReadFeature(index, &f)) return;
  st.selectedFeature = index;
  const Rect map = MapRect();
  // Centred where the map allows: DrawMarsMap limits the offsets.
  st.mapOffsetX = st.width / 2 - static_cast<int>(f.X * DisplayScaleX);
  // Counted from the map's top. With a map 274 high at scale 1, a feature at Y 200 gives 137 - 200
  // = -63, which puts it at 200 - 63 = 137, the middle.
  st.mapOffsetY = map.height / 2 - static_cast<int>(f.Y * DisplayScaleY);
  DrawMapAndLabels(map);
  SetFeatureLabel(f.Name);
  DrawMarsFeatureInfo(&f, st.mapOffsetX, st.mapOffsetY, &map);
  FlushPenEvents();
}

void ShowBarTimes(int body) {
  const RiseTransitSetTimes times = JupiterEventsBarTimes(body);
  const auto hm = [](double h, char* out, int size) {
    // Rounds to the nearest minute, then wraps into one day: 23.995 hours make 1439.7 minutes,
    // rounded to 1440, which wraps to 0 and shows as midnight. The remainder is taken twice
    // because % keeps a minus sign in C++.
    int minutes = static_cast<int>(h * 60.0 + 0.5);
    minutes = ((minutes % 1440) + 1440) % 1440;
    FormatEventTime(minutes / 60, minutes % 60, out, size);
  };
  char r[12] = "-----", t[12], s[12] = "-----", line[64];
  hm(times.transit, t, sizeof t);
  // A body that doesn't cross the horizon that day has no rise or set to give, so the words for
  // its course take their place; the transit is shown in both cases.
  if (times.course != DayCourse::kCrosses) {
    std::snprintf(line, sizeof line, "%s  Transit %s", DayCourseWords(times.course), t);
  } else {
    // Hyphens for a way the day does not hold.
    if (times.rises) hm(times.rise, r, sizeof r);
    if (times.sets) hm(times.set, s, sizeof s);
    std::snprintf(line, sizeof line, "Rise %s  Transit %s  Set %s", r, t, s);
  }
  ShowInfo(body == 0 ? "Sun" : "Jupiter", line);
}
}  // namespace

void SelectJupiterForm() { SelectPlanet(kPlanetJupiter); }
void SelectSaturnForm() { SelectPlanet(kPlanetSaturn); }
void SelectMarsForm() { SelectPlanet(kPlanetMars); }
int GetPlanetFormPlanet() { return PlanetFormState.planet; }
int PlanetFormPlanet() { return PlanetFormState.planet; }
int PlanetFormPage() { return PlanetFormState.page; }

// Must match the row counts of the page tables: PlanetFormCommand, PlanetFormShowPage and the help
// limit a page number by it. An unknown planet has 0 pages.
int PlanetPageCount(int planet) {
  static const int kCounts[3] = {3, 2, 4};
  return planet >= 0 && planet < 3 ? kCounts[planet] : 0;
}

// A row outside the table answers -1, the same as "All".
int MarsTypeCode(int row) { return row >= 0 && row < kTypeRowCount ? kTypeCodes[row] : -1; }

// Hands out pointers to static text, so the caller has nothing to free.
void PlanetFormHelp(int planet, int page, const char** first, const char** second) {
  static const char* const texts[3][4][2] = {
      {{"\x95 Displays the relative positions of the Galilean satellites as seen from Earth.",
        "\x95 Jupiter is represented by the blue, vertical stripe. Moves your stylus along it or use Up and Down "
        "Keys to animate the image."},
       {"\x95 Displays red spot (GRS) transit time (local time). Time in red means that GRS is visible. If not an "
        "icon indicates the reason (sun, jupiter not visible).",
        "\x95 Adjust lets you compute GRS longitude."},
       {"\x95 Calculates the Galilean satellites' eclipses by and transits across Jupiter's disk for the given day.",
        "\x95 Taps on GuideBars to get rise, transit, and set times for each.\n\x95 Taps on the date to select a "
        "different one."},
       {"", ""}},
      {{"\x95 Displays the relative positions of the major Saturn satellites as seen from Earth.",
        "\x95 Saturn is represented by the blue, vertical stripe. Moves your stylus along it or use Up and Down "
        "Keys to animate the image."},
       {"\x95 Displays the relatives position of Saturn rings as seen from Earth.",
        "\x95 Saturn is represented by the blue, vertical stripe. Moves your stylus along it to animate the image."},
       {"", ""},
       {"", ""}},
      {{"\x95 Displays the relative positions of the major Mars satellites as seen from Earth.",
        "\x95 Mars is represented by the blue, vertical stripe. Moves your stylus along it or use Up and Down Keys "
        "to animate the image."},
       {"\x95 Displays a view of Mars as seen from earth.\n\x95 Taps on Mars regions to get their names.",
        "\x95  Taps on clock icon to refresh the screen.\n\x95 Press Up and Down keys to change hours."},
       {"\x95 Displays the map of Mars.\n\x95 Selects a name in the popup list to see its location.",
        "\x95 Uses filter to reduce the list.\n\x95 Taps on Mars Map to get features names."},
       {"\x95 Displays Mars size and orientation among the years.",
        "\x95 The wider the curves is the bigger the apparent diameter of Mars is. Moves your stylus along it or "
        "uses Up and Down Keys to animate the image."}},
  };
  // The planet is limited first because the page's limit depends on it. Page 3 with Saturn, which
  // has two pages, becomes page 1, so the empty entries that pad the table are not reached.
  const int p = std::clamp(planet, 0, 2);
  const int g = std::clamp(page, 0, PlanetPageCount(p) - 1);
  *first = texts[p][g][0];
  *second = texts[p][g][1];
}

// Finds the feature nearest to the tap by going through the whole file, whatever the type filter
// shows. There is no limit for "near enough", so a tap on an empty region still finds a feature;
// -1 comes back when no record could be read.
int MarsFeatureAtTap(int x, int y, int mapTop, int offsetX, int offsetY) {
  // The scales are divided by below, so one that is not yet set counts as 1.
  const double sx = DisplayScaleX > 0 ? DisplayScaleX : 1.0;
  const double sy = DisplayScaleY > 0 ? DisplayScaleY : 1.0;
  // The inverse of the drawing: map x times the scale plus the offset, the
  // longitude wrapped once round the map's width.
  const double width = 640.0 * sx;
  // At scale 1, a tap at x 160 with offset -40 gives map x 200. A tap at x 10 with offset 30 gives
  // -20, which wraps to 620 on the 640 wide map.
  double px = x - offsetX;
  if (px < 0) px += width;
  if (px > width) px -= width;
  const double mx = px / sx;
  // The map's top is taken off as well because the offset counts from it: y 161 with offset -63
  // and top 24 gives 161 + 63 - 24 = 200.
  const double my = (y - offsetY - mapTop) / sy;
  const int total = MarsFeatureTotal();
  int best = -1;
  double bestD = 3000000.0;
  MarsFeature f{};
  for (int i = 0; i < total; ++i) {
    if (!ReadMarsFeature(i, &f)) continue;
    const double dx = f.X - mx, dy = f.Y - my;
    // The squared distance is enough to compare by and saves the root. On a tie the earlier record
    // stays, since a later one must be strictly nearer.
    const double d = dx * dx + dy * dy;
    if (d < bestD) {
      bestD = d;
      best = i;
    }
  }
  return best;
}

// The common end of the commands that change the page, span, date or orientation: it brings the
// fields, visible controls and popups in line with the state, then draws. It writes the date field
// but doesn't read it, so a caller that wants a typed date calls ReadDateField first.
void PlanetFormShowPage() {
  PlanetFormStateRecord& st = PlanetFormState;
  // The starting date is taken once. After that the flag is clear and the date the user moved to
  // survives page changes and later openings. The setting picks between the program's current time
  // and the device's clock.
  if (st.firstShow) {
    SetPlanetViewColors();
    if (Preferences.TimeUpdate == 1) {
      PlanetFormDate = {CurrentYear, CurrentMonth, CurrentDay, CurrentHour, CurrentMinute};
    } else {
      PlanetClockDate();
    }
    st.firstShow = 0;
  }
  WriteDateFields();
  // The page indexes kShown and the page table, so it is brought into range and stored back before
  // either is used.
  const int page = std::clamp(st.page, 0, PlanetPageCount(st.planet) - 1);
  st.page = page;
  const unsigned shown = kShown[st.planet][page];
  for (size_t i = 0; i < std::size(kPageControls); ++i) PlanetShow(kPageControls[i], (shown & (1u << i)) != 0);
  if (planetFormDialog != 0) {
    SetPopupList(kCtlPfPage, kCtlPfPageList, page);
    SetPopupList(kCtlPfSpan, kCtlPfSpanList, st.span);
    if (st.planet == kPlanetMars) SetPopupList(kCtlPfMarsType, kCtlPfMarsTypeList, st.typeRow);
  }
  // The globe and the map name Mars's features: without their file (missing
  // or damaged) that is said once, naming it, and the pages show no names.
  if (st.planet == kPlanetMars && (page == 1 || page == 2) && MarsFeatureCount() < 1)
    TellSlotFault(MarsSlot, "The Mars features can't be shown.");
  DrawCurrentPage();
}

// Answers 1 for an id it handles and 0 otherwise. For a popup the id is that of its list, not of
// the button that opens it, and the chosen row is read from the list; a row out of range leaves
// the setting alone.
int PlanetFormCommand(int id) {
  PlanetFormStateRecord& st = PlanetFormState;
  switch (id) {
    case kCtlPfPageList: {
      const int row = GetListSelection(kCtlPfPageList);
      if (row >= 0 && row < PlanetPageCount(st.planet)) st.page = row;
      AfterChoice();
      return 1;
    }
    case kCtlPfSpanList: {
      const int row = GetListSelection(kCtlPfSpanList);
      if (row >= 0 && row < 4) st.span = row;
      AfterChoice();
      return 1;
    }
    case kCtlPfOrientationList: {
      const int row = GetListSelection(kCtlPfOrientationList);
      if (row >= 0 && row < 4) SetPlanetViewOrientation(row);
      // Drops the moon view's buffers before AfterChoice draws the page in the new orientation.
      FreeMoonViewBuffers();
      if (planetFormDialog != 0)
        SetPopupIcon(planetFormDialog, kCtlPfOrientation, ModeIconBitmap(PlanetViewOrientation.row), 1, plat::kWhite);
      AfterChoice();
      return 1;
    }
    case kCtlPfClock:
      // The clock's date replaces whatever stands in the date field, so the field is written here
      // and not read first.
      PlanetClockDate();
      WriteDateFields();
      PlanetFormShowPage();
      return 1;
    case kCtlPfAdjust:
      SetRedSpotLongitude();
      PlanetFormShowPage();
      return 1;
    case kCtlPfBack:
    case kCmdOk:
      FreeMoonViewBuffers();
      ReturnToPreviousForm();
      return 1;
    case kCtlPfInfo: {
      const char* first = nullptr;
      const char* second = nullptr;
      PlanetFormHelp(st.planet, st.page, &first, &second);
      ShowInfo(first, second);
      return 1;
    }
    case kCtlPfMarsTypeList: {
      const int row = GetListSelection(kCtlPfMarsTypeList);
      if (row < 0 || row >= kTypeRowCount) return 1;
      if (row != st.typeRow) {
        if (planetFormDialog != 0) SetListSelection(kCtlPfFeatureList, -1);
        SetFeatureLabel(" ");
        st.typeRow = row;
        // The group must be found before the page is shown, because DrawMapPage sets the list's
        // row count from it.
        FindFeatureGroup(row);
        PlanetFormShowPage();
      }
      st.typeRow = row;
      if (planetFormDialog != 0) SetPopupList(kCtlPfMarsType, kCtlPfMarsTypeList, row);
      FindFeatureGroup(row);
      if (planetFormDialog != 0) SetListItemCount(plat::GetDialogItem(planetFormDialog, kCtlPfFeatureList), st.featureListCount);
      return 1;
    }
    case kCtlPfFeatureList:
      ChooseFeature(GetListSelection(kCtlPfFeatureList));
      return 1;
    case kCtlPfCamera: {
      MarsFeature f{};
      // With no feature chosen the index is -1, the read fails and the button does nothing.
      if (ReadFeature(st.selectedFeature, &f)) {
        ShowMarsFeatureImage(&f);
        const Rect map = MapRect();
        DrawMarsFeatureInfo(&f, st.mapOffsetX, st.mapOffsetY, &map);
      }
      return 1;
    }
    case kCtlPfDate:
    case kCtlPfTime: {
      // A date typed into the field becomes the one the picker starts from. The picker works on
      // copies, and its seconds are dropped when the date is stored.
      ReadDateField();
      PlanetFormDateRecord& d = PlanetFormDate;
      int y = d.year, m = d.month, day = d.day, h = d.hour, min = d.minute, s = 0;
      SelectDateTime(&y, &m, &day, &h, &min, &s);
      d = {y, m, day, h, min};
      PlanetFormShowPage();
      return 1;
    }
  }
  return 0;
}

int PlanetFormKey(int virtualKey) {
  PlanetFormStateRecord& st = PlanetFormState;
  namespace key = plat::key;
  // The step follows the strip, where y grows downwards: Down gives 1 and Up gives -1. Other keys
  // answer 0 as not handled.
  int delta = 0;
  if (virtualKey == key::kDown || virtualKey == key::kPageUp) delta = 1;
  if (virtualKey == key::kUp || virtualKey == key::kPageDown) delta = -1;
  if (delta == 0) return 0;
  KeyRepeat repeat(virtualKey);
  if (IsStripPage(st.planet, st.page)) {
    // Runs once for the key press and goes on for as long as KeyRepeat reports the key again.
    do {
      // The cursor moves before the view is drawn; if the view refuses the place, it goes back, so
      // holding the key at the end of the strip doesn't carry the cursor further.
      const int before = PlanetStripCursor.y;
      PlanetStripCursor.y += delta;
      // The x of 80 is a design value left unscaled.
      if (!DrawPlanetMoonsView(80, PlanetStripCursor.y)) PlanetStripCursor.y = before;
    } while (repeat.Again());
    return 1;
  }
  if (st.planet == kPlanetMars && st.page == 1) {
    do {
      PlanetFormDateRecord& d = PlanetFormDate;
      // The sign is turned round: Up adds an hour and Down takes one off. The date goes along, so
      // Down at 00:30 leads to 23:30 of the day before.
      AddMinutes(&d.year, &d.month, &d.day, &d.hour, &d.minute, -60 * delta);
      PlanetFormShowPage();
    } while (repeat.Again());
    return 1;
  }
  return 0;
}

// The answer becomes penTracking: with 0, the moves and the lift that follow are ignored. The
// point is kept first, since PlanetFormPenDrag and DragMap measure from it.
int PlanetFormPenDown(int x, int y) {
  PlanetFormStateRecord& st = PlanetFormState;
  st.mapDrag = 0;
  st.lastPenX = x;
  st.lastPenY = y;
  PlanetStripCursor.x = x;
  PlanetStripCursor.y = y;
  if (IsStripPage(st.planet, st.page)) return DrawPlanetMoonsView(x, y);
  if (st.planet == kPlanetMars && st.page == 1) {
    const Rect globe{PlanetSx(5), PlanetSy(13) + PlanetSy(24) + PlanetSy(84), PlanetSx(150), PlanetSy(150)};
    if (!PointInRect(x, y, &globe)) return 0;
    // The centre of the globe for the pick. At scale 1 it is y 13 + 24 + 80 = 117, plus 84 on a
    // screen higher than 240, which makes 201, or plus 5 on a lower one, which makes 122.
    const int cy = PlanetSy(13) + PlanetSy(24) + PlanetSy(80) + (st.height > PlanetSy(240) ? PlanetSy(84) : PlanetSy(5));
    MarsFeature f{};
    return PickGlobeFeature(&f, PlanetSx(80), cy, x, y);
  }
  // Nothing happens on the map yet, but 1 keeps the pen tracked so that the drag or the lift can
  // decide what the touch was.
  if (st.planet == kPlanetMars && st.page == 2) return 1;
  if (st.planet == kPlanetJupiter && st.page == 2) {
    // The Sun's and Jupiter's bars: their rise, transit and set times.
    const int RH = PlanetSy(13) + PlanetSy(3);
    const Rect bars{PlanetSx(35), PlanetSy(24), st.width - PlanetSx(40), 2 * RH};
    if (!PointInRect(x, y, &bars)) return 0;
    ShowBarTimes((y - bars.y) / RH);
    return 1;
  }
  return 0;
}

int PlanetFormPenDrag(int x, int y) {
  PlanetFormStateRecord& st = PlanetFormState;
  // Small jitter is not a drag, so a slightly shaky tap on the map still picks a feature. From
  // (50, 60), a move to (53, 62) is ignored and one to (54, 60) starts the drag. These are screen
  // pixels, not design units.
  if (std::abs(x - st.lastPenX) < 4 && std::abs(y - st.lastPenY) < 4) return 0;
  return PagedDrag(Form(), st.page, x, y);
}

int PlanetFormPenUp(int x, int y) { return PagedLift(Form(), PlanetFormState.page, x, y); }

namespace {

// Keeps control until the pen is lifted: it draws at the pen's place, reads the pen again and goes
// round. The caller's later move and lift messages are therefore not needed.
int DragStrip(int x, int y) {
  PlanetFormStateRecord& st = PlanetFormState;
  uint16_t px = static_cast<uint16_t>(x), py = static_cast<uint16_t>(y);
  uint8_t down = 1;
  int cx = x, cy = y;
  while (true) {
    DrawPlanetMoonsView(cx, cy);
    st.lastPenX = PlanetStripCursor.x = cx;
    st.lastPenY = PlanetStripCursor.y = cy;
    GetPenState(&px, &py, &down);
    FlushPenEvents();
    if (!down) break;
    // The pen's place comes in unsigned 16-bit variables; the cast gives back the sign for a pen
    // left of or above the window, so 65531 becomes -5.
    cx = static_cast<int16_t>(px);
    cy = static_cast<int16_t>(py);
  }
  return 1;
}

int DragMap(int x, int y) {
  PlanetFormStateRecord& st = PlanetFormState;
  uint16_t px = static_cast<uint16_t>(x), py = static_cast<uint16_t>(y);
  uint8_t down = 1;
  const Rect map = MapRect();
  // Checked before any state changes, so a drag that starts outside the map leaves the selection
  // alone, and 0 keeps the pen tracked.
  if (!PointInRect(x, y, &map)) return 0;
  PlanetShow(kCtlPfCamera, false);
  // The feature's info would no longer fit its place once the map moves, so the selection, its
  // label and the camera button go first.
  st.selectedFeature = -1;
  st.mapDrag = 1;
  SetFeatureLabel(" ");
  int cx = x, cy = y;
  while (true) {
    DrawMarsMap(kMarsMapBitmap, &map, &st.mapOffsetX, &st.mapOffsetY);
    // Moves the map by the pen's way since the last pass. The first pass measures from the
    // pen-down point, so the pixels that passed before the drag was noticed are not lost. The new
    // offsets are drawn, and limited, at the top of the next pass.
    st.mapOffsetX += cx - st.lastPenX;
    st.mapOffsetY += cy - st.lastPenY;
    st.lastPenX = cx;
    st.lastPenY = cy;
    GetPenState(&px, &py, &down);
    if (!down) break;
    cx = static_cast<int16_t>(px);
    cy = static_cast<int16_t>(py);
  }
  FlushPenEvents();
  // Draws the last shift, which the loop left undrawn, and adds the labels, which are left out
  // while the map moves.
  DrawMapAndLabels(map);
  st.mapDrag = 0;
  return 1;
}

// A tap that didn't turn into a drag: selects the nearest feature and draws its info over the map
// as it stands, without moving the map.
int LiftOnMap(int x, int y) {
  PlanetFormStateRecord& st = PlanetFormState;
  const Rect map = MapRect();
  if (!PointInRect(x, y, &map) || st.mapDrag) return 0;
  const int best = MarsFeatureAtTap(x, y, map.y, st.mapOffsetX, st.mapOffsetY);
  MarsFeature f{};
  if (best >= 0 && ReadFeature(best, &f)) {
    st.selectedFeature = best;
    DrawMarsFeatureInfo(&f, st.mapOffsetX, st.mapOffsetY, &map);
    SetFeatureLabel(f.Name);
  }
  return 1;
}

}  // namespace

// Gives the name as text for a list whose rows are drawn by DrawMarsFeatureRow. The length is
// capped at the size of the name's array, and a row without a record gives an empty string.
std::string MarsFeatureRowName(int row) {
  MarsFeature f{};
  if (row < 0 || !ReadFeature(PlanetFormState.featureListStart + row, &f)) return {};
  return std::string(f.Name, strnlen(f.Name, sizeof f.Name));
}

void DrawMarsFeatureRow(int16_t row, Rect* bounds, int /*selected*/) {
  MarsFeature f{};
  if (!bounds || row < 0 || !ReadFeature(PlanetFormState.featureListStart + row, &f)) return;
  DrawChars(f.Name, static_cast<int>(strnlen(f.Name, sizeof f.Name)), bounds->x + 1, bounds->y);
}

void PlanetFormInit() {
  PlanetFormStateRecord& st = PlanetFormState;
  PushFormHistory(kFormPlanet);
  // MapRect and the pages work from this size, so it must be known before the page is shown.
  GetScreenSize(&st.width, &st.height);
  SetPlanetViewColors();
  FreeStarSprites();
  // The preference is 0 while the form is open. PlanetFormClose restores it; a second call without
  // a close in between would store that 0 and lose the user's setting.
  st.savedBackground = Preferences.Background;
  Preferences.Background = 0;
  PlanetFormShowPage();
}

void PlanetFormClose() {
  // A year page leaves the form's month and day at 1 January; the date field
  // holds the cursor's date, which the next opening starts from.
  ReadDateField();
  Preferences.Background = PlanetFormState.savedBackground;
  FreeStarSprites();
  FreeMoonViewBuffers();
  ReleaseMarsRotationSprite();
}

void PlanetFormFreeControls(plat::WindowId dialog) {
  for (int id : {kCtlPfTitle, kCtlPfPage, kCtlPfInfo, kCtlPfBack, kCtlPfOrientation, kCtlPfSpan, kCtlPfMarsType,
                 kCtlPfFeature, kCtlPfDate, kCtlPfTime, kCtlPfClock, kCtlPfCamera})
    FreeControl(dialog, id);
  planetJustOpened = 1;
}

// Answers 0 when LayoutOffset reports nothing to do. Otherwise the controls follow the edges they
// sit at.
int PlanetFormLayout(plat::WindowId dialog, int clientWidth, int clientHeight) {
  int dx = 0, dy = 0;
  if (!LayoutOffset(dialog, clientWidth, clientHeight, &dx, &dy)) return 0;
  // Bottom controls on the left move down only; the next group moves right and down, and the last
  // one, at the top right, moves right only.
  for (int id : {kCtlPfBack, kCtlPfAdjust, kCtlPfCamera, kCtlPfOrientation, kCtlPfFeature, kCtlPfMarsType})
    MoveControlBy(dialog, id, 0, dy, 0, 0);
  for (int id : {kCtlPfSpan, kCtlPfDate, kCtlPfTime, kCtlPfClock}) MoveControlBy(dialog, id, dx, dy, 0, 0);
  for (int id : {kCtlPfSpanList, kCtlPfInfo}) MoveControlBy(dialog, id, dx, 0, 0, 0);
  return 1;
}

namespace {
void PlanetInitControls(plat::WindowId dialog) {
  PlanetFormStateRecord& st = PlanetFormState;
  InitTitle(dialog, kCtlPfTitle, kTitles[st.planet]);
  const int pages = PlanetPageCount(st.planet);
  const char* names[4] = {};
  for (int i = 0; i < pages; ++i) names[i] = kPlanetPages[st.planet][i].name;
  const struct {
    int trigger, list;
    const char* const* rows;
    int count, visible, remembered;
  } popups[] = {
      {kCtlPfPage, kCtlPfPageList, names, pages, pages, std::clamp(st.page, 0, pages - 1)},
      {kCtlPfSpan, kCtlPfSpanList, kPlanetSpanRows, 4, 4, st.span},
      {kCtlPfMarsType, kCtlPfMarsTypeList, kPlanetTypeRows, kTypeRowCount, kTypeRowCount, st.typeRow},
  };
  for (const auto& p : popups) {
    SetListChoices(plat::GetDialogItem(dialog, p.list), p.rows, p.count);
    InitPopup(dialog, p.trigger, p.list, p.count, p.visible, p.remembered);
  }
  // Four rows without text: DrawModeIcon paints them when the list sends kDrawItem.
  SetListChoices(plat::GetDialogItem(dialog, kCtlPfOrientationList), nullptr, 4);
  InitPopup(dialog, kCtlPfOrientation, kCtlPfOrientationList, 4, 4, PlanetViewOrientation.row);
  SetPopupIcon(dialog, kCtlPfOrientation, ModeIconBitmap(PlanetViewOrientation.row), 1, plat::kWhite);
  // Fills featureListCount, which the next two calls use, from the type row remembered from the
  // last opening.
  FindFeatureGroup(st.typeRow);
  SetListItemCount(plat::GetDialogItem(dialog, kCtlPfFeatureList), st.featureListCount);
  InitPopup(dialog, kCtlPfFeature, kCtlPfFeatureList, st.featureListCount, 16, -1);
  InitButtonIcon(dialog, kCtlPfInfo, kBmpInfo, 1, kPlanetInfoKey);
  InitButtonIcon(dialog, kCtlPfBack, kBmpPlanetBack, 1, plat::kBlack);
  InitButtonIcon(dialog, kCtlPfCamera, kBmpCamera, 1, plat::kBlack);
  InitButtonIcon(dialog, kCtlPfClock, kBmpClock, 1, plat::kBlack);
  InitField(dialog, kCtlPfDate, 0);
  InitField(dialog, kCtlPfTime, 0);
  // Hidden until PlanetFormShowPage shows those that the page's bits in kShown ask for.
  for (int id : {kCtlPfCamera, kCtlPfAdjust, kCtlPfMarsType, kCtlPfFeature}) ShowControl(dialog, id, 0);
}

// RedrawForm and DrawOnForm take a function without arguments, so the command travels through this
// variable, which must be set before they are called.
int pendingCommand = 0;
void RunPendingCommand() { PlanetFormCommand(pendingCommand); }
int pendingKey = 0;
void RunPendingKey() { PlanetFormKey(pendingKey); }

}  // namespace

intptr_t PlanetFormProc(plat::WindowId dialog, uint32_t message, uintptr_t wparam, intptr_t lparam) {
  namespace msg = plat::msg;
  PlanetFormStateRecord& st = PlanetFormState;
  intptr_t answer = 0;
  // The shared code sees each message first, and one it answers doesn't reach the switch.
  if (PagedFormMessage(Form(), dialog, message, wparam, lparam, &answer)) return answer;
  switch (message) {
    case msg::kInitDialog:
      InitFormDialog(dialog);
      plat::SetWindowText(dialog, kTitles[st.planet]);
      planetFormDialog = dialog;
      PlanetInitControls(dialog);
      planetJustOpened = 1;
      st.penTracking = 0;
      return 1;
    case msg::kDrawItem: {
      auto* record = reinterpret_cast<plat::DrawItemRecord*>(lparam);
      if (!record) return 0;
      if (record->controlId == kCtlPfOrientationList) {
        DrawListItem(dialog, record, DrawModeIcon);
        return 1;
      }
      if (record->controlId == kCtlPfFeatureList) {
        DrawListItem(dialog, record, DrawMarsFeatureRow);
        return 1;
      }
      return 0;
    }
    case msg::kNotify: return AnswerRowName(lparam, kCtlPfFeatureList, MarsFeatureRowName);
    case kMsgFieldTapped: {
      pendingCommand = static_cast<int>(wparam);
      plat::DC dc = plat::GetDC(dialog);
      SetDrawWindow(dialog, dc);
      SaveFormOffscreen();
      EraseWindow(dialog);
      DrawTitleUnderline(dialog, dc);
      // Runs after the erase, since the command draws the whole page again; the form's picture is
      // then saved with the new page in it.
      PlanetFormCommand(pendingCommand);
      SaveFormOffscreen();
      return 1;
    }
    case msg::kKeyDown: {
      const int key = static_cast<int>(wparam);
      if (!IsPagedFormKey(key)) return 0;
      pendingKey = key;
      DrawOnForm(RunPendingKey);
      return 1;
    }
    case msg::kLButtonDown: {
      plat::DC dc = plat::GetDC(dialog);
      // The pen handlers draw at once, so the window has to be the drawing target before they run.
      SetDrawWindow(dialog, dc);
      st.penTracking = PlanetFormPenDown(plat::ParamX(lparam), plat::ParamY(lparam));
      SaveFormOffscreen();
      return 1;
    }
    case msg::kMouseMove:
      // Bit 0 of wparam says the left button is held, so a move with the button up doesn't drag.
      if (st.penTracking && (wparam & 1) != 0) {
        plat::DC dc = plat::GetDC(dialog);
        SetDrawWindow(dialog, dc);
        if (PlanetFormPenDrag(plat::ParamX(lparam), plat::ParamY(lparam))) {
          // A finished drag has followed the pen to its lift. Ending the tracking here keeps the
          // button-up message from counting as a tap too.
          st.penTracking = 0;
          SaveFormOffscreen();
        }
      }
      return 1;
    case msg::kLButtonUp:
      if (st.penTracking) {
        plat::DC dc = plat::GetDC(dialog);
        SetDrawWindow(dialog, dc);
        if (PlanetFormPenUp(plat::ParamX(lparam), plat::ParamY(lparam))) SaveFormOffscreen();
      }
      st.penTracking = 0;
      return 1;
    case msg::kCommand: {
      const int id = plat::CommandId(wparam);
      switch (id) {
        case kCtlPfPage:
        case kCtlPfSpan:
        case kCtlPfOrientation:
        case kCtlPfMarsType: {
          // The code carries the id of the popup's list, which PlanetFormCommand switches on; 0
          // means there is no choice to carry out.
          const int list = plat::CommandCode(wparam);
          if (list == 0) return 1;
          pendingCommand = list;
          RedrawForm(RunPendingCommand);
          return 1;
        }
        case kCtlPfFeature: {
          const int list = plat::CommandCode(wparam);
          if (list == 0) return 1;
          pendingCommand = list;
          // Choosing a feature repaints the map area itself, so the rest of the page is left
          // standing and not erased.
          DrawOnForm(RunPendingCommand);
          return 1;
        }
        case kCtlPfClock:
        case kCtlPfAdjust:
          pendingCommand = id;
          RedrawForm(RunPendingCommand);
          return 1;
        case kCtlPfCamera:
          pendingCommand = id;
          DrawOnForm(RunPendingCommand);
          return 1;
        case kCtlPfBack:
        case kCtlPfInfo:
          PlanetFormCommand(id);
          return 1;
        case kCmdOk:
          PlanetFormCommand(kCtlPfBack);
          return 1;
      }
      return 0;
    }
  }
  return 0;
}
