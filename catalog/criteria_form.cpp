/*
 * Runs the form on which the user sets the filters of the selection list and then builds, extends
 * or thins that list. CriteriaInit fills the controls, the first paint lays them out and runs
 * CriteriaOpen, and the three list commands copy the controls into SelectionCriteria through
 * ReadSelectionCriteria before they touch the entries by those criteria. Most choices are stored
 * as popup rows with 0 for no criterion, but the catalogue is stored as a code because its rows
 * shift. Reading the form also sets the program's current date and time, so the form's date is not
 * private to it.
 */
#include "catalog/criteria_form.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>
#include <utility>

#include "catalog/catalog_forms.h"
#include "catalog/constellations.h"
#include "catalog/default_stars.h"
#include "catalog/eyepiece_popup.h"
#include "catalog/eyepieces.h"
#include "catalog/feature_records.h"
#include "catalog/limiting_magnitudes.h"
#include "catalog/list_build.h"
#include "catalog/object_files.h"
#include "catalog/object_info_services.h"
#include "catalog/object_tables.h"
#include "catalog/selected_object.h"
#include "catalog/selection_list.h"
#include "compute/calendar.h"
#include "compute/number_text.h"
#include "platform/core/info.h"
#include "platform/dialog.h"
#include "platform/window.h"
#include "records/preferences.h"
#include "records/selection_criteria.h"
#include "resources/criteria_template.h"
#include "resources/ids.h"
#include "shell/color_scheme.h"
#include "shell/compat.h"
#include "shell/control_blocks.h"
#include "shell/device_utils.h"
#include "shell/display_scale.h"
#include "shell/draw_target.h"
#include "shell/fields.h"
#include "shell/form_state.h"
#include "shell/forms.h"
#include "shell/icon_buttons.h"
#include "shell/popups.h"
#include "shell/title.h"

namespace {

constexpr char kTitle[] = "Choose Selection Criteria";
constexpr char kNoCriteria[] = "No Criteria";
constexpr plat::Color kHelpKey = plat::Rgb(0, 255, 0);
constexpr plat::Color kBlackKey = plat::Rgb(0, 0, 0);
// The row of ObjectTypeTable for which ReadSelectionCriteria also stores a class code; with the
// other types the class stays 0.
constexpr int kTypeNebula = 19;

// Display order; the rows go in from the last, each new row landing first.
constexpr const char* kVisibilityRows[] = {kNoCriteria, "Very Easy", "Easy", "Difficult", "Very Difficult"};
// MagnitudeRow stores the position in this array, so moving a text changes what a stored number
// stands for. The same holds for the visibility and elevation rows.
constexpr const char* kMagnitudeRows[] = {kNoCriteria, "Eyes Limit", "Scope Limit", "<4", "<6",
                                          "<8",        "<10",        "<12",         "<14"};
// MinimumAltitudeForRow receives the row number, so the order here and the altitudes there have to
// agree. The byte B0 is the degree sign in Latin-1.
constexpr const char* kElevationRows[] = {kNoCriteria, "Visible", ">15\xB0", ">20\xB0", ">25\xB0",    ">30\xB0",
                                          ">35\xB0",    ">40\xB0", ">45\xB0", ">50\xB0", "Not Visible"};
constexpr int kElevationRowCount = static_cast<int>(std::size(kElevationRows));

// The catalogues offered, in display order after "No Criteria"; comets and
// user objects only when there are any.
constexpr int kCatalogOffer[] = {kCatCaldwell, kCatComet,  kCatConstellation, kCatHerschel, kCatMessier,
                                 kCatPlanet,   kCatBestNgc, kCatBrightStars,  kCatUser};
// One more than the offer, for the "No Criteria" row. It sizes both catalogue arrays of the form,
// which therefore grow with kCatalogOffer.
constexpr int kCatalogRowsMax = 1 + static_cast<int>(std::size(kCatalogOffer));

// State of the one open form; dialog is 0 when there is none. Entry i of codes and of catalogNames
// describes the same popup row, and entries from catalogRows on are not in use. justOpened stays 1
// until the first paint has laid out and opened the form.
struct CriteriaForm {
  plat::WindowId dialog = 0;
  int justOpened = 1;
  ShellActivationRecord activation;
  int32_t codes[kCatalogRowsMax] = {};
  const char* catalogNames[kCatalogRowsMax] = {};
  int catalogRows = 0;
  const char* typeNames[kObjectTypes] = {};
  const char* constellationNames[kConstellationRows + 1] = {};
} form;

// A popup whose list CriteriaRelayout sizes to the screen: the control that opens it and the list
// itself.
struct LongPopup {
  int trigger, list;
};
constexpr LongPopup kLongPopups[] = {{kCtlCriteriaCatalog, kCtlCriteriaCatalogList},
                                     {kCtlCriteriaType, kCtlCriteriaTypeList},
                                     {kCtlCriteriaEyepiece, kCtlCriteriaEyepieceList},
                                     {kCtlCriteriaConstellation, kCtlCriteriaConstellationList}};

// What CriteriaInit sets up and CriteriaClose releases, with popups named by their trigger. A
// control added to the one belongs in the other.
constexpr int kFreedControls[] = {
    kCtlCriteriaTitle,       kCtlCriteriaHelp,          kCtlCriteriaVisionLabel, kCtlCriteriaObjectLabel,
    kCtlCriteriaTimeLabel,   kCtlCriteriaVisionTrash,   kCtlCriteriaObjectTrash, kCtlCriteriaVisibility,
    kCtlCriteriaEyepiece,    kCtlCriteriaMagnitude,     kCtlCriteriaCatalog,     kCtlCriteriaType,
    kCtlCriteriaConstellation, kCtlCriteriaElevation,   kCtlCriteriaDate,        kCtlCriteriaTime,
    kCtlCriteriaNow,         kCtlCriteriaBack,          kCtlCriteriaNew,         kCtlCriteriaAdd,
    kCtlCriteriaRemove};

// The row a popup's list marks, 0 when none or outside 0..rows - 1.
int PopupRow(int listId, int rows) {
  // The row comes from the control, so a missing selection or one past the end counts as "No
  // Criteria".
  const int row = GetListSelection(listId);
  return row >= 0 && row < rows ? row : 0;
}

// The same rule for a row kept in the criteria, which may have outlived its list: eyepiece 5 with
// three eyepieces left, thus four rows, gives 0.
int ClampRow(int row, int rows) { return row >= 0 && row < rows ? row : 0; }

// Gives an empty text when the form is closed or the control is missing; ReadCriteriaDate then
// refuses it like any other unreadable date.
std::string FieldText(int id) {
  const plat::WindowId c = form.dialog ? plat::GetDialogItem(form.dialog, id) : 0;
  return c ? NarrowText(plat::GetWindowText(c)) : std::string();
}

// Every entry free, both counts 0.
void EmptySelectionList() {
  for (SelectionEntry& e : SelectionList.entries) e.SetObjectNumber(-1);
  SelectionList.shownCount = 0;
  SelectionList.entryCount = 0;
}

// Shows the date held in the criteria, not the program's, so a caller that changes the program's
// date has to bring the criteria up to date first.
void ShowDateTimeFields() {
  const SelectionCriteriaRecord& c = SelectionCriteria;
  char text[32];
  DateToStr(text, c.Day, c.Month, c.Year, sizeof text);
  SetField(kCtlCriteriaDate, text);
  std::snprintf(text, sizeof text, "%02d:%02d", c.Hour, c.Minute);
  SetField(kCtlCriteriaTime, text);
}

// The criteria's date and time from the program's.
void CriteriaTakeProgramDate() {
  SelectionCriteriaRecord& c = SelectionCriteria;
  c.Year = static_cast<int16_t>(CurrentYear);
  c.Month = static_cast<int16_t>(CurrentMonth);
  c.Day = static_cast<int16_t>(CurrentDay);
  c.Hour = static_cast<int16_t>(CurrentHour);
  c.Minute = static_cast<int16_t>(CurrentMinute);
}

// "Now": the device clock into the program's date and the criteria.
void CriteriaNow() {
  // The clock goes into the program's date first and is copied from there, which leaves both with
  // the same minute.
  GetLocalDateTime(&CurrentYear, &CurrentMonth, &CurrentDay, &CurrentHour, &CurrentMinute, &CurrentSecond);
  CriteriaTakeProgramDate();
  if (form.dialog) ShowDateTimeFields();
}

// The inverse of form.codes. Gives -1 for a catalogue that is not offered at present, such as
// comets when the comet count is 0.
int CatalogRowOf(int code) {
  for (int i = 0; i < form.catalogRows; ++i)
    if (form.codes[i] == code) return i;
  return -1;
}

// Skipped catalogues leave no gap, so a row has no fixed meaning: constellations are row 3 when
// comets are offered and row 2 when they are not. Code and name are stored at the same index to
// keep the arrays in step.
void FillCatalogChoices() {
  form.catalogRows = 0;
  form.codes[form.catalogRows] = 0;
  form.catalogNames[form.catalogRows++] = kNoCriteria;
  for (int code : kCatalogOffer) {
    if (code == kCatComet && CometCount() < 1) continue;
    if (code == kCatUser && UserObjectCount() < 1) continue;
    form.codes[form.catalogRows] = code;
    form.catalogNames[form.catalogRows++] = CatalogCodeTable[code].LongName;
  }
}

// For the short popups: the texts are added to the list one by one, and InitPopup gets -1 where
// InitTextArrayPopup passes the row count and the visible rows.
void InitAddedPopup(plat::WindowId dialog, int trigger, int list, const char* const* rows, int count) {
  for (int r = count - 1; r >= 0; --r) AddListItem(dialog, list, rows[r]);
  InitPopup(dialog, trigger, list, -1, -1, 0);
}

// For the long popups: the list is given the whole array with its count, before InitPopup is told
// the same count.
void InitTextArrayPopup(plat::WindowId dialog, int trigger, int list, const char* const* rows, int count) {
  SetListChoices(plat::GetDialogItem(dialog, list), rows, count);
  InitPopup(dialog, trigger, list, count, kCriteriaPopupRows, 0);
}

// Shows the vision criteria without changing them: a stored row that no longer fits is displayed
// as "No Criteria" while the record keeps its number until the controls are read.
void ResetVisionPopups() {
  const SelectionCriteriaRecord& c = SelectionCriteria;
  SetPopupList(kCtlCriteriaVisibility, kCtlCriteriaVisibilityList,
               ClampRow(c.VisibilityRow, static_cast<int>(std::size(kVisibilityRows))));
  // Row 0 is "No Criteria", so eyepiece n of the record is row n and there is one row more than
  // there are eyepieces.
  const int eyepieceRows = EyepieceCount() + 1;
  SetEyepiecePopupLabel(ClampRow(c.EyepieceNumber, eyepieceRows), kCtlCriteriaEyepiece, kCtlCriteriaEyepieceList,
                        kNoCriteria);
  SetPopupList(kCtlCriteriaMagnitude, kCtlCriteriaMagnitudeList,
               ClampRow(c.MagnitudeRow, static_cast<int>(std::size(kMagnitudeRows))));
}

void ResetObjectPopups() {
  SelectionCriteriaRecord& c = SelectionCriteria;
  int row = CatalogRowOf(c.CatalogCode);
  // Unlike the vision rows, a catalogue code without a row is also cleared in the record, so that
  // the record and the popup agree. The type below is treated the same way.
  if (c.CatalogCode < 0 || row < 0) {
    c.CatalogCode = 0;
    row = 0;
  }
  SetPopupList(kCtlCriteriaCatalog, kCtlCriteriaCatalogList, row);
  if (c.TypeIndex < 0 || c.TypeIndex >= kObjectTypes) c.TypeIndex = 0;
  SetPopupList(kCtlCriteriaType, kCtlCriteriaTypeList, c.TypeIndex);
  SetPopupList(kCtlCriteriaConstellation, kCtlCriteriaConstellationList,
               ClampRow(c.ConstellationRow, kConstellationRows + 1));
  SetPopupList(kCtlCriteriaElevation, kCtlCriteriaElevationList, ClampRow(c.ElevationRow, kElevationRowCount));
}

// A rule in the selection colour just below each section title.
void DrawSectionRules() {
  plat::DC* dc = GetDrawDC();
  if (!dc || !form.dialog) return;
  const int width = plat::GetClientRect(form.dialog).width();
  for (int id : {kCtlCriteriaVisionLabel, kCtlCriteriaObjectLabel, kCtlCriteriaTimeLabel}) {
    const plat::WindowId label = plat::GetDialogItem(form.dialog, id);
    // CriteriaRelayout hides the time title on a short screen, and its rule has to go with it.
    if (!label || !plat::IsWindowVisible(label)) continue;
    const plat::Rect r = plat::GetWindowRect(label);
    // Window rectangles are in screen coordinates while the drawing is in those of the form, hence
    // the conversion. The rule spans the full client width, so the label's left edge does not
    // matter.
    const int bottom = plat::ScreenToClient(form.dialog, {r.left, r.bottom}).y;
    dc->FillRect({0, bottom, width, bottom + ScaledY(2)}, GetSelectColor());
  }
}

// The open handler: the fill limit, the latitude copies, an empty list made
// clean, the popups and the date and time.
void CriteriaOpen() {
  SelectionFillLimit = MaxSelectedCount();
  PushFormHistory(kFormSelectionCriteria);
  LoadDefaultStars(0);
  // Sine and cosine are stored as integers scaled by 2 to the power 24: a latitude of 30 degrees
  // has the sine 0.5 and is stored as 8388608.
  CriteriaSinLatitude = static_cast<int32_t>(ObserverSite.SinLatitude * 16777216.0);
  CriteriaCosLatitude = static_cast<int32_t>(ObserverSite.CosLatitude * 16777216.0);
  if (SelectionList.entryCount < 1) {
    EmptySelectionList();
    // An empty list has no date worth keeping. The program's date is taken when the TimeUpdate
    // preference is non-zero and a year is set, otherwise the device clock.
    if (Preferences.TimeUpdate != 0 && CurrentYear != 0)
      CriteriaTakeProgramDate();
    else
      CriteriaNow();
  }
  ResetObjectPopups();
  ResetVisionPopups();
  // With the preference at 0 the clock is taken at each opening, even when the list has entries.
  // With any other value a filled list keeps the date already in the criteria. This has to come
  // before the fields are shown.
  if (Preferences.TimeUpdate == 0) CriteriaNow();
  ShowDateTimeFields();
  DrawSectionRules();
}

// The list of a long popup: rows high, below its trigger or, when that
// leaves the screen, above the bottom band.
void FitPopupList(plat::WindowId dialog, int triggerId, int listId, int rows) {
  const plat::WindowId trigger = plat::GetDialogItem(dialog, triggerId), list = plat::GetDialogItem(dialog, listId);
  if (!trigger || !list) return;
  const plat::Rect d = plat::GetWindowRect(dialog), t = plat::GetWindowRect(trigger), l = plat::GetWindowRect(list);
  const int height = rows * PopupRowHeight(trigger);
  int top = t.bottom;
  // At scale 1, with the form's bottom at 320, a trigger ending at 200 and 13 rows of 12, the list
  // would end at 356. It is moved up to start at 320 - 22 - 156 = 142. The form's top is the limit
  // for a list taller than the space.
  if (d.bottom < t.bottom + height) top = std::max(d.bottom - ScaledY(22) - height, d.top);
  // Both rectangles are in screen coordinates, and subtracting the form's corner gives the
  // position within it.
  plat::MoveWindow(list, plat::Rect::FromSize(l.left - d.left, top - d.top, l.width(), height), false);
}

// Moves the bottom buttons by the height difference, and the controls on the right by the width
// difference. It has to run before CriteriaOpen, because DrawSectionRules draws at the final
// places of the titles and leaves out a hidden one.
void CriteriaRelayout(plat::WindowId dialog, int width, int height) {
  int dx = 0, dy = 0;
  if (LayoutOffset(dialog, width, height, &dx, &dy)) {
    for (int id : {kCtlCriteriaNew, kCtlCriteriaBack, kCtlCriteriaAdd}) MoveControlBy(dialog, id, 0, dy, 0, 0);
    MoveControlBy(dialog, kCtlCriteriaRemove, dx, dy, 0, 0);
    MoveControlBy(dialog, kCtlCriteriaHelp, dx, 0, 0, 0);
  }
  // A short screen has no room for the date row under the object criteria:
  // when the bottom band is wide enough the row joins it, between + and -,
  // and its section title gives way.
  if (dy < 0 && dx >= ScaledX(56)) {
    for (int id : {kCtlCriteriaDate, kCtlCriteriaTime, kCtlCriteriaNow})
      MoveControlBy(dialog, id, ScaledX(92), dy + ScaledY(69), 0, 0);
    ShowControl(dialog, kCtlCriteriaTimeLabel, 0);
  }
  const int rows = height > ScaledY(240) ? 19 : 13;
  for (const LongPopup& p : kLongPopups) FitPopupList(dialog, p.trigger, p.list, rows);
}

// Reads the date field into the program's date; says so when it does not read.
bool CheckDateField() {
  // These values serve as a test and are dropped. ReadSelectionCriteria reads the field again and
  // sets the program's date, so a refused date changes nothing.
  int day = 0, month = 0, year = 0;
  if (ReadCriteriaDate(FieldText(kCtlCriteriaDate).c_str(), &day, &month, &year)) return true;
  char text[64];
  CriteriaDateMessage(text, sizeof text);
  ShowInfo(text, "");
  return false;
}

// Back to the NightTripper, which opened this form.
void ReturnToNightTripper() {
  // Takes off the entry that CriteriaOpen pushed, so the history does not grow with each visit.
  PopFormHistory();
  GotoForm(kFormNightTripper);
}

void ChooseDate() {
  const ObjectInfoServices& s = InfoServices();
  if (!s.selectDateTime) return;
  const SelectionCriteriaRecord& c = SelectionCriteria;
  int t[6] = {c.Year, c.Month, c.Day, c.Hour, c.Minute, 0};
  // A year below 1 means that the criteria hold no date, as ReadSelectionCriteria leaves them when
  // the field does not read. The dialog then starts from the device clock.
  if (c.Year < 1) GetLocalDateTime(&t[0], &t[1], &t[2], &t[3], &t[4], &t[5]);
  // The dialog writes into t and reports no result, so a copy is needed to see whether anything
  // was chosen. Confirming the same date and time counts as a cancel, and there is nothing to
  // update then.
  const int before[6] = {t[0], t[1], t[2], t[3], t[4], t[5]};
  s.selectDateTime(&t[0], &t[1], &t[2], &t[3], &t[4], &t[5]);
  // The dialog hands back nothing when cancelled.
  if (std::equal(std::begin(t), std::end(t), std::begin(before))) return;
  SetCurrentDateTime(t[0], t[1], t[2], t[3], t[4], t[5]);
  UpdateLimitingMagnitudes();
  if (form.dialog) ShowDateTimeFields();
}

// The record is cleared before the popups are reset, since ResetVisionPopups takes its rows from
// the record. ClearObjectCriteria depends on the same order.
void ClearVisionCriteria() {
  SelectionCriteriaRecord& c = SelectionCriteria;
  c.VisibilityRow = 0;
  c.EyepieceNumber = 0;
  c.EyepieceFocal = 0;
  c.EyepieceValue = 0.0f;
  c.MagnitudeRow = 0;
  ResetVisionPopups();
}

void ClearObjectCriteria() {
  SelectionCriteriaRecord& c = SelectionCriteria;
  c.CatalogCode = 0;
  c.TypeIndex = 0;
  c.ClassCode = 0;
  c.ConstellationRow = 0;
  c.ElevationRow = 0;
  ResetObjectPopups();
}

// The byte 95 is the bullet in Windows-1252.
void ShowCriteriaHelp() {
  ShowInfo("\x95 N Icon: Create a new list with the matching objects.\n"
           "\x95 + Icon: Add new matching objects to the current list.",
           "\x95 - Icon: Delete only matching objects from the current list.\n"
           "\x95 Trash Icons: Reset filters to their default values.");
}

// Ids without a case do nothing, so commands from other controls may pass through here. The date
// and time fields are served by kMsgFieldTapped instead.
void CriteriaCommand(int id) {
  switch (id) {
    case kCtlCriteriaHelp: ShowCriteriaHelp(); break;
    case kCtlCriteriaNow: CriteriaNow(); break;
    case kCtlCriteriaNew: NewSelectionList(); break;
    case kCtlCriteriaAdd: AddToSelectionList(); break;
    case kCtlCriteriaRemove: RemoveFromSelectionList(); break;
    case kCtlCriteriaVisionTrash: ClearVisionCriteria(); break;
    case kCtlCriteriaObjectTrash: ClearObjectCriteria(); break;
    case kCtlCriteriaBack: ReturnToNightTripper(); break;
  }
}

// Buttons that build or redraw draw on the form: the build's progress box
// appears over it.
void CommandOnForm(int id) {
  if (!form.dialog) return;
  SetDrawWindow(form.dialog, plat::GetDC(form.dialog));
  CriteriaCommand(id);
}

// Reached from the close command and from the close message. Setting justOpened again makes the
// next opening run its layout and open handler, and the handle is cleared only if it still belongs
// to this dialog.
void CriteriaClose(plat::WindowId dialog) {
  for (int id : kFreedControls) FreeControl(dialog, id);
  form.justOpened = 1;
  if (form.dialog == dialog) form.dialog = 0;
}

// Prepares the controls but selects no rows; CriteriaOpen does that at the first paint.
// form.dialog is set early because the field and drawing helpers work through it.
void CriteriaInit(plat::WindowId dialog) {
  InitFormDialog(dialog);
  plat::SetWindowText(dialog, kTitle);
  InitTitle(dialog, kCtlCriteriaTitle, kTitle);
  form.dialog = dialog;
  InitButtonIcon(dialog, kCtlCriteriaHelp, kBmpInfo, 1, kHelpKey);
  for (int id : {kCtlCriteriaVisionLabel, kCtlCriteriaObjectLabel, kCtlCriteriaTimeLabel}) InitLabel(dialog, id);
  for (int id : {kCtlCriteriaVisionTrash, kCtlCriteriaObjectTrash})
    InitButtonIcon(dialog, id, kBmpCriteriaTrash, 1, kBlackKey);
  InitAddedPopup(dialog, kCtlCriteriaVisibility, kCtlCriteriaVisibilityList, kVisibilityRows,
                 static_cast<int>(std::size(kVisibilityRows)));
  const int eyepieceRows = EyepieceCount() + 1;
  // The list gets a row count but no texts: DrawEyepieceListItem paints its rows, and
  // EyepieceRowName answers when a row's name is asked for.
  SetListChoices(plat::GetDialogItem(dialog, kCtlCriteriaEyepieceList), nullptr, eyepieceRows);
  InitPopup(dialog, kCtlCriteriaEyepiece, kCtlCriteriaEyepieceList, eyepieceRows, kCriteriaPopupRows, 0);
  SetPopupDrawFunc(dialog, kCtlCriteriaEyepiece, DrawEyepieceListItem);
  InitAddedPopup(dialog, kCtlCriteriaMagnitude, kCtlCriteriaMagnitudeList, kMagnitudeRows,
                 static_cast<int>(std::size(kMagnitudeRows)));
  // Has to come before the popup below, which takes the names and the row count filled here.
  FillCatalogChoices();
  InitTextArrayPopup(dialog, kCtlCriteriaCatalog, kCtlCriteriaCatalogList, form.catalogNames, form.catalogRows);
  form.typeNames[0] = kNoCriteria;
  // Starts at 1 because "No Criteria" takes the place of type 0. A popup row is thus the type's
  // own index in ObjectTypeTable.
  for (int t = 1; t < kObjectTypes; ++t) form.typeNames[t] = ObjectTypeTable[t].LongName;
  InitTextArrayPopup(dialog, kCtlCriteriaType, kCtlCriteriaTypeList, form.typeNames, kObjectTypes);
  form.constellationNames[0] = kNoCriteria;
  // Shifted by one for "No Criteria": table row 0, Andromeda, is popup row 1, so ConstellationRow
  // is the table row plus 1.
  for (int k = 0; k < kConstellationRows; ++k) form.constellationNames[k + 1] = ConstellationTable[k].Genitive;
  InitTextArrayPopup(dialog, kCtlCriteriaConstellation, kCtlCriteriaConstellationList, form.constellationNames,
                     kConstellationRows + 1);
  InitAddedPopup(dialog, kCtlCriteriaElevation, kCtlCriteriaElevationList, kElevationRows, kElevationRowCount);
  InitField(dialog, kCtlCriteriaDate, 0);
  InitField(dialog, kCtlCriteriaTime, 0);
  InitButtonIcon(dialog, kCtlCriteriaNow, kBmpClock, 1, kBlackKey);
  InitButtonIcon(dialog, kCtlCriteriaBack, kBmpCriteriaBack, 0, kBlackKey);
  for (const auto& [id, bitmap] : {std::pair{kCtlCriteriaNew, kBmpCriteriaNew}, std::pair{kCtlCriteriaAdd, kBmpCriteriaAdd},
                                   std::pair{kCtlCriteriaRemove, kBmpCriteriaRemove}})
    InitButtonIcon(dialog, id, bitmap, 1, kBlackKey);
  form.justOpened = 1;
}

// Reads an unsigned number of 1 to 4 digits, blanks around it skipped.
const char* ReadNumber(const char* p, int* value) {
  while (*p == ' ') ++p;
  int digits = 0, v = 0;
  // A fifth digit is still read so that 12345 is refused as too long instead of being taken as
  // 1234 with a digit left over. The limit also keeps the value far from overflow.
  while (std::isdigit(static_cast<unsigned char>(*p)) && digits < 5) {
    v = 10 * v + (*p++ - '0');
    ++digits;
  }
  if (digits < 1 || digits > 4) return nullptr;
  while (*p == ' ') ++p;
  *value = v;
  return p;
}

// ReadCriteriaDate and CriteriaDateMessage both ask here, so the message names the order in which
// the reader takes the numbers.
bool MonthFirst() {
  const int format = GetSystemPreference(0);
  return format >= 1 && format <= 3;
}

}  // namespace

// The three outputs are written together after the date has passed every test; on 0 they keep
// their values. The text 3/4/2024 is 4 March when the month comes first and 3 April otherwise.
int ReadCriteriaDate(const char* text, int* day, int* month, int* year) {
  if (!text || !day || !month || !year) return 0;
  int n[3] = {};
  const char* p = text;
  for (int i = 0; i < 3; ++i) {
    p = ReadNumber(p, &n[i]);
    // A slash has to follow the first two numbers and the end of the text the third, so a date
    // with anything but blanks behind it is refused.
    if (!p || *p != (i < 2 ? '/' : '\0')) return 0;
    if (i < 2) ++p;
  }
  const int m = MonthFirst() ? n[0] : n[1], d = MonthFirst() ? n[1] : n[0], y = n[2];
  if (!IsCalendarDate(y, m, d)) return 0;
  *day = d;
  *month = m;
  *year = y;
  return 1;
}

// Does nothing without a buffer; a text too long for the buffer is cut and still terminated.
void CriteriaDateMessage(char* out, size_t size) {
  if (!out || size == 0) return;
  std::snprintf(out, size, "Please check the date: %s", MonthFirst() ? "mm/dd/yyyy" : "dd/mm/yyyy");
}

// Copies the controls into the criteria and the date and time into the program's. When the date
// does not read it returns 0 with the filters already stored, the criteria's date zeroed and the
// program's date unchanged. The list commands call CheckDateField first for that reason.
int ReadSelectionCriteria() {
  SelectionCriteriaRecord& c = SelectionCriteria;
  c.TypeIndex = static_cast<int16_t>(PopupRow(kCtlCriteriaTypeList, kObjectTypes));
  c.ClassCode = static_cast<int16_t>(c.TypeIndex == kTypeNebula ? ObjectTypeTable[kTypeNebula].Class : 0);
  c.VisibilityRow = static_cast<int16_t>(PopupRow(kCtlCriteriaVisibilityList, int(std::size(kVisibilityRows))));
  c.EyepieceNumber = static_cast<int16_t>(PopupRow(kCtlCriteriaEyepieceList, EyepieceCount() + 1));
  // Cleared first, so that no eyepiece, or one that cannot be fetched, leaves the values of an
  // earlier choice behind.
  c.EyepieceFocal = 0;
  c.EyepieceValue = 0.0f;
  if (c.EyepieceNumber > 0) {
    char name[40];
    float field = 0.0f, focal = 0.0f;
    // Popup row 1 is eyepiece 0. The focal length loses its fraction when stored: 12.5 becomes 12.
    if (GetEyepiece(c.EyepieceNumber - 1, &field, &focal, name, sizeof name)) {
      c.EyepieceFocal = static_cast<int16_t>(focal);
      c.EyepieceValue = field;
    }
  }
  c.MagnitudeRow = static_cast<int16_t>(PopupRow(kCtlCriteriaMagnitudeList, int(std::size(kMagnitudeRows))));
  c.ConstellationRow = static_cast<int16_t>(PopupRow(kCtlCriteriaConstellationList, kConstellationRows + 1));
  c.ElevationRow = static_cast<int16_t>(PopupRow(kCtlCriteriaElevationList, kElevationRowCount));
  // Works from the row stored just before, so the two lines have to stay in this order.
  MinAltitudeSine = AltitudeSine(MinimumAltitudeForRow(c.ElevationRow));
  // The code is stored instead of the row, because the rows shift when comets or user objects come
  // or go. PopupRow stays within the filled rows, and row 0 has code 0.
  c.CatalogCode = static_cast<int16_t>(form.codes[PopupRow(kCtlCriteriaCatalogList, form.catalogRows)]);

  c.Year = c.Month = c.Day = c.Hour = c.Minute = 0;
  int day = 0, month = 0, year = 0;
  if (!ReadCriteriaDate(FieldText(kCtlCriteriaDate).c_str(), &day, &month, &year)) return 0;
  CurrentYear = year;
  CurrentMonth = month;
  CurrentDay = day;
  // A time that does not read as a time of day is midnight, for the program
  // and the criteria.
  int hour = 0, minute = 0, second = 0;
  if (!ParseSexagesimal(FieldText(kCtlCriteriaTime).c_str(), ':', &hour, &minute, &second) ||
      !IsTimeOfDay(hour, minute, second))
    hour = minute = second = 0;
  CurrentHour = hour;
  CurrentMinute = minute;
  CurrentSecond = second;
  // Comes after the new date and time are in place, as in ChooseDate.
  UpdateLimitingMagnitudes();
  return 1;
}

// The date is tested before anything is cleared, so a refused date leaves the old list and the
// form as they were. The list is then emptied before the build, which makes this a replacement
// where AddToSelectionList extends.
int NewSelectionList() {
  if (!CheckDateField()) return 0;
  SelectionFillLimit = MaxSelectedCount();
  ClearSelectedObject();
  SelectionList.classFilter = 0;
  EmptySelectionList();
  ReadSelectionCriteria();
  BuildSelectionList();
  ReturnToNightTripper();
  return 1;
}

int AddToSelectionList() {
  if (!CheckDateField()) return 0;
  SelectionList.classFilter = 0;
  SelectionFillLimit = MaxSelectedCount();
  // With the class filter off, the entries already in the list all count as shown before the new
  // ones are added.
  SelectionList.shownCount = SelectionList.entryCount;
  if (SelectionList.entryCount < 1) EmptySelectionList();
  ReadSelectionCriteria();
  BuildSelectionList();
  ReturnToNightTripper();
  return 1;
}

// Keeps the class filter, unlike the other two commands. An empty list has nothing to remove: the
// form stays open and the result is 0.
int RemoveFromSelectionList() {
  if (!CheckDateField()) return 0;
  SelectionFillLimit = MaxSelectedCount();
  if (SelectionList.entryCount < 1) {
    EmptySelectionList();
    return 0;
  }
  ReadSelectionCriteria();
  RemoveMatchingEntries();
  // The removal changes which entries remain, so the filter runs again over what is left and its
  // result becomes the shown count. The chart is told after that, when the list is final.
  SelectionList.shownCount =
      FilterSelectionList(SelectionList.classFilter, SelectionList.entries.data(), SelectionList.entryCount);
  NotifyChartCacheStale();
  ReturnToNightTripper();
  return 1;
}

intptr_t SelectionCriteriaFormProc(plat::WindowId dialog, uint32_t message, uintptr_t wparam, intptr_t lparam) {
  namespace msg = plat::msg;
  switch (message) {
    case msg::kInitDialog:
      CriteriaInit(dialog);
      return 1;
    case msg::kPaint:
      // The layout comes before PaintForm, which is given CriteriaOpen and the justOpened flag, so
      // that the rules are drawn beside titles that have already moved.
      if (form.justOpened) {
        const plat::Rect client = plat::GetClientRect(dialog);
        CriteriaRelayout(dialog, client.width(), client.height());
      }
      PaintForm(dialog, CriteriaOpen, &form.justOpened, 0, 1);
      return 1;
    // Reports the background as erased, which leaves all painting to the paint message.
    case msg::kEraseBackground:
      return 1;
    case msg::kActivate:
      HandleFormActivate(dialog, wparam, lparam, &form.activation, form.justOpened);
      return 0;
    case msg::kDrawItem: {
      auto* record = reinterpret_cast<plat::DrawItemRecord*>(lparam);
      // The eyepiece list is the one control here that is drawn by the form; items of any other
      // control are declined.
      if (!record || record->controlId != kCtlCriteriaEyepieceList) return 0;
      DrawListItem(dialog, record, DrawEyepieceListItem);
      return 1;
    }
    case msg::kNotify: return AnswerRowName(lparam, kCtlCriteriaEyepieceList, EyepieceRowName);
    case kMsgFieldTapped: {
      const int id = static_cast<int>(wparam);
      // One dialog sets both date and time, so either field opens it.
      if (id == kCtlCriteriaDate || id == kCtlCriteriaTime) ChooseDate();
      return 1;
    }
    case msg::kCommand: {
      const int id = plat::CommandId(wparam);
      if (id == kCmdCloseForm) {
        CriteriaClose(dialog);
        CloseForm(static_cast<int>(kFormSelectionCriteria));
        return 1;
      }
      // A choice in a popup arrives as a command of its trigger with the list's id as the code.
      // The eyepiece row is stored at once and its label set here; the other popups are read when
      // a list command runs.
      if (id == kCtlCriteriaEyepiece && plat::CommandCode(wparam) == kCtlCriteriaEyepieceList) {
        const int row = PopupRow(kCtlCriteriaEyepieceList, EyepieceCount() + 1);
        SetEyepiecePopupLabel(row, kCtlCriteriaEyepiece, kCtlCriteriaEyepieceList, kNoCriteria);
        SelectionCriteria.EyepieceNumber = static_cast<int16_t>(row);
        return 1;
      }
      // The dialog's default OK command acts as the back button and changes no list.
      if (id == plat::kIdOk) {
        ReturnToNightTripper();
        return 1;
      }
      CommandOnForm(id);
      return 1;
    }
    case msg::kClose:
      CriteriaClose(dialog);
      return 0;
    case msg::kDestroy:
      // Covers a window destroyed without a close message, so that the helpers do not use a dead
      // handle. A newer form's handle is left alone.
      if (form.dialog == dialog) form.dialog = 0;
      return 0;
  }
  return 0;
}
