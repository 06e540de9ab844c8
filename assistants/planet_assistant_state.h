// The planet assistant's state: one record for the whole run, kept from one
// opening of the form to the next and never written to a file. The views,
// the event search and the charts share it; the view's rectangle, the
// graph cursor and the screen size are the night graph's GraphView.
#pragma once

#include <cstdint>

struct OffscreenWindow;
struct SelectionEntry;

// The stored value is the row of the view popup.
enum PlanetAssistantView : int32_t {
  kPlanetViewEcliptic = 0,
  kPlanetViewSun = 1,
  kPlanetViewPosition = 2,
  kPlanetViewSky = 3,
  kPlanetViewInfo = 4,
  kPlanetViewRiseSet = 5,
  kPlanetViewCharts = 6,
  kPlanetViewEvents = 7,
};

struct PlanetAssistantState {
  int32_t view = kPlanetViewEcliptic;
  int32_t year = -1, month = 0, day = -1;  // local civil date; day < 0: never set
  int32_t hour = 0, minute = 0;
  int32_t savedYear = -1, savedMonth = -1, savedDay = -1;  // next opening's date; -1 none
  int32_t stepping = 0;       // 1 while a held key steps
  int32_t chartQuantity = 0;  // 0..4
  int32_t eventSpan = 0;      // 0..3
  int32_t eventFilter = 0;    // 0..4
  // What the event list is the search of: the local date its span starts
  // on, the span row and the site's GMT offset (minutes); listYear < 0
  // until a search. The list is searched again once the date shown is
  // another, unless it is the date of the event chosen on the list.
  int32_t listYear = -1, listMonth = 0, listDay = 0, listSpan = 0, listOffset = 0;
  int32_t chosenYear = -1, chosenMonth = 0, chosenDay = 0;  // the chosen event's local date
  int32_t skyField = 0;       // 0..12, the star field's zoom index
  int32_t skyPeriod = 2;      // 0..8, "5d"
  float skyCentreAz = 0, skyCentreAlt = 0;  // degrees; both 0: no centre chosen
  int32_t penDownX = 0, penDownY = 0;
  int32_t penMoved = 0;
  int32_t tapX = 0, tapY = 0;
  int32_t top = 0;                       // 24 scaled pixels once open
  OffscreenWindow* drawSurface = nullptr;
  SelectionEntry* skyEntries = nullptr;  // 60 entries once allocated
  int32_t skyEntryCount = -1;
  int32_t savedChartMode = 0, savedObjectNames = 0, savedChartOrientation = 0;
};
extern PlanetAssistantState PlanetAssistant;

// Days of the Sky View's period rows.
inline constexpr int SkyViewPeriodDays[9] = {1, 2, 5, 7, 10, 14, 30, 60, 90};
