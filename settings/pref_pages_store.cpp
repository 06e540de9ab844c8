// Loading and storing the six preference pages: each control and the
// Preferences word it edits.
#include <cctype>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <string>

#include "catalog/catalog_files.h"
#include "catalog/catalog_set.h"
#include "catalog/constellation_lines.h"
#include "catalog/eyepiece_popup.h"
#include "catalog/selection_list.h"
#include "skyview/chart_buffers.h"
#include "skyview/star_layers.h"
#include "skyview/chart_colours.h"
#include "skyview/chart_time.h"
#include "services/mode_icon.h"
#include "compute/number_text.h"
#include "platform/color.h"
#include "platform/controls.h"
#include "platform/core/info.h"
#include "platform/dialog.h"
#include "records/preferences.h"
#include "records/settings_file.h"
#include "resources/preference_pages.h"
#include "services/serial_port.h"
#include "settings/pref_pages.h"
#include "shell/color_scheme.h"
#include "shell/fields.h"
#include "shell/form_state.h"
#include "shell/popups.h"

namespace {

// Turns a field into its index among the record's 4-byte words: a field at byte 12 is word 3. It
// holds only for fields that start on a 4-byte boundary.
#define PREF_WORD(field) static_cast<int>(offsetof(PreferencesRecord, field) / 4)

using Bind = PrefBindKind;
using Binding = PrefBinding;

// These are the first words of three arrays in the record; adding the zoom level gives the
// element. The star limits use five of them, the object limits and the views ten each.
constexpr int kStarWord = PREF_WORD(StarLimit), kObjectWord = PREF_WORD(ObjectLimit),
              kViewWord = PREF_WORD(ZoomView);

// The object popups of page 4 by zoom level.
constexpr int kObjectTriggers[10] = {1660, 1658, 1656, 1652, 1654, 1638, 1640, 1642, 1644, 1646};

// Ties a control to its word for LoadBindings and StoreBindings. The object triggers come from
// kObjectTriggers because their ids do not follow the zoom order: level 3 is 1652, level 4 is 1654
// and level 5 is 1638.
constexpr Binding kBindings[] = {
    {1, Bind::kPopup, 1409, PREF_WORD(ScopeDrive)},
    {1, Bind::kPopup, 1396, PREF_WORD(Connection)},
    {1, Bind::kPopup, 1407, PREF_WORD(ScopePort)},
    {1, Bind::kPopup, 1401, PREF_WORD(GpsPort)},
    {1, Bind::kPopup, 1428, PREF_WORD(CameraPort)},
    {1, Bind::kPopup, 1413, PREF_WORD(Correction)},
    {1, Bind::kPopup, 1415, PREF_WORD(AlignMethod)},
    {1, Bind::kPopup, 1417, PREF_WORD(Horizon)},
    {2, Bind::kPopup, 1431, PREF_WORD(Experience)},
    {2, Bind::kPopup, 1433, PREF_WORD(Age)},
    {2, Bind::kPopup, 1435, PREF_WORD(Vision)},
    {2, Bind::kPopup, 1437, PREF_WORD(Diameter)},
    {2, Bind::kPopup, 1439, PREF_WORD(FRatio)},
    {2, Bind::kPopup, 1411, PREF_WORD(MountType)},
    {2, Bind::kPopup, 1441, PREF_WORD(MaxSelectedItems)},
    {2, Bind::kPopup, 1443, PREF_WORD(TimeUpdate)},
    {2, Bind::kPopup, 1445, PREF_WORD(NightMode)},
    {3, Bind::kPopup, 1451, PREF_WORD(StarColor)},
    {3, Bind::kPopup, 1453, PREF_WORD(Background)},
    {3, Bind::kPopup, 1455, PREF_WORD(LineColor)},
    {3, Bind::kPopup, 1457, PREF_WORD(StarsShown)},
    {3, Bind::kPopup, 1472, PREF_WORD(CardCatalog)},
    {3, Bind::kPopup, 1464, PREF_WORD(ConstLineStyle)},
    {3, Bind::kPopup, 1467, PREF_WORD(Eyepiece)},
    {3, Bind::kPopup, 1480, PREF_WORD(ChartType)},
    {3, Bind::kPopup, 1474, PREF_WORD(FontSize)},
    {3, Bind::kPopup, 1459, PREF_WORD(TimeStep)},
    {3, Bind::kPopup, 1398, PREF_WORD(Cursor)},
    {4, Bind::kPopup, 1624, kStarWord + 0},
    {4, Bind::kPopup, 1626, kStarWord + 1},
    {4, Bind::kPopup, 1628, kStarWord + 2},
    {4, Bind::kPopup, 1630, kStarWord + 3},
    {4, Bind::kPopup, 1632, kStarWord + 4},
    {4, Bind::kPopup, kObjectTriggers[0], kObjectWord + 0},
    {4, Bind::kPopup, kObjectTriggers[1], kObjectWord + 1},
    {4, Bind::kPopup, kObjectTriggers[2], kObjectWord + 2},
    {4, Bind::kPopup, kObjectTriggers[3], kObjectWord + 3},
    {4, Bind::kPopup, kObjectTriggers[4], kObjectWord + 4},
    {4, Bind::kPopup, kObjectTriggers[5], kObjectWord + 5},
    {4, Bind::kPopup, kObjectTriggers[6], kObjectWord + 6},
    {4, Bind::kPopup, kObjectTriggers[7], kObjectWord + 7},
    {4, Bind::kPopup, kObjectTriggers[8], kObjectWord + 8},
    {4, Bind::kPopup, kObjectTriggers[9], kObjectWord + 9},
    {4, Bind::kPopup, 1662, kViewWord + 0},
    {4, Bind::kPopup, 1664, kViewWord + 1},
    {4, Bind::kPopup, 1666, kViewWord + 2},
    {4, Bind::kPopup, 1668, kViewWord + 3},
    {4, Bind::kPopup, 1670, kViewWord + 4},
    {4, Bind::kPopup, 1672, kViewWord + 5},
    {4, Bind::kPopup, 1674, kViewWord + 6},
    {4, Bind::kPopup, 1676, kViewWord + 7},
    {4, Bind::kPopup, 1678, kViewWord + 8},
    {4, Bind::kPopup, 1680, kViewWord + 9},
    {5, Bind::kCheck, 1510, PREF_WORD(ConstNames)},
    {5, Bind::kCheck, 1524, PREF_WORD(ConstLines)},
    {5, Bind::kCheck, 1512, PREF_WORD(ObjNames)},
    {5, Bind::kCheck, 1341, PREF_WORD(ObjDrilldown)},
    {5, Bind::kCheck, 1515, PREF_WORD(StarsLegend)},
    {5, Bind::kCheck, 1511, PREF_WORD(StarsSymbols)},
    {5, Bind::kCheck, 1531, PREF_WORD(Ecliptic)},
    {5, Bind::kCheck, 1514, PREF_WORD(Telrad)},
    {5, Bind::kCheck, 1527, PREF_WORD(MoreStars)},
    {5, Bind::kCheck, 1335, PREF_WORD(ShowGrid)},
    {5, Bind::kCheck, 1522, PREF_WORD(FovEyepiece)},
    {5, Bind::kCheck, 1513, PREF_WORD(FovCcd)},
    {5, Bind::kCheck, 1530, PREF_WORD(AltAzGrid)},
    {5, Bind::kCheck, 1516, PREF_WORD(HideGrid)},
    {5, Bind::kCheck, 1508, PREF_WORD(HideToolBar)},
    {5, Bind::kCheck, 1342, PREF_WORD(HideInfoBar)},
    {5, Bind::kCheck, 1343, PREF_WORD(HideCompass)},
    {5, Bind::kCheck, 1528, PREF_WORD(MoreObjects)},
    {5, Bind::kCheck, 1336, PREF_WORD(StarsAsPixel)},
    {6, Bind::kPopup, 1497, PREF_WORD(DeltaTFormula)},
    {6, Bind::kPopup, 1403, PREF_WORD(RaFormat)},
    {6, Bind::kPopup, 1405, PREF_WORD(DecFormat)},
};
#undef PREF_WORD  // a file's macro ends with it (the unity build)

// Words a page stores with a side effect of its own, not by the plain loop.
bool StoredApart(int id) {
  // These controls are still loaded through kBindings. On page 2 the plain loop must pass them
  // over, or Preferences would already hold the new value when PrefPage2Save compares, and the
  // side effect would not run.
  switch (id) {
    case 1441: case 1445:                                  // page 2: selection list, night colours
    case 1453: case 1472: case 1464: case 1480:            // page 3: sprites, star file, figures, time
    case 1662: case 1664: case 1666: case 1668: case 1670:  // page 4: Views store when chosen
    case 1672: case 1674: case 1676: case 1678: case 1680:
      return true;
  }
  return false;
}

// The entry limits count the terminator, as EditFieldDialog takes them: one
// more than the longest accepted text ("-32127", "2.25", "359.99", "65.150").
constexpr FieldRange kFieldRanges[] = {
    {1419, "Az:", 7, -32127, 32127, true, "Encoder steps: -32127 to 32127 (0 = not set)."},
    {1420, "Alt:", 7, -32127, 32127, true, "Encoder steps: -32127 to 32127 (0 = not set)."},
    {1532, "Telrad 1:", 5, 0, 30, false, "Telrad radius: 0 to 30\xB0."},
    {1533, "Telrad 2:", 5, 0, 30, false, "Telrad radius: 0 to 30\xB0."},
    {1534, "Telrad 3:", 5, 0, 30, false, "Telrad radius: 0 to 30\xB0."},
    {1477, "GRS Long.:", 7, 0, 360, false, "GRS longitude: 0 to 360\xB0."},
    {1478, "DeltaT", 7, 40, 200, false, "Current DeltaT: 40 to 200 s."},
};

// The loaders and savers work on the active form, so they must run while their own page is the
// active one.
plat::WindowId Page() { return GetActiveForm(); }

// The list's chosen row; the fallback when none is chosen.
int Row(int trigger, int fallback) {
  // Callers know the trigger, but the selection lives in the list, whose id is found only in the
  // layouts; hence the search through the pages.
  const PrefItem* item = nullptr;
  for (const PrefPageLayout& p : PreferencePageLayouts())
    if ((item = FindPrefItem(p, trigger))) break;
  if (!item) return fallback;
  const int row = GetListSelection(item->listId);
  // Row 0 is a valid choice; only a negative selection means none.
  return row >= 0 ? row : fallback;
}

void LoadBindings(int page) {
  for (const Binding& b : kBindings) {
    if (b.page != page) continue;
    // The word is used as it stands: as the row to select for a popup, and as on or off for a
    // check box, where any nonzero value ticks it.
    const int value = GetPreferencesWord(b.word);
    if (b.kind == Bind::kCheck) {
      plat::SetButtonCheck(plat::GetDialogItem(Page(), b.id), value ? plat::ctl::kChecked : plat::ctl::kUnchecked);
      continue;
    }
    // The first layout that holds the trigger supplies the list id. A binding without a layout
    // item is passed over silently.
    for (const PrefPageLayout& p : PreferencePageLayouts())
      if (const PrefItem* item = FindPrefItem(p, b.id)) {
        SetPopupList(b.id, item->listId, value);
        break;
      }
  }
}

void StoreBindings(int page) {
  for (const Binding& b : kBindings) {
    if (b.page != page || StoredApart(b.id)) continue;
    // A popup without a chosen row writes its own stored word back, so nothing changes. A check
    // box always gives exactly 0 or 1.
    if (b.kind == Bind::kCheck)
      SetPreferencesWord(b.word, plat::IsButtonChecked(plat::GetDialogItem(Page(), b.id)) ? 1 : 0);
    else
      SetPreferencesWord(b.word, Row(b.id, GetPreferencesWord(b.word)));
  }
}

// A field's value when its text is in range; otherwise the stored one.
double FieldValue(int id, double stored) {
  const FieldRange* range = FindFieldRange(id);
  char text[kGetFieldMaxSize] = "";
  GetField(id, text, sizeof text);
  // Seeded with the stored value, so an unknown field, an empty text or one out of range changes
  // nothing at saving.
  double value = stored;
  if (range && ParseFieldValue(*range, text, &value)) return value;
  return stored;
}

void ShowFixed(int id, double value, int decimals, size_t width) {
  char text[32];
  DoubleToStr(text, value, decimals, sizeof text);
  // The text is cut, not rounded again: "123.456" at width 6 becomes "123.45". The width must stay
  // below the 32 bytes of the buffer.
  if (std::char_traits<char>::length(text) > width) text[width] = '\0';
  SetField(id, text);
}

void WriteSettings() { WritePreferencesFile(); }

}  // namespace

// May stay null; PrefPage1Save checks it before calling.
void (*PrefsEncoderSyncReset)() = nullptr;

void WritePreferencesFile() {
  // Done before the save, so that the port devices are settled by the time the settings are
  // written.
  StorePortPaths();  // the device of each chosen port row
  std::string error;
  // A failed write is only reported. The new values stay in Preferences, and the page's save does
  // not learn of the failure.
  if (!SavePreferences(&error)) ShowInfo("The settings could not be saved.", error);
}

std::span<const PrefBinding> PreferenceBindings() { return kBindings; }

const FieldRange* FindFieldRange(int fieldId) {
  for (const FieldRange& r : kFieldRanges)
    if (r.id == fieldId) return &r;
  // Null tells EditPageField to ignore the tap and FieldValue to keep the stored value.
  return nullptr;
}

// Accepts optional spaces, one sign, digits and a fraction after a point or a comma, then spaces
// up to the end. `value` is written only on success, which lets callers preset it with a fallback.
bool ParseFieldValue(const FieldRange& range, const char* text, double* value) {
  if (!text) return false;
  const char* p = text;
  while (*p == ' ') ++p;
  // Conversion starts here, at the sign, after the leading spaces.
  const char* start = p;
  if (*p == '-' || *p == '+') ++p;
  int digits = 0, fraction = 0;
  while (std::isdigit(static_cast<unsigned char>(*p))) ++p, ++digits;
  if (*p == '.' || *p == ',') {
    ++p;
    while (std::isdigit(static_cast<unsigned char>(*p))) ++p, ++fraction;
    // A whole-number field refuses the separator itself, so "12." fails as well as "12.5".
    if (range.integer) return false;
  }
  while (*p == ' ') ++p;
  // Anything left over refuses the text, as in "12a", and so does a text without a digit, such as
  // "", "-" or ".".
  if (*p != '\0' || digits + fraction == 0) return false;
  const double v = range.integer ? static_cast<double>(StrToInt(start)) : StrToDouble(start);
  // A whole number of seven or more digits is refused by its length, whatever StrToInt made of it.
  // Leading zeros count, so "0000012" is refused too.
  if (range.integer && digits > 6) return false;
  // Both limits are accepted values. The negated form also refuses a NaN, for which every
  // comparison is false.
  if (!(v >= range.low && v <= range.high)) return false;
  *value = v;
  return true;
}

// The numbers are rows of the drive popup, as kept in ScopeDrive. Page 1 asks this both to show
// the encoder fields and to save them, so the two agree.
bool DriveHasEncoderSteps(int drive) {
  switch (drive) {
    case 1: case 3: case 4: case 11: case 12: case 16: return true;
  }
  return false;
}

// --- page 1

void PrefPage1Init() {
  LoadBindings(1);
  const plat::WindowId page = Page();
  // Goes by the stored drive, not the row in the list; PrefsCommand therefore stores a new drive
  // before it calls this.
  const bool encoders = DriveHasEncoderSteps(Preferences.ScopeDrive);
  char az[16] = "", alt[16] = "";
  // For other drives both texts stay empty, so no old step counts remain in the hidden fields.
  if (encoders) {
    std::snprintf(az, sizeof az, "%ld", static_cast<long>(Preferences.EncoderAzSteps));
    std::snprintf(alt, sizeof alt, "%ld", static_cast<long>(Preferences.EncoderAltSteps));
  }
  SetField(1427, encoders ? "Encoder Step" : "");
  SetField(1495, encoders ? "Az:" : "");
  SetField(1496, encoders ? "Alt:" : "");
  SetField(1419, az);
  SetField(1420, alt);
  // The visibility set here is what PrefPage1Save checks before it reads the fields.
  for (int id : {1427, 1495, 1496, 1419, 1420}) ShowControl(page, id, encoders);
}

int PrefPage1Save() {
  // Hidden encoder fields (a drive without step counts) keep the stored steps.
  if (DriveHasEncoderSteps(Row(1409, Preferences.ScopeDrive)) &&
      plat::IsWindowVisible(plat::GetDialogItem(Page(), 1419))) {
    const int az = static_cast<int>(FieldValue(1419, Preferences.EncoderAzSteps));
    const int alt = static_cast<int>(FieldValue(1420, Preferences.EncoderAltSteps));
    // The reset runs only for a real change, and while Preferences still holds the old steps; they
    // are replaced just below.
    if (az != Preferences.EncoderAzSteps || alt != Preferences.EncoderAltSteps) {
      if (PrefsEncoderSyncReset) PrefsEncoderSyncReset();
    }
    Preferences.EncoderAzSteps = az;
    Preferences.EncoderAltSteps = alt;
  }
  StoreBindings(1);
  WriteSettings();
  return 1;
}

// --- page 2

void PrefPage2Init() { LoadBindings(2); }

int PrefPage2Save() {
  // Passes over 1441 and 1445, which are compared with their old values below.
  StoreBindings(2);
  const int night = Row(1445, Preferences.NightMode);
  if (night != Preferences.NightMode) {
    Preferences.NightMode = night;
    ApplyNightColors(night);
  }
  const int most = Row(1441, Preferences.MaxSelectedItems);
  if (most != Preferences.MaxSelectedItems) {
    // AllocSelectionList takes no size, so the new maximum has to be in Preferences before the
    // call.
    Preferences.MaxSelectedItems = most;
    AllocSelectionList();
  }
  WriteSettings();
  return 1;
}

// --- page 3

void PrefPage3Init() {
  LoadBindings(3);
  // Comes after LoadBindings, since that selects the row and this then sets the trigger's label,
  // with "None" as the text for no eyepiece.
  SetEyepiecePopupLabel(Preferences.Eyepiece, 1467, 1468, "None");
}

int PrefPage3Save() {
  PreferencesRecord& p = Preferences;
  int ok = 1;
  p.StarColor = Row(1451, p.StarColor);
  const int background = Row(1453, p.Background);
  if (background != p.Background) {
    // The star sprites are dropped only when the background really changes, and before the new one
    // is stored.
    FreeStarSprites();
    p.Background = background;
  }
  p.LineColor = Row(1455, p.LineColor);
  p.StarsShown = Row(1457, p.StarsShown);
  p.TimeStep = Row(1459, p.TimeStep);
  p.Cursor = Row(1398, p.Cursor);
  const int style = Row(1464, p.ConstLineStyle);
  // The new style is kept only if its lines could be loaded; otherwise the old number stays in
  // Preferences, and the save still goes on.
  if (style != p.ConstLineStyle && LoadConstellationLines(style)) p.ConstLineStyle = style;
  p.Eyepiece = Row(1467, p.Eyepiece);
  const int chart = Row(1480, p.ChartType);
  if (chart != p.ChartType) {
    // UpdateCurrentTime is not told the chart type, so it is stored first.
    p.ChartType = chart;
    UpdateCurrentTime(1);
  }
  p.FontSize = Row(1474, p.FontSize);
  const int card = Row(1472, p.CardCatalog);
  if (card != p.CardCatalog) {
    // Stored before EnsureCatalogsOpen, which is not passed the choice and may leave a different
    // number in p.CardCatalog.
    p.CardCatalog = card;
    // The catalogue set falls back to a smaller star file when the chosen one
    // is missing and says so in one box (which file, where, how to build
    // it); the page stays open on the choice it could not honour.
    const int opened = EnsureCatalogsOpen(1);
    // Three results count as a refusal: a negative return, a catalogue other than the chosen one,
    // or no open star file although the choice was not 0. If row 3 is chosen and 2 is left in
    // force, ok becomes 0.
    if (opened < 0 || p.CardCatalog != card || (card != 0 && !IsStarFileOpen())) ok = 0;
    if (!IsStarFileOpen()) p.CardCatalog = 0;
    // Sets the popup to the catalogue now in force. A second Ok without a new choice then finds no
    // difference and leaves the page.
    SetPopupList(1472, 1473, p.CardCatalog);
    UpdateCurrentTime(1);
  }
  // Reached even when the catalogue was refused: the page's other choices are already in
  // Preferences and are written to the file.
  SetChartColours();
  WriteSettings();
  return ok;
}

// --- page 4

void PrefPage4Init() {
  LoadBindings(4);
  // The View triggers show a bitmap of their mode, which LoadBindings does not set. Level 3 is
  // trigger 1662 + 2 * 3 = 1668.
  for (int zoom = 0; zoom < 10; ++zoom)
    SetPopupIcon(Page(), 1662 + 2 * zoom, ModeIconBitmap(Preferences.ZoomView[zoom]), 1, plat::kWhite);
}

int PrefPage4Save() {
  // The View popups are passed over here because StoreZoomView has already stored them.
  StoreBindings(4);
  WriteSettings();
  return 1;
}

// --- page 5

void PrefPage5Init() {
  LoadBindings(5);
  // The radii are stored in tenths of a degree: 45 is shown as "4.5". Width 4 has room for the
  // highest value, "30.0".
  for (int i = 0; i < 3; ++i) ShowFixed(1532 + i, Preferences.TelradRadius[i] * 0.1, 1, 4);
}

int PrefPage5Save() {
  for (int i = 0; i < 3; ++i) {
    const double degrees = FieldValue(1532 + i, Preferences.TelradRadius[i] * 0.1);
    // Adding 0.5 and then cutting rounds to the nearest tenth, which is right because accepted
    // radii are not negative. An entry of 2.25 gives 22.5 + 0.5 = 23, that is 2.3 degrees.
    Preferences.TelradRadius[i] = static_cast<int32_t>(std::trunc(degrees * 10 + 0.5));
  }
  StoreBindings(5);
  WriteSettings();
  return 1;
}

// --- page 6

void PrefPage6Init() {
  LoadBindings(6);
  // Six characters are as many as the entry dialog accepts for this field, its limit of 7 counting
  // the terminator.
  ShowFixed(1478, Preferences.CurrentDeltaT, 3, 6);
  ShowFixed(1477, Preferences.GrsLongitude, 2, 5);
}

int PrefPage6Save() {
  // A refused or empty text passes the stored number through FieldValue and back, so the setting
  // keeps its value.
  Preferences.CurrentDeltaT = static_cast<float>(FieldValue(1478, Preferences.CurrentDeltaT));
  Preferences.GrsLongitude = static_cast<float>(FieldValue(1477, Preferences.GrsLongitude));
  StoreBindings(6);
  WriteSettings();
  return 1;
}
