/*
 * Draws the encoder box's live counts and angles and, once an alignment exists, the push-to
 * target's telescope angles and how far the scope still is from them. A drawing takes at most one
 * reading, and a failed one is stored in the shared panel record, which stops further readings. A
 * separate call says the failure after the drawing, so that its box does not open in the middle of
 * it. Resuming clears the record, and the next drawing asks the box again.
 */
#include "scope/encoder_panel.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <numbers>
#include <string>

#include "compute/angle_format.h"
#include "platform/core/info.h"
#include "platform/system.h"
#include "records/preferences.h"
#include "scope/alignment.h"
#include "scope/connect_report.h"
#include "scope/encoders.h"
#include "scope/poll_guard.h"
#include "shell/device_utils.h"
#include "shell/display_scale.h"
#include "shell/draw_primitives.h"
#include "shell/fonts.h"
#include "shell/form_state.h"
#include "shell/popups.h"

namespace {

constexpr double kEncoderPanelRadToDeg = 57.29577951308232;

// The panel's readings: stopped after a failure until the user acts or the
// steps per turn change.
struct PanelRecord {
  // Outlives waiting: saying the failure clears waiting alone, and the readings stay off until
  // ResumeEncoderPanel.
  bool stopped = false;
  bool waiting = false;  // a failure not yet said
  // The steps per turn in force when the reading failed; a drawing that finds other values in
  // Preferences resumes by itself.
  int32_t altSteps = 0, azSteps = 0;
  std::string text1, text2;
};
PanelRecord panel;

void DeviceTime(int* hour, int* minute, int* second) {
  int year, month, day;
  GetLocalDateTime(&year, &month, &day, hour, minute, second);
}

// The panel's rows: design pixels, scaled.
void Text(const char* text, int x, int y) { DrawTextAtCurrentFont(text, static_cast<int>(std::strlen(text)), ScaledX(x), ScaledY(y)); }

// Wipes one 13-pixel row from x 104 on, so the old value goes while the label to its left stays.
void ClearValues(int y) {
  const Rect r{ScaledX(104), ScaledY(y), ScaledX(136), ScaledY(13)};
  EraseRect(&r, 0);
}

void Angle(double degrees, int x, int y) {
  char text[64];
  DMSToStr(text, degrees, sizeof text);
  Text(text, x, y);
}

void Label(const char* text, int y, bool bold) {
  const int previous = FontSet(bold ? 1 : 0);
  Text(text, 5, y);
  FontSet(previous);
}

// The value column at x 104, or a little right of a plain label that
// reaches it (the fonts do not scale exactly with the screen).
int ValueXAfter(const char* label) {
  // Measured in font 0 because that is the font Label uses for a plain label; the caller's font is
  // put back before returning.
  const int previous = FontSet(0);
  const int end = ScaledX(5) + CharsWidth(label, static_cast<int>(std::strlen(label))) + ScaledX(4);
  FontSet(previous);
  return std::max(ScaledX(104), end);
}

// The target's telescope angles (degrees); false without an alignment.
bool TargetAngles(double timeDeg, double* az, double* alt) {
  // The declination doubles as the "no target" mark, so it is tested before any angle is computed.
  if (!IsAlignDone() || ScopeTarget.TargetDec == kNoTargetDec) return false;
  AlignStarRecord star;
  star.Time = timeDeg;
  star.Ra = ScopeTarget.TargetRa * 15;
  star.Dec = ScopeTarget.TargetDec;
  EquatorialToTelescope(&star);
  if (Preferences.AlignMethod != 1) {
    const double turn = 2 * std::numbers::pi;
    // For this mount type the horizontal angle is mirrored before the mount errors are applied and
    // mirrored back after, so the two lines must stay a pair around ApplyMountErrors.
    if (Preferences.MountType == 1) star.CHor = turn - star.CHor;
    ApplyMountErrors(&star.CElv, &star.CHor);
    if (Preferences.MountType == 1) star.CHor = turn - star.CHor;
  }
  *az = star.CHor * kEncoderPanelRadToDeg;
  *alt = star.CElv * kEncoderPanelRadToDeg;
  return true;
}

}  // namespace

// Reads the box if allowed, then draws the rows from top to bottom, 13 design pixels apart. Each
// early return puts the caller's font back once it has been changed.
void DrawEncoderPanel() {
  // The box of a failed reading is up: its loop dispatched this drawing.
  if (PollUnderWay()) return;
  if (panel.stopped && (panel.altSteps != Preferences.EncoderAltSteps || panel.azSteps != Preferences.EncoderAzSteps))
    ResumeEncoderPanel();
  double az = 0, alt = 0;
  int32_t azCount = 0, altCount = 0;
  bool read = false;
  if (!panel.stopped) {
    // Gathers what the driver says during the reading. Its texts must be copied into panel inside
    // this block, before the bracket ends.
    PollBracket bracket;
    // Steps of 0 make every reading impossible: the box is not asked.
    if (Preferences.EncoderAltSteps == 0)
      ShowInfo("Bad Alt encoder resolution", "Please check.");
    else if (Preferences.EncoderAzSteps == 0)
      ShowInfo("Bad Azt encoder resolution", "Please check.");
    else if (ConnectSayingWhy(EncoderConnect, "encoder", "encoder box"))
      read = EncoderGetAzAlt(&az, &alt, &azCount, &altCount) == 1;
    if (!read) {
      // A reading can fail without a word, for instance on a short reply; this gives the stored
      // failure a text to show later.
      if (bracket.text1().empty()) ShowInfo("Failed to get Encoder Az and Alt", "");
      panel = {true, true, Preferences.EncoderAltSteps, Preferences.EncoderAzSteps, bracket.text1(), bracket.text2()};
    }
  }
  const int previous = FontSet(0);
  int y = 24;
  Text("Refresh Rate", 5, y);
  y += 22;
  // One clock reading serves both the Time row and the target's angles, so the two belong to the
  // same second.
  int hour, minute, second;
  DeviceTime(&hour, &minute, &second);
  char clock[16], text[64];
  std::snprintf(clock, sizeof clock, "%02d:%02d:%02d", hour, minute, second);
  const double timeDeg = HMSStrToDeg(clock);
  ClearValues(y);
  Text("Time", 5, y);
  Text(clock, 104, y);
  DMSToStr(text, timeDeg, sizeof text);
  Text(text, 170, y);

  y += 13;
  ClearValues(y);
  Label("Encoder Information", y, true);
  y += 13;
  ClearValues(y);
  Label("Encoder positions", y, false);
  if (read) {
    std::snprintf(text, sizeof text, "%d", static_cast<int>(azCount));
    DrawTextAtCurrentFont(text, static_cast<int>(std::strlen(text)), ValueXAfter("Encoder positions"), ScaledY(y));
    std::snprintf(text, sizeof text, "%d", static_cast<int>(altCount));
    Text(text, 172, y);
  } else {
    DrawTextAtCurrentFont("--", 2, ValueXAfter("Encoder positions"), ScaledY(y));
  }
  y += 13;
  ClearValues(y);
  Label("Current Scope Position", y, true);
  y += 13;
  ClearValues(y);
  Label("Hor & Elv", y, false);
  if (!read) {
    // No stale numbers: the rows below stay empty until a reading succeeds.
    Text("--", 104, y);
    // The three rows are the target's title, its angles and the delta; a new row further down
    // needs a higher count here.
    for (int i = 0; i < 3; ++i) ClearValues(y + 13 * (i + 1));
    FontSet(previous);
    return;
  }
  Angle(az, 104, y);
  Angle(alt, 172, y);

  double targetAz = 0, targetAlt = 0;
  if (!TargetAngles(timeDeg, &targetAz, &targetAlt)) {
    FontSet(previous);
    return;
  }
  y += 13;
  ClearValues(y);
  Label("Target Scope Position", y, true);
  y += 13;
  ClearValues(y);
  Label("Hor & Elv", y, false);
  Angle(targetAz, 104, y);
  Angle(targetAlt, 172, y);
  y += 13;
  ClearValues(y);
  Label("Delta Hor & Elv", y, false);
  // Takes the short way round the circle: a scope at 350° with the target at 10° gives 340, shown
  // as -20 instead.
  double dAz = az - targetAz;
  if (dAz > 180) dAz -= 360;
  if (dAz < -180) dAz += 360;
  Angle(dAz, 104, y);
  Angle(alt - targetAlt, 172, y);
  FontSet(previous);
}

// The flag is cleared before the box opens, because the box runs its own loop and a call from
// there would otherwise say the same failure twice.
void ReportEncoderPanelFailure() {
  if (!panel.waiting) return;
  panel.waiting = false;
  ShowPollBox(panel.text1, panel.text2);
}

int EncoderPanelFailureWaits() { return panel.waiting ? 1 : 0; }

// A fresh record also drops a failure that has not been said yet.
void ResumeEncoderPanel() { panel = PanelRecord{}; }

// Readings resume even when no valid row is selected. The popup offers the first seven of the nine
// periods, so its last row, 6, sets 4000 ms. The running timer is removed before the new period is
// set.
void SetEncoderRefreshRate() {
  ResumeEncoderPanel();
  constexpr int kRefreshTrigger = 2305, kRefreshList = 2304, kRefreshRows = 7;
  const int row = GetListSelection(kRefreshList);
  if (row < 0 || row >= kRefreshRows) return;
  SetPopupList(kRefreshTrigger, kRefreshList, row);
  const plat::WindowId form = GetActiveForm();
  if (!form) return;
  plat::KillTimer(form, 1);
  plat::SetTimer(form, 1, static_cast<uint32_t>(kEncoderRefreshMs[row]));
}
