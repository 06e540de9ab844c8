/*
 * Runs the form in which a catalogue and then an object are chosen, from a list or by number, and
 * draws the object's data. The choice and the found flag live in FinderState, the object in
 * SelectedObject; the commands change them, call KeepFound, and FinderDrawData reads them back to
 * paint the panel. FinderAssistantFormProc receives the messages: initialisation sets up the
 * controls, the first paint runs FinderOpen, and most commands reach FinderCommand through
 * FinderCommandOnForm. BindControls lends the controls to the number search until FinderClose
 * takes them back.
 */
#include "catalog/finder_form.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "catalog/catalog_forms.h"
#include "catalog/catalog_lookup.h"
#include "catalog/constellations.h"
#include "catalog/default_stars.h"
#include "catalog/dreyer.h"
#include "catalog/feature_records.h"
#include "catalog/info_panels.h"
#include "catalog/named_lists.h"
#include "catalog/object_files.h"
#include "catalog/object_info_services.h"
#include "catalog/object_place.h"
#include "catalog/object_pictures.h"
#include "catalog/catalog_files.h"
#include "catalog/object_tables.h"
#include "catalog/difficulty_rating.h"
#include "catalog/rise_set_bar.h"
#include "catalog/selected_object.h"
#include "catalog/selection_list.h"
#include "catalog/visibility.h"
#include "compute/angle_format.h"
#include "compute/calendar.h"
#include "compute/number_text.h"
#include "ephemeris/rise_set.h"
#include "platform/core/info.h"
#include "platform/dialog.h"
#include "platform/window.h"
#include "records/preferences.h"
#include "resources/finder_template.h"
#include "resources/ids.h"
#include "shell/bitmaps.h"
#include "shell/color_scheme.h"
#include "shell/control_blocks.h"
#include "shell/display_scale.h"
#include "shell/draw_primitives.h"
#include "shell/draw_target.h"
#include "shell/fields.h"
#include "shell/fonts.h"
#include "shell/form_state.h"
#include "shell/forms.h"
#include "shell/icon_buttons.h"
#include "shell/messages.h"
#include "shell/modal_dialogs.h"
#include "shell/popups.h"
#include "shell/title.h"

// The values last worked out for the panel. A meteor shower sets no rise, transit, set, course or
// hour, so these stay from the object drawn before it.
FinderPanelRecord FinderPanel;

namespace {

constexpr char kFinderTitle[] = "FinderAssistant";
constexpr plat::Color kFinderHelpKey = plat::Rgb(0, 255, 0);
constexpr plat::Color kWhiteKey = plat::Rgb(255, 255, 255);
constexpr plat::Color kFinderBlackKey = plat::Rgb(0, 0, 0);
constexpr int kChartForm = 1900;
constexpr int kMeteorType = 29;
constexpr int kNumberFieldMax = 16;
constexpr int kChoicesMax = 20;
// Rows of the star file table (the Card Catalog setting's values).
constexpr int kHipparcosFileRow = 4, kFirstTychoFileRow = 5;

// State of the one open form; dialog is 0 while there is none. codes and names run in parallel:
// row i of the catalogue popup is codes[i], valid only below choices. justOpened is 1 until the
// first paint has opened the form.
struct FinderForm {
  plat::WindowId dialog = 0;
  int justOpened = 1;
  ShellActivationRecord activation;
  int screenW = 240, screenH = 320;
  int32_t codes[kChoicesMax] = {};
  const char* names[kChoicesMax] = {};
  int choices = 0;
} finderForm;
// A hook may be empty, so each is tested before its call.
FinderChartHooks chartHooks;

const char* FinderPrefix(int code) { return code >= 0 && code < kCatalogCodes ? CatalogCodeTable[code].Prefix : ""; }
bool IsStarCatalog(int code) { return code == kCatHipparcos || code == kCatHr || code == kCatTycho; }
bool IsNumberedList(int code) {
  return code == kCatCaldwell || code == kCatHerschel || code == kCatMessier || code == kCatBestNgc;
}

// Called after each step that may find or forget: what the finder shows now
// is what it shows when it opens again (the chart's list and the object
// information unselect the object meanwhile).
void KeepFound() {
  FinderKeptRecord& kept = FinderState.kept;
  // With nothing found only this flag is cleared; the other kept values go stale and count only
  // while it is set.
  kept.valid = FinderState.found != 0;
  if (!kept.valid) return;
  kept.catalogCode = FinderState.catalogCode;
  std::snprintf(kept.numberText, sizeof kept.numberText, "%s", FinderState.numberText);
  kept.listChoice = FinderState.listChoice;
}

void MeasureScreen() { GetScreenSize(&finderForm.screenW, &finderForm.screenH); }

int ChoiceRow(int code) {
  for (int i = 0; i < finderForm.choices; ++i)
    if (finderForm.codes[i] == code) return i;
  return -1;
}

// The catalogue of the catalogue popup's current row.
int32_t PopupCatalogCode() {
  const int row = GetListSelection(kCtlFinderCatalogList);
  // Without a selected row the catalogue last chosen stands in.
  return row >= 0 && row < finderForm.choices ? finderForm.codes[row] : FinderState.catalogCode;
}

// Number of rows the object popup offers for a catalogue: a fixed length, a count taken from its
// file or table, or the span of its record range. The star catalogues give 0 because their objects
// are reached by typed number.
int32_t ObjectRowCount(int code) {
  switch (code) {
    case kCatCaldwell: return 109;
    case kCatComet: return CometCount();
    case kCatConstellation: return kConstellationRows;
    case kCatHerschel: return 400;
    case kCatHipparcos:
    case kCatHr:
    case kCatTycho: return 0;
    case kCatMessier: return 110;
    case kCatMeteorShower: return kMeteorShowers;
    case kCatPlanet: return 10;
    case kCatBestNgc: return 110;
    case kCatBrightStars: return BrightStarCount();
    case kCatUser: return UserObjectCount();
  }
  if (code < 0 || code >= kCatalogCodes) return 0;
  // The end record is not counted: first 100 and end 350 give 250 rows. The subtraction is signed,
  // so an end before the first comes out negative and counts as 0.
  const int32_t n = int32_t(CatalogCodeTable[code].EndRecord) - int32_t(CatalogCodeTable[code].FirstRecord);
  return n > 0 ? n : 0;
}

// Reads each row into a scratch record, so painting the list doesn't disturb SelectedObject. The
// transparent-text setting is put back afterwards because it is shared with other drawing.
void FinderDrawObjectRow(int16_t row, Rect* bounds, int /*selected*/) {
  if (!bounds || row < 0) return;
  ObjectRecord scratch{};
  char name[32] = "", second[32] = "";
  if (!GetCatalogObject(FinderState.catalogCode, row, &scratch, name, second, 0, nullptr)) return;
  const int transparent = TransparentTextFlag;
  SetTransparentText(1);
  DrawTextAt(name, int(strnlen(name, sizeof name)), bounds->x + 2, bounds->y);
  if (second[0])
    DrawTextAt(second, int(strnlen(second, sizeof second)), bounds->x + int(34 * DisplayScaleX) + 2, bounds->y);
  SetTransparentText(transparent);
}

// Fits the controls to FinderState.catalogCode, which must be set first: star catalogues show the
// number field, the others the object popup. The popup's label is emptied in every case, so a
// caller that wants one must set it after this call.
void FinderSetObjectList() {
  const int code = FinderState.catalogCode;
  const bool star = IsStarCatalog(code);
  ShowControl(finderForm.dialog, kCtlFinderObject, !star);
  ShowControl(finderForm.dialog, kCtlFinderDescription, 0);
  ShowControl(finderForm.dialog, kCtlFinderNumber, star);
  const plat::WindowId list = plat::GetDialogItem(finderForm.dialog, kCtlFinderObjectList);
  const int32_t rows = ObjectRowCount(code);
  SetListItemCount(list, rows);
  // A row kept from another list can lie beyond the end of this one; then no row is selected.
  if (!star && FinderState.listChoice >= 0 && FinderState.listChoice < rows) {
    SetListSelection(kCtlFinderObjectList, FinderState.listChoice);
    MakeListRowVisible(list, FinderState.listChoice);
  } else {
    SetListSelection(kCtlFinderObjectList, -1);
  }
  SetPopupLabel(kCtlFinderObject, "");
}

// Draws text at design (x, y).
void PanelText(const char* text, int x, int y) {
  DrawChars(text, int(std::strlen(text)), ScaledX(x), ScaledY(y));
}
void PanelRow(const char* label, const char* value, int y, int valueX = 160) {
  PanelText(label, 122, y);
  PanelText(value, valueX, y);
}

void DrawMeteorRows(const MeteorShower& m) {
  char text[32];
  // Each call returns the same buffer, so its text must be drawn before the next call; PanelRow
  // does so at once. A month outside 1 to 12 leaves the name empty, as in "05-".
  auto dayMonth = [&text](int day, int month) {
    const char* abbreviation = month >= 1 && month <= 12 ? MonthAbbreviations[month] : "";
    std::snprintf(text, sizeof text, "%02d-%s", day, abbreviation);
    return text;
  };
  PanelRow("Start", dayMonth(m.FirstDay, m.FirstMonth), 166);
  PanelRow("Max", m.PeakDay < 1 ? "Variable" : dayMonth(m.PeakDay, m.PeakMonth), 181);
  PanelRow("End", dayMonth(m.LastDay, m.LastMonth), 196);
  std::snprintf(text, sizeof text, "%d", m.Zhr);
  PanelRow("Zhr", text, 196 + 13 + 2);
}

// Draws magnitude, eyepiece, size and the rise and set bar, and stores the times in FinderPanel.
// The eyepiece text uses FinderPanel.bestMagnification, so FinderDrawData must have set that
// first.
void DrawObjectRows(const ObjectRecord& rec, double focal) {
  char text[32];
  PanelText("Mag", 122, 166);
  PanelText("Eye.", 160, 166);
  PanelText("Size", 200, 166);
  MagnitudeToStr(text, rec.Magnitude, sizeof text);
  PanelText(text, 122, 179);
  const std::string eyepiece = EyepieceText(focal, FinderPanel.bestMagnification);
  PanelText(eyepiece.c_str(), 160, 179);
  DoubleToStr(text, rec.Size1, 1, sizeof text);
  PanelText(text, 200, 179);
  PanelText("Rise & Set", 122, 194);
  const InfoRiseSetTimes t = PanelRiseSet(rec, CurrentYear, CurrentMonth, CurrentDay);
  FinderPanel.rise = t.rise;
  FinderPanel.transit = t.transit;
  FinderPanel.set = t.set;
  FinderPanel.course = t.course;
  // Decimal hours, as the bar needs them: 18:45 becomes 18.75.
  FinderPanel.hour = CurrentHour + CurrentMinute / 60.0;
  DrawRiseSetBar(ScaledX(120), ScaledY(207), ScaledX(110), ScaledY(20), float(FinderPanel.hour),
                 float(FinderPanel.rise), float(FinderPanel.transit), float(FinderPanel.set), FinderPanel.course,
                 t.otherRise, t.otherSet);
}

// The description of the object itself (a Messier or Caldwell entry stands
// for the object it is) below y 240, down to 24 above the bottom.
void DrawDescription(const ObjectRecord& rec) {
  // The lookups below write into this copy, so the caller's record keeps its Messier or Caldwell
  // entry.
  ObjectRecord object = rec;
  if (rec.Catalog == kCatCaldwell) GetCaldwellObject(rec.Number, &object);
  if (rec.Catalog == kCatMessier) GetMessierObject(rec.Number, &object);
  // On a screen 400 high at scale 1 the area is 400 - 24 - 240 = 136 high; at 264 or less nothing
  // is left and no text is drawn.
  const Rect area{ScaledX(2), ScaledY(240), ScaledX(220), finderForm.screenH - ScaledY(24) - ScaledY(240)};
  if (area.height <= 0) return;
  if (Preferences.NightMode) SetDrawTextColor(GetForeColor());
  DreyerDescriptionPage(object, area);
}

bool AboveHorizon(const ObjectRecord& rec, double* altitude) {
  *altitude = ObjectPlaceAt(rec, CurrentYear, CurrentMonth, CurrentDay, CurrentHour, CurrentMinute, CurrentSecond)
                  .altitude;
  return *altitude >= 0;
}

void FinderReturn() {
  if (!FinderState.found) SetField(kCtlFinderNumber, "");
  ReturnToPreviousForm();
}

void ShowOnChart() {
  // Searches again, since a number may have been typed and never looked up.
  FindCatalogObject(0);
  KeepFound();
  if (!FinderState.found) {
    ShowInfo("Sorry, no object was found.", "");
    return;
  }
  // The object found now, which the last panel may not show yet.
  double altitude = 0;
  const int mode = Preferences.ChartType;
  // Chart types 0, 1 and 3 don't show an object below the horizon, so the user is asked first. A
  // nonzero answer leaves both the form and the chart alone; zero switches to type 2. AboveHorizon
  // stands first in the condition, but its altitude isn't used further here.
  if (!AboveHorizon(SelectedObject.record, &altitude) && (mode == 0 || mode == 1 || mode == 3)) {
    if (AskYesNo("This object is below horizon and will not be displayed in your current chart.\n",
                  "Do you want to change your chart to see it?"))
      return;
    Preferences.ChartType = 2;
    if (chartHooks.updateCurrentTime) chartHooks.updateCurrentTime(1);
    NotifyChartCacheStale();
  }
  // Time and target are handed over before the form changes, so that the chart has them when it
  // comes up.
  if (chartHooks.setTimeAndTarget)
    chartHooks.setTimeAndTarget(&SelectedObject.record, CurrentYear, CurrentMonth, CurrentDay, CurrentHour,
                                CurrentMinute);
  AddSelectedToChartList();
  if (GetPreviousFormId() == kChartForm)
    ReturnToPreviousForm();
  else
    GotoForm(kChartForm);
}

// "Goto": the object found sent to the mount as the object information
// sends it (bodies as computed, other objects reduced to the site), unless
// it is the Sun or within 2 degrees of the horizon.
void GotoFoundObject() {
  FindCatalogObject(1);
  KeepFound();
  if (!FinderState.found) {
    ShowInfo("Sorry, no object was found.", "");
    return;
  }
  const ObjectRecord& rec = SelectedObject.record;
  // Number 0 among the program's own bodies is the Sun, refused before any place is worked out.
  if (RecordIsProgramBody(rec) && rec.Number == 0) {
    ShowInfo("Sorry, GoTo to Sun is disabled.", "");
    return;
  }
  GotoPlace g{};
  // Fills g as well as deciding, so its values may be sent only after it has agreed.
  if (!GotoAllowedNow(rec, &g)) return;
  if (InfoServices().scopeGoto) InfoServices().scopeGoto(g.ra, g.dec, g.mode);
}

void ChooseCatalog() {
  const int row = GetListSelection(kCtlFinderCatalogList);
  if (row < 0 || row >= finderForm.choices) return;
  SetPopupList(kCtlFinderCatalog, kCtlFinderCatalogList, row);
  const int code = finderForm.codes[row];
  // Choosing the same catalogue again keeps the object found.
  if (code == FinderState.catalogCode) return;
  // The new code has to be in place before FinderSetObjectList reads it, and found has to be 0
  // before KeepFound, so that the object kept from the old catalogue is dropped.
  FinderState.catalogCode = code;
  FinderState.numberText[0] = 0;
  SetListSelection(kCtlFinderObjectList, -1);
  SelectedObject.name[0] = 0;
  FinderState.listChoice = 0;
  char prefix[11];
  // The field starts with the catalogue's prefix, cut to 10 characters.
  std::snprintf(prefix, sizeof prefix, "%s", FinderPrefix(code));
  SetField(kCtlFinderNumber, prefix);
  FinderState.found = 0;
  KeepFound();
  SelectedObject.sourceIndex = -1;
  FinderSetObjectList();
  FinderDrawData();
}

// Takes the object of the popup's row straight into SelectedObject and marks it found. No row, or
// a row that can't be read, clears the name and label and leaves nothing found.
void ChooseObject() {
  const int row = GetListSelection(kCtlFinderObjectList);
  const int code = FinderState.catalogCode;
  FinderState.listChoice = row;
  char second[32] = "";
  if (row < 0 || !GetCatalogObject(code, row, &SelectedObject.record, SelectedObject.name, second, 1, nullptr)) {
    SetListSelection(kCtlFinderObjectList, -1);
    SelectedObject.name[0] = 0;
    SetPopupLabel(kCtlFinderObject, "");
    FinderState.found = 0;
  } else {
    SetListSelection(kCtlFinderObjectList, row);
    // For these two catalogues the second text serves as the object's name and label.
    if (code == kCatConstellation || code == kCatMeteorShower)
      std::snprintf(SelectedObject.name, sizeof SelectedObject.name, "%s", second);
    SetPopupLabel(kCtlFinderObject, SelectedObject.name);
    // In a numbered list the entry's number is its position, so row 30 gives "31"; elsewhere the
    // record's own number is used.
    if (IsNumberedList(code))
      std::snprintf(FinderState.numberText, sizeof FinderState.numberText, "%d", row + 1);
    else
      std::snprintf(FinderState.numberText, sizeof FinderState.numberText, "%ld", long(SelectedObject.record.Number));
    FinderState.found = 1;
  }
  KeepFound();
  FinderDrawData();
}

// The first digit after an object was found starts a new number: field, camera button and panel
// are cleared before the digit is passed on. Later digits find found at 0 and go straight to
// FinderTypeDigit.
void TypeDigit(int digit) {
  if (FinderState.found) {
    SetField(kCtlFinderNumber, "");
    ShowControl(finderForm.dialog, kCtlFinderCamera, 0);
    FinderState.found = 0;
    FinderState.numberText[0] = 0;
    KeepFound();
    FinderDrawData();
  }
  FinderTypeDigit(digit);
}

void ShowCameraPicture() {
  char name[48];
  std::snprintf(name, sizeof name, "%s%s", FinderPrefix(FinderState.catalogCode), FinderState.numberText);
  ShowImage(name, 0, 0, 160, 160, 1, kPictureImg);
  // This command doesn't pass through FinderCommandOnForm, so it points drawing at the form itself
  // before the panel is repainted.
  if (finderForm.dialog) SetDrawWindow(finderForm.dialog, plat::GetDC(finderForm.dialog));
  FinderDrawData();
}

// Carries out one command by control id and returns 1, or 0 when the id isn't one of the form's.
int FinderCommand(int id) {
  // The digit buttons have consecutive ids, so the distance from the first is the digit itself.
  if (id > kCtlFinderDigit0 - 1 && id <= kCtlFinderDigit9) {
    TypeDigit(id - kCtlFinderDigit0);
    return 1;
  }
  switch (id) {
    case kCtlFinderCatalogList: ChooseCatalog(); return 1;
    case kCtlFinderObjectList: ChooseObject(); return 1;
    case kCtlFinderFind:
      FindCatalogObject(1);
      KeepFound();
      return 1;
    case kCtlFinderOk:
      FindCatalogObject(0);
      KeepFound();
      // The chart step is posted instead of called, so it runs as a command of its own once this
      // one has finished and the form's picture has been saved. With nothing found the form just
      // goes back.
      if (GetPreviousFormId() == kChartForm && FinderState.found)
        plat::PostMessage(finderForm.dialog, plat::msg::kCommand, plat::MakeCommandParam(kCtlFinderSky));
      else if (GetPreviousFormId() == kChartForm)
        ReturnToPreviousForm();
      else
        FinderReturn();
      return 1;
    case kCtlFinderSky: ShowOnChart(); return 1;
    case kCtlFinderClear:
      SetPopupLabel(kCtlFinderObject, "");
      SetField(kCtlFinderNumber, "");
      FinderState.numberText[0] = 0;
      FinderState.found = 0;
      KeepFound();
      FinderDrawData();
      return 1;
    case kCtlFinderHelp:
      ShowInfo("\x95 Select a catalog and type the object id,",
               "\x95 A red eye displayed means the object is visible,\n"
               "\x95 If displayed, tap on the camera to see the object image.");
      return 1;
    case kCtlFinderCamera: ShowCameraPicture(); return 1;
    case kCtlFinderGoto: GotoFoundObject(); return 1;
  }
  return 0;
}

// Gives the number search access to this form's controls through callbacks, so that it needs no
// control ids. They refer to the open dialog's controls and are withdrawn in FinderClose.
void BindControls() {
  FinderControls c;
  c.setNumberField = [](const char* text) { SetField(kCtlFinderNumber, text); };
  c.setObjectLabel = [](const char* text) { SetPopupLabel(kCtlFinderObject, text); };
  c.getNumberField = [](char* out, int size) {
    // A field that can't be read counts as empty.
    if (!GetField(kCtlFinderNumber, out, size) && size > 0) out[0] = 0;
  };
  c.getCatalogCode = PopupCatalogCode;
  c.getObjectRow = [] {
    const int row = GetListSelection(kCtlFinderObjectList);
    // With no row selected the last chosen one is used.
    return row >= 0 ? int32_t(row) : FinderState.listChoice;
  };
  c.setObjectRow = [](int32_t row) { SetPopupList(kCtlFinderObject, kCtlFinderObjectList, row); };
  c.redrawData = FinderDrawData;
  SetFinderControls(c);
}

// Runs once per opening, from the first paint. It restores the catalogue, then the object or the
// text in the number field, and draws the panel last.
void FinderOpen() {
  PushFormHistory(kFormFinder);
  LoadDefaultStars(0);
  MeasureScreen();
  int row = ChoiceRow(FinderState.catalogCode);
  if (FinderState.catalogCode < 0 || row < 0) {
    FinderState.catalogCode = 0;
    row = 0;
  }
  SetPopupList(kCtlFinderCatalog, kCtlFinderCatalogList, row);
  // The kept object comes back unless the caller asked for another catalogue.
  const FinderKeptRecord& kept = FinderState.kept;
  // An object already found by the caller goes before the kept one, and a kept one from another
  // catalogue is ignored.
  const bool again = kept.valid && !FinderState.found && kept.catalogCode == FinderState.catalogCode;
  if (again) {
    std::snprintf(FinderState.numberText, sizeof FinderState.numberText, "%s", kept.numberText);
    FinderState.listChoice = kept.listChoice;
  } else if (HasSelectedObject()) {
    // The first 10 characters of the selected name.
    SetField(kCtlFinderNumber, std::string(SelectedObject.name, strnlen(SelectedObject.name, 10)).c_str());
  } else {
    FinderState.numberText[0] = 0;
  }
  // Must come before the search below: it sets the list's length and row, and it empties the label
  // that is then filled again.
  FinderSetObjectList();
  if (again) {
    // Found again as it was first found: the typed number, or the popup's row.
    char text[sizeof FinderState.numberText + 12];
    std::snprintf(text, sizeof text, "%s%s", FinderPrefix(FinderState.catalogCode), FinderState.numberText);
    SetField(kCtlFinderNumber, text);
    SetPopupLabel(kCtlFinderObject, text);
    FindCatalogObject(0);
    KeepFound();
  }
  FinderDrawData();
}

void FinderRelayout(plat::WindowId dialog, int width, int height) {
  int dx = 0, dy = 0;
  // When no offset is reported, the screen size measured before stays in use.
  if (!LayoutOffset(dialog, width, height, &dx, &dy)) return;
  MeasureScreen();
  // Only the help button moves, and only sideways; the panel follows the new size because
  // FinderDrawData reads the measured screen.
  MoveControlBy(dialog, kCtlFinderHelp, dx, 0, 0, 0);
}

// The controls given an icon, title, popup or field in FinderInit; one added there needs an entry
// here to be freed.
constexpr int kFinderFreedControls[] = {kCtlFinderTitle,  kCtlFinderHelp,        kCtlFinderCatalog, kCtlFinderObject,
                                  kCtlFinderCamera, kCtlFinderDescription, kCtlFinderNumber,  kCtlFinderRating};

void FinderClose(plat::WindowId dialog) {
  for (int id : kFinderFreedControls) FreeControl(dialog, id);
  // Empties the callbacks, so that a later search can't reach the controls of a closed form.
  SetFinderControls({});
  finderForm.justOpened = 1;
  // Another dialog may have taken the place by now, so only its own id is cleared.
  if (finderForm.dialog == dialog) finderForm.dialog = 0;
}

// The catalogues reached by their numbers: NGC and IC from the object file
// (the keypad), HR, Hipparcos and Tycho from the star files that the Card
// Catalog setting allows (the "ID:" field).
void AddNumberCatalogues() {
  const auto add = [](int code) {
    // Catalogues beyond the 20 rows are left out silently, which keeps both arrays within bounds.
    if (finderForm.choices >= kChoicesMax) return;
    finderForm.codes[finderForm.choices] = code;
    finderForm.names[finderForm.choices] = CatalogCodeTable[code].LongName;
    ++finderForm.choices;
  };
  for (int code : {kCatNgc, kCatIc})
    if (CatalogHasObjectRecords(code)) add(code);
  // A number is looked up in the full file of its catalogue: the HR file
  // always, the Hipparcos file of 118000 stars, a Tycho file.
  const int setting = Preferences.CardCatalog;
  // Each step of the setting adds to the one below: 0 offers no star catalogue, 1 to 3 only HR, 4
  // HR and Hipparcos, 5 and more Tycho as well.
  if (setting <= 0) return;
  add(kCatHr);
  if (setting >= kHipparcosFileRow) add(kCatHipparcos);
  if (setting >= kFirstTychoFileRow) add(kCatTycho);
}

void FinderInit(plat::WindowId dialog) {
  InitFormDialog(dialog);
  plat::SetWindowText(dialog, kFinderTitle);
  InitTitle(dialog, kCtlFinderTitle, kFinderTitle);
  finderForm.dialog = dialog;
  InitButtonIcon(dialog, kCtlFinderHelp, kBmpInfo, 1, kFinderHelpKey);
  InitButtonIcon(dialog, kCtlFinderCamera, kBmpFinderCamera, 1, kWhiteKey);
  InitButtonIcon(dialog, kCtlFinderDescription, kBmpFinderDescription, 1, kFinderBlackKey);
  InitButtonIcon(dialog, kCtlFinderRating,
                 Preferences.NightMode > 0 ? kBmpFinderRatingNight : kBmpFinderRatingDay, 1, kWhiteKey);
  // The list of choices is complete only after both calls, and the popup is given its count, so
  // they come before SetListChoices and InitPopup.
  finderForm.choices = ListCatalogChoices(finderForm.codes, finderForm.names);
  AddNumberCatalogues();
  SetListChoices(plat::GetDialogItem(dialog, kCtlFinderCatalogList), finderForm.names, finderForm.choices);
  InitPopup(dialog, kCtlFinderCatalog, kCtlFinderCatalogList, finderForm.choices, 17, 0);
  // Starts with no rows; FinderSetObjectList sets the count once the catalogue is known.
  InitPopup(dialog, kCtlFinderObject, kCtlFinderObjectList, 0, 17, 0);
  SetPopupDrawFunc(dialog, kCtlFinderObject, FinderDrawObjectRow);
  InitField(dialog, kCtlFinderNumber, 0);
  finderForm.justOpened = 1;
  BindControls();
}

// A command's drawing goes to the form; its picture is kept afterwards.
void FinderCommandOnForm(int id) {
  if (!finderForm.dialog) return;
  const plat::WindowId dialog = finderForm.dialog;
  SetDrawWindow(dialog, plat::GetDC(dialog));
  FinderCommand(id);
  // The command may have closed the form or brought up another; then there is no picture of this
  // one to save.
  if (finderForm.dialog != dialog) return;
  // Set again because the command may have turned drawing to another window, and the saved picture
  // must be the form's.
  SetDrawWindow(dialog, plat::GetDC(dialog));
  SaveFormOffscreen();
}

}  // namespace

// The lower the class, the higher the rating; a class outside 1 to 4 rates 0.
double MeteorShowerRating(int activityClass) {
  switch (activityClass) {
    case 1: return 3.0;
    case 2: return 2.0;
    case 3: return 1.5;
    case 4: return 1.0;
  }
  return 0.0;
}

void SetFinderChartHooks(const FinderChartHooks& hooks) { chartHooks = hooks; }

// Repaints the object panel from FinderState and SelectedObject. The old contents and the camera
// button go first, so with nothing found the panel simply stays blank. Otherwise place and rating
// are stored in FinderPanel before the rows that use them are drawn.
void FinderDrawData() {
  const int W = finderForm.screenW, H = finderForm.screenH;
  if (finderForm.dialog) ShowControl(finderForm.dialog, kCtlFinderCamera, 0);
  {
    DrawColoursScope colours(GetForeColor(), GetBackColor());
    auto erase = [](Rect r) {
      // On a small screen a width or height taken from the screen size can be zero or negative;
      // such a rectangle is skipped.
      if (r.width > 0 && r.height > 0) EraseRect(&r, 0);
    };
    erase({ScaledX(120), ScaledY(46), W - ScaledX(120), H - ScaledY(46)});
    if (H > 240) erase({0, ScaledY(240), W, H - ScaledY(240)});
    if (H > 190) erase({ScaledX(80), ScaledY(160), ScaledX(160), ScaledY(80)});
    if (W > 190) erase({ScaledX(160), ScaledY(24), ScaledX(110), H - ScaledY(24)});
  }
  if (!FinderState.found) return;
  const ObjectRecord rec = SelectedObject.record;
  const int code = FinderState.catalogCode;
  if (code != kCatUser && finderForm.dialog) {
    char name[48];
    std::snprintf(name, sizeof name, "%s%s", FinderPrefix(code), FinderState.numberText);
    // The camera appears only when there is a picture under the same name that ShowCameraPicture
    // builds.
    if (ImageExists(name, kPictureImg)) ShowControl(finderForm.dialog, kCtlFinderCamera, 1);
  }
  const ShownPlace place =
      ObjectPlaceAt(rec, CurrentYear, CurrentMonth, CurrentDay, CurrentHour, CurrentMinute, CurrentSecond);
  FinderPanel.ra = place.ra;
  FinderPanel.dec = place.dec;
  FinderPanel.altitude = place.altitude;
  FinderPanel.azimuth = place.azimuth;
  FinderPanel.raLabel = RaLabelOf(place.topocentric);
  FinderPanel.decLabel = DecLabelOf(place.topocentric);
  // Focal length as aperture times focal ratio: 200 mm at f/10 gives 2000 mm.
  const double focal = double(GetApertureMm()) * GetFRatio();
  FinderPanel.bestMagnification = 0;
  // The number is checked here because it indexes MeteorShowerTable both below and in the choice
  // of rows. A shower record out of range is treated as an ordinary object.
  const bool meteor = rec.Type == kMeteorType && rec.Number >= 0 && rec.Number < kMeteorShowers;
  if (meteor) {
    FinderPanel.rating = MeteorShowerRating(MeteorShowerTable[rec.Number].Class);
  } else {
    int best = 0;
    FinderPanel.rating =
        VisibilityRating(GetApertureMm(), focal, GetSkyQuality(), rec.Magnitude, rec.Size1, rec.Size2, &best);
    FinderPanel.bestMagnification = best;
  }
  DrawColoursScope colours(GetForeColor(), GetBackColor());
  if (finderForm.dialog) DrawDifficultyRating(finderForm.dialog, kCtlFinderRating, FinderPanel.rating);
  const int density = GetScreenDensity();
  // The symbol is placed by screen density, not by the display scale: density 2 gives (133, 54),
  // density 3 gives (199, 81) after the whole-number division.
  if (chartHooks.drawObjectSymbol) chartHooks.drawObjectSymbol(SymbolTypeOf(rec), rec.Number, 0, 133 * density / 2, 54 * density / 2);
  if (FinderPanel.altitude > 0) DrawBitmap(kBmpFinderRedEye, ScaledX(120), ScaledY(66));
  char text[32];
  // The place's rows are named whose place it is: their values stand a
  // little right of the other rows' to leave room for "Top Dec".
  constexpr int kPlaceValueX = 171;
  // The four rows share one buffer, each drawing its text before the next overwrites it.
  PanelRow(FinderPanel.raLabel, HMSToStr(text, FinderPanel.ra, sizeof text), 91, kPlaceValueX);
  PanelRow(FinderPanel.decLabel, DMSToStr(text, FinderPanel.dec, sizeof text), 106, kPlaceValueX);
  PanelRow("Alt", DMSToStr(text, FinderPanel.altitude, sizeof text), 121, kPlaceValueX);
  PanelRow("Az", DMSToStr(text, FinderPanel.azimuth, sizeof text), 136, kPlaceValueX);
  // Guards the table index; a record without a known constellation shows an empty value.
  const bool known = rec.Constellation >= 0 && rec.Constellation < kConstellationRows;
  PanelRow("Const", known ? ConstellationTable[rec.Constellation].Abbreviation : "", 151, kPlaceValueX);
  if (meteor)
    DrawMeteorRows(MeteorShowerTable[rec.Number]);
  else
    DrawObjectRows(rec, focal);
  if (H > 320) DrawDescription(rec);
}

intptr_t FinderAssistantFormProc(plat::WindowId dialog, uint32_t message, uintptr_t wparam, intptr_t lparam) {
  namespace msg = plat::msg;
  switch (message) {
    case msg::kInitDialog:
      FinderInit(dialog);
      return 1;
    case msg::kPaint:
      // Done before PaintForm, because FinderOpen draws with the screen size measured here.
      if (finderForm.justOpened) {
        const plat::Rect client = plat::GetClientRect(dialog);
        FinderRelayout(dialog, client.width(), client.height());
      }
      PaintForm(dialog, FinderOpen, &finderForm.justOpened, 0, 1);
      return 1;
    // Claims the background as erased, so that it isn't filled before the paint.
    case msg::kEraseBackground:
      return 1;
    case msg::kActivate:
      HandleFormActivate(dialog, wparam, lparam, &finderForm.activation, finderForm.justOpened);
      return 0;
    case msg::kDrawItem: {
      auto* record = reinterpret_cast<plat::DrawItemRecord*>(lparam);
      if (!record || record->controlId != kCtlFinderObjectList) return 0;
      DrawListItem(dialog, record, FinderDrawObjectRow);
      return 1;
    }
    case msg::kNotify:
      // A row's name, for the letters typed in the open object list.
      return AnswerRowName(lparam, kCtlFinderObjectList, [](int row) {
        ObjectRecord scratch{};
        char name[32] = "", second[32] = "";
        if (!GetCatalogObject(FinderState.catalogCode, row, &scratch, name, second, 0, nullptr)) return std::string();
        return std::string(name, strnlen(name, sizeof name));
      });
    case kMsgFieldTapped:
      if (static_cast<int>(wparam) == kCtlFinderNumber) {
        // The form's picture is saved before the edit dialog covers it.
        SaveFormOffscreen();
        EditFieldDialog(dialog, kCtlFinderNumber, "ID:", kNumberFieldMax);
      }
      return 1;
    case msg::kCommand: {
      const int id = plat::CommandId(wparam);
      if (id == kCmdCloseForm) {
        FinderClose(dialog);
        CloseForm(static_cast<int>(kFormFinder));
        return 1;
      }
      const int list = plat::CommandCode(wparam);
      // A choice from a popup arrives with the trigger as its id and the list as its code, and is
      // passed on under the list's id.
      if ((id == kCtlFinderCatalog && list == kCtlFinderCatalogList) ||
          (id == kCtlFinderObject && list == kCtlFinderObjectList)) {
        // The part of the form that the list covered is repainted at once, so that the command
        // draws on a whole form and no paint is left waiting behind it.
        plat::InvalidateRect(dialog, nullptr, false);
        plat::UpdateWindow(dialog);
        FinderCommandOnForm(list);
        return 1;
      }
      if (id == plat::kIdOk) {
        FinderCommandOnForm(kCtlFinderOk);
        return 1;
      }
      // Both bring up something of their own and skip the saving of the form's picture.
      if (id == kCtlFinderHelp || id == kCtlFinderCamera) {
        FinderCommand(id);
        return 1;
      }
      // Messages from the lists themselves are swallowed; a choice counts only when it comes
      // through its trigger, as above.
      if (id == kCtlFinderCatalogList || id == kCtlFinderObjectList) return 1;
      FinderCommandOnForm(id);
      return 1;
    }
    case msg::kClose:
      FinderClose(dialog);
      return 0;
    case msg::kDestroy:
      // Covers a dialog destroyed without being closed first; later commands then find no form and
      // do nothing.
      if (finderForm.dialog == dialog) finderForm.dialog = 0;
      return 0;
  }
  return 0;
}
