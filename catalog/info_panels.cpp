/*
 * Turns object records and computed times into the strings, levels and hour ranges that the object
 * panels display. Rise, transit and set come from the ephemeris routines: InfoRiseSet and
 * PanelRiseSet send program bodies to BodyRiseSetAtHorizon and other records to ObjectRiseSet,
 * using the site held in ObserverSite. RiseSetSpans can turn such times and the day's course into
 * stretches for a 24-hour bar, while BestPeriodMonths makes its own ObjectRiseSet call for each
 * month. The remaining functions are small formatters and index steppers whose results depend on
 * their arguments and the constant tables.
 */
#include "catalog/info_panels.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "catalog/constellations.h"
#include "catalog/object_tables.h"
#include "catalog/selection_list.h"
#include "ephemeris/body_position.h"
#include "ephemeris/rise_set.h"
#include "records/preferences.h"

// Slot 0 is empty so that a month number from 1 to 12 indexes the table directly.
const char* const MonthAbbreviations[13] = {"",    "Jan", "Fev", "Mar", "Apr", "May", "Jun",
                                            "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

namespace {
const char* const kDifficultyWords[5] = {"Too faint", "Very difficult", "Difficult", "Easy", "Very easy"};

// Darkness by month (index 1 = January): evening and morning local hours.
constexpr double kEveningHour[13] = {0, 17.5, 18, 19, 20, 21, 22, 22, 21, 20, 19, 18, 17.5};
constexpr double kMorningHour[13] = {0, 7.5, 7, 6.5, 6, 5.5, 5, 5, 5.5, 6, 6.5, 7, 7.5};

// The text is cut at 159 characters by snprintf. The arguments travel as C varargs, so their types
// must match the format exactly.
std::string Format(const char* format, auto... args) {
  char text[160];
  std::snprintf(text, sizeof text, format, args...);
  return text;
}

}  // namespace

std::string MinutesSeconds(double minutes, const char* format) {
  // Casting a non-finite or huge double to int is undefined, so the value is made finite here and
  // clamped before the cast below.
  if (!std::isfinite(minutes)) minutes = 0;
  // A user catalogue may hold any number; beyond this it is no size anyway.
  minutes = std::clamp(minutes, -1e7, 1e7);
  // 12.75 gives whole 12 and 0.75 * 60 = 45 seconds. For -2.5 the cast truncates toward zero to -2
  // and the remainder is -30, whose sign is dropped, so the minus stands on the minutes alone.
  const int whole = static_cast<int>(minutes);
  const int seconds = static_cast<int>((minutes - whole) * 60.0);
  return Format(format, whole, std::abs(seconds));
}

// Each upper bound belongs to the lower level: 1.5 is level 2 and 1.51 is level 3. The NaN test
// must come first, because NaN fails every comparison and would otherwise fall through to level 4.
int DifficultyLevel(double v) {
  if (std::isnan(v)) return -1;
  if (v <= 0.5) return 0;
  if (v <= 1.0) return 1;
  if (v <= 1.5) return 2;
  if (v <= 2.0) return 3;
  return 4;
}

const char* DifficultyWord(int level) { return level >= 0 && level < 5 ? kDifficultyWords[level] : ""; }

// The bitmap numbers run in two blocks of five, so level 3 is 5003 by day and 5008 at night.
int DifficultyBitmap(int level, bool night) {
  if (level < 0 || level > 4) return 0;
  return (night ? 5005 : 5000) + level;
}

// The remainder of fmod keeps the sign of its input, hence the added day: -1.5 becomes 22.5, and
// 25.5 becomes 1.5.
bool ReduceHour24(double hour, double* out) {
  if (!std::isfinite(hour)) return false;
  double h = std::fmod(hour, 24.0);
  if (h < 0) h += 24.0;
  if (h >= 24.0) h = 0;  // -1e-17 + 24 rounds to 24
  *out = h;
  return true;
}

// Without second crossings the day is built from two pieces, transit to set and rise to transit,
// each split at midnight when it wraps. Rise 20, transit 2, set 8 gives 2-8, 0-2 and 20-24. The
// spans may touch and are not in time order, so callers must not rely on sorting.
int RiseSetSpans(double rise, double transit, double set, DayCourse course, std::array<HourSpan, 4>* spans,
                 SecondCrossing otherRise, SecondCrossing otherSet) {
  if (course == DayCourse::kDownAllDay) return 0;
  if (course == DayCourse::kUpAllDay) {
    (*spans)[0] = {0, 24};
    return 1;
  }
  double r, t, s;
  // The transit has to be finite even when second crossings are given, although that branch makes
  // no further use of it.
  if (!ReduceHour24(rise, &r) || !ReduceHour24(transit, &t) || !ReduceHour24(set, &s)) return 0;
  int n = 0;
  // Empty or reversed stretches are dropped here, and the count check keeps writes inside the
  // array of four.
  const auto add = [&](double from, double to) {
    if (to > from && n < 4) (*spans)[n++] = {from, to};
  };
  if (otherRise || otherSet) {
    // Two rises or two sets: the crossings in time order, each changing the side.
    struct Crossing {
      double hours;
      bool rising;
    } c[4] = {{r, true}, {s, false}};
    int count = 2;
    double h = 0;
    if (otherRise && ReduceHour24(*otherRise, &h)) c[count++] = {h, true};
    if (otherSet && ReduceHour24(*otherSet, &h)) c[count++] = {h, false};
    std::sort(c, c + count, [](const Crossing& a, const Crossing& b) { return a.hours < b.hours; });
    // A day whose first crossing is a set began with the object up, so its first span opens at 0.
    // Sets at 1 and 23 with a rise at 10 give 0-1 and 10-23.
    double from = c[0].rising ? -1 : 0;  // below 0: down
    for (int i = 0; i < count; ++i) {
      // A rise while already up and a set while already down change nothing, so two crossings of
      // one kind in a row do not break the spans.
      if (c[i].rising) {
        if (from < 0) from = c[i].hours;
      } else if (from >= 0) {
        add(from, c[i].hours);
        from = -1;
      }
    }
    // Still up after the last crossing, the object stays up to the end of the day.
    if (from >= 0) add(from, 24);
    return n;
  }
  if (s > t) {
    add(t, s);
  } else if (s < t) {
    add(t, 24);
    add(0, s);
  }
  if (r < t) {
    add(r, t);
  } else if (r > t) {
    add(0, t);
    add(r, 24);
  }
  return n;
}

// The month tables give the dark hours, which run over midnight, so a transit counts when it is
// later than the evening hour or earlier than the morning one. A transit at 21.5 passes in May,
// where evening is 21, but not in June, where it is 22.
std::array<bool, 12> BestPeriodMonths(int year, double raHours, double decDeg, double latitudeDeg,
                                      double longitudeWestDeg, int gmtOffset, int elevation) {
  std::array<bool, 12> good{};
  for (int m = 1; m <= 12; ++m) {
    double rise = 0, transit = 0, set = 0;
    DayCourse course = DayCourse::kCrosses;
    ObjectRiseSet(year, m, 15, latitudeDeg, longitudeWestDeg, gmtOffset, elevation, 15.0, raHours, decDeg, &rise,
                  &transit, &set, &course);
    // An object that stays above 15 degrees all day also qualifies, provided its transit falls in
    // the dark.
    const bool reaches = course != DayCourse::kDownAllDay;
    good[m - 1] = reaches && (transit > kEveningHour[m] || transit < kMorningHour[m]);
  }
  return good;
}

// The second text is cleared before the code is looked at, but the first is written only on
// success, so a false return leaves the caller's first text as it was.
bool FieldHelpTexts(int code, const ObjectRecord& rec, std::string* first, std::string* second) {
  *second = "";
  switch (code) {
    case 0:
      if (rec.Constellation < 0 || rec.Constellation >= kConstellationRows) return false;
      *first = Format("Constellation (%s)", ConstellationTable[rec.Constellation].Abbreviation);
      *second = ConstellationTable[rec.Constellation].Genitive;
      return true;
    case 1: {
      if (rec.Type < 0 || rec.Type >= kObjectTypes) return false;
      const char* name = ObjectTypeTable[rec.Type].LongName;
      // The cast to unsigned char is required because toupper is undefined for negative char
      // values. The first letter decides between "a" and "an".
      const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
      const bool vowel = c == 'A' || c == 'E' || c == 'I' || c == 'O' || c == 'U';
      *first = vowel ? "The current object is an" : "The current object is a";
      *second = name;
      return true;
    }
    case 2: *first = "Rise Time"; return true;
    case 3: *first = "Transit Time"; return true;
    case 4: *first = "Set Time"; return true;
    case 5: *first = "Rise Day"; return true;
    case 6: *first = "Transit Day"; return true;
    case 7: *first = "Set Day"; return true;
    case 8:
      *first = "Rise Elevation:";
      *second = "Elevation of the object above the horizon at Rise considering Horizon Preference.";
      return true;
    case 9:
      *first = "Transit Elevation:";
      *second = "Provides the maximum altitude (highest elevation) of the object at transit.";
      return true;
    case 10:
      *first = "Set Elevation:";
      *second = "Elevation of the object aboce the horizon at Set considering Horizon Preference.";
      return true;
    case 11:
      *first = "Magnitude:";
      *second = "The larger the value, the fainter the object.";
      return true;
    case 12: *first = "Right Ascension"; return true;
    case 13: *first = "Declination"; return true;
    case 14: *first = "Azimuth"; return true;
    case 15: *first = "Altitude:\nA positive value means object is above horizon."; return true;
    // Byte 0x95 is the bullet of the Windows-1252 code page. The space after it also ends the hex
    // escape, which would otherwise swallow any hex digits that follow.
    case 16:
      *first = "Best Eyepiece computed to observe the object considering:\n\x95 Object Magnitude\n\x95 Object Dimensions";
      *second = "\x95 Sky Brightness\n\x95 Scope Diameter\n\x95 Scope Focal Length";
      return true;
    case 17: *first = "Object size in arc minutes."; return true;
    case 18: *first = "NType"; return true;
  }
  return false;
}

std::string InfoSizeText(const ObjectRecord& rec) {
  switch (rec.Type) {
    case 13:
    case 14: return "";
    case 27: return MinutesSeconds(rec.Size1, "%d'%02d");
    // ClassCode is shown as tenths with the sign printed apart, because integer division loses it
    // for small values: -4 gives "-", 0 and 4, hence "-0.4".
    case 30: {
      const int bv = std::abs(static_cast<int>(rec.ClassCode));
      return Format("%s%d.%d", rec.ClassCode < 0 ? "-" : "", bv / 10, bv % 10);
    }
  }
  return MinutesSeconds(rec.Size1, "%d'%d") + "x" + MinutesSeconds(rec.Size2, "%d'%d");
}

// The division is truncated to whole millimetres: 2000 mm at 150x gives "13mm". The test for less
// than 1 also keeps a zero out of the divisor.
std::string EyepieceText(double focalMm, int bestMagnification) {
  if (bestMagnification < 1) return "none";
  return Format("%dmm", static_cast<int>(focalMm / bestMagnification));
}

std::string DayMonthText(int day, int month) {
  return Format("%02d-%s", day, month >= 0 && month <= 12 ? MonthAbbreviations[month] : "");
}

// One day at most is added or taken away, so 24.5 becomes 0.5 and -0.25 becomes 23.75, while
// exactly 24 stays 24.
double WrapMoonHour(double hour) {
  if (hour < 0) return hour + 24;
  if (hour > 24) return hour - 24;
  return hour;
}

int NextInfoIndex(int index, int count) {
  if (count < 1) return 0;
  // The second test catches an index below 0, which also restarts at 1 instead of creeping
  // upwards.
  return index + 1 > count || index + 1 < 1 ? 1 : index + 1;
}

int PreviousInfoIndex(int index, int count) {
  if (count < 1) return 0;
  return index - 1 < 1 || index - 1 > count ? count : index - 1;
}

int ValidInfoIndex(int current, int last, int count) {
  if (current >= 1 && current <= count) return current;
  if (last >= 1 && last <= count) return last;
  return 0;
}

namespace {
// A fixed object's times for the site's horizon; a day it stays up or down
// is said by the course alone.
InfoRiseSetTimes FixedObjectRiseSet(const ObjectRecord& rec, int year, int month, int day) {
  InfoRiseSetTimes t;
  ObjectRiseSet(year, month, day, ObserverSite.Latitude, ObserverSite.Longitude, ObserverSite.GmtOffset,
                ObserverSite.Elevation, GetHorizonAltitude(), rec.Ra, rec.Dec, &t.rise, &t.transit, &t.set,
                &t.course);
  // The transit is kept, since it still has a meaning for an object that never crosses the
  // horizon.
  if (t.course != DayCourse::kCrosses) t.rise = t.set = 0;
  return t;
}
}  // namespace

InfoRiseSetTimes InfoRiseSet(const ObjectRecord& rec, int year, int month, int day) {
  InfoRiseSetTimes t;
  if (RecordIsProgramBody(rec)) {
    // The Sun, the Moon and the planets for the site's horizon, as every
    // object is.
    const RiseTransitSetTimes b = BodyRiseSetAtHorizon(static_cast<BodyId>(rec.Number), year, month, day,
                                                       GetHorizonAltitude());
    // The wrapped hours stand on days without a crossing. On a crossing day the tests below look
    // at the raw hours in b, so a rise at -0.3, wrapped here to 23.7, is replaced by 0.
    t.rise = WrapMoonHour(b.rise);
    t.transit = b.transit;
    t.set = WrapMoonHour(b.set);
    t.course = b.course;
    if (b.course == DayCourse::kCrosses) {
      // As the Rise&Set view: a way the day does not hold (none, or one
      // found just before or after the day) stands as the day's start
      // (rise 0) or end (set 23.99), never wrapped into the day.
      if (!b.rises || b.rise < 0.0 || b.rise >= 24.0) t.rise = 0.0;
      if (!b.sets || b.set < 0.0 || b.set >= 24.0) t.set = kNeverSetsEnd;
    }
    t.otherRise = b.otherRise;
    t.otherSet = b.otherSet;
  } else {
    t = FixedObjectRiseSet(rec, year, month, day);
  }
  return t;
}

// Gives the same result as InfoRiseSet for every record, since both take their non-body times from
// FixedObjectRiseSet; a change there reaches both.
InfoRiseSetTimes PanelRiseSet(const ObjectRecord& rec, int year, int month, int day) {
  if (RecordIsProgramBody(rec)) return InfoRiseSet(rec, year, month, day);
  return FixedObjectRiseSet(rec, year, month, day);
}
