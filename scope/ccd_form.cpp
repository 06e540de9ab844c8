/*
 * Lets the user pick a CCD camera or type its chip and pixel sizes, and shows the field of view
 * and pixel scale behind a given focal length. The values live in Preferences and pass to and from
 * the dialog's text fields: CcdFill writes settings into fields, CcdCompute reads the fields back
 * into settings and shows the results. The order of these two decides whether the table or the
 * typed text wins, so each button handler picks its own. The first paint runs the layout and hands
 * CcdFormInit to PaintForm; later changes go through Redraw.
 */
#include "scope/ccd_form.h"

#include <cmath>
#include <cstdio>

#include "compute/angle_format.h"
#include "compute/number_text.h"
#include "platform/color.h"
#include "platform/core/info.h"
#include "platform/dialog.h"
#include "platform/window.h"
#include "records/preferences.h"
#include "resources/ids.h"
#include "resources/scope_templates.h"
#include "scope/field_table.h"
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

// Sizes are integers in hundredths: 2220 is a 22.20 mm chip side, 642 a 6.42 um pixel. Row 0
// stands for the user's own values; its zeros are not copied into the settings, because CcdFill
// skips the copy for that row.
const CcdCameraRow CcdCameraTable[kCcdCameraRows] = {
    {"User Data", 0, 0, 0, 0},
    {"Canon 350D", 2220, 1480, 642, 642},
    {"ToUCam Pro", 460, 397, 560, 560},
    {"SBIG ST-4", 260, 260, 1375, 1600},
    {"SBIG ST-5C", 320, 240, 1000, 1000},
    {"SBIG ST-6B", 860, 650, 2300, 2700},
    {"SBIG ST-7,7E,XE", 690, 460, 900, 900},
    {"SBIG ST-8,8E,XE", 1380, 920, 900, 900},
    {"SBIG ST-9E,XE", 1020, 1020, 2000, 2000},
    {"SBIG ST-10E,XE", 1490, 1000, 680, 680},
    {"SBIG ST-1001E", 2460, 2460, 2400, 2400},
    {"SBIG ST-2000XM", 1180, 890, 740, 740},
    {"StarLight MX5", 490, 260, 980, 1260},
    {"StarLight HX5", 490, 260, 740, 740},
    {"StarLight MX916", 870, 670, 2320, 2240},
};

namespace {

constexpr char kCcdTitle[] = "CCD Assistant";
constexpr plat::Color kCcdInfoKey = plat::Rgb(0, 255, 0);
constexpr double kRadToDeg = 57.29577951308232;
constexpr double kArcsecPerRadian = 206265.0;  // 206264.8 arcseconds in a radian, as pixel scales round it

// Set by kInitDialog and cleared on close or destroy. While it is 0, Redraw runs its step without
// drawing.
plat::WindowId ccdFormDialog = 0;
int ccdJustOpened = 1;
ShellActivationRecord ccdActivation;

// Entry limits (characters plus one): room for "22.20" in every chip field.
constexpr FieldTableEntry kCcdEntries[] = {
    {kCtlCcdChipWidth, "Width in mm:", 6},   {kCtlCcdChipHeight, "Height in mm:", 6},
    {kCtlCcdPixelWidth, "Pixel Width:", 6},  {kCtlCcdPixelHeight, "Pixel Height:", 6},
    {kCtlCcdFocal, "Scope Focal:", 5},       {kCtlCcdFovWidth, "FOV:", 4},
    {kCtlCcdFovHeight, "FOV:", 5},
};

int32_t* ChipSettings[4] = {&Preferences.CcdChipWidth, &Preferences.CcdChipHeight, &Preferences.CcdPixelWidth,
                            &Preferences.CcdPixelHeight};
// Runs parallel to ChipSettings: index i must name the same quantity in both arrays, since CcdFill
// and CcdCompute walk them together.
constexpr int kChipFields[4] = {kCtlCcdChipWidth, kCtlCcdChipHeight, kCtlCcdPixelWidth, kCtlCcdPixelHeight};

// The focal length used when none is set: a 200 mm aperture at f/10 gives 2000 mm. The int result
// drops any fraction.
int TelescopeFocal() { return GetApertureMm() * GetFRatio(); }

void ShowHundredths(int id, int32_t value) {
  char text[32];
  DoubleToStr(text, value / 100.0, 2, sizeof text);
  SetField(id, text);
}

// Serves both the popup and the owner-drawn list, so the two look alike. A null rectangle or a row
// outside the table draws nothing.
void DrawCameraRow(int16_t row, Rect* bounds, int /*selected*/) {
  if (!bounds || row < 0 || row >= kCcdCameraRows) return;
  const char* name = CcdCameraTable[row].name;
  int length = 0;
  while (name[length]) ++length;
  DrawChars(name, length, bounds->x + ScaledX(2), bounds->y + ScaledY(1));
}

// Erases, runs the command, draws the title rule again and keeps the picture.
void Redraw(void (*step)()) {
  if (!ccdFormDialog) {
    step();
    return;
  }
  plat::DC dc = plat::GetDC(ccdFormDialog);
  // The draw target must be set before the step, whose output goes over the freshly erased window.
  // The erase also takes away the title rule, hence its redraw, and the picture is saved last so
  // that it holds the finished form.
  SetDrawWindow(ccdFormDialog, dc);
  EraseWindow(ccdFormDialog);
  step();
  DrawTitleUnderline(ccdFormDialog, dc);
  SaveFormOffscreen();
}

}  // namespace

// Each angle is 2 * atan(half the size / focal). A 22.20 mm side at 2000 mm gives 2 *
// atan(0.00555), about 0.636 degrees. A pixel of 642 gives 0.00642 / 2000 * 206265 = 0.6621, cut
// to 0.66 arcseconds.
CcdFieldOfView ComputeCcdFieldOfView(double w, double h, int32_t px, int32_t py, double focal) {
  CcdFieldOfView f;
  // Written as a negated test so that a NaN focal length also returns the zeros.
  if (!(focal > 0.0)) return f;
  f.widthDeg = 2.0 * std::atan((w / 2.0) / focal) * kRadToDeg;
  f.heightDeg = 2.0 * std::atan((h / 2.0) / focal) * kRadToDeg;
  f.diagonalDeg = 2.0 * std::atan(0.5 * std::sqrt(w * w + h * h) / focal) * kRadToDeg;
  // A pixel of p hundredths of a micrometre is p * 1e-5 mm; its angle is size / F radians.
  const auto pixel = [&](int32_t p) { return std::floor(p * 1e-5 / focal * kArcsecPerRadian * 100.0) / 100.0; };
  f.pixelWidthArcsec = pixel(px);
  f.pixelHeightArcsec = pixel(py);
  return f;
}

void CcdFill() {
  // The stored camera number indexes the table below, so a value out of range falls back to row 0
  // first.
  if (Preferences.CcdCamera < 0 || Preferences.CcdCamera >= kCcdCameraRows) Preferences.CcdCamera = 0;
  const int row = Preferences.CcdCamera;
  SetPopupList(kCtlCcdCamera, kCtlCcdCameraList, row);
  SetPopupLabel(kCtlCcdCamera, CcdCameraTable[row].name);
  // A listed camera overwrites the four stored sizes on every fill, so typed sizes last only while
  // row 0 is chosen.
  if (row != 0) {
    const CcdCameraRow& c = CcdCameraTable[row];
    Preferences.CcdChipWidth = c.chipWidth;
    Preferences.CcdChipHeight = c.chipHeight;
    Preferences.CcdPixelWidth = c.pixelWidth;
    Preferences.CcdPixelHeight = c.pixelHeight;
  }
  for (int i = 0; i < 4; ++i) ShowHundredths(kChipFields[i], *ChipSettings[i]);
  char text[32];
  std::snprintf(text, sizeof text, "%d", static_cast<int>(Preferences.CcdFocal));
  SetField(kCtlCcdFocal, text);
  // Reads back the fields just written, so it has to come after all five are set.
  CcdCompute();
}

void CcdCompute() {
  char text[kGetFieldMaxSize];
  for (int i = 0; i < 4; ++i) {
    GetField(kChipFields[i], text, sizeof text);
    // Infinities, NaN and magnitudes of 2e9 or more are stored as 0, because converting a double
    // outside the int32_t range is undefined.
    const double v = StrToDouble(text) * 100.0;
    // Typed hundredths are exact in decimal but not in binary: 6.05 * 100 is
    // 604.9999..., so a hair is added before truncating.
    *ChipSettings[i] = std::isfinite(v) && std::fabs(v) < 2e9 ? static_cast<int32_t>(v + (v >= 0 ? 1e-6 : -1e-6)) : 0;
  }
  GetField(kCtlCcdFocal, text, sizeof text);
  Preferences.CcdFocal = StrToInt(text);
  // A focal length that reads as 0 is replaced in the settings only; the field shows the new value
  // at the next CcdFill.
  if (Preferences.CcdFocal == 0) Preferences.CcdFocal = TelescopeFocal();

  // Chip sizes are turned from hundredths into mm here, while pixel sizes go in as stored
  // hundredths of a micrometre.
  const CcdFieldOfView f =
      ComputeCcdFieldOfView(Preferences.CcdChipWidth / 100.0, Preferences.CcdChipHeight / 100.0,
                            Preferences.CcdPixelWidth, Preferences.CcdPixelHeight, Preferences.CcdFocal);
  char out[64];
  SetField(kCtlCcdFovWidth, DMSToStr(out, f.widthDeg, sizeof out));
  SetField(kCtlCcdFovHeight, DMSToStr(out, f.heightDeg, sizeof out));
  SetField(kCtlCcdFovDiagonal, DMSToStr(out, f.diagonalDeg, sizeof out));
  DoubleToStr(out, f.pixelWidthArcsec, 2, sizeof out);
  SetField(kCtlCcdPixelFovWidth, out);
  DoubleToStr(out, f.pixelHeightArcsec, 2, sizeof out);
  SetField(kCtlCcdPixelFovHeight, out);
}

void CcdFormInit() {
  PushFormHistory(kFormCcdAssistant);
  // Done before the fill so that the field shows the telescope's focal length. Left to CcdCompute
  // alone, the field would show 0 beside results worked out for another value.
  if (Preferences.CcdFocal == 0) Preferences.CcdFocal = TelescopeFocal();
  CcdFill();
}

namespace {

// Shifts the buttons by the offset between the template and the real client area: Back moves only
// down, Info only sideways, Update both ways.
void CcdLayout(plat::WindowId dialog, int clientWidth, int clientHeight) {
  int dx = 0, dy = 0;
  if (!LayoutOffset(dialog, clientWidth, clientHeight, &dx, &dy)) return;
  if (dy) MoveControlBy(dialog, kCtlCcdBack, 0, dy, 0, 0);
  if (dx || dy) MoveControlBy(dialog, kCtlCcdUpdate, dx, dy, 0, 0);
  if (dx) MoveControlBy(dialog, kCtlCcdInfo, dx, 0, 0, 0);
}

void Close(plat::WindowId dialog) {
  for (int id : {kCtlCcdTitle, kCtlCcdCamera, kCtlCcdInfo, kCtlCcdChipWidth, kCtlCcdChipHeight, kCtlCcdPixelWidth,
                 kCtlCcdPixelHeight, kCtlCcdFocal, kCtlCcdFovWidth, kCtlCcdFovHeight, kCtlCcdFovDiagonal,
                 kCtlCcdPixelFovWidth, kCtlCcdPixelFovHeight, kCtlCcdBack, kCtlCcdUpdate, kCtlCcdChipLabel,
                 kCtlCcdScopeLabel, kCtlCcdOpticsLabel})
    FreeControl(dialog, id);
  ccdJustOpened = 1;
  // Another dialog's handle is left alone if this one is no longer the current form.
  if (ccdFormDialog == dialog) ccdFormDialog = 0;
}

void HandleControl(int id) {
  switch (id) {
    case kCtlCcdCamera:
      // A selection outside the table keeps the camera chosen before.
      if (const int row = GetListSelection(kCtlCcdCameraList); row >= 0 && row < kCcdCameraRows)
        Preferences.CcdCamera = row;
      // Fill comes first here: the new camera's sizes must reach the fields before CcdCompute
      // reads them, or the old text would be stored again.
      Redraw([] {
        CcdFill();
        CcdCompute();
      });
      break;
    case kCtlCcdUpdate:
      // Compute comes first here: it saves the typed text before CcdFill rewrites the fields. The
      // fill then also shows a focal length that was filled in for a 0.
      Redraw([] {
        CcdCompute();
        CcdFill();
      });
      break;
    case kCtlCcdBack:
    case kCmdOk:
      // Leaving the form stores the typed values too, even if Update was not tapped.
      CcdCompute();
      ReturnToPreviousForm();
      break;
    case kCtlCcdInfo:
      ShowInfo("To display your CCD Field Of View (FOV) in SkyChart:",
               "\x95 Select your CCD camera from the list or manually enter your CCD specs.\n\x95 Then tap Update to "
               "compute the FOV and to save the specs.");
      break;
  }
}

}  // namespace

intptr_t CCDAssistantFormProc(plat::WindowId dialog, uint32_t message, uintptr_t wparam, intptr_t lparam) {
  namespace msg = plat::msg;
  switch (message) {
    case msg::kInitDialog:
      InitFormDialog(dialog);
      plat::SetWindowText(dialog, kCcdTitle);
      InitTitle(dialog, kCtlCcdTitle, kCcdTitle);
      ccdFormDialog = dialog;
      // The list gets a row count but no texts; kDrawItem paints the names and kNotify supplies
      // them as strings.
      SetListChoices(plat::GetDialogItem(dialog, kCtlCcdCameraList), nullptr, kCcdCameraRows);
      InitPopup(dialog, kCtlCcdCamera, kCtlCcdCameraList, kCcdCameraRows, 10, 0);
      SetPopupDrawFunc(dialog, kCtlCcdCamera, DrawCameraRow);
      InitButtonIcon(dialog, kCtlCcdInfo, kBmpInfo, 1, kCcdInfoKey);
      InitButtonIcon(dialog, kCtlCcdBack, kBmpBack, 0, 0);
      InitButtonIcon(dialog, kCtlCcdUpdate, kBmpUpdate, 0, 0);
      InitFieldTable(dialog, kCcdEntries);
      for (int id : {kCtlCcdFovDiagonal, kCtlCcdPixelFovWidth, kCtlCcdPixelFovHeight}) InitField(dialog, id, 0);
      for (int id : {kCtlCcdChipLabel, kCtlCcdScopeLabel, kCtlCcdOpticsLabel}) InitLabel(dialog, id);
      ccdJustOpened = 1;
      return 1;
    case msg::kPaint:
      // The buttons are moved before PaintForm draws, so that the first picture already has them
      // in place.
      if (ccdJustOpened) {
        const plat::Rect client = plat::GetClientRect(dialog);
        CcdLayout(dialog, client.width(), client.height());
      }
      PaintForm(dialog, CcdFormInit, &ccdJustOpened, ScaledY(22), 1);
      return 1;
    case msg::kEraseBackground:
      return 1;
    case msg::kActivate:
      HandleFormActivate(dialog, wparam, lparam, &ccdActivation, ccdJustOpened);
      return 0;
    case msg::kDrawItem: {
      auto* record = reinterpret_cast<plat::DrawItemRecord*>(lparam);
      if (!record || record->controlId != kCtlCcdCameraList) return 0;
      DrawListItem(dialog, record, DrawCameraRow);
      return 1;
    }
    case msg::kNotify:
      return AnswerRowName(lparam, kCtlCcdCameraList,
                           [](int row) { return row < kCcdCameraRows ? std::string(CcdCameraTable[row].name) : std::string(); });
    case kMsgFieldTapped:
      EditTappedField(dialog, static_cast<int>(wparam), kCcdEntries);
      return 1;
    case msg::kCommand: {
      const int id = plat::CommandId(wparam);
      // Handled here and not in HandleControl because closing needs the dialog handle.
      if (id == kCmdCloseForm) {
        Close(dialog);
        CloseForm(static_cast<int>(kFormCcdAssistant));
        return 1;
      }
      HandleControl(id);
      return 1;
    }
    case msg::kClose:
      Close(dialog);
      return 0;
    case msg::kDestroy:
      // Covers a dialog destroyed without passing through Close, so that Redraw does not draw on a
      // dead window.
      if (ccdFormDialog == dialog) ccdFormDialog = 0;
      return 0;
  }
  return 0;
}
