/*
 * Runs the sky chart window: its window procedure turns messages into pen strokes, popup choices,
 * button actions and redraws, while DrawSkyChart paints the picture. Set-up stores the window in
 * formDialog and binds the hooks through which chart code reaches the form's controls; the first
 * paint then runs SkyChartOpen, which prepares the object list and the surface and draws. The
 * helpers share formDialog, chartSurface and the global ChartFrame, Preferences and SelectionList
 * records. A nonzero formDialog means the form is alive, so handlers compare it again after
 * actions that may have closed the form. Closing frees buffers, surface, timer and controls and
 * empties the hooks.
 */
#include "chart/sky_chart_form.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>

#include "catalog/limiting_magnitudes.h"
#include "catalog/constellation_lines.h"
#include "catalog/list_build.h"
#include "catalog/list_manager_form.h"
#include "catalog/object_pictures.h"
#include "catalog/object_selection.h"
#include "catalog/object_tables.h"
#include "catalog/observer_log_form.h"
#include "catalog/selected_object.h"
#include "catalog/selection_list.h"
#include "skyview/chart_buffers.h"
#include "skyview/chart_choice.h"
#include "skyview/chart_colours.h"
#include "chart/chart_draw.h"
#include "chart/chart_interaction.h"
#include "skyview/chart_list.h"
#include "skyview/chart_moon.h"
#include "skyview/chart_projection.h"
#include "skyview/chart_scope.h"
#include "chart/chart_scope_menu.h"
#include "skyview/chart_state.h"
#include "skyview/chart_time.h"
#include "chart/chart_zoom.h"
#include "services/mode_icon.h"
#include "skyview/projection_engine.h"
#include "skyview/star_buffers.h"
#include "skyview/star_field_labels.h"
#include "skyview/star_field_pick.h"
#include "catalog/object_place.h"
#include "skyview/star_field_view.h"
#include "skyview/star_layers.h"
#include "compute/angle_format.h"
#include "compute/calendar.h"
#include "platform/core/info.h"
#include "platform/dialog.h"
#include "platform/system.h"
#include "platform/window.h"
#include "records/preferences.h"
#include "records/selection_criteria.h"
#include "resources/ids.h"
#include "resources/sky_chart_template.h"
#include "services/scope_seam.h"
#include "services/datetime_form.h"
#include "shell/bitmaps.h"
#include "shell/color_scheme.h"
#include "shell/compat.h"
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

// Stays 1 from set-up until the opening paint has been made. kPaint lays the controls out while it
// is set and hands its address to PaintForm together with SkyChartOpen. Closing sets it back to 1
// for the next opening.
int32_t SkyChartJustOpened = 1;
// Nonzero while a stroke accepted by SkyChartPenDown is running. Moves and pen-ups without it are
// not passed to the chart, and the mouse wheel is ignored while it is set.
int32_t ChartPenActive = 0;

// Returns a reference into Preferences, so an assignment changes the stored preference directly.
// SkyChartClose writes the zoom through it and SkyChartOpen starts from that value.
int32_t& LastChartZoom() { return Preferences.ChartSavedState; }

// A replaceable pointer, so another surface maker can be plugged in. Its result belongs to this
// form, which releases it with DeleteOffscreen. Null is allowed: SkyChartOpen reports it and
// carries on.
OffscreenWindow* (*SkyChartMakeSurface)(int width, int height) = [](int width, int height) {
  return CreateOffscreen(width, height, 16, 0);
};

namespace {

constexpr uint32_t kTimerId = 1;
constexpr char kLoading[] = "Loading sky...";

// Set in kInitDialog and back to 0 in SkyChartCloseControls. Hooks and helpers can be called when
// no chart is open, which is why so many of them test it first.
plat::WindowId formDialog = 0;
// Owned here and released through DeleteChartSurface. It is null before the opening paint, after
// closing and when the surface could not be made, so users must test it.
OffscreenWindow* chartSurface = nullptr;
int screenW = 0, screenH = 0;  // W and H of the opening
ShellActivationRecord activation;

// The row order is part of the logic: ChartSettingsSelect switches on the row number, and the last
// five rows must stay in the order of the chart modes.
constexpr const char* kSettingsRows[] = {"Wizard",      "NightMode",    "General Settings", "Zoom Settings",
                                         "Display Settings", "Sky Map",  "Horizon View",     "Whole Sky",
                                         "Visible Sky", "Equatorial Sky"};
// Chart mode = row - 5. Row 7, "Whole Sky", is therefore ChartType 2, both when MarkChartMode sets
// the bullet and when ChartSettingsSelect switches the mode.
constexpr int kFirstModeRow = 5, kModeRows = 5;
// The row number goes unchanged to ApplyTypeFilter, so these texts must keep the order that
// function expects. The command handler treats rows beyond kTypeRowClearList as actions that open
// a form.
constexpr const char* kTypeRows[] = {"All",    "Star",       "Cluster",    "Double Star",    "Galaxy",      "Nebula",
                                     "Planet", "Clear List", "Edit List",  "Load/Save List", "Load Catalog"};
// Clockwise from north in steps of 45 degrees; the row number is what SetViewDirection receives.
constexpr const char* kDirectionRows[] = {"N", "NE", "E", "SE", "S", "SW", "W", "NW"};
// The scope menu's rows belong to its handler; the form only lists them.
// Row = the action ScopeMenuSelect runs.
constexpr const char* kScopeRows[] = {"2-StarAlignment",   "N-StarAlignment",   "Goto Object",
                                      "Get Scope RA&Dec", "ScopeAssistant",   "SkyChart Control",
                                      "Improve Pointing", "Change Scope",     "Sync Coord"};
constexpr int kViewRows = 4;
// A provisional count for set-up. SetObjectRowCount puts in the number of rows really shown once
// the selection list is known.
constexpr int kObjectRowsAtSetUp = 110;
constexpr int kObjectRowsVisible = 18;

constexpr plat::Color kWhiteKey = plat::Rgb(255, 255, 255);
constexpr plat::Color kBlackKey = plat::Rgb(0, 0, 0);

// The right column, top to bottom, with its light and dark icons.
struct ColumnIcon {
  int id, light, dark;
};
constexpr ColumnIcon kColumn[] = {
    {kCtlChartNewLog, 5121, 5131},  {kCtlChartNames, 1921, 1922},      {kCtlChartDrilldown, 1916, 1917},
    {kCtlChartGrid, 5122, 5132},    {kCtlChartTelrad, 5123, 5133},     {kCtlChartTapInfo, 5140, 5141},
    {kCtlChartRecentre, 5118, 5128}, {kCtlChartInputRaDec, 5116, 5126}, {kCtlChartInputAltAz, 5117, 5127},
    {kCtlChartGoto, 5119, 5129},
};

// Every control the form frees at closing.
constexpr int kFreed[] = {kCtlChartBack,     kCtlChartSettings,   kCtlChartZoom,       kCtlChartScope,
                          kCtlChartFinder,   kCtlChartType,       kCtlChartObjects,    kCtlChartTime,
                          kCtlChartInfo,     kCtlChartToolBar,    kCtlChartDisplay,    kCtlChartView,
                          kCtlChartNewLog,   kCtlChartNames,      kCtlChartDrilldown,  kCtlChartGrid,
                          kCtlChartTelrad,   kCtlChartTapInfo,    kCtlChartRecentre,   kCtlChartDirection,
                          kCtlChartInputRaDec, kCtlChartInputAltAz, kCtlChartGoto};

// The cast cuts toward zero instead of rounding: at a scale of 1.5, 21 units become 31 pixels, not
// 32.
int SkyChartSx(double v) { return static_cast<int>(v * DisplayScaleX); }
int SkyChartSy(double v) { return static_cast<int>(v * DisplayScaleY); }

// The light icons on the White background by day, the dark ones otherwise.
bool LightSet() { return Preferences.Background == 2 && Preferences.NightMode == 0; }
bool Day() { return Preferences.NightMode == 0; }

// Each term is cut to whole pixels by itself. At a scale of 1.5 this gives 36 - 4 = 32, while
// SkyChartSy(21), the chart's top, gives 31, so the two expressions are not interchangeable.
int TopBandBottom() { return SkyChartSy(24) - SkyChartSy(3); }

// Points the drawing functions at the window's own DC. It is called again after dialogs and other
// forms, which may have left the draw target on their own window.
void DrawOnForm() {
  if (formDialog) SetDrawWindow(formDialog, plat::GetDC(formDialog));
}

// Paint bracket of the timer and the keys: the window invalidated without
// erasing, painted by the handler.
template <typename Handler>
void PaintBracket(bool save, Handler handler) {
  if (!formDialog) return;
  // BeginPaint gives a DC clipped to the invalid area. Without this call an up-to-date window
  // would have nothing invalid, and what the handler draws would be cut away.
  plat::InvalidateRect(formDialog, nullptr, false);
  plat::DC dc = plat::BeginPaint(formDialog);
  SetDrawWindow(formDialog, dc);
  handler();
  if (save) SaveFormOffscreen();
  plat::EndPaint(formDialog);
}

// Draw bracket of the controls: the window's own DC.
template <typename Handler>
auto DrawBracket(Handler handler) {
  // No BeginPaint here, so areas already waiting for a paint stay invalid. The pen-up handler
  // therefore validates the window itself after its bracket.
  DrawOnForm();
  return handler();
}

// Clears the strip above the chart to the background colour after a popup was used. It stops at
// TopBandBottom, so the picture below is left alone.
void FillTopBand() {
  if (!formDialog) return;
  const plat::Rect client = plat::GetClientRect(formDialog);
  plat::DC dc = plat::GetDC(formDialog);
  dc.FillRect({0, 0, client.width(), TopBandBottom()}, GetBackColor());
}

// The chart with the compass indicator off, then the field label.
void DrawChartWithLabel() {
  // HideCompass is the user's preference and is borrowed for one draw. It must be put back on
  // every way out, or the compass would stay hidden afterwards. The label comes after the chart,
  // which would otherwise paint over it.
  const int32_t compass = Preferences.HideCompass;
  Preferences.HideCompass = 1;
  DrawSkyChart();
  DrawChartFieldLabel(ChartFrame.bottom, ChartFrame.zoom);
  Preferences.HideCompass = compass;
}

// Setting a timer with an identifier already in use replaces the running one, so the period can be
// changed without stopping the timer first.
void StartTimer(uint32_t ms) {
  if (formDialog) plat::SetTimer(formDialog, kTimerId, ms);
}

// Milliseconds between ticks after a pen stroke. The Cursor setting is tested first and wins over
// following: with both on the period is 1000, not 250.
uint32_t RestartPeriod() {
  if (Preferences.Cursor != 0) return 1000;
  return ScopeTracking ? 250 : 10000;
}

void SetViewIcon(int zoom) {
  (void)zoom;
  // The icons for the four views have consecutive numbers after the day or night base, so view 2
  // uses base + 2. A setting outside 0 to 3 falls back to the base icon.
  const int view = GetZoomViewSetting();
  const int bitmap = (LightSet() ? kBmpViewDay : kBmpViewNight) + (view >= 0 && view < kViewRows ? view : 0);
  SetPopupIcon(formDialog, kCtlChartView, bitmap, 1, kWhiteKey);
}

void AddRows(plat::WindowId dialog, int listId, const char* const* rows, int count) {
  // Each row goes to the top: added last to first.
  for (int i = count - 1; i >= 0; --i) AddListItem(dialog, listId, rows[i]);
}

// The chart modes in the settings menu: a bullet before the current one only.
void MarkChartMode(plat::WindowId dialog) {
  const plat::WindowId list = plat::GetDialogItem(dialog, kCtlChartSettingsList);
  if (!list) return;
  // All five rows are written again, not just the current one, so the bullet of the previous mode
  // disappears.
  for (int mode = 0; mode < kModeRows; ++mode) {
    char text[40];
    std::snprintf(text, sizeof text, "%s%s", mode == Preferences.ChartType ? "\x95 " : "    ",
                  kSettingsRows[kFirstModeRow + mode]);
    // The message carries the address of this local string. That works because SendMessage returns
    // after the message has been handled; a posted message would find the string already gone.
    const std::string row = WidenText(text);
    plat::SendMessage(list, plat::ctl::kLvSetText, static_cast<uintptr_t>(kFirstModeRow + mode),
                      reinterpret_cast<intptr_t>(&row));
  }
}

// Lists with fixed texts are filled first and then tied to their popup button. The object and view
// lists get a row count without texts, because their rows are drawn in answer to kDrawItem.
void SetUpControls(plat::WindowId dialog) {
  InitButtonIcon(dialog, kCtlChartBack, 5074, 1, kBlackKey);
  InitPopup(dialog, kCtlChartObjects, kCtlChartObjectList, kObjectRowsAtSetUp, kObjectRowsVisible, 0);
  SetListChoices(plat::GetDialogItem(dialog, kCtlChartObjectList), nullptr, kObjectRowsAtSetUp);
  AddRows(dialog, kCtlChartSettingsList, kSettingsRows, static_cast<int>(std::size(kSettingsRows)));
  InitPopup(dialog, kCtlChartSettings, kCtlChartSettingsList, -1, -1, 0);
  MarkChartMode(dialog);
  SetPopupIcon(dialog, kCtlChartSettings, 2254, 1, kBlackKey);
  // Added last to first for the same reason as in AddRows. The finished row number equals the zoom
  // number, which SkyChartPopup passes straight to SetChartZoom.
  for (int i = kZoomCount - 1; i >= 0; --i) AddListItem(dialog, kCtlChartZoomList, ZoomListTexts[size_t(i)]);
  InitPopup(dialog, kCtlChartZoom, kCtlChartZoomList, -1, -1, 0);
  SetPopupIcon(dialog, kCtlChartZoom, 4062, 0, kBlackKey);
  AddRows(dialog, kCtlChartScopeList, kScopeRows, static_cast<int>(std::size(kScopeRows)));
  InitPopup(dialog, kCtlChartScope, kCtlChartScopeList, -1, -1, 0);
  SetPopupIcon(dialog, kCtlChartScope, 5070, 0, kBlackKey);
  InitButtonIcon(dialog, kCtlChartFinder, 5124, 1, kWhiteKey);
  AddRows(dialog, kCtlChartTypeList, kTypeRows, static_cast<int>(std::size(kTypeRows)));
  InitPopup(dialog, kCtlChartType, kCtlChartTypeList, -1, -1, 0);
  SetPopupIcon(dialog, kCtlChartType, 5096, 1, kBlackKey);
  InitButtonIcon(dialog, kCtlChartTime, 120, 1, kBlackKey);
  InitButtonIcon(dialog, kCtlChartInfo, 5125, 1, kBlackKey);
  InitButtonIcon(dialog, kCtlChartToolBar, 1919, 1, kWhiteKey);
  InitButtonIcon(dialog, kCtlChartDisplay, 5143, 1, kWhiteKey);
  SetListChoices(plat::GetDialogItem(dialog, kCtlChartViewList), nullptr, kViewRows);
  InitPopup(dialog, kCtlChartView, kCtlChartViewList, kViewRows, -1, 0);
  SetPopupIcon(dialog, kCtlChartView, kBmpViewDay + GetZoomViewSetting(), 1, kWhiteKey);
  for (const ColumnIcon& c : kColumn)
    if (c.id != kCtlChartInputRaDec && c.id != kCtlChartInputAltAz && c.id != kCtlChartGoto)
      InitButtonIcon(dialog, c.id, c.light, 1, kWhiteKey);
  AddRows(dialog, kCtlChartDirectionList, kDirectionRows, static_cast<int>(std::size(kDirectionRows)));
  InitPopup(dialog, kCtlChartDirection, kCtlChartDirectionList, -1, -1, 0);
  SetPopupIcon(dialog, kCtlChartDirection, 5097, 0, kWhiteKey);
  // The three buttons left out of the loop above get their icons here, after the direction popup,
  // so each column button is initialised once.
  for (int id : {kCtlChartInputRaDec, kCtlChartInputAltAz, kCtlChartGoto})
    for (const ColumnIcon& c : kColumn)
      if (c.id == id) InitButtonIcon(dialog, id, c.light, 1, kWhiteKey);
}

// The object popup's rows: the selection list's shown rows.
void SetObjectRowCount(int rows) {
  const plat::WindowId dialog = formDialog ? formDialog : GetActiveForm();
  if (dialog) SetListChoices(plat::GetDialogItem(dialog, kCtlChartObjectList), nullptr, rows);
}

// The row a drawing asked for while another form was in front of the chart
// (the chart's timer ticks under the date and time form): shown when the
// chart is back in front. kNoRowPending when none waits.
constexpr int kNoRowPending = -2;
// Holds one request; a later one replaces it. The idle value is -2 because -1 is a real request,
// the one that empties the label.
int pendingObjectRow = kNoRowPending;

void ShowObjectRow(int row) {
  if (!formDialog) return;
  // The popup calls below name no window, so they have to wait until the chart is the active form.
  // kPaint calls this method again with the stored row, which is stored once more if another form
  // is still in front.
  if (GetActiveForm() != formDialog) {
    pendingObjectRow = row;
    return;
  }
  pendingObjectRow = kNoRowPending;
  if (row >= 0)
    SetPopupList(kCtlChartObjects, kCtlChartObjectList, row);
  else
    SetPopupLabel(kCtlChartObjects, "");
}

// Without a form or a selected row the answer is 0, the "All" row, so callers can use it as a
// filter without a test.
int TypeFilterRow() {
  const int row = formDialog ? GetListSelection(kCtlChartTypeList) : 0;
  return row < 0 ? 0 : row;
}

// Drops the action that FillObjectList returns. A refill asked for through the hook thus changes
// the rows but does not go on to open a form, as RunListAction would.
void RefillObjectList() { FillObjectList(); }

// Used when a command names the trigger but not its list. The 0 for other controls matches no list
// in SkyChartPopup, which then reports the command as not handled.
int ListOfTrigger(int trigger) {
  switch (trigger) {
    case kCtlChartSettings: return kCtlChartSettingsList;
    case kCtlChartZoom: return kCtlChartZoomList;
    case kCtlChartScope: return kCtlChartScopeList;
    case kCtlChartType: return kCtlChartTypeList;
    case kCtlChartObjects: return kCtlChartObjectList;
    case kCtlChartView: return kCtlChartViewList;
    case kCtlChartDirection: return kCtlChartDirectionList;
    default: return 0;
  }
}

// What FillObjectList asked besides the rows: a form to open.
void RunListAction(const ObjectListAction& act) {
  if (act.form == 0) return;
  // The mode is set before the form is opened, so it is in place when the list manager starts. A
  // negative mode leaves the current one as it is.
  if (act.managerMode >= 0) SetListManagerMode(act.managerMode);
  GotoForm(static_cast<uint32_t>(act.form));
}

void BindHooks() {
  // The hook reads the pointer at each call instead of keeping a copy, so it stays right when
  // SkyChartOpen replaces the surface.
  ChartForm.surface = [] { return chartSurface; };
  ChartForm.hideTools = HideChartTools;
  ChartForm.showTools = ShowChartTools;
  ChartForm.showListRow = ShowObjectRow;
  ChartForm.fillObjectList = RefillObjectList;
  ChartForm.typeFilterRow = TypeFilterRow;
  ChartListRowCount = SetObjectRowCount;
  ChartThumbnailTapped = [] { SkyChartButton(kCtlChartThumbnail); };
  // A positive period starts the timer or changes it; zero or a negative one stops it. After the
  // form has closed a call does nothing.
  ChartSetTimer = [](int32_t ms) {
    if (!formDialog) return;
    if (ms > 0)
      plat::SetTimer(formDialog, kTimerId, static_cast<uint32_t>(ms));
    else
      plat::KillTimer(formDialog, kTimerId);
  };
}

// From here until the next BindHooks the hooks are empty, so chart code has to test one before
// calling it. Leaving them bound would let it reach controls that are already freed.
void UnbindHooks() {
  ChartForm = ChartFormHooks{};
  ChartListRowCount = nullptr;
  ChartThumbnailTapped = nullptr;
  ChartSetTimer = nullptr;
}

// The pointer is cleared after the release, so a second call does nothing. Closing through
// kCmdCloseForm relies on this, since SkyChartClose then runs twice.
void DeleteChartSurface() {
  if (chartSurface) DeleteOffscreen(chartSurface);
  chartSurface = nullptr;
}

// Where the manual position input starts: the chosen object's mark (the
// last tapped point, which pans carry along with the object), or the middle
// of the view when the object has no mark on the chart. True on the mark.
bool InputPoint(int* x, int* y) {
  const ChartFrameRecord& f = ChartFrame;
  *x = f.targetX;
  *y = f.targetY;
  // The star field puts its marker at the view's centre itself.
  if (Preferences.ChartType > 1) return StarFieldView.markerPlaced != 0;
  // Points exactly on the frame's edge count as inside. Outside it, x and y become the middle of
  // the view and the result is false, so ManualInput reads the sky there instead of using the
  // chosen object's place.
  if (*x < f.left || *x > f.right || *y < f.top || *y > f.bottom) {
    *x = f.width / 2;
    *y = f.height / 2;
    return false;
  }
  return true;
}

// Manual position input: from the chosen object's mark, through the dialog,
// to a new list object.
void ManualInput(int controlId) {
  const bool raDec = controlId == kCtlChartInputRaDec;
  int x = 0, y = 0;
  const bool onMark = InputPoint(&x, &y);
  double a = 0, b = 0;  // RA hours and Dec, or azimuth and altitude, degrees
  if (!raDec && onMark) {
    // On the chosen object: its own azimuth and altitude, as the information
    // bar and the object information give them, not its mark's pixel's.
    const ShownPlace place =
        ObjectPlaceAt(ChartTarget, CurrentYear, CurrentMonth, CurrentDay, CurrentHour, CurrentMinute, CurrentSecond);
    a = place.azimuth, b = place.altitude;
  } else if (Preferences.ChartType <= 1) {
    // Chart modes 0 and 1 convert through floats that are used as they come, with the right
    // ascension already in hours. The star field modes below deliver fixed-point angles instead.
    float p = 0, q = 0;
    if (raDec)
      ScreenToRaDec(x, y, &p, &q);
    else
      ScreenToAltAz(x, y, &p, &q);
    a = p, b = q;
  } else {
    // The fixed-point angles are radians times 2^24, so 16777216 stands for one radian and becomes
    // 57.2958 degrees. For a right ascension the division by 15 turns that into about 3.8197
    // hours.
    constexpr double kFixToDeg = 57.29577951308232 / 16777216.0;
    FixAngle p = 0, q = 0;
    if (raDec)
      ScreenToSky(x, y, &p, &q);
    else
      // The star field keeps its centre in screen pixels, as the point is:
      // no rectangle's origin to take off.
      ScreenToHorizon(0, 0, x, y, &p, &q);
    a = p * kFixToDeg / (raDec ? 15.0 : 1.0);
    b = q * kFixToDeg;
  }
  char name[20] = "Manual Input";
  char first[20] = "", second[20] = "";
  if (raDec)
    HMSToStr(first, a, sizeof first);
  else
    DMSToStr(first, a, sizeof first);
  DMSToStr(second, b, sizeof second);
  // The dialog works on the three text buffers. The list is left unchanged when it is cancelled or
  // when MakeManualInputRecord cannot turn the texts into a record.
  if (PositionInputDialog(GetActiveForm(), raDec ? 1 : 0, name, first, second)) {
    ObjectRecord record{};
    if (MakeManualInputRecord(raDec ? 1 : 0, name, first, second, &record)) {
      AddToChartList(&record, -1);
      RefreshChartList();
      if (SelectionList.currentRow >= 0)
        SetPopupList(kCtlChartObjects, kCtlChartObjectList, SelectionList.currentRow);
    }
  }
  // The chart is redrawn after a cancel too, since the dialog covered it. The draw target has to
  // be set back to the form before that.
  DrawOnForm();
  DrawSkyChart();
}

// Any nonzero value becomes 0, so the word ends up as exactly 0 or 1 whatever it held before.
void ToggleWord(int32_t& word, bool redraw) {
  word = word == 0 ? 1 : 0;
  if (redraw) DrawSkyChart();
}

void DateAndTime() {
  // With TimeUpdate at 0 the dialog starts from the computer's clock; otherwise it starts from the
  // time the chart already shows.
  if (Preferences.TimeUpdate == 0)
    GetLocalDateTime(&CurrentYear, &CurrentMonth, &CurrentDay, &CurrentHour, &CurrentMinute, &CurrentSecond);
  // The dialog edits copies, so a cancel leaves the chart's time as it was before the dialog
  // opened.
  int year = CurrentYear, month = CurrentMonth, day = CurrentDay;
  int hour = CurrentHour, minute = CurrentMinute, second = CurrentSecond;
  if (SelectDateTime(&year, &month, &day, &hour, &minute, &second)) {
    // The chart is set to the full minute. The moving entries are then computed for the same
    // minute, so their places in the list agree with the chart that is drawn next.
    SetCurrentDateTime(year, month, day, hour, minute, 0);
    UpdateMovingSelectionEntries(year, month, day, hour, minute);
    UpdateCurrentTime(1);
  }
  DrawOnForm();
  DrawSkyChart();
}

void SkyChartRecentre() {
  FreeChartBuffers();
  if (Preferences.ChartType == 0) {
    // ChartDrawState is borrowed for this one draw and put back afterwards, so centring does not
    // change the stored setting. The other chart modes are simply drawn again from empty buffers.
    const int32_t state = Preferences.ChartDrawState;
    Preferences.ChartDrawState = 2;
    ChartFrame.lastCentred = -3;
    DrawSkyChart();
    Preferences.ChartDrawState = state;
  } else {
    DrawSkyChart();
  }
}

}  // namespace

// The form keeps ownership: a caller must not free the surface or hold the pointer past closing.
// It can be null.
OffscreenWindow* SkyChartSurface() { return chartSurface; }

void SetChartControlIcons(int zoom) {
  if (!formDialog) return;
  const plat::WindowId d = formDialog;
  SetBackColor(GetBackColor());
  // Two separate tests: day looks at night mode alone, light also needs Background to be 2. By day
  // on another background the top row therefore has its day icons while the right column has the
  // dark ones.
  const bool day = Day(), light = LightSet();
  SetButtonIcon(d, kCtlChartFinder, day ? 5124 : 5134, 0, kWhiteKey);
  SetPopupIcon(d, kCtlChartSettings, 2254, day ? 1 : 0, kBlackKey);
  SetPopupIcon(d, kCtlChartZoom, day ? 4062 : 5139, 0, kBlackKey);
  SetPopupIcon(d, kCtlChartScope, day ? 5070 : 5136, 0, kBlackKey);
  SetPopupIcon(d, kCtlChartType, 5096, day ? 1 : 0, kBlackKey);
  SetViewIcon(zoom);
  for (const ColumnIcon& c : kColumn) SetButtonIcon(d, c.id, light ? c.light : c.dark, 0, kWhiteKey);
  SetPopupIcon(d, kCtlChartDirection, light ? 5097 : 5137, 0, kWhiteKey);
  SetButtonIcon(d, kCtlChartDisplay, light ? 5143 : 5144, 0, kWhiteKey);
  SetButtonIcon(d, kCtlChartTime, 120, light ? 1 : 0, kBlackKey);
  SetButtonIcon(d, kCtlChartInfo, light ? 5125 : 5135, light ? 1 : 0, kBlackKey);
  SetButtonIcon(d, kCtlChartToolBar, light ? 1919 : 1920, 0, kWhiteKey);
}

void ChartNightModeDialog() {
  FreeStarSprites();  // the sprites are loaded again in the new night level's colours
  NightModeDialog();
  // Runs after the dialog, so the colours are picked for the night level that was just chosen.
  SetChartColours();
}

void HideChartTools() {
  if (!formDialog) return;
  for (int id : {kCtlChartDisplay, kCtlChartNewLog, kCtlChartNames, kCtlChartDrilldown, kCtlChartGrid,
                 kCtlChartTelrad, kCtlChartRecentre, kCtlChartTapInfo, kCtlChartInputRaDec, kCtlChartInputAltAz,
                 kCtlChartView, kCtlChartDirection, kCtlChartGoto})
    HideObject(formDialog, id);
  // These three stay visible while the rest is hidden. The tool bar button must be among them, as
  // it is what brings the column back.
  for (int id : {kCtlChartTime, kCtlChartInfo, kCtlChartToolBar}) ShowObject(formDialog, id);
}

void ShowChartTools() {
  if (!formDialog) return;
  SetBackColor(GetBackColor());
  for (int id : {kCtlChartTime, kCtlChartInfo, kCtlChartToolBar, kCtlChartNewLog, kCtlChartNames, kCtlChartDrilldown,
                 kCtlChartTelrad, kCtlChartTapInfo, kCtlChartGrid, kCtlChartView, kCtlChartDisplay,
                 kCtlChartRecentre})
    ShowObject(formDialog, id);
  // The four lowest buttons only where the column has room for them.
  int width = 0, height = 0;
  GetScreenSize(&width, &height);
  // The test is strict: at a vertical scale of 1.5 the limit is 360 pixels, and a screen exactly
  // 360 high does not get these buttons.
  if (height > SkyChartSy(240))
    for (int id : {kCtlChartDirection, kCtlChartInputRaDec, kCtlChartInputAltAz, kCtlChartGoto})
      ShowObject(formDialog, id);
}

int32_t SkyChartRelayout(plat::WindowId dialog, int width, int height) {
  int dx = 0, dy = 0;
  const int result = LayoutOffset(dialog, width, height, &dx, &dy);
  if (dx == 0 && dy == 0) return result;
  // The object list takes the height difference as its own size. The three buttons in the next
  // line follow the corner in both directions, while the right column moves sideways and keeps its
  // distance from the top.
  MoveControlBy(dialog, kCtlChartObjectList, 0, 0, 0, dy);
  for (int id : {kCtlChartInfo, kCtlChartToolBar, kCtlChartTime}) MoveControlBy(dialog, id, dx, dy, 0, 0);
  for (int id : {kCtlChartViewList, kCtlChartDisplay, kCtlChartView, kCtlChartNewLog, kCtlChartNames,
                 kCtlChartDrilldown, kCtlChartGrid, kCtlChartTelrad, kCtlChartTapInfo, kCtlChartRecentre,
                 kCtlChartDirection, kCtlChartInputRaDec, kCtlChartInputAltAz, kCtlChartGoto,
                 kCtlChartDirectionList})
    MoveControlBy(dialog, id, dx, 0, 0, 0);
  return result;
}

// Called by PaintForm for the opening paint. The order matters: caches are dropped and zoom and
// Moon set first, then the object list is settled, then the surface is made, and the chart is
// drawn last because it depends on all of them.
void SkyChartOpen() {
  const int top = SkyChartSy(21);
  ChartForm.thumbnailRect = {0, top, SkyChartSx(40), SkyChartSy(40)};
  ChartFrame.chartRect.y = top;

  GetScreenSize(&screenW, &screenH);
  if (formDialog) EraseWindow(formDialog);
  {
    DrawColoursScope colours(GetForeColor(), GetBackColor());
    DrawChars(kLoading, static_cast<int>(std::strlen(kLoading)), screenW / 2 - SkyChartSx(50), SkyChartSx(25));
  }

  // Drops what may be left from an earlier opening, so icons, sprites and chart buffers are built
  // again for the present settings.
  FreeIconStrips();
  FreeStarSprites();
  FreeChartBuffers();
  SetStarFieldTrackLines(0);
  UpdateLimitingMagnitudes();
  LoadConstellationLines(Preferences.ConstLineStyle);

  ChartFrameRecord& f = ChartFrame;
  f.dragX = f.dragY = 0;
  f.scale = -1;
  f.pixelScaleX = f.pixelScaleY = 1;
  // The frame keeps the zoom that SetChartZoom returns, not the stored one, and the zoom list is
  // set from it, so chart and popup agree.
  f.zoom = SetChartZoom(LastChartZoom());
  SetChartControlIcons(f.zoom);
  ComputeMoonState(CurrentYear, CurrentMonth, CurrentDay, CurrentHour);
  SetChartRotation(f.turnAngle);
  FillZoomSizeFactorTable();

  PushFormHistory(kFormSkyChart);
  SetListSelection(kCtlChartZoomList, f.zoom);

  SelectionListRecord& l = SelectionList;
  if (l.entryCount < 1) {
    // The default list: the bodies of the solar system, the first of them
    // handed to the chart.
    SelectChartObjects(7, 45, 27);
    const SelectionCriteriaRecord& c = SelectionCriteria;
    SetChartTimeAndTarget(nullptr, c.Year, c.Month, c.Day, c.Hour, c.Minute);
  }
  // An object another form handed over becomes the choice; a return keeps
  // the one chosen before, whatever the list's rows are now.
  const bool returning = ChartChoice.made && !ChartChoice.handed;
  // The returning flag is worked out before this call because it depends on the handed mark, which
  // belongs to the choice taken over here.
  TakeHandedChoice();
  if (l.shownCount != -1) {
    SetObjectRowCount(l.shownCount);
    // A filter kept in the list is shown in the type popup and the rows are refilled with it. With
    // -1 there is none, and the type popup's current row decides.
    if (l.classFilter != -1) {
      SetListSelection(kCtlChartTypeList, l.classFilter);
      RunListAction(FillObjectList());
    } else {
      RunListAction(ApplyTypeFilter(TypeFilterRow()));
    }
    // A negative row means the chosen object is not among the shown rows. Selection and label are
    // then cleared, so the popup does not name a different object.
    if (ShowChosenRow() >= 0) {
      SetPopupList(kCtlChartObjects, kCtlChartObjectList, l.currentRow);
    } else {
      SetListSelection(kCtlChartObjectList, -1);
      SetPopupLabel(kCtlChartObjects, "");
    }
  }

  // The old surface goes before the new one is made, so two full-screen surfaces need not fit in
  // memory together.
  DeleteChartSurface();
  chartSurface = SkyChartMakeSurface(screenW, screenH);
  if (!chartSurface) ShowInfo("Not enough memory to draw the chart.", "");

  const int density = GetScreenDensity();
  // Multiplying before halving keeps the odd pixel: with density 2 and a width of 481 the centre
  // is 481, where 2 * (481 / 2) would give 480.
  f.centreX = density * screenW / 2;
  f.centreY = density * screenH / 2;

  // Outside the shownCount test above, so the filter is applied before the first draw whatever
  // that count was.
  RunListAction(ApplyTypeFilter(TypeFilterRow()));
  SetListSelection(kCtlChartZoomList, f.zoom);
  DrawOnForm();
  // Back on the chart, the object chosen before is shown as it was left:
  // the corner gives its altitude and azimuth.
  if (returning && ChosenRow() >= 0)
    DrawSkyChart();
  else
    DrawChartWithLabel();
}

int32_t SkyChartPenDown(int x, int y) {
  // Cleared before the zone is known, so a press on a button zone or the compass leaves no start
  // point behind. A press on the chart itself sets it to 1 below, together with the position.
  ChartPenDown.flag = 0;
  switch (ChartPenZoneAt(x, y, screenW, screenH)) {
    case kPenTopRow:
    case kPenToolColumn:
    case kPenCorner: return 0;
    case kPenCompass:
      // The compass chart shows the chosen object: the list takes it first.
      if (ChosenEntry() < 0 && ChartTarget.Number > 0) {
        AddToChartList(&ChartTarget, -1);
        RefreshChartList();
      }
      GotoForm(kFormCompassChart);
      return 1;
    case kPenChart: break;
  }
  ChartPenDown = {x, y, 1};
  ChartFrame.shifted = 0;
  return 1;
}

int32_t ChartSettingsSelect() {
  const int row = GetListSelection(kCtlChartSettingsList);
  switch (row) {
    case 0: GotoForm(kFormMainMenu); return 1;
    case 1:
      ChartNightModeDialog();
      DrawOnForm();
      // The icons depend on the night level, so they are chosen again after the dialog and before
      // the redraw.
      SetChartControlIcons(ChartFrame.zoom);
      DrawSkyChart();
      return 1;
    case 2:
    case 3:
    case 4: {
      // Indexed by row - 2: row 3, "Zoom Settings", opens kFormPreference4. The pages must stay in
      // the order of the menu rows.
      static constexpr uint32_t kPages[] = {kFormPreference3, kFormPreference4, kFormPreference5};
      PushFormHistory(kPages[row - 2]);
      GotoForm(kPages[row - 2]);
      return 1;
    }
    case 5:
    case 6:
    case 7:
    case 8:
    case 9: {
      const int zoomRow = GetListSelection(kCtlChartZoomList);
      SwitchChartMode(row - kFirstModeRow, zoomRow < 0 ? ChartFrame.zoom : zoomRow);
      // The bullet is moved after the switch, because MarkChartMode reads the current mode from
      // Preferences.
      if (formDialog) MarkChartMode(formDialog);
      DrawSkyChart();
      return 1;
    }
    default: return 0;
  }
}

// Shows an entry's picture over the chart until a tap or key. The covered area is first copied to
// the surface and copied back afterwards; without a surface the whole chart is drawn again. A null
// entry does nothing.
void ShowListObjectPicture(OffscreenWindow* surface, const SelectionEntry* entry, int x, int y, int w, int h,
                           int width, int height) {
  if (!entry) return;
  char name[32];
  const int code = entry->ListCodeValue();
  if (code == 1 || code == 2) {
    std::snprintf(name, sizeof name, "%.14s", entry->Name());
  } else {
    // The picture's name is the catalogue prefix followed by the number, so prefix "NGC" and
    // number 224 give "NGC224". A code outside the table leaves the number alone. Twelve letters
    // and the longest number fit easily in the 32 bytes.
    const int cat = entry->CatalogCode();
    const char* prefix = cat >= 0 && cat < kCatalogCodes ? CatalogCodeTable[cat].Prefix : "";
    std::snprintf(name, sizeof name, "%.12s%d", prefix, static_cast<int>(entry->ObjectNumber()));
  }
  const Rect area{x, y, w, h};
  OffscreenWindow* screen = GetDrawTarget();
  if (surface) CopyOffscreenRect(screen, surface, &area, x, y, 0);
  // With the tool bar shown the picture ends 20 scaled units before the right edge, which leaves
  // the button column free.
  const int right = Preferences.HideToolBar != 0 ? width : width - SkyChartSx(20);
  ShowImage(name, 0, SkyChartSy(21), right, height, 0, 0);
  WaitForTapOrKey();
  if (surface) {
    // Back where it was taken from, in every chart mode.
    ResetClip();
    // The clip is lifted first, as one left by the picture could cut this copy short. The draw
    // target is asked for again because it may have changed during the wait.
    CopyOffscreenRect(surface, GetDrawTarget(), &area, x, y, 0);
  } else {
    DrawSkyChart();
  }
}

int32_t SkyChartPopup(int listId) {
  ChartFrameRecord& f = ChartFrame;
  SelectionListRecord& l = SelectionList;
  switch (listId) {
    case kCtlChartZoomList: {
      // While the mount is followed, the new zoom is centred on where it points rather than on the
      // old centre.
      if (ScopeTracking) CentreChartOn(ScopePosition.ra, ScopePosition.dec);
      f.dragX = f.dragY = 0;
      const int row = GetListSelection(kCtlChartZoomList);
      SetChartZoom(row < 0 ? f.zoom : row);
      const int32_t compass = Preferences.HideCompass;
      Preferences.HideCompass = 1;
      DrawSkyChart();
      // ZoomViewWord picks the view setting by zoom, so a new zoom can bring another view and
      // needs its icon set again.
      SetViewIcon(f.zoom);
      DrawChartFieldLabel(f.bottom, f.zoom);
      Preferences.HideCompass = compass;
      return 1;
    }
    case kCtlChartViewList: {
      const int row = GetListSelection(kCtlChartViewList);
      if (row >= 0 && row < kViewRows) {
        SetPreferencesWord(ZoomViewWord(f.zoom), row);
        SetViewIcon(f.zoom);
      }
      DrawSkyChart();
      return 1;
    }
    case kCtlChartObjectList:
      // The popup's row counts the shown entries, and a filter may leave some out.
      // ShownSelectionEntry turns it into the index in the full list before the choice is made.
      ChooseChartEntry(ShownSelectionEntry(GetListSelection(kCtlChartObjectList)));
      HandChosenEntryToInfo();
      f.dragX = f.dragY = 0;
      DrawSkyChart();
      return 1;
    case kCtlChartTypeList: {
      const int row = GetListSelection(kCtlChartTypeList);
      const ObjectListAction act = ApplyTypeFilter(row);
      // "Clear List" is an action, not a filter. Once the list is cleared the popup goes back to
      // row 0, "All", instead of staying on the action.
      if (l.classFilter == 0 && row == kTypeRowClearList) SetListSelection(kCtlChartTypeList, 0);
      if (act.form != 0) {
        RunListAction(act);
        return 1;
      }
      DrawSkyChart();
      return 1;
    }
    case kCtlChartDirectionList: {
      const int row = GetListSelection(kCtlChartDirectionList);
      if (row >= 0) SetViewDirection(row);
      return 1;
    }
    case kCtlChartScopeList: ScopeMenuSelect(&ChartTarget, &ScopeTracking); return 1;
    case kCtlChartSettingsList: return ChartSettingsSelect();
    default: return 0;
  }
}

int32_t SkyChartButton(int controlId) {
  SelectionListRecord& l = SelectionList;
  switch (controlId) {
    case kCtlChartBack: ReturnToPreviousForm(); return 1;
    case kCtlChartThumbnail: {
      if (l.currentRow < 0) return 1;
      const int index = ShownSelectionEntry(l.currentRow);
      // The row is turned into an index and checked against both the entry count and the vector's
      // real size, since the two are kept separately. A failed check still returns 1: the tap was
      // handled, there is just nothing to show.
      if (index < 0 || index >= l.entryCount || static_cast<size_t>(index) >= l.entries.size()) return 1;
      const ChartRect& r = ChartFrame.chartRect;
      DrawOnForm();
      ShowListObjectPicture(chartSurface, &l.entries[size_t(index)], r.x, r.y, r.w, r.h, screenW, screenH);
      return 1;
    }
    case kCtlChartTime: DateAndTime(); return 1;
    case kCtlChartRecentre: SkyChartRecentre(); return 1;
    case kCtlChartToolBar:
      Preferences.HideToolBar = (Preferences.HideToolBar + 1) % 2;
      if (Preferences.HideToolBar)
        HideChartTools();
      else
        ShowChartTools();
      // A DC taken before the column changed leaves out where its buttons
      // were: the chart is drawn through a new one, over the whole width.
      DrawOnForm();
      DrawSkyChart();
      return 1;
    case kCtlChartInputRaDec:
    case kCtlChartInputAltAz: ManualInput(controlId); return 1;
    case kCtlChartFinder: OpenFinder(kFormSkyChart, -1); return 1;
    case kCtlChartDisplay:
      PushFormHistory(kFormPreference5);
      GotoForm(kFormPreference5);
      return 1;
    case kCtlChartNewLog: OpenObserverLogEntry(0); return 1;
    case kCtlChartNames: ToggleWord(Preferences.ObjNames, true); return 1;
    case kCtlChartDrilldown: ToggleWord(Preferences.ObjDrilldown, true); return 1;
    case kCtlChartGrid: ToggleWord(Preferences.HideGrid, true); return 1;
    case kCtlChartTelrad: ToggleWord(Preferences.Telrad, true); return 1;
    // Switched without a redraw, unlike the four toggles above.
    case kCtlChartTapInfo: ToggleWord(ChartTapInfo, false); return 1;
    case kCtlChartGoto: GotoObject(&ChartTarget); return 1;
    case kCtlChartInfo: ShowChartObjectInfo(); return 1;
    default: return 0;
  }
}

// Stores the zoom and frees the chart's memory but leaves the controls alone. Closing by command
// runs it directly and again through SkyChartCloseControls, so every step here has to bear being
// repeated.
int32_t SkyChartClose() {
  SelectSymbolBitmaps(1);
  LastChartZoom() = ChartFrame.zoom;
  MarkObjectBufferEmpty();
  FreeChartBuffers();
  FreePanelAreas();
  FreeIconStrips();
  FreeStarSprites();
  DeleteChartSurface();
  return 1;
}

void SkyChartCloseControls(plat::WindowId dialog) {
  SkyChartClose();
  plat::KillTimer(dialog, kTimerId);
  SkyChartJustOpened = 1;
  ChartPenActive = 0;
  for (int id : kFreed) FreeControl(dialog, id);
  // The shared state is cleared if it still belongs to this window, so closing one window cannot
  // unbind the hooks of another that has since become the chart.
  if (formDialog == dialog) {
    formDialog = 0;
    pendingObjectRow = kNoRowPending;
    UnbindHooks();
  }
}

intptr_t SkyChartFormProc(plat::WindowId dialog, uint32_t message, uintptr_t wparam, intptr_t lparam) {
  namespace msg = plat::msg;
  switch (message) {
    case msg::kInitDialog:
      InitFormDialog(dialog);
      SetFullScreenMode(dialog, kFullScreenFlags);
      plat::SetWindowText(dialog, "SkyChart");
      InitTitle(dialog, -1, "");
      formDialog = dialog;
      BindHooks();
      SetUpControls(dialog);
      SkyChartJustOpened = 1;
      plat::SetTimer(dialog, kTimerId, Preferences.Cursor != 0 ? 1000 : 10000);
      return 1;
    case msg::kPaint:
      if (SkyChartJustOpened) {
        const plat::Rect client = plat::GetClientRect(dialog);
        SkyChartRelayout(dialog, client.width(), client.height());
      }
      PaintForm(dialog, SkyChartOpen, &SkyChartJustOpened, 0, 0);
      if (pendingObjectRow != kNoRowPending && dialog == formDialog) ShowObjectRow(pendingObjectRow);
      return 1;
    case msg::kEraseBackground: {
      // wparam carries the DC. Just the band above the chart is filled, which avoids a flash of
      // background under the picture, and the 1 returned tells the system that no more erasing is
      // needed.
      auto* dc = reinterpret_cast<plat::DC*>(wparam);
      const plat::Rect client = plat::GetClientRect(dialog);
      if (dc) dc->FillRect({0, 0, client.width(), TopBandBottom()}, GetBackColor());
      return 1;
    }
    case msg::kActivate: HandleFormActivate(dialog, wparam, lparam, &activation, SkyChartJustOpened); return 0;
    case msg::kDestroy:
      // After kCmdCloseForm formDialog is already 0, so the controls are not freed a second time
      // here.
      if (formDialog == dialog) SkyChartCloseControls(dialog);
      return 0;
    case msg::kDrawItem: {
      auto* record = reinterpret_cast<plat::DrawItemRecord*>(lparam);
      if (!record) return 0;
      if (record->controlId == kCtlChartViewList)
        DrawListItem(dialog, record, DrawModeIcon);
      else if (record->controlId == kCtlChartObjectList)
        DrawListItem(dialog, record, [](int16_t row, Rect* r, int) { DrawChartListRow(row, r->x, r->y); });
      else
        return 0;
      return 1;
    }
    case msg::kNotify:
      // The object list's row texts (its trigger's label): the entries' names.
      return AnswerRowName(lparam, kCtlChartObjectList, ShownSelectionName);
    case msg::kKeyDown: {
      const int key = static_cast<int>(wparam);
      // Lets through page up, page down and the arrow keys. The range test works because the four
      // arrow codes follow one another, from left to down.
      if (key != plat::key::kPageUp && key != plat::key::kPageDown && (key < plat::key::kLeft || key > plat::key::kDown))
        return 0;
      if (ScopeTracking && !ScopeSeam.IsEncoderDrive()) {
        // The key moves the followed mount, polling it while held: drawn
        // through the form's own DC, not in a paint. A poll or move that
        // failed ended the following; it is said once the move is over.
        DrawBracket([key] { SkyChartKeyDown(key); });
        if (formDialog == dialog) SaveFormOffscreen();
        if (!ScopeTracking) ScopeSeam.ReportScopePollFailure();
        return 1;
      }
      PaintBracket(true, [key] { SkyChartKeyDown(key); });
      return 1;
    }
    case msg::kMouseWheel: {
      // The zoom popup's step, as a desktop map's wheel: away from the user
      // the next narrower field, toward the user the next wider one.
      if (ChartPenActive || formDialog != dialog) return 1;
      // Clamped to the zoom list: a step past either end gives the same zoom again, and the next
      // line then leaves without a redraw.
      const int zoom = std::clamp(ChartFrame.zoom + plat::WheelNotches(wparam), 0, kZoomCount - 1);
      if (zoom == ChartFrame.zoom) return 1;
      // The selection must be set before the command is sent, because SkyChartPopup reads the new
      // zoom from the list. The wheel thus goes through the same steps as a choice in the popup.
      SetListSelection(kCtlChartZoomList, zoom);
      plat::SendMessage(dialog, msg::kCommand, plat::MakeCommandParam(kCtlChartZoom), 0);
      return 1;
    }
    case msg::kMouseMove:
      if ((wparam & plat::kMouseLeft) && ChartPenActive) {
        const int x = plat::ParamX(lparam), y = plat::ParamY(lparam);
        bool done = false;
        PaintBracket(false, [&] { done = ChartPenDrag(x, y) != 0; });
        // A nonzero result from ChartPenDrag ends the stroke early. The form's image is saved at
        // that point, not on every move.
        if (done) {
          ChartPenActive = 0;
          SaveFormOffscreen();
        }
      }
      return 1;
    case msg::kLButtonDown:
      ChartPenActive = SkyChartPenDown(plat::ParamX(lparam), plat::ParamY(lparam));
      // Stopped only for a stroke of the picture: its pen-up starts it again.
      if (ChartPenActive) plat::KillTimer(dialog, kTimerId);
      return 1;
    case msg::kLButtonUp: {
      if (!ChartPenActive) return 0;
      const int x = plat::ParamX(lparam), y = plat::ParamY(lparam);
      DrawBracket([&] {
        if (ChartPenUp(x, y)) SaveFormOffscreen();
      });
      // The stroke was drawn without a paint bracket, so an area still marked invalid would cause
      // another paint. This clears the mark.
      plat::ValidateRect(dialog, nullptr);
      ChartPenActive = 0;
      StartTimer(RestartPeriod());
      return 1;
    }
    case msg::kTimer: {
      // The mount is read before the paint, which draws what it read; a
      // failed poll's box is shown before any paint begins.
      const bool following = ScopeTracking != 0;
      ScopeReading reading;
      // The following flag holds the state from before the poll, which may end the following. A
      // tick whose poll failed therefore draws neither a reading nor the fixed marker.
      const bool read = following && PollChartScope(&reading);
      // The box for a failed poll lets other messages run, so the form may be gone by now.
      if (formDialog != dialog) return 1;
      PaintBracket(false, [&] {
        if (read)
          ShowScopeOnChart(reading);
        else if (!following && Preferences.Cursor != 0)
          UpdateChartScopeMarker(5084, 0.0f, 0.0f);
        // The whole chart is drawn again when the clock update returns 1; on other ticks at most
        // the marker changes.
        if (UpdateCurrentTime(0) == 1) DrawSkyChart();
      });
      return 1;
    }
    case msg::kCommand: {
      const int id = plat::CommandId(wparam);
      const int list = plat::CommandCode(wparam);
      switch (id) {
        case kCmdCloseForm:
          SkyChartClose();
          SkyChartCloseControls(dialog);
          CloseForm(static_cast<int>(kFormSkyChart));
          return 1;
        case kCmdOk: SkyChartButton(kCtlChartBack); return 1;
        // These run without a draw bracket and nothing is saved after them: Back may leave the
        // form, and the thumbnail sets its own draw target.
        case kCtlChartThumbnail:
        case kCtlChartNewLog:
        case kCtlChartBack: SkyChartButton(id); return 1;
        case kCtlChartDisplay:
        case kCtlChartInfo:
        case kCtlChartTime:
        case kCtlChartFinder:
        case kCtlChartTelrad:
        case kCtlChartGrid:
        case kCtlChartRecentre:
        case kCtlChartGoto:
        case kCtlChartTapInfo:
        case kCtlChartDrilldown:
        case kCtlChartToolBar:
        case kCtlChartNames:
          DrawBracket([id] { SkyChartButton(id); });
          // A button such as Display opens another form, so the image is saved and the focus set
          // if this window is still the chart. The focus returns to the dialog so that the arrow
          // keys reach kKeyDown instead of the button.
          if (formDialog == dialog) {
            SaveFormOffscreen();
            plat::SetFocus(dialog);
          }
          return 1;
        case kCtlChartInputRaDec:
        case kCtlChartInputAltAz:
          DrawBracket([id] { SkyChartButton(id); });
          if (formDialog == dialog) SaveFormOffscreen();
          return 1;
        case kCtlChartScope:
          DrawBracket([] { SkyChartPopup(kCtlChartScopeList); });
          FillTopBand();
          return 1;
        case kCtlChartType:
          // The list actions leave the chart: no drawing.
          if (GetListSelection(kCtlChartTypeList) > kTypeRowClearList) {
            SkyChartPopup(kCtlChartTypeList);
            return 1;
          }
          [[fallthrough]];
        case kCtlChartDirection:
        case kCtlChartView:
        case kCtlChartZoom:
        case kCtlChartObjects:
        case kCtlChartSettings: {
          // The command's code can carry the list's id. When it is 0 the list is looked up from
          // the trigger.
          const int listId = list != 0 ? list : ListOfTrigger(id);
          DrawBracket([listId] { SkyChartPopup(listId); });
          // A settings or type choice may have moved on to another form; nothing may be drawn or
          // saved for this one then.
          if (formDialog != dialog) return 1;
          FillTopBand();
          SaveFormOffscreen();
          if (id == kCtlChartView || id == kCtlChartZoom) RedrawControl(dialog, kCtlChartView);
          return 1;
        }
        default: return 0;  // not a control of this form
      }
    }
    default: break;
  }
  return 0;
}
