/*
 * Runs the form that browses the selection list: a filtered list of rows and a panel for the
 * marked object. NightTripperFormProc dispatches the messages, and a tap, a key or a refresh ends
 * in ShowTripperEntry, which turns the row into an entry, sets the program's date and time, lets
 * ComposeTripperRecord build a record and FillTripperPanel show it. Rows count in the filtered
 * view and entries in the whole list, so ShownSelectionEntry has to stand between them. The shown
 * object stays in TripperPanel and CurrentTripperEntry for the chart, goto and help commands.
 */
#include "catalog/night_tripper_form.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>

#include "catalog/catalog_forms.h"
#include "catalog/catalog_lookup.h"
#include "catalog/constellations.h"
#include "catalog/default_stars.h"
#include "catalog/difficulty_rating.h"
#include "catalog/info_panels.h"
#include "catalog/list_manager_form.h"
#include "catalog/named_lists.h"
#include "catalog/object_info.h"
#include "catalog/object_info_services.h"
#include "catalog/object_place.h"
#include "catalog/object_record_codec.h"
#include "catalog/object_pictures.h"
#include "catalog/object_tables.h"
#include "catalog/rise_set_bar.h"
#include "catalog/selected_object.h"
#include "catalog/selection_list.h"
#include "catalog/visibility.h"
#include "compute/altaz.h"
#include "compute/angle_format.h"
#include "compute/calendar.h"
#include "compute/sidereal.h"
#include "compute/site_reduction.h"
#include "ephemeris/body_position.h"
#include "ephemeris/rise_set.h"
#include "platform/core/info.h"
#include "platform/dialog.h"
#include "platform/window.h"
#include "records/preferences.h"
#include "records/selection_criteria.h"
#include "resources/ids.h"
#include "resources/night_tripper_template.h"
#include "shell/bitmaps.h"
#include "shell/color_scheme.h"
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
#include "shell/messages.h"
#include "shell/popups.h"
#include "shell/title.h"

TripperPanelRecord TripperPanel;
// ShowTripperEntry stores here the index into SelectionList.entries of the object it shows, or -1
// for an empty panel. The chart, goto and field-help commands do nothing while it is negative.
int32_t CurrentTripperEntry = -1;
// Becomes 1 when ComposeTripperRecord takes body 0 from the ephemeris. ShowTripperEntry resets it
// before composing, and GotoTripperEntry refuses to move the telescope while it is 1.
int32_t TripperShowsSun = 0;

namespace {

constexpr char kNightTripperTitle[] = "NightTripper";
constexpr plat::Color kGreenKey = plat::Rgb(0, 255, 0);
constexpr plat::Color kNightTripperWhiteKey = plat::Rgb(255, 255, 255);
constexpr plat::Color kNightTripperBlackKey = plat::Rgb(0, 0, 0);
constexpr int kBodyType = 27, kNightTripperMeteorType = 29, kStarType = 30;
constexpr int kKeyUp = 38, kKeyDown = 40;

// Display order of the class popup; added in reverse so that they show so.
constexpr const char* kFilterRows[] = {"All", "Star", "Cluster", "Double Star", "Galaxy", "Nebula", "Planet"};
// Must match the number of strings in kFilterRows. SelectionList.classFilter holds a row of that
// popup, 0 to 6, and a value outside this range falls back to 0, which is "All".
constexpr int kFilterCount = 7;

constexpr int kAllFields[] = {kCtlTripName, kCtlTripRa,   kCtlTripDec,      kCtlTripAz,   kCtlTripAlt,
                              kCtlTripTransit, kCtlTripMag, kCtlTripEyepiece, kCtlTripSize, kCtlTripConstellation,
                              kCtlTripType};
constexpr int kLabels[] = {kCtlTripPositionLabel, kCtlTripRaLabel,  kCtlTripDecLabel,  kCtlTripAltLabel,
                           kCtlTripAzLabel,       kCtlTripInfoLabel, kCtlTripMagLabel,  kCtlTripSizeLabel,
                           kCtlTripEyepieceLabel};
constexpr int kIconButtons[] = {kCtlTripHelp,     kCtlTripPicture,     kCtlTripRating,   kCtlTripBack,
                                kCtlTripChart,    kCtlTripGoto,        kCtlTripListManager, kCtlTripCriteria,
                                kCtlTripSlideShow, kCtlTripTrash};
// Shown after the first relayout; the tall-screen rows only above 240 pixels.
constexpr int kShownAfterLayout[] = {kCtlTripBack,     kCtlTripChart,    kCtlTripGoto,     kCtlTripCriteria,
                                     kCtlTripTrash,    kCtlTripListManager, kCtlTripSlideShow, kCtlTripList,
                                     kCtlTripSortName, kCtlTripSortMag};
constexpr int kTallRows[] = {kCtlTripEyepieceLabel, kCtlTripEyepiece, kCtlTripRiseSetLabel, kCtlTripTransitLabel,
                             kCtlTripTransit};

struct TripperForm {
  // 0 while no form is open. The panel functions test it before they draw or ask a control, so the
  // record and the panel values can be worked out without a window.
  plat::WindowId dialog = 0;
  // While it is nonzero, a paint lays out the controls first. Init and close set it to 1, so a
  // form opened again is laid out afresh.
  int justOpened = 1;
  ShellActivationRecord activation;
  // The defaults stand until NightTripperOpen reads the real size. screenH decides whether the
  // rise-and-set bar is drawn.
  int screenW = 240, screenH = 320;
} nightTripperForm;

const char* NightTripperPrefix(int code) { return code >= 0 && code < kCatalogCodes ? CatalogCodeTable[code].Prefix : ""; }

bool Night() { return Preferences.NightMode > 0; }

// The list's date and time: the device clock while no criteria date is set.
void TripperDateTime(int* y, int* mo, int* d, int* h, int* mi) {
  const SelectionCriteriaRecord& c = SelectionCriteria;
  if (c.Year == 0) {
    *y = CurrentYear, *mo = CurrentMonth, *d = CurrentDay, *h = CurrentHour, *mi = CurrentMinute;
    return;
  }
  *y = c.Year, *mo = c.Month, *d = c.Day, *h = c.Hour, *mi = c.Minute;
}

// Sidereal time at the observer's longitude for the list's date and time, with the seconds taken
// as 0.
double TripperSiderealTime() {
  int y, mo, d, h, mi;
  TripperDateTime(&y, &mo, &d, &h, &mi);
  return LocalSiderealTime(y, mo, d, h, mi, 0, ObserverSite.Longitude, ObserverSite.GmtOffset);
}

double TripperAltitude(const ObjectRecord& rec) {
  return AltitudeDeg(TripperSiderealTime(), rec.Ra, rec.Dec, ObserverSite.Latitude);
}

int ConstellationNow(double ra, double dec) {
  // A place that is no number gives -1, the same value FillTripperPanel turns into an empty
  // constellation field.
  if (!std::isfinite(ra) || !std::isfinite(dec)) return -1;
  return FindConstellation(ra, dec, DateTimeToJD(CurrentYear, CurrentMonth, CurrentDay, CurrentHour, CurrentMinute,
                                                 CurrentSecond, ObserverSite.GmtOffset));
}

// The class picture of a record: by its class code, else by its type row.
int ClassPicture(const ObjectRecord& rec) {
  // Called without a text buffer, for the picture number alone. A class code that gives 0 leaves
  // the choice to the picture of the object type, provided the type is a row of the table.
  int n = ObjectClassToStr(nullptr, rec.ClassCode);
  if (n == 0 && rec.Type >= 0 && rec.Type < kObjectTypes) n = ObjectTypeTable[rec.Type].Picture;
  // Picture numbers count from 1 and their bitmaps from 3000: 1 gives 3000 and 12 gives 3011. The
  // result 0 means no picture.
  return n > 0 ? 2999 + n : 0;
}

// The record of an entry as most list codes make it.
ObjectRecord RecordFromEntry(const SelectionEntry& e) {
  ObjectRecord rec{};
  rec.Catalog = static_cast<uint32_t>(e.CatalogCode());
  // This is the index of the record, not the number the line shows; ComposeTripperRecord replaces
  // it for a user's own line.
  rec.Number = e.RecordIndex();
  rec.Type = e.TypeIndex();
  rec.ClassCode = static_cast<int16_t>(e.ClassCode());
  rec.Ra = e.Ra();
  rec.Dec = e.Dec();
  // Entries hold the magnitude in tenths: 85 becomes 8.5.
  rec.Magnitude = static_cast<float>(e.Magnitude10()) / 10.0f;
  rec.Size1 = e.Size1();
  rec.Size2 = e.Size2();
  rec.PositionAngle = e.Extra();
  rec.Constellation = ConstellationNow(rec.Ra, rec.Dec);
  return rec;
}

// Step 3 of the panel: the entry's full record, its name and its thumbnail.
void ComposeTripperRecord(const SelectionEntry& e, ObjectRecord* out, char* name, size_t nameSize, int* picture) {
  ObjectRecord rec{};
  const int index = e.RecordIndex();
  *picture = 0;
  name[0] = 0;
  const ObjectInfoServices& services = InfoServices();
  // The tests below can change the code to one value, kListMemo. It has no case in the switch, so
  // it reaches the default, where the record is built from the entry itself instead of from the
  // ephemeris or a named list. They have to run before the switch for that reason.
  int code = e.ListCodeValue();
  // A planet-class object of a user or object file also carries the body
  // code: only the body itself (its catalogue, number and name) is drawn
  // from the ephemeris.
  if (code == kListBody && !EntryIsProgramBody(e)) code = kListMemo;
  // A user's own line is its entry, whatever list code an older list gave it.
  if (EntryIsOwnLine(e)) code = kListMemo;
  // A named-list entry the open object file lacks keeps the entry's place.
  if (code == kListMessier || code == kListCaldwell || code == kListHerschel || code == kListBestNgc) {
    // A scratch record for the test, so that a failed read leaves nothing in rec. When it
    // succeeds, the case in the switch reads the same entry again into rec.
    ObjectRecord probe{};
    const int found = code == kListMessier    ? GetMessierObject(index, &probe)
                      : code == kListCaldwell ? GetCaldwellObject(index, &probe)
                      : code == kListHerschel ? GetHerschelObject(index, &probe)
                                              : GetBestNgcObject(index, &probe);
    if (!found) code = kListMemo;
  }
  switch (code) {
    case kListBody: {
      TripperShowsSun = index == 0 ? 1 : 0;
      BodyPosition p{};
      // CurrentYear and its companions must already hold the list's date and time;
      // ShowTripperEntry sets them before it calls this function.
      ComputeBodyPosition(&p, index, CurrentYear, CurrentMonth, CurrentDay, CurrentHour, CurrentMinute, 0);
      rec.Ra = static_cast<float>(p.ra);
      rec.Dec = static_cast<float>(p.dec);
      rec.Size1 = rec.Size2 = static_cast<float>(p.diameter);
      rec.Type = kBodyType;
      rec.Magnitude = static_cast<float>(p.magnitude);
      rec.Constellation = ConstellationNow(p.ra, p.dec);
      *picture = 4000 + index;
      rec.Number = index;
      rec.Catalog = kCatPlanet;
      std::snprintf(rec.Name, sizeof rec.Name, "%s", BodyNames[index]);
      break;
    }
    case kListMessier:
      GetMessierObject(index, &rec);
      *picture = 3000 + index;
      // The index counts from 0 and the name from 1: index 30 has picture 3030 and the number 31
      // in its name.
      std::snprintf(name, nameSize, "%s%d", NightTripperPrefix(kCatMessier), index + 1);
      rec.Number = e.ObjectNumber();
      rec.Catalog = kCatMessier;
      break;
    case kListCaldwell:
    case kListHerschel:
    case kListBestNgc: {
      if (code == kListCaldwell) GetCaldwellObject(index, &rec);
      if (code == kListHerschel) GetHerschelObject(index, &rec);
      if (code == kListBestNgc) GetBestNgcObject(index, &rec);
      *picture = ClassPicture(rec);
      const int catalog = code == kListCaldwell ? kCatCaldwell : code == kListHerschel ? kCatHerschel : kCatBestNgc;
      if (code == kListHerschel)
        std::snprintf(name, nameSize, "H%d", index + 1);
      else
        std::snprintf(name, nameSize, "%s%d", NightTripperPrefix(catalog), index + 1);
      // Number and catalogue are written after the getter has filled rec. In the other order the
      // read could put the object file's own values back, and the record would no longer go under
      // the named list.
      rec.Number = e.ObjectNumber();
      rec.Catalog = static_cast<uint32_t>(catalog);
      break;
    }
    case kListStar:
      rec.Catalog = static_cast<uint32_t>(e.CatalogCode());
      rec.Ra = e.Ra();
      rec.Dec = e.Dec();
      rec.Magnitude = static_cast<float>(e.Magnitude10()) / 10.0f;
      // A bright star's magnitude as its catalogue holds it, finer than tenths.
      if (rec.Catalog == kCatBrightStars) BrightStarMagnitude(index, &rec.Magnitude);
      rec.ClassCode = static_cast<int16_t>(e.ClassCode());
      // A user's line keeps its own star type (a variable stays one).
      rec.Type = e.TypeIndex() >= kStarTypeFirst && e.TypeIndex() <= kStarTypeLast ? e.TypeIndex() : kStarType;
      rec.Constellation = e.Constellation();
      rec.Size1 = rec.Size2 = 0.1f;
      rec.Number = index + 1;
      // The precision also bounds the read: at most 14 characters are taken from the entry's name,
      // even when no terminator follows them.
      std::snprintf(name, nameSize, "%.14s", e.Name());
      break;
    case kListComet:
    case kListConstellation:
      rec = RecordFromEntry(e);
      rec.ClassCode = 0;
      rec.Catalog = e.ListCodeValue() == kListComet ? kCatComet : kCatConstellation;
      std::snprintf(name, nameSize, "%.14s", e.Name());
      // The hook is optional. It is called here, before FillTripperPanel asks for the comet's
      // place.
      if (e.ListCodeValue() == kListComet && services.setOrbitComet) services.setOrbitComet(index);
      break;
    default: {
      const int catalog = e.CatalogCode();
      const bool own = EntryIsOwnLine(e);
      if (catalog == 0) {
        rec.Ra = e.Ra();
        rec.Dec = e.Dec();
        rec.Constellation = e.Constellation();
        // The magnitude limit in FillTripperPanel cannot reach 99 for an int aperture, so such an
        // entry shows "None" as its eyepiece and gets rating 0.
        rec.Magnitude = 99;
        std::snprintf(name, nameSize, "%.14s", e.Name());
      } else if (!own && catalog == kCatTycho) {
        rec.Catalog = kCatTycho;
        SelectionEntryToChartObject(rec, e);
        // The number packs two parts of the designation, the second in the lower five digits:
        // 123400567 gives 1234 and 567, printed as TYC1234-567-1. The last part is printed as 1
        // whatever the entry holds.
        const long n = e.ObjectNumber();
        std::snprintf(name, nameSize, "TYC%ld-%ld-1", n / 100000, n % 100000);
      } else if (!own && (catalog == kCatHipparcos || catalog == kCatHr)) {
        rec.Catalog = static_cast<uint32_t>(catalog);
        SelectionEntryToChartObject(rec, e);
        std::snprintf(name, nameSize, "%s%ld", NightTripperPrefix(catalog), static_cast<long>(e.ObjectNumber()));
      } else {
        rec = RecordFromEntry(e);
        // A user's own object goes by its line's number under the user
        // catalogue: no road reads its catalogue's record of that number.
        if (own) {
          rec.Number = e.ObjectNumber();
          rec.Catalog = EntryRecordCatalog(e);
        }
        // Its name tells a user's object of the planet type under a body's
        // number from that body (its place is the line's).
        std::snprintf(rec.Name, sizeof rec.Name, "%.14s", e.Name());
        if (e.Name()[0])
          std::snprintf(name, nameSize, "%.14s", e.Name());
        else if (own)
          UnnamedLineName(catalog, e.ObjectNumber(), name, nameSize);
        else
          std::snprintf(name, nameSize, "%s%d", NightTripperPrefix(catalog), index);
        if (rec.Type != kStarType) *picture = ClassPicture(rec);
      }
    }
  }
  *out = rec;
  // The object information opened next (by Tools) shows this row: its
  // page's row, else the row's own object under the name the panel shows and
  // the number its line gives.
  ObjectRecord target = rec;
  target.Number = e.ObjectNumber();
  if (!target.Name[0]) SetRecordName(&target, name);
  SetObjectInfoEntry(e, target, name);
}

// Takes a rectangle in the unscaled units of the form's layout, 240 wide, and scales it to the
// display. A rectangle that scales to no width or no height is skipped.
void EraseDesign(int x, int y, int w, int h) {
  const Rect r{ScaledX(x), ScaledY(y), ScaledX(w), ScaledY(h)};
  if (r.width > 0 && r.height > 0) EraseRect(&r, 0);
}

// A hidden button leaves the form's picture under it blank.
// The rating is an object's: with no object shown, neither its arrow nor
// its word (the button hidden, the band under it erased).
void ShowRatingButton(bool show) {
  if (!nightTripperForm.dialog) return;
  ShowControl(nightTripperForm.dialog, kCtlTripRating, show ? 1 : 0);
  if (show) return;
  plat::DC dc = plat::GetDC(nightTripperForm.dialog);
  // The band reaches from x 176 to the right edge at 240, because the rating's word can be wider
  // than the button.
  dc.FillRect(plat::Rect::FromSize(ScaledX(176), ScaledY(69), ScaledX(64), ScaledY(29)), GetBackColor());
}

void ShowPictureButton(bool show) {
  if (!nightTripperForm.dialog) return;
  ShowControl(nightTripperForm.dialog, kCtlTripPicture, show ? 1 : 0);
  if (show) return;
  const plat::WindowId button = plat::GetDialogItem(nightTripperForm.dialog, kCtlTripPicture);
  // The button's rectangle comes in screen coordinates while the fill works in those of the
  // dialog, so the corner is converted and the size kept.
  const plat::Rect r = plat::GetWindowRect(button);
  const plat::Point p = plat::ScreenToClient(nightTripperForm.dialog, {r.left, r.top});
  plat::DC dc = plat::GetDC(nightTripperForm.dialog);
  dc.FillRect(plat::Rect::FromSize(p.x, p.y, r.width(), r.height()), GetBackColor());
}

// A meteor shower puts its first, peak and last day into the fields that otherwise hold magnitude,
// eyepiece and size. FillTripperPanel writes the values that go with these labels.
void SetLabels(bool meteor) {
  SetField(kCtlTripMagLabel, meteor ? "Start" : "Mag");
  SetField(kCtlTripEyepieceLabel, meteor ? "Max" : "Eyep");
  SetField(kCtlTripSizeLabel, meteor ? "End" : "Size");
}

// The rise-and-set bar's place, on a screen tall enough to show it: the bar
// (five pixels an hour from x 120) runs from x 119 to the right edge.
void EraseRiseSetBar() {
  if (nightTripperForm.dialog && nightTripperForm.screenH > ScaledY(240)) EraseDesign(119, 273, 121, 18);
}

// Steps 7 and 8: the place, altitude and azimuth for the list's date and
// time, the altitude at transit and the rise-and-set bar. A place that is no
// number (a damaged list file) leaves them empty.
void ShowTripperPlace(const ObjectRecord& rec) {
  char text[40];
  if (!std::isfinite(rec.Ra) || !std::isfinite(rec.Dec)) {
    for (int id : {kCtlTripRa, kCtlTripDec, kCtlTripAz, kCtlTripAlt, kCtlTripTransit}) SetField(id, "");
    // The stored panel values are reset along with the fields, so that a reader of TripperPanel
    // does not get the place of the object shown before.
    TripperPanel.ra = TripperPanel.dec = TripperPanel.altitude = TripperPanel.azimuth = 0;
    TripperPanel.rise = TripperPanel.transit = TripperPanel.set = 0;
    TripperPanel.course = DayCourse::kCrosses;
    EraseRiseSetBar();
    return;
  }
  const ShownPlace place =
      ObjectPlaceAt(rec, CurrentYear, CurrentMonth, CurrentDay, CurrentHour, CurrentMinute, CurrentSecond);
  TripperPanel.ra = place.ra;
  TripperPanel.dec = place.dec;
  TripperPanel.altitude = place.altitude;
  TripperPanel.azimuth = place.azimuth;
  // The labels change with the place, since it may or may not be as seen from the site.
  SetField(kCtlTripRaLabel, RaLabelOf(place.topocentric));
  SetField(kCtlTripDecLabel, DecLabelOf(place.topocentric));
  SetField(kCtlTripRa, HMSToStr(text, TripperPanel.ra, sizeof text));
  SetField(kCtlTripDec, DMSToStr(text, TripperPanel.dec, sizeof text));
  SetField(kCtlTripAz, DMSToStr(text, TripperPanel.azimuth, sizeof text));
  SetField(kCtlTripAlt, DMSToStr(text, TripperPanel.altitude, sizeof text));
  // Rise, transit and set; the altitude at the sidereal time of transit.
  const InfoRiseSetTimes times = PanelRiseSet(rec, CurrentYear, CurrentMonth, CurrentDay);
  TripperPanel.rise = times.rise;
  TripperPanel.transit = times.transit;
  TripperPanel.set = times.set;
  TripperPanel.course = times.course;
  int th = 0, tm = 0, ts = 0;
  {
    // Brings the transit into one day before it is split into a clock time. A transit of -0.5 h
    // becomes 23.5 h, 84600 seconds, 23:30:00; one of 25.25 h becomes 1:15:00.
    double t = std::fmod(TripperPanel.transit, 24.0);
    if (t < 0) t += 24.0;
    const int secondsOfDay = static_cast<int>(t * 3600.0);
    th = secondsOfDay / 3600, tm = secondsOfDay / 60 % 60, ts = secondsOfDay % 60;
  }
  double altitudeAtTransit = 0;
  // For a fixed object the right ascension is passed as the sidereal time too, which makes the
  // hour angle 0. From latitude 50, declination 20 then gives 90 - (50 - 20) = 60 degrees. An
  // object whose place depends on the date needs the split transit time instead.
  if (PlaceIsOfDate(rec)) {
    // A body or a comet moves: its place at the transit, as the site sees it
    // (the Moon's parallax reaches a degree).
    altitudeAtTransit = ObjectPlaceAt(rec, CurrentYear, CurrentMonth, CurrentDay, th, tm, ts).altitude;
  } else {
    // On the meridian, also for an object that never rises (no transit
    // time is given for it).
    altitudeAtTransit = AltitudeDeg(rec.Ra, rec.Ra, rec.Dec, ObserverSite.Latitude);
  }
  std::snprintf(text, sizeof text, "%ld\xb0", std::lround(altitudeAtTransit));
  SetField(kCtlTripTransit, text);
  if (nightTripperForm.dialog && nightTripperForm.screenH > ScaledY(240)) {
    EraseDesign(120, 273, 100, 18);
    // The bar takes hours with the minutes as a fraction: 21:30 becomes 21.5.
    const float now = static_cast<float>(CurrentHour + CurrentMinute / 60.0);
    // The scheme's text colour, as the finder's bar: white hour labels would
    // vanish on the day scheme's white.
    DrawColoursScope colours(GetForeColor(), GetBackColor());
    DrawRiseSetBar(ScaledX(120), ScaledY(273), ScaledX(100), ScaledY(18), now, static_cast<float>(TripperPanel.rise),
                   static_cast<float>(TripperPanel.transit), static_cast<float>(TripperPanel.set), TripperPanel.course,
                   times.otherRise, times.otherSet);
  }
}

// Steps 4 to 13 of the panel for the composed record.
void FillTripperPanel(const ObjectRecord& rec, const char* name, int picture, int row) {
  char text[40];
  std::snprintf(text, sizeof text, "%.20s", name);
  SetField(kCtlTripName, text);
  TripperPanel.picture = picture;
  // Painting the list's rows leaves the draw target on the list.
  if (nightTripperForm.dialog) SetDrawWindow(nightTripperForm.dialog, plat::GetDC(nightTripperForm.dialog));
  if (nightTripperForm.dialog) {
    // The box is erased before a picture is drawn, so an object without one leaves it blank and a
    // small one has no remains around it. The picture is centred: one of 30 by 20 goes 6 to the
    // right and 11 down from the corner, at 204, 37.
    EraseDesign(198, 26, 42, 42);
    plat::Size size{};
    if (picture && BitmapSize(picture, &size))
      DrawBitmap(picture, ScaledX(198 + (42 - size.width) / 2), ScaledY(26 + (42 - size.height) / 2));
    const std::string image = ListRowPictureName(row);
    ShowPictureButton(!image.empty() && ImageExists(image.c_str(), kPictureImg));
  }
  ShowTripperPlace(rec);
  const bool body = rec.Type == kBodyType;
  MagnitudeToStr(text, rec.Magnitude, sizeof text);
  SetField(kCtlTripMag, text);
  // The constellation can be -1 and the type can come from a list file, so both are checked before
  // they index a table; out of range, the field stays empty.
  SetField(kCtlTripConstellation, rec.Constellation >= 0 && rec.Constellation < kConstellationRows
                                      ? ConstellationTable[rec.Constellation].Abbreviation
                                      : "");
  SetField(kCtlTripType, rec.Type >= 0 && rec.Type < kObjectTypes ? ObjectTypeTable[rec.Type].Code : "");
  double rating = 0;
  // The number indexes MeteorShowerTable, so catalogue and range are tested besides the type. A
  // record of the shower type from another catalogue is rated like other objects. For a shower the
  // first day replaces the magnitude written above.
  if (rec.Type == kNightTripperMeteorType && rec.Catalog == kCatMeteorShower && rec.Number >= 0 &&
      rec.Number < kMeteorShowers) {
    const MeteorShower& m = MeteorShowerTable[rec.Number];
    SetField(kCtlTripMag, DayMonthText(m.FirstDay, m.FirstMonth).c_str());
    // A peak day below 1 marks a shower without a fixed peak date.
    SetField(kCtlTripEyepiece, m.PeakDay < 1 ? "Var." : DayMonthText(m.PeakDay, m.PeakMonth).c_str());
    SetField(kCtlTripSize, DayMonthText(m.LastDay, m.LastMonth).c_str());
    // Class 2 and values not named here rate 2.0, between the 3.0 of class 1 and the 1.5 of class
    // 3.
    rating = m.Class == 1 ? 3.0 : m.Class == 3 ? 1.5 : m.Class == 4 ? 1.0 : 2.0;
  } else {
    const int aperture = GetApertureMm();
    const double focal = double(aperture) * GetFRatio();
    int best = 0;
    rating = VisibilityRating(aperture, focal, GetSkyQuality(), rec.Magnitude, rec.Size1, rec.Size2, &best);
    // The telescope's focal length divided by best gives the eyepiece: 200 mm at f/10 has 2000 mm,
    // and a best of 96 gives "20mm", the fraction dropped. A best below 1 must not reach the
    // division.
    if (best < 1)
      std::snprintf(text, sizeof text, "None");
    else
      std::snprintf(text, sizeof text, "%dmm", static_cast<int>(focal) / best);
    // The limit of this panel is truncated to one decimal.
    const double limit =
        std::trunc((5.0 * std::log10(static_cast<double>(aperture / 10)) + 7.5) * 10.0) / 10.0;
    // The integer division leaves whole centimetres: 205 mm counts as 20, and 5 log10(20) + 7.5 =
    // 14.005 is cut to 14.0. Below 10 mm the logarithm is minus infinity and no finite magnitude
    // passes. The comparisons are negated so that a magnitude or rating that is no number also
    // ends as "None" with rating 0.
    if (!(rec.Magnitude < limit) || !(rating > 0)) {
      std::snprintf(text, sizeof text, "None");
      rating = 0;
    }
    SetField(kCtlTripEyepiece, text);
    if (body)
      SetField(kCtlTripSize, MinutesSeconds(rec.Size1, "%d'%d").c_str());
    else
      SetField(kCtlTripSize, (MinutesSeconds(rec.Size1, "%d'%d") + "x" + MinutesSeconds(rec.Size2, "%d'%d")).c_str());
  }
  TripperPanel.rating = rating;
  if (nightTripperForm.dialog) {
    DrawColoursScope colours(GetForeColor(), GetBackColor());
    // The rating's word ("Very difficult") is wider than the band the rating
    // erases under its button: clear the panel's whole width right of the
    // right-ascension text first.
    plat::DC dc = plat::GetDC(nightTripperForm.dialog);
    dc.FillRect(plat::Rect::FromSize(ScaledX(176), ScaledY(83), ScaledX(64), ScaledY(16)), GetBackColor());
    ShowRatingButton(true);
    DrawDifficultyRating(nightTripperForm.dialog, kCtlTripRating, rating);
  }
  // The picture button opens the image of this row, and ShowTripperOnChart keeps the row across
  // its call to the chart.
  SelectionList.currentRow = row;
}

// Draws on the form window and keeps the result as the form's picture.
template <typename Action>
void Repaint(Action action) {
  if (!nightTripperForm.dialog) return;
  const plat::WindowId dialog = nightTripperForm.dialog;
  // Field and drawing calls that name no window work on the active form and the current draw
  // target, so both are set before the action runs.
  SetActiveForm(dialog);
  SetDrawWindow(dialog, plat::GetDC(dialog));
  action();
  // The action can close this form or lead to another one. The window then no longer belongs to
  // the form, and nothing may be drawn on it or saved from it.
  if (nightTripperForm.dialog != dialog) return;
  // The draw target is set again because the action may have painted list rows, which leaves it on
  // the list. The underline has to come before the save to be part of the kept picture.
  SetDrawWindow(dialog, plat::GetDC(dialog));
  if (plat::DC* dc = GetDrawDC()) DrawTitleUnderline(dialog, *dc);
  SaveFormOffscreen();
}

void NightTripperShowHelp() {
  ShowInfo("\x95 Use Filter to display only one type of object.\n\x95 Use Up and Down keys to browse the list.\n"
           "\x95 Use Add and Del to adjust the list,\n\x95 Use List to import several objects,",
           "\x95 Tap on the underlined field or image to get local help.");
}

void DeleteTripperRow() {
  const int row = GetListSelection(kCtlTripList);
  CurrentTripperEntry = row;
  if (row < 0 || row >= SelectionList.shownCount) return;
  const int entry = ShownSelectionEntry(row);
  if (entry < 0) return;
  // RefreshNightTripperList adds a pending selected object to the list. It is dropped first,
  // otherwise the refresh after the deletion could bring an object in.
  ClearSelectedObject();
  DeleteSelectionEntry(entry);
  NotifyChartCacheStale();
  RefreshNightTripperList();
}

void SortTripperList(bool byName) {
  SelectionListRecord& l = SelectionList;
  // The list's entries are sorted, whatever rows the filter shows.
  if (l.entryCount < 1 || l.entries.empty()) return;
  // The stored count may exceed the storage, so the smaller of the two bounds the sort and the
  // search after it.
  const int32_t n = std::min<int32_t>(l.entryCount, static_cast<int32_t>(l.entries.size()));
  // The marked row's object, which the sort moves to another row.
  const int row = nightTripperForm.dialog ? GetListSelection(kCtlTripList) : l.currentRow;
  const int marked = row >= 0 && row < l.shownCount ? ShownSelectionEntry(row) : -1;
  const bool follow = marked >= 0 && marked < n;
  // A copy, because the sort moves the entries and an index or reference would then point at
  // another object.
  const SelectionEntry kept = follow ? l.entries[static_cast<size_t>(marked)] : SelectionEntry{};
  if (byName) {
    SortSelectionByName(n);
  } else {
    // The stable sort leaves entries of equal magnitude in their earlier order: sorting by name
    // and then by magnitude lists the ties by name.
    std::stable_sort(l.entries.begin(), l.entries.begin() + n,
                     [](const SelectionEntry& a, const SelectionEntry& b) { return CompareByMagnitude(a, b) < 0; });
  }
  if (follow) {
    // The marked entry is found again by comparing its bytes. Of identical duplicates the first
    // one gets the mark. The row stored in currentRow is then selected by RefreshNightTripperList
    // below.
    const auto at = std::find_if(l.entries.begin(), l.entries.begin() + n, [&kept](const SelectionEntry& e) {
      return std::memcmp(e.bytes, kept.bytes, sizeof kept.bytes) == 0;
    });
    if (at != l.entries.begin() + n) {
      // The class filter keeps the same entries: refilter, then mark its row.
      if (l.classFilter < 0 || l.classFilter >= kFilterCount) l.classFilter = 0;
      l.shownCount = FilterSelectionList(l.classFilter, l.entries.data(), n);
      l.currentRow = FindShownSelectionRow(static_cast<int32_t>(at - l.entries.begin()));
    }
  }
  NotifyChartCacheStale();
  RefreshNightTripperList();
}

void ClearTripperList() {
  ClearSelectedObject();
  SelectionListRecord& l = SelectionList;
  // The counts alone empty the list; the vector keeps its storage, which is why code that indexes
  // it also has to check the counts.
  l.shownCount = 0;
  l.entryCount = 0;
  l.classFilter = 0;
  l.currentRow = -1;
  if (!l.entries.empty()) l.entries[0].SetObjectNumber(-1);
  NotifyChartCacheStale();
  // NightTripperOpen pushes this form onto the history when it opens again. Without the pop, the
  // history would hold the form twice and Back would lead to it once more.
  PopFormHistory();
  GotoForm(kFormNightTripper);
}

// Field help of the panel's underlined fields, as the object information gives it.
void TripperFieldHelp(int id) {
  if (CurrentTripperEntry < 0) return;
  const ObjectRecord& rec = TripperPanel.record;
  // Magnitude, eyepiece and size give no help for the shower type, since these fields can hold its
  // dates.
  const bool meteor = rec.Type == kNightTripperMeteorType;
  switch (id) {
    case kCtlTripConstellation: ShowFieldHelp(0, rec); break;
    case kCtlTripType: ShowFieldHelp(1, rec); break;
    case kCtlTripMag: if (!meteor) ShowFieldHelp(11, rec); break;
    case kCtlTripEyepiece: if (!meteor) ShowFieldHelp(16, rec); break;
    case kCtlTripSize: if (!meteor) ShowFieldHelp(17, rec); break;
    case kCtlTripTransit: ShowFieldHelp(9, rec); break;
    case kCtlTripRa: ShowFieldHelp(12, rec); break;
    case kCtlTripDec: ShowFieldHelp(13, rec); break;
    case kCtlTripAz: ShowFieldHelp(14, rec); break;
    case kCtlTripAlt: ShowFieldHelp(15, rec); break;
  }
}

// The row the user picks (a tap, Up or Down) is the object the chart opened
// next takes, as the chart button hands it: a list built before (its first
// entry handed) gives way to it.
void HandPickedEntry() {
  if (CurrentTripperEntry >= 0 && InfoServices().handChartEntry) InfoServices().handChartEntry(CurrentTripperEntry);
}

// Serves the buttons, a tap on a list row, and the OK command, which the form procedure passes on
// as Back. An id without a case does nothing.
void TripperCommand(int id) {
  switch (id) {
    case kCtlTripHelp: NightTripperShowHelp(); break;
    case kCtlTripBack:
      ClearSelectedObject();
      ReturnToPreviousForm();
      break;
    case kCtlTripAdd: OpenFinder(kFormNightTripper, -1); break;
    case kCtlTripDel: Repaint(DeleteTripperRow); break;
    case kCtlTripList:
      // The panel must be filled first: ShowTripperEntry sets the entry that HandPickedEntry
      // passes on.
      Repaint(ShowTripperEntry);
      HandPickedEntry();
      break;
    case kCtlTripSortName: Repaint([] { SortTripperList(true); }); break;
    case kCtlTripSortMag: Repaint([] { SortTripperList(false); }); break;
    case kCtlTripPicture: {
      const std::string image = ListRowPictureName(SelectionList.currentRow);
      int w = 240, h = 320;
      GetScreenSize(&w, &h);
      ShowImage(image.c_str(), 0, 0, w, h, 1, kPictureImg);
      // The image is given the whole screen, so the form is invalidated to be painted again
      // afterwards.
      if (nightTripperForm.dialog) plat::InvalidateRect(nightTripperForm.dialog, nullptr, true);
      break;
    }
    case kCtlTripChart: ShowTripperOnChart(); break;
    case kCtlTripCriteria: OpenTripperCriteria(); break;
    case kCtlTripGoto: GotoTripperEntry(); break;
    case kCtlTripListManager:
      SetListManagerMode(0);
      GotoForm(kFormListManager);
      break;
    case kCtlTripSlideShow:
      ShowTripperPictures();
      if (nightTripperForm.dialog) plat::InvalidateRect(nightTripperForm.dialog, nullptr, true);
      break;
    case kCtlTripTrash: ClearTripperList(); break;
  }
}

// Up and Down step through the rows as a tap on the next row would, one a
// step as long as the key is held.
int TripperKey(int key) {
  // The result 0 tells the form procedure that the key was not used; Up and Down return 1 even
  // when no row changes.
  if (key != kKeyUp && key != kKeyDown) return 0;
  KeyRepeat repeat(key);
  do {
    const int rows = SelectionList.shownCount;
    // Tested at each step, because showing an entry can close the form or change the number of
    // rows while the key is held.
    if (!nightTripperForm.dialog || rows < 1) return 1;
    int row = GetListSelection(kCtlTripList);
    // With no row marked, both keys go to the first row.
    row = row < 0 ? 0 : row + (key == kKeyDown ? 1 : -1);
    // In a do-while loop continue goes to the repeat.Again() test, so a key held at the end of the
    // list keeps waiting for its release instead of looping without a pause.
    if (row < 0 || row >= rows) continue;  // past an end: nothing changes
    SetListSelection(kCtlTripList, row);
    MakeListRowVisible(plat::GetDialogItem(nightTripperForm.dialog, kCtlTripList), row);
    Repaint(ShowTripperEntry);
    HandPickedEntry();
  } while (repeat.Again());
  return 1;
}

void NightTripperOpen() {
  PushFormHistory(kFormNightTripper);
  if (InfoServices().selectSymbolBitmaps) InfoServices().selectSymbolBitmaps(Night() ? 0 : 1);
  // The size has to be known before the refresh, which shows an entry and decides by screenH
  // whether to draw the rise-and-set bar.
  GetScreenSize(&nightTripperForm.screenW, &nightTripperForm.screenH);
  RefreshNightTripperList();
}

// Fits the controls to the client area. The help button follows the right edge, the list grows in
// height, and the lower buttons move down, four of them to the right as well. The moves are
// relative, so a second call with the same size would shift the controls again; the paint message
// calls this while justOpened is set.
void NightTripperRelayout(plat::WindowId dialog, int width, int height) {
  int dx = 0, dy = 0;
  if (LayoutOffset(dialog, width, height, &dx, &dy)) {
    MoveControlBy(dialog, kCtlTripHelp, dx, 0, 0, 0);
    MoveControlBy(dialog, kCtlTripList, 0, 0, 0, dy);
    for (int id : {kCtlTripBack, kCtlTripChart, kCtlTripGoto, kCtlTripSortName, kCtlTripSortMag})
      MoveControlBy(dialog, id, 0, dy, 0, 0);
    for (int id : {kCtlTripListManager, kCtlTripTrash, kCtlTripCriteria, kCtlTripSlideShow})
      MoveControlBy(dialog, id, dx, dy, 0, 0);
  }
  for (int id : kShownAfterLayout) ShowControl(dialog, id, 1);
  // The limit scales with the display: at a vertical scale of 2 it is 480 pixels. On a lower form
  // the eyepiece and transit rows are hidden.
  const bool tall = height > static_cast<int>(240 * DisplayScaleY);
  for (int id : kTallRows) ShowControl(dialog, id, tall ? 1 : 0);
}

// Frees the controls while the window still exists and then forgets it. The handle is cleared just
// when it is this window's, so closing an older window leaves a newer form alone.
void NightTripperClose(plat::WindowId dialog) {
  for (int id : kAllFields) FreeControl(dialog, id);
  for (int id : kLabels) FreeControl(dialog, id);
  for (int id : kIconButtons) FreeControl(dialog, id);
  for (int id : {kCtlTripTitle, kCtlTripFilter, kCtlTripList}) FreeControl(dialog, id);
  nightTripperForm.justOpened = 1;
  if (nightTripperForm.dialog == dialog) nightTripperForm.dialog = 0;
}

// Creates the controls and leaves them without list data. Layout, history and the first refresh
// wait for the first paint, which has the client size and hands NightTripperOpen to PaintForm.
void NightTripperInit(plat::WindowId dialog) {
  InitFormDialog(dialog);
  plat::SetWindowText(dialog, kNightTripperTitle);
  InitTitle(dialog, kCtlTripTitle, kNightTripperTitle);
  nightTripperForm.dialog = dialog;
  for (int i = kFilterCount - 1; i >= 0; --i) AddListItem(dialog, kCtlTripFilterList, kFilterRows[i]);
  InitPopup(dialog, kCtlTripFilter, kCtlTripFilterList, kFilterCount, -1, 0);
  for (int id : kAllFields) InitField(dialog, id, 0);
  for (int id : kLabels) InitLabel(dialog, id);
  // Night mode selects other bitmaps for the rating, chart and goto buttons. They are chosen here
  // once, so a change of mode shows when the form is created again.
  const bool night = Night();
  InitButtonIcon(dialog, kCtlTripHelp, kBmpInfo, 1, kGreenKey);
  InitButtonIcon(dialog, kCtlTripPicture, kBmpTripPicture, 1, kNightTripperWhiteKey);
  InitButtonIcon(dialog, kCtlTripRating, night ? kBmpTripRatingNight : kBmpTripRatingDay, 1, kNightTripperWhiteKey);
  InitButtonIcon(dialog, kCtlTripBack, kBmpTripBack, 1, kNightTripperBlackKey);
  InitButtonIcon(dialog, kCtlTripChart, night ? kBmpTripChartNight : kBmpTripChart, !night, kNightTripperWhiteKey);
  InitButtonIcon(dialog, kCtlTripGoto, night ? kBmpTripGotoNight : kBmpTripGoto, !night, kNightTripperWhiteKey);
  InitButtonIcon(dialog, kCtlTripListManager, kBmpTripListManager, 0, kNightTripperBlackKey);
  InitButtonIcon(dialog, kCtlTripCriteria, kBmpTripCriteria, 1, kNightTripperBlackKey);
  InitButtonIcon(dialog, kCtlTripSlideShow, kBmpTripSlideShow, 1, kNightTripperBlackKey);
  InitButtonIcon(dialog, kCtlTripTrash, kBmpTripTrash, 1, kNightTripperBlackKey);
  InitList(dialog, kCtlTripList, 0, -1, 1);
  nightTripperForm.justOpened = 1;
}

}  // namespace

void ClearTripperPanel() {
  for (int id : kAllFields) SetField(id, "");
}

void RefreshNightTripperList() {
  SelectionListRecord& l = SelectionList;
  int added = -1;  // the entry of an object brought from another form
  if (HasSelectedObject()) {
    AddSelectedToChartList();
    // The row is turned into an entry index before the filter runs again, because the index
    // outlasts the filter and the row does not.
    if (l.currentRow >= 0) added = ShownSelectionEntry(l.currentRow);
    // Cleared once it is in the list, so that the next refresh does not add it a second time.
    ClearSelectedObject();
  }
  if (l.classFilter < 0 || l.classFilter >= kFilterCount) l.classFilter = 0;
  SetPopupList(kCtlTripFilter, kCtlTripFilterList, l.classFilter);
  const int32_t n = std::min<int32_t>(l.entryCount, static_cast<int32_t>(l.entries.size()));
  l.shownCount = l.entries.empty() ? 0 : FilterSelectionList(l.classFilter, l.entries.data(), n);
  // The filtered rows are others than the rows it was added at.
  if (added >= 0) l.currentRow = FindShownSelectionRow(added);
  // The control gets its new row count before a row is marked, so the marked row lies within it.
  if (nightTripperForm.dialog) SetListItemCount(plat::GetDialogItem(nightTripperForm.dialog, kCtlTripList), l.shownCount);
  // An empty view also ends at row 0. Nothing is marked then, and ShowTripperEntry rejects the row
  // against shownCount and clears the panel.
  if (l.currentRow < 0 || l.currentRow >= l.shownCount) l.currentRow = 0;
  if (nightTripperForm.dialog && l.shownCount > 0) {
    SetListSelection(kCtlTripList, l.currentRow);
    MakeListRowVisible(plat::GetDialogItem(nightTripperForm.dialog, kCtlTripList), l.currentRow);
  }
  ShowTripperEntry();
}

void ShowTripperEntry() {
  TripperShowsSun = 0;
  // Without a window the stored row takes the place of the control's selection. A row outside the
  // filtered view becomes entry -1, handled below like an empty list.
  const int row = nightTripperForm.dialog ? GetListSelection(kCtlTripList) : SelectionList.currentRow;
  const int entry = row >= 0 && row < SelectionList.shownCount ? ShownSelectionEntry(row) : -1;
  if (nightTripperForm.dialog) {
    // Takes the filter back from the popup's list, so the stored filter agrees with what the user
    // sees.
    const int filter = GetListSelection(kCtlTripFilterList);
    if (filter >= 0 && filter < kFilterCount) SelectionList.classFilter = filter;
  }
  // Besides the fields, the picture, both buttons and the bar have to go, since they are drawn on
  // the form and would otherwise show the previous object.
  if (entry < 0 || static_cast<size_t>(entry) >= SelectionList.entries.size()) {
    ClearTripperPanel();
    CurrentTripperEntry = -1;
    TripperPanel.entry = -1;
    if (nightTripperForm.dialog) {
      EraseDesign(198, 26, 42, 42);
      ShowPictureButton(false);
      ShowRatingButton(false);
      EraseRiseSetBar();
    }
    return;
  }
  CurrentTripperEntry = entry;
  TripperPanel.entry = entry;
  const SelectionEntry& e = SelectionList.entries[static_cast<size_t>(entry)];
  // A shower's dates stand where a magnitude goes; a user's own line of the
  // shower type has none.
  SetLabels(e.TypeIndex() == kNightTripperMeteorType && !EntryIsOwnLine(e));
  // The list's date and time become the program's (the device clock while
  // no criteria date is set).
  if (SelectionCriteria.Year == 0) {
    int y, mo, d, h, mi, s;
    GetLocalDateTime(&y, &mo, &d, &h, &mi, &s);
    SetCurrentDateTime(y, mo, d, h, mi, s);
  } else {
    const SelectionCriteriaRecord& c = SelectionCriteria;
    SetCurrentDateTime(c.Year, c.Month, c.Day, c.Hour, c.Minute, 0);
  }
  char name[48];
  int picture = 0;
  // The date and time must be set by now, because the composing and the panel compute with them.
  // TripperShowsSun is copied afterwards, as the call may change it.
  ComposeTripperRecord(e, &TripperPanel.record, name, sizeof name, &picture);
  TripperPanel.showsSun = TripperShowsSun;
  FillTripperPanel(TripperPanel.record, name, picture, row);
}

void DrawTripperRow(int16_t row, Rect* bounds, int /*selected*/) {
  // A row beyond the filtered view, or an entry beyond the storage, is left unpainted.
  if (!bounds || row < 0 || row >= SelectionList.shownCount) return;
  const int entry = ShownSelectionEntry(row);
  if (entry < 0 || static_cast<size_t>(entry) >= SelectionList.entries.size()) return;
  const SelectionEntry& e = SelectionList.entries[static_cast<size_t>(entry)];
  const ObjectInfoServices& services = InfoServices();
  const int left = bounds->x, top = bounds->y;
  // The symbol type decides the drawing, and both drawing hooks may be unset. The star sprite gets
  // the tenths of a magnitude shifted right by 4, so 35, magnitude 3.5, becomes 2.
  if (EntrySymbolType(e) == kStarType) {
    if (services.drawStarSprite)
      services.drawStarSprite(4, e.Magnitude10() >> 4, e.ClassCode(), left + static_cast<int>(5 * DisplayScaleX),
                              top + static_cast<int>(6 * DisplayScaleY));
  } else if (services.drawObjectSymbol) {
    services.drawObjectSymbol(EntrySymbolType(e), e.ObjectNumber(), 0, left + static_cast<int>(8 * DisplayScaleX),
                              top + static_cast<int>(8 * DisplayScaleX));
  }
  const int x = left + static_cast<int>(18 * DisplayScaleX);
  // The transparency flag is shared drawing state; it is kept here and put back after the name is
  // drawn.
  const int transparent = TransparentTextFlag;
  SetTransparentText(1);
  // A star under an HR number has its name drawn by the hook. A user's own line keeps the name
  // stored with it, even if it carries that catalogue code.
  if (e.CatalogCode() == kCatHr && !EntryIsOwnLine(e) && services.brightStarName) {
    services.brightStarName(e.ObjectNumber(), x, top, 0);
  } else {
    char name[16];
    std::snprintf(name, sizeof name, "%.14s", e.Name());
    DrawTextAt(name, static_cast<int>(std::strlen(name)), x, top);
  }
  SetTransparentText(transparent);
}

void ShowTripperOnChart() {
  if (CurrentTripperEntry < 0) return;
  // A damaged place has no position for the chart to turn to, so the command ends before anything
  // is handed over.
  if (!std::isfinite(TripperPanel.record.Ra) || !std::isfinite(TripperPanel.record.Dec)) return;
  ClearSelectedObject();
  const ObjectRecord rec = TripperPanel.record;
  const ObjectInfoServices& services = InfoServices();
  int y, mo, d, h, mi;
  TripperDateTime(&y, &mo, &d, &h, &mi);
  // The row is kept over the call and put back after it, so the list stays at the object the user
  // chose.
  const int32_t row = SelectionList.currentRow;
  if (services.setChartTimeAndTarget) services.setChartTimeAndTarget(&rec, y, mo, d, h, mi);
  SelectionList.currentRow = row;
  // The chart takes the panel's entry (an index of the list, not a row),
  // also when it opens later from elsewhere.
  if (services.handChartEntry) services.handChartEntry(CurrentTripperEntry);
  const int mode = Preferences.ChartType;
  // Chart types 2 and 4 open without the horizon test. For the others the altitude is taken at the
  // list's date and time, the same moment the chart was given.
  if (mode != 2 && mode != 4 && TripperAltitude(rec) < 0) {
    // A nonzero answer leaves the chart type alone and stays on this form, though the time, target
    // and entry have been handed over by then.
    if (AskYesNo("This object is below horizon and will not be displayed in your current chart.\n\n",
                 "Do you want to change your chart to see it?") != 0)
      return;
    // After a yes the type becomes 2, and the cached chart is dropped because it was made for the
    // former type.
    Preferences.ChartType = 2;
    if (services.updateCurrentTime) services.updateCurrentTime(1);
    if (services.invalidateChartCache) services.invalidateChartCache();
  }
  GotoForm(kFormSkyChart);
}

void OpenTripperCriteria() {
  ClearSelectedObject();
  // NightTripperOpen pushed this form onto the history; it is taken off before the criteria form
  // opens.
  PopFormHistory();
  GotoForm(kFormSelectionCriteria);
}

void GotoTripperEntry() {
  if (CurrentTripperEntry < 0) return;
  GotoPlace g{};
  // The call decides whether the telescope may go there and supplies the place and mode passed to
  // scopeGoto below.
  if (!GotoAllowedNow(TripperPanel.record, &g)) return;
  // The flag dates from the composing of the shown panel, so it belongs to the same object as
  // TripperPanel.record.
  if (TripperShowsSun == 1) {
    ShowInfo("Sorry, GoTo to Sun is disabled.", "");
    return;
  }
  if (InfoServices().scopeGoto) InfoServices().scopeGoto(g.ra, g.dec, g.mode);
}

void ShowTripperPictures() {
  // The slide show starts at SelectionList.currentRow, so the row marked in the control is stored
  // there first; with no mark the stored row stands.
  const int row = GetListSelection(kCtlTripList);
  if (row >= 0) SelectionList.currentRow = row;
  // The slide show starts at the marked row: with none from there on, say so.
  const SelectionListRecord& l = SelectionList;
  // From row 0 the search covers the whole list, so the message speaks of the list; from a later
  // row it speaks of the rest. An empty list gives no message.
  const bool fromRow = l.currentRow > 0 && l.currentRow < l.shownCount;
  if (!BrowseListPictures() && l.shownCount > 0)
    ShowInfo(fromRow ? "Sorry, no picture was found from this row on." : "Sorry, no picture was found for this list.",
             "");
}

intptr_t NightTripperFormProc(plat::WindowId dialog, uint32_t message, uintptr_t wparam, intptr_t lparam) {
  namespace msg = plat::msg;
  switch (message) {
    case msg::kInitDialog:
      NightTripperInit(dialog);
      return 1;
    case msg::kPaint:
      // The layout comes before PaintForm, which gets NightTripperOpen and with it the first
      // refresh; the controls then have their final places when the panel is drawn.
      if (nightTripperForm.justOpened) {
        const plat::Rect client = plat::GetClientRect(dialog);
        NightTripperRelayout(dialog, client.width(), client.height());
      }
      PaintForm(dialog, NightTripperOpen, &nightTripperForm.justOpened, ScaledY(22), 1);
      return 1;
    // Answered as done, which keeps the background from being wiped before PaintForm draws.
    case msg::kEraseBackground: return 1;
    case msg::kActivate:
      HandleFormActivate(dialog, wparam, lparam, &nightTripperForm.activation, nightTripperForm.justOpened);
      return 0;
    case msg::kDrawItem: {
      auto* record = reinterpret_cast<plat::DrawItemRecord*>(lparam);
      if (!record || record->controlId != kCtlTripList) return 0;
      DrawListItem(dialog, record, DrawTripperRow);
      return 1;
    }
    case msg::kKeyDown:
      // The list's own key handling goes first; Up and Down reach TripperKey when it leaves the
      // key unused.
      if (WalkListByKey(dialog, kCtlTripList, message, wparam)) return 1;
      return TripperKey(static_cast<int>(wparam));
    case msg::kChar: return WalkListByKey(dialog, kCtlTripList, message, wparam);
    case msg::kNotify: return AnswerRowName(lparam, kCtlTripList, ShownSelectionName);
    case kMsgFieldTapped:
      TripperFieldHelp(static_cast<int>(wparam));
      return 1;
    case msg::kCommand: {
      const int id = plat::CommandId(wparam);
      const int code = plat::CommandCode(wparam);
      if (id == kCmdCloseForm) {
        NightTripperClose(dialog);
        CloseForm(static_cast<int>(kFormNightTripper));
        return 1;
      }
      // The popup reports a choice under its own id, with the id of its list as the code. The
      // list's direct command, further down, is answered without action, so a choice refreshes the
      // form once.
      if (id == kCtlTripFilter && code == kCtlTripFilterList) {
        const int row = GetListSelection(kCtlTripFilterList);
        if (row >= 0 && row < kFilterCount) {
          SelectionList.classFilter = row;
          // The filter is stored before the refresh, which sets the popup from it and filters the
          // entries by it.
          Repaint(RefreshNightTripperList);
        }
        return 1;
      }
      if (id == plat::kIdOk) {
        TripperCommand(kCtlTripBack);
        return 1;
      }
      if (id == kCtlTripFilterList) return 1;
      TripperCommand(id);
      return 1;
    }
    case msg::kClose:
      NightTripperClose(dialog);
      return 0;
    // Also covers a window destroyed without a close message: the handle is cleared so that later
    // panel calls do not draw on it.
    case msg::kDestroy:
      if (nightTripperForm.dialog == dialog) nightTripperForm.dialog = 0;
      return 0;
  }
  return 0;
}
