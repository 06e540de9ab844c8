// Texts and values of the object panels (finder and object information):
// the difficulty words, the hour spans of the rise-and-set bar, the months of
// the best-period bar, the field help texts and the composed field texts.
// Nothing here draws.
#pragma once

#include <array>
#include <string>

#include "catalog/object_record_codec.h"
#include "ephemeris/rise_set.h"

// Difficulty level 0 ("Too faint") .. 4 ("Very easy") of a rating, -1 for a
// value that is not a number.
int DifficultyLevel(double rating);
const char* DifficultyWord(int level);            // "" outside 0..4
int DifficultyBitmap(int level, bool night);      // 5000.. by day, 5005.. at night; 0 outside

// A local hour brought into [0, 24) by a remainder; false (and *out
// untouched) when the hour is not finite.
bool ReduceHour24(double hour, double* out);

// The stretches [from, to) in hours 0..24 during which an object is up,
// from its rise, transit and set (each reduced first) and its course on the
// day. Equal times add nothing, a non-finite time adds no span; a body down
// all day has none and one up all day the whole day, whatever its times.
// Returns the count (at most 4). A day that holds a second rise or set
// (otherRise, otherSet; the Moon near a pole) is up between its crossings
// taken in time order, from 0 h when the first is a set.
struct HourSpan {
  double from, to;
};
int RiseSetSpans(double rise, double transit, double set, DayCourse course, std::array<HourSpan, 4>* spans,
                 SecondCrossing otherRise = std::nullopt, SecondCrossing otherSet = std::nullopt);

// The months (index 0 = January) in which an object at (RA hours, Dec
// degrees) reaches 15 degrees and transits in the dark, on day 15 of each
// month of the year at the given site (latitude degrees, longitude degrees
// west, GMT offset minutes, elevation metres).
std::array<bool, 12> BestPeriodMonths(int year, double raHours, double decDeg, double latitudeDeg,
                                      double longitudeWestDeg, int gmtOffset, int elevation);

// The two texts of a field help message; false when the code shows nothing
// (codes above 18, a constellation help without a constellation).
bool FieldHelpTexts(int code, const ObjectRecord& record, std::string* first, std::string* second);

// Field texts of the composition.
std::string InfoSizeText(const ObjectRecord& record);
// A size in arc minutes as format ("%d'%d") of the whole minutes and the
// remaining seconds, truncated; not a number reads as 0.
std::string MinutesSeconds(double minutes, const char* format);
// "%dmm" of focal length / best magnification, "none" below 1x.
std::string EyepieceText(double focalMm, int bestMagnification);
// Day and month abbreviation "07-Aug"; MonthAbbreviations has "" at 0 and
// "Fev" for February.
std::string DayMonthText(int day, int month);
extern const char* const MonthAbbreviations[13];
// A Moon rise or set hour just outside the day brought back by one day.
double WrapMoonHour(double hour);

// 1-based index stepping of the object information: past N wraps to 1,
// below 1 to N; N < 1 gives 0.
int NextInfoIndex(int index, int count);
int PreviousInfoIndex(int index, int count);
// The index shown for a tab of N rows: current when 1..N, else last when
// 1..N, else 0 (no valid object).
int ValidInfoIndex(int current, int last, int count);

// Rise, transit and set of the composition for the date at the preferences'
// site: the Sun, the Moon and the planets (type 27, numbers 0 to 9) each event
// at its own time (BodyRiseSetAtHorizon), rise and set brought back into the
// day; every other object from its RA and Dec; all for the site's horizon.
// course: whether the record crosses the horizon on the date; when it does
// not, it says so, and rise and set hold no time.
struct InfoRiseSetTimes {
  double rise = 0, transit = 0, set = 0;
  DayCourse course = DayCourse::kCrosses;
  SecondCrossing otherRise, otherSet;  // a second rise or set of the day
};
InfoRiseSetTimes InfoRiseSet(const ObjectRecord& record, int year, int month, int day);
// The finder's and the NightTripper's rise, transit and set: the Sun's, the
// Moon's and a planet's as InfoRiseSet finds them (the Moon's present place
// puts its transit half an hour off), every other record's from its RA and
// Dec.
InfoRiseSetTimes PanelRiseSet(const ObjectRecord& record, int year, int month, int day);
