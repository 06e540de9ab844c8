#include "scope/two_star_form.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "catalog/default_stars.h"
#include "catalog/object_record_codec.h"
#include "catalog/selection_list.h"
#include "skyview/chart_choice.h"
#include "skyview/chart_list.h"
#include "skyview/chart_time.h"
#include "compute/altaz.h"
#include "compute/angle_format.h"
#include "compute/calendar.h"
#include "compute/sidereal.h"
#include "platform/core/info.h"
#include "platform/dialog.h"
#include "platform/messages.h"
#include "platform/nesting.h"
#include "platform/window.h"
#include "records/preferences.h"
#include "records/settings_file.h"
#include "resources/alignment_templates.h"
#include "resources/ids.h"
#include "scope/align_pick.h"
#include "scope/dispatcher.h"
#include "scope/field_table.h"
#include "scope/encoders.h"
#include "shell/device_utils.h"
#include "shell/display_scale.h"
#include "shell/fields.h"
#include "shell/form_state.h"
#include "shell/forms.h"
#include "shell/icon_buttons.h"
#include "shell/messages.h"
#include "shell/modal_dialogs.h"
#include "shell/draw_target.h"
#include "shell/title.h"

AlignStarRecord WorkingStar1, WorkingStar2;
char ReferenceTimeText[9];
int32_t PickTargetField = kCtlTwoStarRa1;
int32_t StarPickPending = -1;
int32_t RestorePending = 1;

namespace {

constexpr char kTwoStarTitle[] = "2-StarAlignment";
constexpr plat::Color kTwoStarInfoKey = plat::Rgb(0, 255, 0);
constexpr int kStarObjectType = 30;
// Posted by the first paint: the star picked on the chart is taken after it.
constexpr uint32_t kTwoStarMsgTakePickedStar = plat::msg::kUser + 1;

// The five fields of one star: time, right ascension, declination,
// horizontal and elevation readings.
struct StarFields {
  AlignStarRecord* star;
  int time, ra, dec, hor, elv;
};
const StarFields kStar1{&WorkingStar1, kCtlTwoStarTime1, kCtlTwoStarRa1, kCtlTwoStarDec1, kCtlTwoStarHor1,
                        kCtlTwoStarElv1};
const StarFields kStar2{&WorkingStar2, kCtlTwoStarTime2, kCtlTwoStarRa2, kCtlTwoStarDec2, kCtlTwoStarHor2,
                        kCtlTwoStarElv2};

constexpr FieldTableEntry kTwoStarEntries[] = {
    {kCtlTwoStarRa1, "Star1 Ra:", 12},    {kCtlTwoStarDec1, "Star1 Dec:", 12}, {kCtlTwoStarRa2, "Star2 Ra:", 12},
    {kCtlTwoStarDec2, "Star2 Dec:", 12},  {kCtlTwoStarTime1, "Star1 Time:", 9}, {kCtlTwoStarTime2, "Star2 Time:", 9},
    {kCtlTwoStarHor1, "Star1 Hor:", 12},  {kCtlTwoStarElv1, "Star1 Elv:", 12}, {kCtlTwoStarHor2, "Star2 Hor:", 12},
    {kCtlTwoStarElv2, "Star2 Elv:", 12},
};

plat::WindowId twoStarFormDialog = 0;
int twoStarJustOpened = 1;
ShellActivationRecord twoStarActivation;

bool TwoStarFormOpen() { return twoStarFormDialog != 0 && GetActiveForm() == twoStarFormDialog; }
void TwoStarShow(int id, const char* text) {
  if (TwoStarFormOpen()) SetField(id, text);
}
// The field's text, or false without the form (the record then stays).
bool Read(int id, char* out, int size) {
  out[0] = 0;
  return TwoStarFormOpen() && GetField(id, out, size) == 1;
}

void TwoStarShowHorizontal(int id, double deg) { ShowAlignHorizontal(twoStarFormDialog, id, deg); }
void TwoStarShowAngle(int id, double deg) { ShowAlignAngle(twoStarFormDialog, id, deg); }
void ShowTime(int id, double deg) {
  char text[64];
  DegToHMSStr(text, deg, sizeof text);
  TwoStarShow(id, text);
}

void ShowReadings(const StarFields& f) {
  TwoStarShowHorizontal(f.hor, f.star->Hor);
  TwoStarShowAngle(f.elv, f.star->Elv);
}

void ShowStar(const StarFields& f) {
  const AlignStarRecord& s = *f.star;
  if (s.Ra != 0) {
    char text[64];
    HMSToStr(text, s.Ra / 15, sizeof text);
    TwoStarShow(f.ra, text);
  }
  if (s.Dec != 0) TwoStarShowAngle(f.dec, s.Dec);
  ShowReadings(f);
  if (s.Time != 0) ShowTime(f.time, s.Time);
}

void FormatTime(char* out, size_t size, int hour, int minute, int second) {
  std::snprintf(out, size, "%02u:%02u:%02u", static_cast<unsigned>(hour) % 100u, static_cast<unsigned>(minute) % 100u,
                static_cast<unsigned>(second) % 100u);
}

// Step 2 of a reading: the device time, then the drive or the fields.
void ReadScopeIntoStar(const StarFields& f) {
  AlignStarRecord& s = *f.star;
  const AlignClock c = ReadAlignClock();
  char text[kGetFieldMaxSize];
  FormatTime(text, sizeof text, c.hour, c.minute, c.second);
  TwoStarShow(f.time, text);
  s.Time = AlignTimeOfDayDeg(c);
  if (Preferences.MountType < 0 || Preferences.MountType > 2) {
    ShowInfo("Please select scope output type (EQ, AZ, Encoder)", "");
    return;
  }
  if (Preferences.ScopeDrive != 0) {
    // A failed read keeps the readings: the dispatcher has said why.
    ReadMountDegrees(&s.Hor, &s.Elv);
  } else {
    if (Read(f.hor, text, 13)) s.Hor = Preferences.MountType == 0 ? HMSStrToDeg(text) : DMSStrToDeg(text);
    if (Read(f.elv, text, 13)) s.Elv = DMSStrToDeg(text);
  }
  ShowReadings(f);
}

bool Typed(int id) {
  char text[kGetFieldMaxSize];
  if (!Read(id, text, sizeof text)) return false;
  for (const char* p = text; *p; ++p)
    if (*p != ' ') return true;
  return false;
}

void ReadStarScope(const StarFields& f) {
  AlignStarRecord& s = *f.star;
  if (Preferences.ScopeDrive == 0) {
    // No drive: the readings are what the user typed. An empty field starts
    // from the star's own place, which the user can then correct; a typed
    // one is never replaced by it (that would align the sky on itself).
    const bool typedHor = Typed(f.hor), typedElv = Typed(f.elv);
    double hor = s.Ra, elv = s.Dec;
    if (Preferences.MountType != 0) {
      // The program's date at the star's time of day.
      const double hours = s.Time / 15;
      const int h = static_cast<int>(hours), m = static_cast<int>((hours - h) * 60),
                sec = static_cast<int>(((hours - h) * 60 - m) * 60);
      const double lst = LocalSiderealTime(CurrentYear, CurrentMonth, CurrentDay, h, m, sec, ObserverSite.Longitude,
                                           ObserverSite.GmtOffset);
      hor = AzimuthDeg(lst, s.Ra / 15, s.Dec, ObserverSite.Latitude);
      elv = AltitudeDeg(lst, s.Ra / 15, s.Dec, ObserverSite.Latitude);
    }
    if (!typedHor) {
      s.Hor = hor;
      TwoStarShowHorizontal(f.hor, hor);
    }
    if (!typedElv) {
      s.Elv = elv;
      TwoStarShowAngle(f.elv, elv);
    }
  }
  ReadScopeIntoStar(f);
}

void ReadStarFields(const StarFields& f) {
  char time[kGetFieldMaxSize], ra[kGetFieldMaxSize], dec[kGetFieldMaxSize], hor[kGetFieldMaxSize],
      elv[kGetFieldMaxSize];
  Read(f.time, time, 13);
  Read(f.ra, ra, 13);
  Read(f.dec, dec, 13);
  Read(f.hor, hor, 13);
  Read(f.elv, elv, 13);
  SetAlignStar(f.star, time, ra, dec, "", elv, "");
  // An equatorial mount's horizontal field shows hours; an empty one keeps
  // the reading as it is.
  if (hor[0]) f.star->Hor = Preferences.MountType == 0 ? HMSStrToDeg(hor) : DMSStrToDeg(hor);
}

// All five fields of a star hold text.
bool StarFilled(const StarFields& f) {
  char text[kGetFieldMaxSize];
  for (int id : {f.time, f.ra, f.dec, f.hor, f.elv}) {
    if (!Read(id, text, sizeof text)) return false;
    const char* p = text;
    while (*p == ' ') ++p;
    if (!*p) return false;
  }
  return true;
}

// The first field of a star whose text does not read, as the message that
// names it ("Star1 Elv: type ..."); empty when every field reads. The mount's
// readings may lie a turn either way.
std::string StarFieldRefusal(const StarFields& f, const char* star) {
  const bool hours = Preferences.MountType == 0;
  struct Check {
    int id;
    const char* field;
    double low, high;
    const char* takes;
  };
  const Check checks[] = {
      {f.time, "Time", 0, 24, "hh:mm:ss from 0 to 24 hours"},
      {f.ra, "Ra", 0, 24, "hh:mm:ss from 0 to 24 hours"},
      {f.dec, "Dec", -90, 90, "dd:mm:ss from -90 to 90 degrees"},
      {f.hor, "Hor", hours ? -24.0 : -360.0, hours ? 24.0 : 360.0,
       hours ? "hh:mm:ss from -24 to 24 hours" : "ddd:mm:ss from -360 to 360 degrees"},
      {f.elv, "Elv", -360, 360, "dd:mm:ss from -360 to 360 degrees"},
  };
  char text[kGetFieldMaxSize];
  for (const Check& c : checks) {
    double value = 0;
    if (Read(c.id, text, 13) && ReadTypedAngle(text, c.low, c.high, &value)) continue;
    return std::string(star) + " " + c.field + ": type " + c.takes + ".";
  }
  return {};
}

// The chosen star: an entry of the object list under the chart's cursor, or
// the chart target when it is a star. False after the message.
bool ChosenStar(double* raHours, double* decDeg, int* entry, char* name, size_t nameSize) {
  const int index = CursorSelectionEntry();
  if (index >= 0) {
    const SelectionEntry& e = SelectionList.entries[index];
    *raHours = e.Ra(), *decDeg = e.Dec(), *entry = index;
    std::snprintf(name, nameSize, "%.9s", e.Name());
    return true;
  }
  ObjectRecord target{};
  GetChartTarget(&target);
  if (target.Type != kStarObjectType) {
    ShowInfo("Please select a star or an object.", "");
    return false;
  }
  *raHours = target.Ra, *decDeg = target.Dec, *entry = -1;
  name[0] = 0;
  return true;
}

bool Between(double v, double low, double high) { return v >= low && v <= high; }

// Keeps type-30 entries that the test keeps (and every other type); the row
// is looked at again after a removal.
template <typename Keep>
void ThinStarList(Keep keep) {
  for (int i = 0; i < SelectionList.entryCount;) {
    const SelectionEntry& e = SelectionList.entries[i];
    if (e.TypeIndex() == kStarObjectType && !keep(e) && DeleteSelectionEntry(i)) continue;
    ++i;
  }
  SelectionList.shownCount =
      FilterSelectionList(SelectionList.classFilter, SelectionList.entries.data(), SelectionList.entryCount);
}

void TakeChosenStar() {
  double ra = 0, dec = 0;
  int entry = -1;
  char name[16];
  if (!ChosenStar(&ra, &dec, &entry, name, sizeof name)) return;
  // The first star's own entry stays through the thinning below.
  const SelectionEntry firstEntry = entry >= 0 ? SelectionList.entries[entry] : SelectionEntry{};
  const AlignClock c = ReadAlignClock();
  double apparentRa = ra, apparentDec = dec, altitude = 0, azimuth = 0;
  AlignApparentPlace(c, ra, dec, &apparentRa, &apparentDec, &altitude, &azimuth);
  const bool first = PickTargetField == kCtlTwoStarRa1;
  const StarFields& f = first ? kStar1 : kStar2;
  if (first) ClearTwoStarForm();
  AlignStarRecord& s = *f.star;
  if (name[0]) std::snprintf(s.name, sizeof s.name, "%s", name);
  s.Ra = apparentRa * 15;
  s.Dec = apparentDec;
  s.source = entry;
  s.Time = AlignTimeOfDayDeg(c);
  if (first) {
    FormatTime(ReferenceTimeText, sizeof ReferenceTimeText, c.hour, c.minute, c.second);
    TwoStarShow(kCtlTwoStarRefTime, ReferenceTimeText);
  }
  if (IsEncoderDrive()) {
    double a = Preferences.MountType == 0 ? s.Ra : azimuth, b = Preferences.MountType == 0 ? s.Dec : altitude;
    SyncEncoders(&a, &b);
  }
  ReadStarScope(f);
  if (!first) return;
  // Good second stars: 60-120 degrees away in azimuth, 15-65 degrees high.
  const double lst = AlignClockLst(c), lat = ObserverSite.Latitude;
  const double a1 = AzimuthDeg(lst, ra, dec, lat);
  ThinStarList([&](const SelectionEntry& e) {
    if (entry >= 0 && EntriesAlike(e, firstEntry)) return true;
    const double a = AzimuthDeg(lst, e.Ra(), e.Dec(), lat), alt = AltitudeDeg(lst, e.Ra(), e.Dec(), lat);
    return std::fabs(std::fmod(std::fabs(a1 - a) + 360, 360) - 90) <= 30 && Between(alt, 15, 65);
  });
}

void TwoStarRelayout(plat::WindowId dialog, int clientWidth, int clientHeight) {
  int dx = 0, dy = 0;
  if (!LayoutOffset(dialog, clientWidth, clientHeight, &dx, &dy)) return;
  if (dx) MoveControlBy(dialog, kCtlTwoStarInfo, dx, 0, 0, 0);
  if (dy)
    for (int id : {kCtlTwoStarOk, kCtlTwoStarAlign, kCtlTwoStarClear}) MoveControlBy(dialog, id, 0, dy, 0, 0);
}

void TwoStarFirstPaint() {
  PushFormHistory(kFormTwoStar);
  AskRestoreAlignment();
  // The brightest-star list that Star 1 builds is drawn from the default
  // stars.
  LoadDefaultStars(0);
  TwoStarFormFill();
}

void TwoStarFormClose(plat::WindowId dialog) {
  twoStarJustOpened = 1;
  FreeControl(dialog, kCtlTwoStarTitle);
  FreeControl(dialog, kCtlTwoStarInfo);
  FreeFieldTable(dialog, kTwoStarEntries);
}

}  // namespace

void SetReferenceTimeNow() {
  const AlignClock c = ReadAlignClock();
  FormatTime(ReferenceTimeText, sizeof ReferenceTimeText, c.hour, c.minute, c.second);
  TwoStarShow(kCtlTwoStarRefTime, ReferenceTimeText);
}

void ClearTwoStarForm() {
  ResetEncoderSync();
  SetReferenceTimeNow();
  for (const FieldTableEntry& e : kTwoStarEntries) TwoStarShow(e.id, "");
  ClearAlignDone();
  for (AlignStarRecord* s : {&WorkingStar1, &WorkingStar2}) {
    s->Time = s->Ra = s->Dec = s->Hor = s->Elv = 0;
    s->source = -1;
  }
}

void ReadTwoStarFields() {
  char text[kGetFieldMaxSize];
  // The time text holds "hh:mm:ss" and its terminator.
  if (Read(kCtlTwoStarRefTime, text, sizeof ReferenceTimeText))
    std::snprintf(ReferenceTimeText, sizeof ReferenceTimeText, "%s", text);
  ReadStarFields(kStar1);
  ReadStarFields(kStar2);
}

int ComputeTwoStarAlignment() {
  // A star left empty would align on the zero it leaves in its record: say
  // so, and neither align nor keep anything for the next start.
  if (TwoStarFormOpen() && (!StarFilled(kStar1) || !StarFilled(kStar2))) {
    ShowInfo("Please, fill all values", "Each star needs its time, RA, Dec and both scope readings.");
    return 0;
  }
  if (TwoStarFormOpen()) {
    std::string refusal = StarFieldRefusal(kStar1, "Star1");
    if (refusal.empty()) refusal = StarFieldRefusal(kStar2, "Star2");
    if (!refusal.empty()) {
      ShowInfo(refusal, "Nothing was aligned.");
      return 0;
    }
  }
  ReadTwoStarFields();
  if (!InitAlignMatrix(ReferenceTimeText, &WorkingStar1, &WorkingStar2)) {
    // Readings of one place were said by the matrix, with what to do.
    if (!ReadingsSpanNoPlane(WorkingStar1, WorkingStar2))
      ShowInfo("Fail to compute align matrix", "Please verify inputs.");
    return 0;
  }
  const AlignClock c = ReadAlignClock();
  Preferences.SavedAlignJD = DateTimeToJD(c.year, c.month, c.day, c.hour, c.minute, c.second, ObserverSite.GmtOffset);
  std::memcpy(&Preferences.SavedAlignStars[0], &WorkingStar1, sizeof(AlignStarRecord));
  std::memcpy(&Preferences.SavedAlignStars[32], &WorkingStar2, sizeof(AlignStarRecord));
  SavePreferences();
  ReturnToPreviousForm();
  return 1;
}

void ReadStar1Scope() { ReadStarScope(kStar1); }
void ReadStar2Scope() { ReadStarScope(kStar2); }

void ChooseStar1() {
  ReadTwoStarFields();
  PickTargetField = kCtlTwoStarRa1;
  BeginAlignStarPick();
  // A list with entries is not empty, whatever rows its filter shows.
  if (SelectionList.entryCount > 0 && SelectionList.classFilter == 5) {
    if (WorkingStar1.source >= 0) HandChartEntry(WorkingStar1.source);
  } else {
    const bool emptyBefore = SelectionList.entryCount <= 0;
    if (SelectAlignStars()) {
      const AlignClock c = ReadAlignClock();
      const double lst = AlignClockLst(c), lat = ObserverSite.Latitude;
      ThinStarList([&](const SelectionEntry& e) { return Between(AltitudeDeg(lst, e.Ra(), e.Dec(), lat), 20, 60); });
      // The chart keeps its target on a list that held objects before.
      if (emptyBefore && SelectionList.entryCount > 0) TargetFirstSelectionEntry(c);
    }
    InvalidateChartCache();
  }
  ReadTwoStarFields();
  OpenChartToPick(&StarPickPending);
}

void ChooseStar2() {
  ReadTwoStarFields();
  PickTargetField = kCtlTwoStarRa2;
  BeginAlignStarPick();
  if (SelectionList.entryCount > 0 && SelectionList.classFilter == 5 && WorkingStar2.source >= 0)
    HandChartEntry(WorkingStar2.source);
  ReadTwoStarFields();
  OpenChartToPick(&StarPickPending);
}

void TwoStarFormFill() {
  if (Preferences.ScopeDrive != 0 && IsEncoderDrive()) {
    ScopeConnect();
    ScopeDisconnect();
  }
  const bool equatorial = Preferences.MountType == 0;
  TwoStarShow(kCtlTwoStarHorCaption, equatorial ? "Scope RA" : "Scope Azt");
  TwoStarShow(kCtlTwoStarElvCaption, equatorial ? "Scope Dec" : "Scope Alt");
  if (StarPickPending >= 0 && plat::DrawingUnderWay() && twoStarFormDialog) {
    // The mount is read for the star: one may ask a question on connecting,
    // and none is asked while a form draws. The star is taken once the
    // paint is over.
    plat::PostMessage(twoStarFormDialog, kTwoStarMsgTakePickedStar);
  } else if (StarPickPending >= 0) {
    StarPickPending = -1;
    TakeChosenStar();
  }
  if (ReferenceTimeText[0])
    TwoStarShow(kCtlTwoStarRefTime, ReferenceTimeText);
  else
    SetReferenceTimeNow();
  ShowStar(kStar1);
  ShowStar(kStar2);
}

void AskRestoreAlignment() {
  if (IsAlignDone() || RestorePending == 0) return;
  if (Preferences.SavedAlignJD > 0) {
    const AlignClock c = ReadAlignClock();
    const double now = DateTimeToJD(c.year, c.month, c.day, c.hour, c.minute, c.second, ObserverSite.GmtOffset);
    const double age = now - Preferences.SavedAlignJD;
    if (age >= 0 && age < 0.5) {
      if (AskYesNo("Would you want to restore your last alignment?", "") == 0) {  // Yes
        RestoreTwoStarAlignment();
        return;
      }
      Preferences.SavedAlignJD = 0;
      Preferences.EncoderAltOffset = Preferences.EncoderAzOffset = 0;
      ResetEncoderSync();
    }
  }
  RestorePending = 0;
}

int RestoreTwoStarAlignment() {
  std::memcpy(static_cast<void*>(&WorkingStar1), &Preferences.SavedAlignStars[0], sizeof(AlignStarRecord));
  std::memcpy(static_cast<void*>(&WorkingStar2), &Preferences.SavedAlignStars[32], sizeof(AlignStarRecord));
  // The settings file is outside input: names end within their fields.
  WorkingStar1.name[sizeof WorkingStar1.name - 1] = 0;
  WorkingStar2.name[sizeof WorkingStar2.name - 1] = 0;
  RestoreEncoderSync(Preferences.EncoderAltOffset, Preferences.EncoderAzOffset);
  // Whole seconds, rounded: a time typed as 21:27:56 must not come back a
  // second early.
  const double t = WorkingStar1.Time;
  const long total = std::isfinite(t) && t >= 0 && t < 360 ? std::lround(t * 3600 / 15) % 86400 : 0;
  const int hour = static_cast<int>(total / 3600), minute = static_cast<int>(total / 60 % 60),
            second = static_cast<int>(total % 60);
  FormatTime(ReferenceTimeText, sizeof ReferenceTimeText, hour, minute, second);
  const int done = InitAlignMatrix(ReferenceTimeText, &WorkingStar1, &WorkingStar2);
  if (!done) {
    if (!ReadingsSpanNoPlane(WorkingStar1, WorkingStar2))
      ShowInfo("Fail to compute align matrix", "Please redo 2 star alignment.");
    ResetEncoderSync();
  }
  RestorePending = 0;
  return done;
}

intptr_t TwoStarFormProc(plat::WindowId dialog, uint32_t message, uintptr_t wparam, intptr_t lparam) {
  namespace msg = plat::msg;
  switch (message) {
    case msg::kInitDialog:
      InitFormDialog(dialog);
      plat::SetWindowText(dialog, kTwoStarTitle);
      InitTitle(dialog, kCtlTwoStarTitle, kTwoStarTitle);
      twoStarFormDialog = dialog;
      InitButtonIcon(dialog, kCtlTwoStarInfo, kBmpInfo, 1, kTwoStarInfoKey);
      InitFieldTable(dialog, kTwoStarEntries);
      twoStarJustOpened = 1;
      return 1;
    case msg::kPaint:
      if (twoStarJustOpened) {
        const plat::Rect client = plat::GetClientRect(dialog);
        TwoStarRelayout(dialog, client.width(), client.height());
      }
      PaintForm(dialog, TwoStarFirstPaint, &twoStarJustOpened, ScaledY(22), 1);
      return 1;
    case msg::kEraseBackground:
      return 1;
    case msg::kActivate:
      HandleFormActivate(dialog, wparam, lparam, &twoStarActivation, twoStarJustOpened);
      return 0;
    case kMsgFieldTapped: {
      const int id = static_cast<int>(wparam);
      EditTappedField(dialog, id, kTwoStarEntries);
      return 1;
    }
    case kTwoStarMsgTakePickedStar:
      if (StarPickPending >= 0 && twoStarFormDialog == dialog) {
        plat::DC dc = plat::GetDC(dialog);
        SetDrawWindow(dialog, dc);
        TwoStarFormFill();
        SaveFormOffscreen();
      }
      return 1;
    case msg::kCommand: {
      int id = plat::CommandId(wparam);
      if (id == kCmdCloseForm) {
        TwoStarFormClose(dialog);
        if (twoStarFormDialog == dialog) twoStarFormDialog = 0;
        CloseForm(static_cast<int>(kFormTwoStar));
        return 1;
      }
      if (id == kCmdOk) id = kCtlTwoStarOk;
      switch (id) {
        case kCtlTwoStarChoose1: ChooseStar1(); break;
        case kCtlTwoStarChoose2: ChooseStar2(); break;
        case kCtlTwoStarRead1: ReadStar1Scope(); break;
        case kCtlTwoStarRead2: ReadStar2Scope(); break;
        case kCtlTwoStarOk:
          ReadTwoStarFields();
          ReturnToPreviousForm();
          break;
        case kCtlTwoStarClear: ClearTwoStarForm(); break;
        case kCtlTwoStarAlign: ComputeTwoStarAlignment(); break;
        case kCtlTwoStarInfo:
          ShowInfo("\x95 Tap Star1 to choose the first star.  Use scope control to center on this star and then tap "
                   "Read. Repeat with Star2 and then tap Align.",
                   "\x95 You can also manually enter stars, then press the Read button.");
          break;
        case kCtlTwoStarSetTime: SetReferenceTimeNow(); break;
        case kCtlTwoStarOpenNStar:
          if (IsAlignDone())
            GotoForm(kFormNStar);
          else
            ShowInfo("Please do 2 stars alignment before going to do N stars one.", "");
          break;
        default: return 0;
      }
      if (twoStarFormDialog == dialog) SaveFormOffscreen();
      return 1;
    }
    case msg::kClose:
      TwoStarFormClose(dialog);
      if (twoStarFormDialog == dialog) twoStarFormDialog = 0;
      return 0;
    case msg::kDestroy:
      if (twoStarFormDialog == dialog) twoStarFormDialog = 0;
      return 0;
  }
  return 0;
}
