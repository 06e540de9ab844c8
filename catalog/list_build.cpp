/*
 * Fills the shared SelectionList with the objects that pass SelectionCriteria, and later thins it
 * or moves its entries to a new time. PresetSelectionCriteria comes first: it sets the criteria
 * and the site's latitude, minimum altitude and sidereal time that the elevation test reads from
 * globals. BuildSelectionList then walks the sources, each candidate becoming an ObjectRecord that
 * ObjectPassesCriteria tests before it is appended. RemoveMatchingEntries puts stored entries
 * through the same test to take the matches out. UpdateMovingSelectionEntries recomputes places
 * without testing them again.
 */
#include "catalog/list_build.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <cstring>

#include "catalog/catalog_files.h"
#include "catalog/catalog_lookup.h"
#include "catalog/comet_position.h"
#include "catalog/constellations.h"
#include "catalog/default_stars.h"
#include "catalog/feature_records.h"
#include "catalog/limiting_magnitudes.h"
#include "catalog/named_lists.h"
#include "catalog/object_files.h"
#include "catalog/object_record_codec.h"
#include "catalog/object_tables.h"
#include "catalog/selected_object.h"
#include "catalog/selection_list.h"
#include "catalog/user_catalog.h"
#include "catalog/visibility.h"
#include "compute/calendar.h"
#include "compute/fixed_trig.h"
#include "compute/sidereal.h"
#include "compute/sky_brightness.h"
#include "ephemeris/body_position.h"
#include "ephemeris/observer_altaz.h"
#include "platform/core/info.h"
#include "records/preferences.h"
#include "shell/compat.h"
#include "shell/device_utils.h"
#include "shell/display_scale.h"
#include "shell/draw_primitives.h"
#include "shell/fonts.h"

// Local sidereal time in hours for the criteria's moment. UpdateLimitingMagnitudes sets it, and
// the elevation test is out of date until that has run.
float CriteriaSiderealTime = 0.0f;
// Sine of the lowest accepted altitude scaled by 2^24, the same scale as the two latitude values
// below.
int32_t MinAltitudeSine = 0;
int32_t CriteriaSinLatitude = 0;
int32_t CriteriaCosLatitude = kFixOne;
// Indexed by the criteria's MagnitudeRow. Slots 1 and 2 are starting values that
// UpdateLimitingMagnitudes replaces with the naked-eye and telescope limits, slot 0 is not read as
// a limit, and slots 3 to 8 stay fixed.
float MagnitudeLimitTable[9] = {0.0f, 7.0f, 14.0f, 4.0f, 6.0f, 8.0f, 10.0f, 12.0f, 14.0f};

namespace {

constexpr int kTypeMinorPlanet = 18;
constexpr int kTypeComet = 13;
constexpr int kTypeConstellation = 14;
constexpr int kListBuildTypeNebula = 19;
constexpr int kTypePlanet = 27;
constexpr int kTypeMeteorShower = 29;
constexpr int kTypeStar = 30;
constexpr int kClassMultipleStar = 5;
// This elevation row turns the altitude test round and keeps what is below the horizon.
constexpr int kElevationNotVisible = 10;
constexpr double kListBuildHoursToFix = kFixPerHour;
constexpr double kListBuildDegreesToFix = kFixPerDegree;

// A type outside the table yields 0, which can match no class filter, because ObjectPassesCriteria
// compares classes only for filters above 0.
int TypeClassByte(int type) { return type >= 0 && type < kObjectTypes ? ObjectTypeTable[type].Class : 0; }

// Julian date of the criteria's local date and time.
double CriteriaJD() {
  const SelectionCriteriaRecord& c = SelectionCriteria;
  return DateTimeToJD(c.Year, c.Month, c.Day, c.Hour, c.Minute, 0, ObserverSite.GmtOffset);
}

// The progress box of a build, drawn on the current draw target.
struct ProgressBox {
  int x = 0, y = 0;
  // Constructing the box already erases its area on the draw target, so the object must be created
  // before the first title is drawn.
  ProgressBox() {
    int width = 0, height = 0;
    GetScreenSize(&width, &height);
    x = (width - 140) / 2;
    // On a screen 320 high the box starts at 120; on one 160 high the centred value of 40 is
    // raised to 60.
    y = std::max((height - 80) / 2, 60);
    const Rect box{x, y, 140, 40};
    FillRectangle(&box, 0);
  }
  void Title(const char* text, int dx = 10, int dy = 10) const {
    char padded[40];
    // Padding to 26 characters lets a short title paint over the rest of a longer one drawn before
    // it.
    std::snprintf(padded, sizeof padded, "%-26s", text);
    DrawChars(padded, static_cast<int>(std::strlen(padded)), x + dx, y + dy);
  }
};

// Tested before each candidate by the loops below. The limit it reads is not constant:
// AddBrightStars raises it for its own entries.
bool Full() { return SelectionList.shownCount >= SelectionFillLimit; }

// The new entry sits at index shownCount until the count moves past it, so its name has to be set
// before the increment. A refused entry leaves the count unchanged.
void Add(const ObjectRecord& rec, int listCode, int32_t recordIndex, const char* name = nullptr) {
  SelectionEntry* entries = SelectionList.entries.data();
  if (!AddSelectionEntry(recordIndex, listCode, entries, rec)) return;
  if (name) entries[SelectionList.shownCount].SetName(name);
  ++SelectionList.shownCount;
}

// The test may rewrite a magnitude of 0 in rec as 99, and it is the rewritten record that goes
// into the list.
void TestAndAdd(ObjectRecord& rec, int listCode, int32_t recordIndex, const char* name = nullptr) {
  if (ObjectPassesCriteria(SelectionCriteria, rec)) Add(rec, listCode, recordIndex, name);
}

// The correction mode the bodies are computed with: topocentric.
struct TopocentricScope {
  // The member initializer runs before the constructor body, so the old mode is saved before it is
  // overwritten. The destructor puts it back on every way out of the scope.
  int32_t saved = Preferences.Correction;
  TopocentricScope() { Preferences.Correction = kTopocentric; }
  ~TopocentricScope() { Preferences.Correction = saved; }
};

// A comet's or minor planet's place at the moment, seen from the site as
// the bodies are: a near-Earth object's parallax reaches minutes of arc.
bool CometPlaceAt(int32_t index, double jd, int year, CometRecord* record, CometPlace* place) {
  // On failure the function returns before the topocentric step, and callers skip the object
  // instead of using the place.
  if (!GetCometRecord(index, record) || !ComputeCometPlace(record, jd, year, place)) return false;
  int y = 0, mo = 0, d = 0, h = 0, mi = 0, sec = 0;
  // TopocentricPlace is given local date and time, so the offset in minutes is added as a fraction
  // of a day: 60 minutes are 60 / 1440 = 1/24.
  JDToDateTime(jd + ObserverSite.GmtOffset / 1440.0, &y, &mo, &d, &h, &mi, &sec);
  double ra = 0, dec = 0;
  TopocentricPlace(place->raHours, place->decDeg, place->distanceAu, y, mo, d, h, mi, sec, &ra, &dec);
  place->raHours = static_cast<float>(ra);
  place->decDeg = static_cast<float>(dec);
  return true;
}

void AddPlanets(const ProgressBox& box) {
  box.Title("Checking Planets");
  TopocentricScope topocentric;
  const SelectionCriteriaRecord& c = SelectionCriteria;
  const double jd = CriteriaJD();
  // Body numbers run from 0 up to and including Pluto; a body whose position cannot be computed is
  // left out without ending the loop.
  for (BodyId body = 0; body <= kBodyPluto && !Full(); ++body) {
    BodyPosition p{};
    if (!ComputeBodyPosition(&p, body, c.Year, c.Month, c.Day, c.Hour, c.Minute, 0)) continue;
    ObjectRecord rec{};
    rec.Ra = static_cast<float>(p.ra);
    rec.Dec = static_cast<float>(p.dec);
    rec.Size1 = rec.Size2 = static_cast<float>(p.diameter);
    rec.Type = kTypePlanet;
    rec.Catalog = kCatPlanet;
    rec.Number = body;
    std::snprintf(rec.Name, sizeof rec.Name, "%s", BodyNames[body]);
    rec.Magnitude = static_cast<float>(p.magnitude);
    rec.Constellation = FindConstellation(p.ra, p.dec, jd);
    // The body number is also stored as the record index, and UpdateMovingSelectionEntries hands
    // that index back to ComputeBodyPosition.
    TestAndAdd(rec, kListBody, body);
  }
}

// A constellation's row as the list holds it: its label's place, named by
// its genitive.
ObjectRecord ConstellationListRecord(int i) {
  ObjectRecord rec{};
  // The table holds thousandths of an hour and hundredths of a degree, so 5500 is 5.5 h and -1250
  // is -12.5 degrees.
  rec.Ra = static_cast<float>(ConstellationTable[i].LabelRa * 0.001);
  rec.Dec = static_cast<float>(ConstellationTable[i].LabelDec * 0.01);
  rec.Number = i;
  rec.Type = kTypeConstellation;
  rec.Catalog = kCatConstellation;
  // Any value but 0 would keep ObjectPassesCriteria from reading the magnitude as missing and
  // turning it into 99; 0.1 also lies below the table's fixed limits.
  rec.Magnitude = 0.1f;
  rec.Constellation = i;
  std::snprintf(rec.Name, sizeof rec.Name, "%.14s", ConstellationTable[i].Genitive);
  return rec;
}

// A meteor shower's row as the list holds it: its radiant, named by its name.
ObjectRecord MeteorShowerListRecord(int i, double jd) {
  const MeteorShower& s = MeteorShowerTable[i];
  ObjectRecord rec{};
  rec.Ra = static_cast<float>(s.RadiantRa100 / 100.0);
  rec.Dec = s.RadiantDec;
  rec.Number = i;
  rec.Type = kTypeMeteorShower;
  rec.Catalog = kCatMeteorShower;
  // The size is in arc minutes, so 1200 makes the radiant an area 20 degrees across.
  rec.Size1 = rec.Size2 = 1200.0f;
  rec.Magnitude = 3.0f;
  rec.Constellation = FindConstellation(rec.Ra, rec.Dec, jd);
  std::snprintf(rec.Name, sizeof rec.Name, "%.14s", s.Name);
  return rec;
}

void AddConstellations(const ProgressBox& box) {
  box.Title("Checking Constellation");
  for (int i = 0; i < kConstellationRows && !Full(); ++i) {
    ObjectRecord rec = ConstellationListRecord(i);
    TestAndAdd(rec, kListConstellation, i, rec.Name);
  }
}

void AddMeteorShowers(const ProgressBox& box) {
  box.Title("Checking Meteor Showers", 5);
  const double jd = CriteriaJD();
  for (int i = 0; i < kMeteorShowers && !Full(); ++i) {
    ObjectRecord rec = MeteorShowerListRecord(i, jd);
    TestAndAdd(rec, kListMeteorShower, i, rec.Name);
  }
}

void AddComets(const ProgressBox& box) {
  box.Title("Checking Comets&Asteroid", 5);
  const double jd = CriteriaJD();
  const int32_t n = CometCount();
  for (int32_t i = 0; i < n && !Full(); ++i) {
    if (i % 10 == 0) ShowWaitCursor(1);
    CometRecord comet{};
    CometPlace place;
    // A damaged or unsolvable orbit is no candidate.
    if (!CometPlaceAt(i, jd, SelectionCriteria.Year, &comet, &place)) continue;
    ObjectRecord rec{};
    rec.Number = i;
    // The type comes from the comet file's record, so the type filter can tell comets and minor
    // planets apart although both are read in this loop.
    rec.Type = comet.Type;
    rec.Catalog = kCatComet;
    rec.Ra = place.raHours;
    rec.Dec = place.decDeg;
    rec.Magnitude = place.magnitude;
    rec.Constellation = FindConstellation(rec.Ra, rec.Dec, jd);
    char name[15];
    std::snprintf(name, sizeof name, "%.14s", comet.Name);
    TestAndAdd(rec, kListComet, i, name);
  }
}

// One named list: count entries read by get, added with listCode.
void AddNamedList(const ProgressBox& box, const char* title, int count, int (*get)(int32_t, ObjectRecord*),
                  int listCode, int waitEvery) {
  box.Title(title);
  for (int i = 0; i < count && !Full(); ++i) {
    if ((i + 1) % waitEvery == 0) ShowWaitCursor(1);
    ObjectRecord rec{};
    // An entry that cannot be read is skipped, but the numbering goes on, so a record index stays
    // the entry's position in its named list.
    if (!get(i, &rec)) continue;
    TestAndAdd(rec, listCode, i);
  }
}

void AddUserObjects(const ProgressBox& box) {
  // Taken before UserObjectCount is called, so that TellNoUserObjects receives the count as it
  // stood before the catalogue was asked.
  const int faultsTold = UserCatalogFaultsTold();
  const int32_t n = UserObjectCount();
  if (n <= 0) {
    // An empty user catalogue is reported only when it was chosen by itself; a search through all
    // catalogues passes over it silently.
    if (SelectionCriteria.CatalogCode == kCatUser) TellNoUserObjects(faultsTold);
    return;
  }
  box.Title("Checking your Objects");
  box.Title("Press any key to stop.", 10, 21);
  for (int32_t i = 0; i < n && !Full(); ++i) {
    ObjectRecord rec{};
    if (!GetUserObjectRecord(i, &rec)) continue;
    // The replacement has to come before ListRecordOfLine, which works on the record's catalogue
    // and number.
    if (rec.Catalog > 66) {
      rec.Catalog = kCatUser;
      rec.Number = i;
    }
    int32_t index = 0;
    // The call may replace the whole record, for example with a constellation's row, so the name
    // is copied from rec afterwards.
    const int listCode = ListRecordOfLine(&rec, &index);
    // A line with no name is listed under the entry's own name (its prefix
    // and number), the one the panel, the chart and a memo give it.
    char name[15];
    std::snprintf(name, sizeof name, "%.14s", rec.Name);
    TestAndAdd(rec, listCode, index, ListNameOfLine(listCode, name) ? name : nullptr);
  }
}

void AddObjectFileRecords(const ProgressBox& box) {
  const int cat = SelectionCriteria.CatalogCode;
  const int32_t count = ObjectCount();
  int32_t first = 0, end = count;
  // Catalogue 0 scans the whole object file. Any other code scans its own range, with the end
  // excluded and cut to the number of records present; a code without a range adds nothing.
  if (cat != 0) {
    if (cat < 0 || cat >= kCatalogCodes || CatalogCodeTable[cat].FirstRecord == kNoRecords) return;
    first = CatalogCodeTable[cat].FirstRecord;
    end = std::min<int32_t>(CatalogCodeTable[cat].EndRecord, count);
  }
  for (int32_t r = first; r < end && !Full(); ++r) {
    if (r % 50 == 0) {
      // The key is looked at when the record number is a multiple of 50. Stopping ends this scan
      // alone: what was added stays, and the build goes on to sorting.
      if (ArrowKeyDown()) break;
      char text[32];
      std::snprintf(text, sizeof text, "Objects to check: %05d", end - r);
      box.Title(text);
      ShowWaitCursor(1);
    }
    ObjectRecord rec{};
    if (!GetObjectRecord(r, &rec)) continue;
    TestAndAdd(rec, ObjectTypeClass(rec.Type), r);
  }
}

void AddBrightStars(const ProgressBox& box) {
  SelectionCriteriaRecord& c = SelectionCriteria;
  // c refers to the global criteria, so the star type set here is what TestAndAdd sees. The saved
  // type is restored on the last line, and a return added in between would leave the filter
  // changed.
  const int16_t savedType = c.TypeIndex;
  c.TypeIndex = kTypeStar;
  box.Title("Checking Bright Stars");
  const int32_t n = BrightStarCount();
  if (n <= 0) {
    // Why, naming the file, once until the files are opened again.
    const CatalogSlot& slot = BrightStarSlot;
    // A file that is there but damaged was found: the title says so.
    if (!TellSlotFault(slot, slot.Check.fault == FileFault::kMissing || slot.Check.fault == FileFault::kNone
                                 ? "Could not find orvinelle_brightstar.ppc catalog."
                                 : "Could not read orvinelle_brightstar.ppc catalog."))
      ShowInfo("Could not find orvinelle_brightstar.ppc catalog.", "");
  } else {
    // The limit is raised by the number of bright stars, so they can still be added when the
    // earlier sources have filled the list.
    SelectionFillLimit = MaxSelectedCount() + n;
    const double jd = CriteriaJD();
    for (int32_t i = 0; i < n && !Full(); ++i) {
      if (i % 15 == 0) ShowWaitCursor(1);
      BrightStarRecord bright{};
      if (!GetBrightStarRecord(i, &bright)) continue;
      // StarIndex comes from a file and indexes DefaultStarList, so a number outside the table
      // must be skipped before it is used.
      if (bright.StarIndex < 0 || bright.StarIndex >= kDefaultStarCount) continue;
      const DefaultStarRecord& star = DefaultStarList[static_cast<size_t>(bright.StarIndex)];
      ObjectRecord rec{};
      rec.Number = i;
      // The catalogue place carried by the star's proper motion to the
      // criteria's moment, as the finder and the star layers place it.
      double ra = 0, dec = 0;
      DefaultStarPlaceAt(bright.StarIndex, jd, &ra, &dec);
      rec.Ra = static_cast<float>(ra);
      rec.Dec = static_cast<float>(dec);
      // Magnitudes are stored in sixteenths: 24 is 1.5.
      rec.Magnitude = static_cast<float>(star.Magnitude16 / 16.0);
      rec.ClassCode = star.ColourCode;
      rec.Catalog = kCatBrightStars;
      rec.Type = kTypeStar;
      std::snprintf(rec.Name, sizeof rec.Name, "%.19s", bright.Name);
      rec.Size1 = rec.Size2 = 0.1f;
      rec.Constellation = FindConstellation(rec.Ra, rec.Dec, jd);
      TestAndAdd(rec, kListStar, i);
    }
  }
  c.TypeIndex = savedType;
}

}  // namespace

// Rows 2 to 9 stand for 15 to 50 degrees in steps of 5, so row 5 is 30. Rows 1 and 10 both use the
// site's horizon and differ in which side of it ObjectPassesCriteria keeps.
int MinimumAltitudeForRow(int row) {
  if (row >= 2 && row <= 9) return 15 + 5 * (row - 2);
  if (row == 1 || row == kElevationNotVisible) return GetHorizonAltitude();
  return 0;
}

// Scales the sine by 2^24 and truncates, so 90 degrees gives 16777216. Altitudes can then be
// compared as integers, without an arcsine.
int32_t AltitudeSine(double degrees) {
  return static_cast<int32_t>(std::sin(degrees * 0.0174532925199433) * 16777216.0);
}

float TelescopeLimitingMagnitude(int apertureMm) {
  // Whole centimetres are used, and at least 1, because the logarithm of 0 has no finite value. An
  // aperture of 60 mm gives 5 * log10(6) + 7.5 = 11.39, rounded to 11.4.
  const int cm = std::max(apertureMm / 10, 1);
  const double limit = 5.0 * std::log10(static_cast<double>(cm)) + 7.5;
  return static_cast<float>(static_cast<int>(limit * 10.0 + 0.5) / 10.0);
}

// Everything here follows from the moment copied first, so the copy must stay ahead of the
// sidereal time and the sky brightness. The globals for the elevation and magnitude tests are
// refreshed along with the criteria.
float UpdateLimitingMagnitudes() {
  SelectionCriteriaRecord& c = SelectionCriteria;
  c.Year = static_cast<int16_t>(CurrentYear);
  c.Month = static_cast<int16_t>(CurrentMonth);
  c.Day = static_cast<int16_t>(CurrentDay);
  c.Hour = static_cast<int16_t>(CurrentHour);
  c.Minute = static_cast<int16_t>(CurrentMinute);
  CriteriaSiderealTime = static_cast<float>(LocalSiderealTime(c.Year, c.Month, c.Day, c.Hour, c.Minute, 0,
                                                              ObserverSite.Longitude, ObserverSite.GmtOffset));
  SkyBrightnessRecord sky{};
  SkyBrightness(&sky, c.Year, c.Month, c.Day, c.Hour, c.Minute);
  // The naked-eye limit is capped at 7.0 however dark the computed sky is.
  c.EyeLimit = static_cast<float>(std::min(sky.limitingMagnitude, 7.0));
  c.SkyBrightness[0] = static_cast<float>(sky.skyMagnitude);
  c.SkyBrightness[1] = static_cast<float>(sky.skyBrightness);
  c.ScopeLimit = TelescopeLimitingMagnitude(GetApertureMm());
  MagnitudeLimitTable[1] = c.EyeLimit;
  MagnitudeLimitTable[2] = c.ScopeLimit;
  return c.ScopeLimit;
}

int IsAboveMinimumAltitude(float siderealHours, float raHours, float decDegrees, int32_t minSine) {
  // Places of list files and user catalogues are untrusted: an hour angle of
  // many turns is reduced, a declination beyond a pole is below every horizon.
  float h = std::fmod(siderealHours - raHours, 24.0f);
  // The declination test is written as a negation so that NaN, which fails every comparison, is
  // turned away as well.
  if (!std::isfinite(h) || !(std::fabs(decDegrees) <= 90.0f)) return 0;
  // Brings the hour angle into -12 to 12 hours: sidereal time 1 h and right ascension 23 h give
  // -22, which becomes 2.
  if (h < -12.0f) h += 24.0f;
  if (h > 12.0f) h -= 24.0f;
  int32_t cosH = 0, sinH = 0, cosDec = 0, sinDec = 0;
  FixSinCos(static_cast<FixAngle>(h * kListBuildHoursToFix), &cosH, &sinH);
  FixSinCos(static_cast<FixAngle>(decDegrees * kListBuildDegreesToFix), &cosDec, &sinDec);
  // sin(altitude) = cos(dec) cos(H) cos(latitude) + sin(dec) sin(latitude) in fixed point. The
  // sine rises steadily from -90 to 90 degrees, so comparing sines gives the same answer as
  // comparing altitudes.
  const int32_t sinAltitude = FixedMul24(FixedMul24(cosDec, cosH), CriteriaCosLatitude) +
                              FixedMul24(sinDec, CriteriaSinLatitude);
  return sinAltitude >= minSine ? 1 : 0;
}

// Row r spans from bound r up to bound r - 1, both included, so a rating exactly on a shared bound
// belongs to two rows. Rows outside 1 to 4 accept every rating.
int RatingInVisibilityRow(int row, double rating) {
  if (row < 1 || row > 4) return 1;
  return VisibilityBoundTable[row] <= rating && rating <= VisibilityBoundTable[row - 1] ? 1 : 0;
}

// A criterion of 0 does not filter. The quick comparisons come first, and the visibility rating is
// computed only when a visibility or eyepiece criterion needs it. The record is not const because
// a missing magnitude is rewritten in place.
int ObjectPassesCriteria(const SelectionCriteriaRecord& c, ObjectRecord& rec) {
  if (c.ClassCode > 0 && c.ClassCode != TypeClassByte(rec.Type)) return 0;
  if (c.ConstellationRow > 0 && c.ConstellationRow - 1 != rec.Constellation) return 0;
  const int cat = c.CatalogCode;
  // The named lists and the user catalogue hold objects that may carry other catalogue codes, so
  // those choices are not compared with the record. Picking the source does that work in a build,
  // and RemoveMatchingEntries compares list codes for the four named lists.
  if (cat > 0 && cat != kCatCaldwell && cat != kCatHerschel && cat != kCatMessier && cat != kCatBestNgc &&
      cat != kCatUser && cat != static_cast<int>(rec.Catalog))
    return 0;
  // A type criterion of 19 is not compared with the record's type, so it turns nothing away at
  // this step.
  if (c.TypeIndex > 0 && c.TypeIndex != kListBuildTypeNebula && c.TypeIndex != rec.Type) return 0;
  // A magnitude of 0 is none, except a bright star's, which always has one
  // (Vega's 0.03 is 0 in sixteenths).
  if (rec.Magnitude == 0.0f && rec.Catalog != kCatBrightStars) rec.Magnitude = 99.0f;
  // Negative magnitudes skip the limit altogether, and rows from 9 up set none.
  if (c.MagnitudeRow > 0 && c.MagnitudeRow < 9 && rec.Magnitude >= 0.0f &&
      rec.Magnitude > MagnitudeLimitTable[c.MagnitudeRow])
    return 0;
  if (c.VisibilityRow > 0 || c.EyepieceNumber > 0) {
    const int apertureMm = GetApertureMm();
    const int focalMm = apertureMm * GetFRatio();
    int32_t best = 0;
    const double rating =
        VisibilityRating(apertureMm, focalMm, GetSkyQuality(), rec.Magnitude, rec.Size1, rec.Size2, &best);
    if (c.EyepieceNumber > 0) {
      // |1 - E / F| > 0.6 in whole millimetres, 5 |F - E| > 3 F: a ratio of
      // exactly 0.4 and one of exactly 1.6 both pass, which the quotient in
      // doubles does not give.
      const long bestEyepiece = best >= 1 ? focalMm / best : 10000;
      // With a best eyepiece of 10 mm, one of 4 mm gives 5 * 6 = 30, not above 30, and passes; one
      // of 3 mm gives 35 and is rejected. Without a usable magnification the best is taken as
      // 10000 mm, which turns away ordinary eyepieces.
      if (5 * std::labs(bestEyepiece - long(c.EyepieceFocal)) > 3 * bestEyepiece) return 0;
    }
    if (c.VisibilityRow > 0 && !RatingInVisibilityRow(c.VisibilityRow, rating)) return 0;
  }
  if (c.ElevationRow > 0) {
    const int above = IsAboveMinimumAltitude(CriteriaSiderealTime, rec.Ra, rec.Dec, MinAltitudeSine);
    // IsAboveMinimumAltitude returns 0 for an unusable place, so such an object is kept by the
    // not-visible row and rejected by the others.
    if (c.ElevationRow == kElevationNotVisible ? above == 1 : above == 0) return 0;
  }
  return 1;
}

// Resets the filters to the three given choices and prepares the globals that the tests read. The
// clock must be read before UpdateLimitingMagnitudes at the end, which copies the current date and
// time into the criteria.
void PresetSelectionCriteria(int classFilter, int catalogCode, int typeIndex) {
  ClearSelectedObject();
  CriteriaSinLatitude = static_cast<int32_t>(ObserverSite.SinLatitude * 16777216.0);
  CriteriaCosLatitude = static_cast<int32_t>(ObserverSite.CosLatitude * 16777216.0);
  // A year of 0 means that no date has been set yet, so the clock is read then whatever the
  // preference says.
  if (Preferences.TimeUpdate == 0 || CurrentYear == 0) {
    int second = 0;
    GetLocalDateTime(&CurrentYear, &CurrentMonth, &CurrentDay, &CurrentHour, &CurrentMinute, &second);
  }
  SelectionCriteriaRecord& c = SelectionCriteria;
  c.CatalogCode = static_cast<int16_t>(catalogCode);
  c.TypeIndex = static_cast<int16_t>(typeIndex);
  c.ClassCode = static_cast<int16_t>(classFilter);
  c.VisibilityRow = 0;
  c.EyepieceNumber = 0;
  c.EyepieceFocal = 0;
  c.EyepieceValue = 0.0f;
  c.ConstellationRow = 0;
  c.MagnitudeRow = 0;
  const int mode = Preferences.ChartType;
  // Chart types 2 and 4 drop the elevation filter. For the others a row of 0 becomes 1, the
  // horizon, while a row already chosen is kept.
  if (mode == 2 || mode == 4)
    c.ElevationRow = 0;
  else if (c.ElevationRow == 0)
    c.ElevationRow = 1;
  MinAltitudeSine = AltitudeSine(GetHorizonAltitude());
  UpdateLimitingMagnitudes();
  // A list without entries is emptied; one whose filter shows no row keeps
  // its entries.
  if (SelectionList.entryCount < 1) {
    for (SelectionEntry& e : SelectionList.entries) e.SetObjectNumber(-1);
    SelectionList.shownCount = 0;
    SelectionList.entryCount = 0;
  }
}

// Constellations and meteor showers are rebuilt from the program's tables by the helpers that a
// normal build uses, so a user line naming one gives the same row. Other lines are left to
// ProgramRecordOfLine, whose return value is the list code.
int ListRecordOfLine(ObjectRecord* rec, int32_t* index) {
  const int code = ProgramObjectOfLine(*rec, index);
  if (code == kListConstellation) {
    *rec = ConstellationListRecord(*index);
    return code;
  }
  if (code == kListMeteorShower) {
    *rec = MeteorShowerListRecord(*index, CriteriaJD());
    return code;
  }
  return ProgramRecordOfLine(rec, index);
}

bool ListNameOfLine(int listCode, const char* name) {
  // A blank name field (as a memo writes an unnamed line) is no name.
  return name[std::strspn(name, " ")] != 0 && (listCode == kListMemo || listCode == kListConstellation);
}

// Appends after the shownCount entries already there, so a caller wanting a fresh list must clear
// that count first. The sources run in a fixed order and most stop at the fill limit, so when
// space is short the earlier ones win. Returns the number of rows left after the class filter.
int BuildSelectionList() {
  if (SelectionList.entries.empty()) return 0;
  if (SelectionList.shownCount < 0) SelectionList.shownCount = 0;
  const SelectionCriteriaRecord& c = SelectionCriteria;
  const int cat = c.CatalogCode, type = c.TypeIndex, cls = c.ClassCode;
  ProgressBox box;
  SelectionFillLimit = MaxSelectedCount();
  const bool listsApply = type != kTypePlanet && cls != kClassMultipleStar;
  if ((type == 0 || type == kTypePlanet) && (cat == 0 || cat == kCatPlanet) && cls != kClassMultipleStar)
    AddPlanets(box);
  // Constellations, meteor showers and comets are added only when their catalogue or type is
  // chosen; a search with both at 0 leaves them out.
  if (!Full() && (cat == kCatConstellation || type == kTypeConstellation)) AddConstellations(box);
  if (!Full() && (cat == kCatMeteorShower || type == kTypeMeteorShower)) AddMeteorShowers(box);
  if (!Full() && (cat == kCatComet || type == kTypeComet || type == kTypeMinorPlanet)) AddComets(box);
  if (!Full() && (cat == 0 || cat == kCatMessier) && listsApply)
    AddNamedList(box, "Checking Messier  ", 110, GetMessierObject, kListMessier, 30);
  if (!Full() && type == 0 && (cat == 0 || cat == kCatUser)) AddUserObjects(box);
  if (!Full() && (cat == 0 || cat == kCatCaldwell) && listsApply)
    AddNamedList(box, "Checking Caldwell   ", 109, GetCaldwellObject, kListCaldwell, 15);
  if (!Full() && (cat == 0 || cat == kCatBestNgc) && listsApply)
    AddNamedList(box, "Checking Best SAC", 110, GetBestNgcObject, kListBestNgc, 10);
  if (!Full() && (cat == 0 || cat == kCatHerschel) && listsApply)
    AddNamedList(box, "Checking Herschel", 400, GetHerschelObject, kListHerschel, 10);
  // These catalogues have been served by the steps above, or are by the bright-star step below, so
  // the object file is not scanned for them.
  const bool ownTable = cat == kCatMessier || cat == kCatCaldwell || cat == kCatHerschel || cat == kCatBestNgc ||
                        cat == kCatComet || cat == kCatConstellation || cat == kCatMeteorShower ||
                        cat == kCatBrightStars;
  const bool ownType =
      type == kTypeComet || type == kTypeMeteorShower || type == kTypeMinorPlanet || type == kTypePlanet;
  if (!Full() && !ownTable && !ownType && cls != kClassMultipleStar) AddObjectFileRecords(box);
  // Sorting happens before the bright stars are added, so they follow the sorted entries in
  // catalogue order. That step also runs without a test for a full list, since it raises the limit
  // itself.
  if (SelectionList.shownCount > 0) SortSelectionByName(SelectionList.shownCount);
  if ((cat == 0 || cat == kCatBrightStars) && type == 0) AddBrightStars(box);
  NotifyChartCacheStale();
  ShowWaitCursor(0);
  const int32_t n = SelectionList.shownCount;
  // entryCount keeps the full number, while shownCount is cut further down to the rows that the
  // class filter lets through.
  SelectionList.entryCount = n;
  // Object number -1 marks the slot after the last entry; a list that fills its storage has no
  // slot for the mark.
  if (size_t(n) < SelectionList.entries.size()) SelectionList.entries[size_t(n)].SetObjectNumber(-1);
  SelectionList.shownCount = FilterSelectionList(SelectionList.classFilter, SelectionList.entries.data(), n);
  SelectionList.currentRow = 0;
  return SelectionList.shownCount;
}

int RemoveMatchingEntries() {
  SelectionFillLimit = MaxSelectedCount();
  // Works on the complete list, including entries the class filter had hidden, because the removal
  // below counts with shownCount.
  SelectionList.shownCount = SelectionList.entryCount;
  const int cat = SelectionCriteria.CatalogCode;
  // Every entry is examined, also those a bright-star step placed beyond the
  // fill limit.
  for (int32_t i = SelectionList.entryCount - 1; i >= 0; --i) {
    if (i % 15 == 0) ShowWaitCursor(1);
    const SelectionEntry& e = SelectionList.entries[size_t(i)];
    ObjectRecord rec{};
    rec.Ra = e.Ra();
    rec.Dec = e.Dec();
    // Entries store tenths of a magnitude, so 85 becomes 8.5 again for the test.
    rec.Magnitude = static_cast<float>(e.Magnitude10() / 10.0);
    rec.Catalog = static_cast<uint32_t>(e.CatalogCode());
    rec.Type = e.TypeIndex();
    rec.ClassCode = static_cast<int16_t>(e.ClassCode());
    rec.Constellation = e.Constellation();
    rec.Size1 = e.Size1();
    rec.Size2 = e.Size2();
    if (!ObjectPassesCriteria(SelectionCriteria, rec)) continue;
    const int code = e.ListCodeValue();
    // ObjectPassesCriteria lets these four catalogue choices through for any record, so the list
    // code decides here; without it, entries from other sources would be removed too.
    if ((cat == kCatMessier && code != kListMessier) || (cat == kCatCaldwell && code != kListCaldwell) ||
        (cat == kCatHerschel && code != kListHerschel) || (cat == kCatBestNgc && code != kListBestNgc))
      continue;
    // Closes the gap by moving the later entries down one. Removing index 2 of 5 moves 3 and 4 to
    // 2 and 3, and slot 4 is then marked empty. Walking from the end means that the entries moved
    // have already been examined.
    std::copy(SelectionList.entries.begin() + i + 1, SelectionList.entries.begin() + SelectionList.shownCount,
              SelectionList.entries.begin() + i);
    --SelectionList.shownCount;
    SelectionList.entries[size_t(SelectionList.shownCount)].SetObjectNumber(-1);
  }
  SelectionList.entryCount = SelectionList.shownCount;
  NotifyChartCacheStale();
  // -1 leaves no row current, whereas a build starts at row 0.
  SelectionList.currentRow = -1;
  ShowWaitCursor(0);
  return SelectionList.shownCount;
}

// Recomputes the entries that change with time: bodies, comets and minor planets, and bright
// stars. Entries of other kinds are untouched, and one whose computation fails keeps its former
// values. The order and number of entries stay the same.
void UpdateMovingSelectionEntries(int year, int month, int day, int hour, int minute) {
  const double jd = DateTimeToJD(year, month, day, hour, minute, 0, ObserverSite.GmtOffset);
  TopocentricScope topocentric;
  const int32_t n = std::min<int32_t>(SelectionList.entryCount, int32_t(SelectionList.entries.size()));
  for (int32_t i = 0; i < n; ++i) {
    SelectionEntry& e = SelectionList.entries[size_t(i)];
    if (e.ListCodeValue() == kListBody) {
      BodyPosition p{};
      if (!ComputeBodyPosition(&p, e.RecordIndex(), year, month, day, hour, minute, 0)) continue;
      e.SetPosition(static_cast<float>(p.ra), static_cast<float>(p.dec));
      e.SetFrame(kFrameOfDate);
      e.SetMagnitude10(MagnitudeTenths(p.magnitude));
      // The diameter is cut to a whole number here, since the entry takes 16-bit sizes.
      e.SetSizes(static_cast<int16_t>(p.diameter), static_cast<int16_t>(p.diameter));
      e.SetConstellation(static_cast<int16_t>(FindConstellation(p.ra, p.dec, jd)));
    } else if (e.ListCodeValue() == kListComet) {
      CometRecord comet{};
      CometPlace place;
      if (!CometPlaceAt(e.RecordIndex(), jd, year, &comet, &place)) continue;
      e.SetPosition(place.raHours, place.decDeg);
      e.SetFrame(kFrameOfDate);
      e.SetMagnitude10(MagnitudeTenths(place.magnitude));
      e.SetConstellation(static_cast<int16_t>(FindConstellation(place.raHours, place.decDeg, jd)));
    } else if (e.ListCodeValue() == kListStar && e.CatalogCode() == kCatBrightStars) {
      // A bright star moves by its proper motion with the date.
      BrightStarRecord bright{};
      if (!GetBrightStarRecord(e.RecordIndex(), &bright)) continue;
      if (bright.StarIndex < 0 || bright.StarIndex >= kDefaultStarCount) continue;
      double ra = 0, dec = 0;
      DefaultStarPlaceAt(bright.StarIndex, jd, &ra, &dec);
      e.SetPosition(static_cast<float>(ra), static_cast<float>(dec));
      // A bright star's place is marked as J2000, unlike the bodies and comets above, which are
      // marked as of date. The mark must match the place stored with it.
      e.SetFrame(kFrameJ2000);
    }
  }
}
