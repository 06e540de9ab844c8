/*
 * Runs the observing log's form, which has two views on one dialog: the list of saved notes and
 * the sheet where a note is written or edited. ObsLogMode picks the view and ObsLog draws it,
 * showing one set of controls and hiding the other. A note travels from ObsLogData into the fields
 * through ShowObsLogEntry and back through ReadNoteFields before SaveObsLog writes it. ObsLogTime
 * carries the note's moment between the two and must be set before the sky figures are computed.
 * Drawing goes to the current draw target, so commands that change the view run inside
 * RepaintWith.
 */
#include "catalog/observer_log_form.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "catalog/catalog_forms.h"
#include "catalog/eyepiece_popup.h"
#include "catalog/eyepieces.h"
#include "catalog/object_info.h"
#include "catalog/object_pictures.h"
#include "catalog/observer_log.h"
#include "catalog/selected_object.h"
#include "catalog/selection_list.h"
#include "compute/altaz.h"
#include "compute/number_text.h"
#include "compute/sidereal.h"
#include "compute/sky_brightness.h"
#include "ephemeris/body_position.h"
#include "ephemeris/moon_phase.h"
#include "platform/core/info.h"
#include "platform/dialog.h"
#include "platform/window.h"
#include "records/preferences.h"
#include "resources/ids.h"
#include "resources/observer_log_template.h"
#include "shell/program_slips.h"
#include "shell/bitmaps.h"
#include "shell/color_scheme.h"
#include "shell/control_blocks.h"
#include "shell/device_utils.h"
#include "shell/display_scale.h"
#include "shell/draw_primitives.h"
#include "shell/draw_target.h"
#include "shell/fields.h"
#include "shell/fonts.h"
#include "shell/form_state.h"
#include "shell/forms.h"
#include "shell/icon_buttons.h"
#include "shell/modal_dialogs.h"
#include "shell/popups.h"
#include "shell/title.h"

// 0 or 1 shows the list, 2 a new note, 3 a note read from its file. ObsLog reports a program slip
// for other values.
int32_t ObsLogMode = 0;
// 1 when another form asked for a new note: LeaveNote then goes back to that form instead of to
// the list. The close command clears it.
int32_t ObsLogReturnFlag = 0;
// The moment of the note on the sheet. The sky figures are computed from this and not from the
// record's own date, which is brought up to date when the fields are read.
ObsLogDateTime ObsLogTime;

namespace {

constexpr char kObserverLogTitle[] = "ObserverLog";
// Key colours handed to the icon buttons with their bitmaps. Black is also the transparent colour
// of the Moon icon.
constexpr plat::Color kObserverLogHelpKey = plat::Rgb(0, 255, 0);
constexpr plat::Color kObserverLogBlackKey = plat::Rgb(0, 0, 0);
constexpr plat::Color kObserverLogWhiteKey = plat::Rgb(255, 255, 255);
constexpr int kFinderForm = 2350;
// The least size given to the entry dialog for typed fields other than the name; a longer text
// already in the field raises it.
constexpr int kTypedMax = 71;

// The row number is what the record stores, so reordering these rows would change the meaning of
// saved notes. Their counts, 3 and 2, are repeated in ReadNoteFields and ObserverLogInit.
constexpr const char* kDifficultyRows[] = {"Evident", "Easy", "Difficult"};
constexpr const char* kBrightnessRows[] = {"Bright", "Faint"};

struct TypedField {
  int id;
  const char* label;
};
// Fields edited as free text in the entry dialog under the label given here. Date and time are
// left out because a tap on them opens the date selector instead.
constexpr TypedField kTypedFields[] = {
    {kCtlObsLogObject, "Object/Event"}, {kCtlObsLogLocation, "Location"}, {kCtlObsLogComments, "Comments"},
    {kCtlObsLogVisualLimit, "Visual Limit"}, {kCtlObsLogScope, "Scope"},  {kCtlObsLogFilter, "Filter"},
};
// The two views' controls. A new control belongs in one of these tables, or it stays on the form
// when the view changes.
constexpr int kListControls[] = {kCtlObsLogList, kCtlObsLogBack, kCtlObsLogNew, kCtlObsLogOpen, kCtlObsLogDelete,
                                 kCtlObsLogMemo};
constexpr int kEditControls[] = {
    kCtlObsLogDateLabel,     kCtlObsLogDate,          kCtlObsLogTime,         kCtlObsLogClock,
    kCtlObsLogLocationLabel, kCtlObsLogLocation,      kCtlObsLogTransparencyLabel, kCtlObsLogTransparency,
    kCtlObsLogSeeingLabel,   kCtlObsLogSeeing,        kCtlObsLogVisualLimitLabel,  kCtlObsLogVisualLimit,
    kCtlObsLogFilterLabel,   kCtlObsLogFilter,        kCtlObsLogScopeLabel,   kCtlObsLogScope,
    kCtlObsLogEyepiece,      kCtlObsLogObjectLabel,   kCtlObsLogObject,       kCtlObsLogFinder,
    kCtlObsLogDifficulty,    kCtlObsLogBrightness,    kCtlObsLogPicture,      kCtlObsLogCommentsLabel,
    kCtlObsLogComments,      kCtlObsLogCancel,        kCtlObsLogSave};

// 0 while no form is open. It is tested again after steps that may have closed the form.
plat::WindowId observerLogFormDialog = 0;
// Set when the dialog is made and again when it closes. While it is set, a paint fits the controls
// to the window first; PaintForm is given its address.
int observerLogJustOpened = 1;
ShellActivationRecord observerLogActivation;
// Sky rows of the last note read from the form, offered again in the next new note. They start at
// 0, Excellent, and last as long as the program runs.
int lastTransparency = 0, lastSeeing = 0;
// Stays null until SetObsLogDateSelector is called; until then a tap on the date or time does
// nothing.
ObsLogDateSelector dateSelector = nullptr;

bool EditMode() { return ObsLogMode == 2 || ObsLogMode == 3; }

// At most size - 1 characters and a terminator.
void ObserverLogCopyText(char* dest, size_t size, const char* text) {
  // A null text gives an empty string. The size must be at least 1, because size - 1 would wrap
  // round for 0.
  const size_t n = text ? strnlen(text, size - 1) : 0;
  if (n) std::memcpy(dest, text, n);
  dest[n] = '\0';
}

// The whole text of a field (GetField stops at 255 characters).
std::string ObserverLogFieldText(int id) {
  const plat::WindowId c = observerLogFormDialog ? plat::GetDialogItem(observerLogFormDialog, id) : 0;
  return c ? NarrowText(plat::GetWindowText(c)) : std::string();
}

// Cuts the text to the record's field: a width of 20 keeps 19 characters.
void ObserverLogReadField(int id, char* dest, size_t width) { ObserverLogCopyText(dest, width, ObserverLogFieldText(id).c_str()); }

// No selection, or one past the list, becomes row 0, so the record gets a row that exists.
int ListRow(int listId, int rows) {
  const int row = GetListSelection(listId);
  return row >= 0 && row < rows ? row : 0;
}

void SetPopupRow(int trigger, int list, int row) { SetPopupList(trigger, list, row); }

void DrawObsLogRow(int16_t row, Rect* bounds, int /*selected*/) {
  // A row may be asked for after the names have been refilled with fewer files, so it is checked
  // against the present count.
  if (!bounds || row < 0 || row >= ObsLogNames.count) return;
  const char* name = NameArrayAt(ObsLogNames, row);
  DrawNameRow(name, static_cast<int>(strnlen(name, kNameSlotBytes)), bounds);
}

// Waxing: the icons 6050 (new) to 6057 (full); waning: 6057 back to 6063.
int MoonIcon(int year, int month, int day, int hour) {
  // The phase is taken an hour apart to see whether the Moon grows. At 23 h the second sample is
  // 22 h, so that the day need not change, and the two swap places. A growing Moon at 0.5 gives 7
  // * 0.5, cut to 3, icon 6053; a shrinking one at 0.5 gives 13 - 3 = 10, icon 6060. Equal samples
  // count as waning.
  int age = 0;
  const double now = MoonPhase(year, month, day, hour, &age);
  const double other = MoonPhase(year, month, day, hour < 23 ? hour + 1 : hour - 1, &age);
  const double earlier = hour < 23 ? now : other, later = hour < 23 ? other : now;
  return earlier < later ? kBmpMoonLunation + static_cast<int>(7 * earlier)
                         : kBmpMoonLunation + 13 - static_cast<int>(6 * earlier);
}

// The Moon's lit percentage and the Sun's altitude for the note's date and
// hour, each to the nearest whole number, as the main menu gives the phase.
void SetSkyFields(ObsLogRecord& rec) {
  const ObsLogDateTime& t = ObsLogTime;
  int age = 0;
  // MoonPhase gives a fraction: 0.476 becomes 47.6 and is stored as 48.
  rec.MoonPercent = NearestWhole(MoonPhase(t.year, t.month, t.day, t.hour, &age) * 100.0);
  BodyPosition sun{};
  ComputeBodyPosition(&sun, kBodySun, t.year, t.month, t.day, t.hour, t.minute, 0);
  // The altitude needs the local sidereal time at the observer's longitude as well as the Sun's
  // position. Seconds are taken as 0 in both.
  const double lst =
      LocalSiderealTime(t.year, t.month, t.day, t.hour, t.minute, 0, ObserverSite.Longitude, ObserverSite.GmtOffset);
  rec.SunAltitude = NearestWhole(AltitudeDeg(lst, sun.ra, sun.dec, ObserverSite.Latitude));
}

// A new note: the sky, the last sky rows, the telescope and site, and the
// chart list's current object or else the selected object.
void FillNewNote(ObsLogRecord& rec) {
  const ObsLogDateTime& t = ObsLogTime;
  // Clears what an earlier note left, comments, eyepiece and difficulty included. ListIndex
  // becomes 0 as well, which is a real row, so SaveNote passes -1 for a new note instead of this
  // field.
  rec = ObsLogRecord{};
  SetSkyFields(rec);
  rec.Transparency = lastTransparency;
  rec.Seeing = lastSeeing;
  SkyBrightnessRecord sky{};
  SkyBrightness(&sky, t.year, t.month, t.day, t.hour, t.minute);
  // Kept in tenths and cut, not rounded: 5.67 is stored as 56 and shown as 5.6.
  rec.VisualLimit10 = static_cast<int32_t>(10.0 * sky.limitingMagnitude);
  ObserverLogCopyText(rec.Filter, sizeof rec.Filter, "None");
  std::snprintf(rec.Scope, sizeof rec.Scope, "%dmm", GetApertureMm());
  // The starting values for type, magnitude and position. They stay when neither the chart list
  // nor the selection below supplies an object, and the name is then empty.
  const ObjectRecord& info = ObjectInfoState.infoObject;
  rec.Type = info.Type;
  rec.Magnitude = static_cast<int32_t>(info.Magnitude);
  rec.Ra = info.Ra;
  rec.Dec = info.Dec;
  ObserverLogCopyText(rec.Location, sizeof rec.Location, ObserverSite.Name);
  const SelectionListRecord& list = SelectionList;
  char name[32] = "";
  // The row is checked against both the shown count and the vector's real size, and the entry
  // itself may be null. If one test fails, the selected object is tried next.
  if (list.currentRow >= 0 && list.currentRow < list.shownCount &&
      static_cast<size_t>(list.currentRow) < list.shownEntries.size() && list.shownEntries[list.currentRow]) {
    const SelectionEntry& e = *list.shownEntries[list.currentRow];
    ObserverLogCopyText(name, sizeof name, e.Name());
    rec.Type = e.TypeIndex();
    // Tenths cut to whole magnitudes toward zero: 87 gives 8 and -14 gives -1.
    rec.Magnitude = e.Magnitude10() / 10;
    rec.Ra = e.Ra();
    rec.Dec = e.Dec();
  } else if (HasSelectedObject()) {
    ObjectRecord selected{};
    int32_t source = 0;
    GetSelectedObject(&selected, &source);
    GetSelectedName(name, sizeof name);
    rec.Type = selected.Type;
    rec.Magnitude = static_cast<int32_t>(selected.Magnitude);
    rec.Ra = selected.Ra;
    rec.Dec = selected.Dec;
  }
  // A proposed name keeps 14 characters, fewer than the 19 the record can hold: "NGC 7000 North
  // America" becomes "NGC 7000 North".
  name[14] = '\0';
  ObserverLogCopyText(rec.Name, sizeof rec.Name, name);
}

// These figures are painted on the form itself and belong to no control, so they have to be drawn
// after the background is erased and again whenever the view is rebuilt.
void DrawSkyBeside(const ObsLogRecord& rec) {
  const ObsLogDateTime& t = ObsLogTime;
  // Repainted controls took the draw target: back to the form.
  SetDrawWindow(observerLogFormDialog, plat::GetDC(observerLogFormDialog));
  DrawBitmapTransparent(MoonIcon(t.year, t.month, t.day, t.hour), ScaledX(193), ScaledY(65), kObserverLogBlackKey);
  DrawIconStrip(0, 0, ScaledX(200), ScaledY(90));
  DrawColoursScope colours(GetForeColor(), GetBackColor());
  char text[16];
  std::snprintf(text, sizeof text, "%d%%", rec.MoonPercent);
  DrawChars(text, static_cast<int>(std::strlen(text)), ScaledX(215), ScaledY(65));
  // \xB0 is the degree sign in the 8-bit text used here.
  std::snprintf(text, sizeof text, "%d\xB0", rec.SunAltitude);
  DrawChars(text, static_cast<int>(std::strlen(text)), ScaledX(215), ScaledY(85));
}

// Writes the two texts that ReadNoteFields later parses back, so their format must stay one that
// StrToDate and ParseSexagesimal accept.
void ShowDateFields() {
  char text[32];
  DateToStr(text, ObsLogTime.day, ObsLogTime.month, ObsLogTime.year, sizeof text);
  SetField(kCtlObsLogDate, text);
  std::snprintf(text, sizeof text, "%02d:%02d", ObsLogTime.hour, ObsLogTime.minute);
  SetField(kCtlObsLogTime, text);
}

void ShowObsLogEntry() {
  if (!ObsLogData || !observerLogFormDialog) return;
  ObsLogRecord& rec = *ObsLogData;
  // One row more than there are eyepieces, since row 0 stands for "None".
  const int eyepieceRows = EyepieceCount() + 1;
  SetListChoices(plat::GetDialogItem(observerLogFormDialog, kCtlObsLogEyepieceList), nullptr, eyepieceRows);
  // The stored moment goes into ObsLogTime before the date fields and the sky figures, which both
  // read it from there.
  if (ObsLogMode == 3) {
    ObsLogTime.year = rec.Year;
    ObsLogTime.month = rec.Month;
    ObsLogTime.day = rec.Day;
    ObsLogTime.hour = rec.Hour;
    ObsLogTime.minute = rec.Minute;
  }
  ShowDateFields();
  // A new note is built afresh on each call, replacing what was typed. An opened note keeps its
  // stored fields and has just its Moon and Sun figures computed again.
  if (ObsLogMode == 2)
    FillNewNote(rec);
  else
    SetSkyFields(rec);
  SetField(kCtlObsLogLocation, rec.Location);
  SetPopupRow(kCtlObsLogTransparency, kCtlObsLogTransparencyList, rec.Transparency);
  SetPopupRow(kCtlObsLogSeeing, kCtlObsLogSeeingList, rec.Seeing);
  // A stored number past the present list is shown as "None": with 3 eyepieces there are 4 rows,
  // so 3 is kept and 4 becomes 0.
  SetEyepiecePopupLabel(rec.Eyepiece < eyepieceRows ? rec.Eyepiece : 0, kCtlObsLogEyepiece, kCtlObsLogEyepieceList,
                        "None");
  SetPopupRow(kCtlObsLogDifficulty, kCtlObsLogDifficultyList, rec.Difficulty);
  SetPopupRow(kCtlObsLogBrightness, kCtlObsLogBrightnessList, rec.Brightness);
  char text[32];
  // Back from tenths: 56 is shown as 5.6.
  std::snprintf(text, sizeof text, "%.1f", rec.VisualLimit10 / 10.0);
  SetField(kCtlObsLogVisualLimit, text);
  SetField(kCtlObsLogFilter, rec.Filter);
  SetField(kCtlObsLogScope, rec.Scope);
  SetField(kCtlObsLogObject, rec.Name);
  SetField(kCtlObsLogComments, rec.Comments);
  DrawSkyBeside(rec);
}

void RefreshObsLogList() {
  const plat::WindowId list = plat::GetDialogItem(observerLogFormDialog, kCtlObsLogList);
  // The list is emptied before the scan so that it has no rows to draw while the names behind it
  // are being replaced.
  SetListItemCount(list, 0);
  ScanObsLogs();
  SetListItemCount(list, ObsLogCount());
}

void ShowControls(const int* ids, size_t count, int show) {
  for (size_t i = 0; i < count; ++i) ShowControl(observerLogFormDialog, ids[i], show);
}

// The form below its title in the background colour; the controls shown
// are left out, and those just hidden leave nothing of theirs behind.
void EraseBelowTitle() {
  const plat::Rect client = plat::GetClientRect(observerLogFormDialog);
  // The top 24 scaled units hold the title and are left alone.
  if (plat::DC* dc = GetDrawDC()) dc->FillRect({0, ScaledY(24), client.width(), client.height()}, GetBackColor());
}

// Shows the view of the mode; draws on the current draw target.
void ObsLog() {
  if (!observerLogFormDialog) return;
  // The list's files are scanned again each time this view is shown, so notes saved or deleted
  // meanwhile appear correctly.
  if (ObsLogMode == 0 || ObsLogMode == 1) {
    // Controls of the other view are hidden before the form is erased, and the view's own content
    // is drawn last; erasing later would wipe the painted sky figures.
    ShowControls(kEditControls, std::size(kEditControls), 0);
    ShowControls(kListControls, std::size(kListControls), 1);
    EraseBelowTitle();
    RefreshObsLogList();
  } else if (EditMode()) {
    ShowControls(kListControls, std::size(kListControls), 0);
    ShowControls(kEditControls, std::size(kEditControls), 1);
    // A long row of the list (a note's file name) lay where the clock's row
    // has no control: it must not show through.
    EraseBelowTitle();
    ShowObsLogEntry();
  } else {
    ReportProgramSlip("the observer log form is in no known mode");
  }
}

// A command's drawing: the form erased and drawn again, then kept as its picture.
void RepaintWith(void (*action)(int), int id) {
  // The action draws on the current draw target, which is therefore set to this form first.
  // Actions passed here must not call RepaintWith themselves, or the form is erased and kept
  // twice.
  if (!observerLogFormDialog) return;
  SetDrawWindow(observerLogFormDialog, plat::GetDC(observerLogFormDialog));
  const plat::Rect client = plat::GetClientRect(observerLogFormDialog);
  GetDrawDC()->FillRect({0, ScaledY(24), client.width(), client.height()}, GetBackColor());
  action(id);
  // The action may show a message or repaint controls, so the dialog is tested and the draw target
  // set again before the underline is drawn and the picture kept.
  if (!observerLogFormDialog) return;
  SetDrawWindow(observerLogFormDialog, plat::GetDC(observerLogFormDialog));
  if (plat::DC* dc = GetDrawDC()) DrawTitleUnderline(observerLogFormDialog, *dc);
  SaveFormOffscreen();
}

// Reads what the form shows into the current record.
// The Visual Limit field: a magnitude; an empty field is 0.
constexpr double kVisualLimitMost = 30.0;
// Returns false for a text that is no number or lies outside -30 to 30.
bool ReadVisualLimit(double* limit) {
  const std::string text = ObserverLogFieldText(kCtlObsLogVisualLimit);
  // Blanks are settled here, before the number is parsed, so that an empty field is not refused.
  if (text.find_first_not_of(" \t") == std::string::npos) {
    *limit = 0;
    return true;
  }
  return ReadTypedNumber(text.c_str(), -kVisualLimitMost, kVisualLimitMost, false, limit);
}

void ReadNoteFields(ObsLogRecord& rec) {
  // The locals start from the present moment, and ObsLogTime changes only when a text parses. Date
  // and time are judged apart, so an unreadable time still lets a good date through.
  int day = ObsLogTime.day, month = ObsLogTime.month, year = ObsLogTime.year;
  if (StrToDate(ObserverLogFieldText(kCtlObsLogDate).c_str(), &day, &month, &year)) {
    ObsLogTime.day = day;
    ObsLogTime.month = month;
    ObsLogTime.year = year;
  }
  int hour = ObsLogTime.hour, minute = ObsLogTime.minute, second = 0;
  if (ParseSexagesimal(ObserverLogFieldText(kCtlObsLogTime).c_str(), ':', &hour, &minute, &second)) {
    ObsLogTime.hour = hour;
    ObsLogTime.minute = minute;
  }
  // Type, magnitude, position and the Moon and Sun figures have no field to read back; they stay
  // as ShowObsLogEntry left them.
  rec.Year = ObsLogTime.year;
  rec.Month = ObsLogTime.month;
  rec.Day = ObsLogTime.day;
  rec.Hour = ObsLogTime.hour;
  rec.Minute = ObsLogTime.minute;
  rec.Transparency = lastTransparency = ListRow(kCtlObsLogTransparencyList, 3);
  rec.Seeing = lastSeeing = ListRow(kCtlObsLogSeeingList, 3);
  ObserverLogReadField(kCtlObsLogScope, rec.Scope, sizeof rec.Scope);
  ObserverLogReadField(kCtlObsLogFilter, rec.Filter, sizeof rec.Filter);
  ObserverLogReadField(kCtlObsLogComments, rec.Comments, sizeof rec.Comments);
  ObserverLogReadField(kCtlObsLogObject, rec.Name, sizeof rec.Name);
  ObserverLogReadField(kCtlObsLogLocation, rec.Location, sizeof rec.Location);
  double limit = 0;
  // An unreadable limit would leave the old value here without a word, which is why SaveNote tests
  // the field first. A typed 6.25 is stored as 62.
  if (ReadVisualLimit(&limit)) rec.VisualLimit10 = static_cast<int32_t>(10.0 * limit);
  rec.Eyepiece = ListRow(kCtlObsLogEyepieceList, EyepieceCount() + 1);
  rec.Difficulty = ListRow(kCtlObsLogDifficultyList, 3);
  rec.Brightness = ListRow(kCtlObsLogBrightnessList, 2);
}

// Leaves the note: back to the calling form, or the list.
void LeaveNote() {
  // Set before either way out, so that ObsLog draws the list and not the note again.
  ObsLogMode = 0;
  if (ObsLogReturnFlag)
    ReturnToPreviousForm();
  else
    RepaintWith([](int) { ObsLog(); }, 0);
}

void SaveNote() {
  if (!ObsLogData) return;
  double limit = 0;
  // Tested before the record is touched: a refused limit leaves both the record and the typed
  // fields as they were.
  if (!ReadVisualLimit(&limit)) {
    ShowInfo("Visual Limit: type a magnitude from -30 to 30.", "The note is not saved.");
    return;
  }
  // The record takes the typed values even if the save then fails; the fields still show the same
  // texts, so saving can be tried again.
  ReadNoteFields(*ObsLogData);
  // A note that could not be saved stays on the screen as typed.
  if (!SaveObsLog(ObsLogMode == 2 ? -1 : ObsLogData->ListIndex)) return;
  LeaveNote();
}

void ShowNotePicture() {
  // The date is read into locals, so looking for a picture does not change the note's moment.
  int day = ObsLogTime.day, month = ObsLogTime.month, year = ObsLogTime.year;
  StrToDate(ObserverLogFieldText(kCtlObsLogDate).c_str(), &day, &month, &year);
  char name[31];
  ObserverLogReadField(kCtlObsLogObject, name, sizeof name);
  if (name[0] == '\0') {
    ShowInfo(kObsLogNoName, "");
    return;
  }
  const std::string picture = ObsLogPictureName(year, month, day, name);
  if (ImageExists(picture.c_str(), kPictureShots)) {
    ShowImage(picture.c_str(), 0, 0, 160, 160, 1, kPictureShots);
    // The form may be gone once the picture has been shown, hence the test; otherwise the whole of
    // it is painted again.
    if (observerLogFormDialog) plat::InvalidateRect(observerLogFormDialog, nullptr, true);
    return;
  }
  // Without a picture, the user is told the exact file name the form looks for.
  ShowInfo(picture + ".jpg", "file should be stored in shots/ folder to be linked to this observation log.");
}

void ObserverLogShowHelp() {
  // \x95 is the bullet of the Windows-1252 character set.
  ShowInfo("\x95 Use this assistant to take notes during your observation session.\n",
           EditMode() ? "\x95 You can add your own shots to each note. Just press on the binocular to get the name "
                        "and the location the file to follow."
                      : "\x95 You can create, edit or delete your observation logs.");
}

void ObserverLogChooseDate() {
  if (!dateSelector) return;
  // The selector works on a copy, so a cancelled choice leaves ObsLogTime alone.
  ObsLogDateTime t = ObsLogTime;
  if (!dateSelector(&t.year, &t.month, &t.day, &t.hour, &t.minute, &t.second)) return;
  // Only a changed moment rebuilds the view: a new note's typed text stays otherwise.
  if (std::memcmp(&t, &ObsLogTime, sizeof t) == 0) return;
  ObsLogTime = t;
  RepaintWith([](int) { ObsLog(); }, 0);
}

// Open, New and Clock call ObsLog directly because the form procedure already runs them inside
// RepaintWith. Delete, the date choice and leaving a note arrive without it and repaint for
// themselves.
void ObserverLogCommand(int id) {
  switch (id) {
    case kCtlObsLogHelp: ObserverLogShowHelp(); break;
    case kCtlObsLogBack: ReturnToPreviousForm(); break;
    case kCtlObsLogOpen:
      // The mode changes only after a good read; on failure, or with no row selected, the list
      // stays after ReadObsLog's message.
      if (ReadObsLog(GetListSelection(kCtlObsLogList))) {
        ObsLogMode = 3;
        ObsLog();
      }
      break;
    case kCtlObsLogNew:
      ObsLogMode = 2;
      ObsLog();
      break;
    case kCtlObsLogDelete:
      if (DeleteObsLog(GetListSelection(kCtlObsLogList))) RepaintWith([](int) { ObsLog(); }, 0);
      break;
    case kCtlObsLogDate:
    case kCtlObsLogTime: ObserverLogChooseDate(); break;
    case kCtlObsLogClock:
      GetLocalDateTime(&ObsLogTime.year, &ObsLogTime.month, &ObsLogTime.day, &ObsLogTime.hour, &ObsLogTime.minute,
                       &ObsLogTime.second);
      ShowDateFields();
      ObsLog();
      break;
    case kCtlObsLogPicture: ShowNotePicture(); break;
    case kCtlObsLogFinder:
      // Not opened a second time when the finder is already the current form.
      if (GetCurrentFormId() != kFinderForm) OpenFinder(kFormObserverLog, -1);
      break;
    case kCtlObsLogCancel: LeaveNote(); break;
    case kCtlObsLogSave: SaveNote(); break;
    case kCtlObsLogMemo: ExportObsLogs(); break;
  }
}

void ObserverLogOpen() {
  // Without a record there is nothing to fill or show, so the form neither enters the history nor
  // draws a view.
  if (!AllocObsLogRecord()) return;
  // The present time must be in place before ObsLog, since a new note takes its date and sky from
  // it. ObsLogMode is not touched, so a 2 set by OpenObserverLogEntry leads straight to a new
  // note.
  GetLocalDateTime(&ObsLogTime.year, &ObsLogTime.month, &ObsLogTime.day, &ObsLogTime.hour, &ObsLogTime.minute,
                   &ObsLogTime.second);
  PushFormHistory(kFormObserverLog);
  ObsLog();
}

void ObserverLogRelayout(plat::WindowId dialog, int width, int height) {
  int dx = 0, dy = 0;
  // dx and dy are the window's offsets from the layout. Buttons shift with the edge they belong
  // to, while the list and the comments take the extra room as width and height.
  if (!LayoutOffset(dialog, width, height, &dx, &dy)) return;
  MoveControlBy(dialog, kCtlObsLogHelp, dx, 0, 0, 0);
  for (int id : {kCtlObsLogBack, kCtlObsLogNew, kCtlObsLogCancel}) MoveControlBy(dialog, id, 0, dy, 0, 0);
  for (int id : {kCtlObsLogOpen, kCtlObsLogDelete, kCtlObsLogSave, kCtlObsLogMemo})
    MoveControlBy(dialog, id, dx, dy, 0, 0);
  MoveControlBy(dialog, kCtlObsLogList, 0, 0, dx, dy);
  MoveControlBy(dialog, kCtlObsLogComments, 0, 0, dx, dy);
}

void InitTextPopup(plat::WindowId dialog, int trigger, int list, const char* const* rows, int count) {
  SetListChoices(plat::GetDialogItem(dialog, list), rows, count);
  InitPopup(dialog, trigger, list, count, -1, 0);
}

void ObserverLogClose(plat::WindowId dialog) {
  // Matches the controls set up in ObserverLogInit; one added there must be added here too, or it
  // is not freed.
  for (int id : {kCtlObsLogTitle, kCtlObsLogDate, kCtlObsLogTime, kCtlObsLogLocation, kCtlObsLogVisualLimit,
                 kCtlObsLogFilter, kCtlObsLogScope, kCtlObsLogObject, kCtlObsLogComments, kCtlObsLogTransparency,
                 kCtlObsLogSeeing, kCtlObsLogEyepiece, kCtlObsLogClock, kCtlObsLogHelp, kCtlObsLogList,
                 kCtlObsLogPicture, kCtlObsLogDifficulty, kCtlObsLogBrightness, kCtlObsLogFinder, kCtlObsLogBack,
                 kCtlObsLogNew, kCtlObsLogOpen, kCtlObsLogDelete, kCtlObsLogSave, kCtlObsLogCancel,
                 kCtlObsLogDateLabel, kCtlObsLogLocationLabel, kCtlObsLogTransparencyLabel, kCtlObsLogSeeingLabel,
                 kCtlObsLogVisualLimitLabel, kCtlObsLogFilterLabel, kCtlObsLogScopeLabel, kCtlObsLogObjectLabel,
                 kCtlObsLogCommentsLabel})
    FreeControl(dialog, id);
  observerLogJustOpened = 1;
  // Cleared only for this dialog, so closing an old one can't drop the handle of a newer one.
  if (observerLogFormDialog == dialog) observerLogFormDialog = 0;
}

void ObserverLogInit(plat::WindowId dialog) {
  InitFormDialog(dialog);
  plat::SetWindowText(dialog, kObserverLogTitle);
  InitTitle(dialog, kCtlObsLogTitle, kObserverLogTitle);
  // Set during setup because the drawing and field helpers find the form through this handle, not
  // through a parameter.
  observerLogFormDialog = dialog;
  for (const TypedField& f : kTypedFields) InitField(dialog, f.id, 0);
  InitField(dialog, kCtlObsLogDate, 0);
  InitField(dialog, kCtlObsLogTime, 0);
  for (int id : {kCtlObsLogDateLabel, kCtlObsLogLocationLabel, kCtlObsLogTransparencyLabel, kCtlObsLogSeeingLabel,
                 kCtlObsLogVisualLimitLabel, kCtlObsLogFilterLabel, kCtlObsLogScopeLabel, kCtlObsLogObjectLabel,
                 kCtlObsLogCommentsLabel})
    InitLabel(dialog, id);
  InitTextPopup(dialog, kCtlObsLogTransparency, kCtlObsLogTransparencyList, kSkyConditionRows, 3);
  InitTextPopup(dialog, kCtlObsLogSeeing, kCtlObsLogSeeingList, kSkyConditionRows, 3);
  InitTextPopup(dialog, kCtlObsLogDifficulty, kCtlObsLogDifficultyList, kDifficultyRows, 3);
  InitTextPopup(dialog, kCtlObsLogBrightness, kCtlObsLogBrightnessList, kBrightnessRows, 2);
  const int eyepieceRows = EyepieceCount() + 1;
  // No texts are given, just the count: DrawEyepieceListItem draws the rows.
  SetListChoices(plat::GetDialogItem(dialog, kCtlObsLogEyepieceList), nullptr, eyepieceRows);
  InitPopup(dialog, kCtlObsLogEyepiece, kCtlObsLogEyepieceList, eyepieceRows, eyepieceRows > 18 ? 18 : -1, 0);
  SetPopupDrawFunc(dialog, kCtlObsLogEyepiece, DrawEyepieceListItem);
  InitButtonIcon(dialog, kCtlObsLogHelp, kBmpInfo, 1, kObserverLogHelpKey);
  InitButtonIcon(dialog, kCtlObsLogFinder, kBmpFinderButton, 0, kObserverLogBlackKey);
  InitButtonIcon(dialog, kCtlObsLogPicture, kBmpPictureButton, 1, kObserverLogWhiteKey);
  InitButtonIcon(dialog, kCtlObsLogClock, kBmpClock, 1, kObserverLogBlackKey);
  for (const auto& [id, bitmap] : {std::pair{kCtlObsLogBack, kBmpBackButton}, std::pair{kCtlObsLogNew, kBmpObsLogNew},
                                   std::pair{kCtlObsLogOpen, kBmpObsLogOpen}, std::pair{kCtlObsLogDelete, kBmpObsLogDelete},
                                   std::pair{kCtlObsLogCancel, kBmpBackButton}, std::pair{kCtlObsLogSave, kBmpSaveButton}})
    InitButtonIcon(dialog, id, bitmap, 1, kObserverLogBlackKey);
  InitList(dialog, kCtlObsLogList, 0, -1, 1);
  observerLogJustOpened = 1;
}

}  // namespace

// Mode and flag must be set before GotoForm, because the form reads the mode when it opens.
void OpenObserverLogEntry(int) {
  ObsLogMode = 2;
  ObsLogReturnFlag = 1;
  GotoForm(kFormObserverLog);
}

void SetObsLogDateSelector(ObsLogDateSelector select) { dateSelector = select; }

// Date and name run together, cut at the first comma: 2024, 3, 9 and "M 31,Andromeda" give
// "20240309M 31". The extension is left to the caller, and a null name gives the date alone.
// Changing this form would unlink pictures already named by it.
std::string ObsLogPictureName(int year, int month, int day, const char* name) {
  char text[64];
  std::snprintf(text, sizeof text, "%04d%02d%02d%s", year, month, day, name ? name : "");
  std::string picture(text);
  return picture.substr(0, picture.find(','));
}

intptr_t ObserverLogFormProc(plat::WindowId dialog, uint32_t message, uintptr_t wparam, intptr_t lparam) {
  namespace msg = plat::msg;
  switch (message) {
    case msg::kInitDialog:
      ObserverLogInit(dialog);
      return 1;
    case msg::kPaint:
      // The controls are fitted before PaintForm, which is handed ObserverLogOpen to draw the
      // first view.
      if (observerLogJustOpened) {
        const plat::Rect client = plat::GetClientRect(dialog);
        ObserverLogRelayout(dialog, client.width(), client.height());
      }
      PaintForm(dialog, ObserverLogOpen, &observerLogJustOpened, ScaledY(22), 1);
      return 1;
    // Claims the background as erased, so the system doesn't wipe it; the form fills its own.
    case msg::kEraseBackground:
      return 1;
    case msg::kActivate:
      HandleFormActivate(dialog, wparam, lparam, &observerLogActivation, observerLogJustOpened);
      return 0;
    case msg::kDrawItem: {
      auto* record = reinterpret_cast<plat::DrawItemRecord*>(lparam);
      if (!record) return 0;
      if (record->controlId == kCtlObsLogList) DrawListItem(dialog, record, DrawObsLogRow);
      else if (record->controlId == kCtlObsLogEyepieceList) DrawListItem(dialog, record, DrawEyepieceListItem);
      else return 0;
      return 1;
    }
    case msg::kNotify:
      // The eyepiece list is asked only when the file list has not answered; the result is 1 or 0.
      return AnswerRowName(lparam, kCtlObsLogList, [](int row) { return NameArrayName(ObsLogNames, row); }) ||
             AnswerRowName(lparam, kCtlObsLogEyepieceList, EyepieceRowName);
    case msg::kKeyDown:
    case msg::kChar: return WalkListByKey(dialog, kCtlObsLogList, message, wparam);
    case kMsgFieldTapped: {
      const int id = static_cast<int>(wparam);
      if (id == kCtlObsLogDate || id == kCtlObsLogTime) {
        ObserverLogCommand(id);
        return 1;
      }
      // A text read from a note may be longer than what is typed (comments
      // hold 287 characters): the entry takes it whole, never cut. A note's
      // name holds 19 characters: the entry takes no more, so that none is
      // cut off unseen at the save.
      for (const TypedField& f : kTypedFields) {
        if (f.id != id) continue;
        // The name gets 20, room for 19 characters and the terminator. Comments of 200 characters
        // get 201, while an empty filter gets 71.
        const int most = f.id == kCtlObsLogObject ? static_cast<int>(sizeof ObsLogRecord::Name) : kTypedMax;
        EditFieldDialog(dialog, f.id, f.label, std::max(most, static_cast<int>(ObserverLogFieldText(f.id).size()) + 1),
                        f.id == kCtlObsLogComments ? EntryLines::kMany : EntryLines::kOne);
      }
      return 1;
    }
    case msg::kCommand: {
      const int id = plat::CommandId(wparam);
      if (id == kCmdCloseForm) {
        // Cleared so that the next ordinary opening of the log goes from a note to the list and
        // not to another form.
        ObsLogReturnFlag = 0;  // LeaveObserverLog
        ObserverLogClose(dialog);
        CloseForm(static_cast<int>(kFormObserverLog));
        return 1;
      }
      // A choice from the eyepiece popup arrives with the list's id as the notification code. The
      // label is set here, and the message ends before it can count as a plain press.
      if (plat::CommandCode(wparam) == kCtlObsLogEyepieceList && id == kCtlObsLogEyepiece) {
        SetEyepiecePopupLabel(GetListSelection(kCtlObsLogEyepieceList), kCtlObsLogEyepiece, kCtlObsLogEyepieceList,
                              "None");
        return 1;
      }
      switch (id) {
        // The dialog's default command, as sent by Enter, acts as Back.
        case plat::kIdOk: ObserverLogCommand(kCtlObsLogBack); break;
        case kCtlObsLogOpen:
        case kCtlObsLogNew:
        case kCtlObsLogClock: RepaintWith(ObserverLogCommand, id); break;
        // Picking a row does nothing by itself; Open and Delete ask for the selection when they
        // are pressed.
        case kCtlObsLogList: break;
        default: ObserverLogCommand(id);
      }
      return 1;
    }
    case msg::kClose:
      ObserverLogClose(dialog);
      return 0;
    case msg::kDestroy:
      // Covers a dialog destroyed without a close message, so that no stale handle remains.
      if (observerLogFormDialog == dialog) observerLogFormDialog = 0;
      return 0;
  }
  return 0;
}
