/*
 * Lets the user set a date and time as local time, UT or Julian Date, with a month calendar of
 * Moon phases. SelectDateTime runs the form modally for a caller's six values; opened by id, the
 * form loads the program's date and Ok sets it. DateTimeFormState holds the shown and the opening
 * values in the zone being shown, and Finish turns them back to local time before
 * DateTimeGetFields hands them out. The window procedure only prepares controls at creation;
 * DateTimeFormInit and DateTimeDraw do their work at the first paint. Later edits change the state
 * first, then redraw the form or refresh the marks and the JD field.
 */
#include "services/datetime_form.h"

#include <cstdio>
#include <cstring>

#include "catalog/limiting_magnitudes.h"
#include "compute/calendar.h"
#include "compute/number_text.h"
#include "ephemeris/moon_phase.h"
#include "platform/color.h"
#include "platform/controls.h"
#include "platform/core/info.h"
#include "platform/dialog.h"
#include "platform/window.h"
#include "records/preferences.h"
#include "resources/ids.h"
#include "resources/preference_pages.h"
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
#include "shell/modal_dialogs.h"
#include "shell/popups.h"
#include "shell/title.h"

DateTimeFormStateRecord DateTimeFormState;

namespace {

// One list row a year, so the row number is the year itself; DateTimeDraw and DateTimeFormInit
// both keep to this range.
constexpr int kYearRows = 2200;  // years 0..2199
// These two bound a typed JD to the years the list can show: kFirstJd is accepted, kEndJd is not.
constexpr double kFirstJd = 1721057.5;  // 1 January of year 0
constexpr double kEndJd = 2524593.5;    // 1 January 2200, excluded
constexpr plat::Color kInfoKey = plat::Rgb(0, 255, 0);
constexpr int kPhasePicture = 6080;     // 28 x 28, 6080 + phase number
constexpr int kSmallPhasePicture = 6050;  // 14 x 14
constexpr char kTitle[] = "DateTime";

// Six calendar fields without a zone of their own; the caller must know whether they are local or
// UT. The default equality is what detects an unchanged date.
struct Moment {
  int year, month, day, hour, minute, second;
  bool operator==(const Moment&) const = default;
};

plat::WindowId formDialog = 0;
// Set at creation; while it is set, kPaint runs the layout before painting, and PaintForm receives
// its address.
int justOpened = 0;
ShellActivationRecord activation;
bool nowUsed = false;  // the values are the device clock's, taken by "Now"

DateTimeFormStateRecord& S() { return DateTimeFormState; }

Moment Shown() { return {S().year, S().month, S().day, S().hour, S().minute, S().second}; }
void SetShown(const Moment& m) {
  S().year = m.year, S().month = m.month, S().day = m.day;
  S().hour = m.hour, S().minute = m.minute, S().second = m.second;
}
// The values the form started with, kept in the same zone as the shown ones so that Cancel can
// restore them with one conversion.
Moment Opening() {
  return {S().openYear, S().openMonth, S().openDay, S().openHour, S().openMinute, S().openSecond};
}
void SetOpening(const Moment& m) {
  S().openYear = m.year, S().openMonth = m.month, S().openDay = m.day;
  S().openHour = m.hour, S().openMinute = m.minute, S().openSecond = m.second;
}

// Local time minus UT, minutes, daylight saving included.
Moment Shifted(Moment m, int minutes) {
  // A month outside 1..12 is passed through unchanged rather than given to the calendar
  // arithmetic.
  if (m.month < 1 || m.month > 12) return m;
  AddMinutes(&m.year, &m.month, &m.day, &m.hour, &m.minute, minutes);
  return m;
}
// GmtOffset is in minutes, so with +120 a local 01:30 on 1 March becomes 23:30 UT on the last day
// of February: a conversion can change the day, month and year too.
Moment ToUT(const Moment& local) { return Shifted(local, -ObserverSite.GmtOffset); }
Moment ToLocal(const Moment& ut) { return Shifted(ut, ObserverSite.GmtOffset); }

// The device time in the zone now shown, ready for SetShown.
Moment DeviceClock() {
  Moment m{};
  GetLocalDateTime(&m.year, &m.month, &m.day, &m.hour, &m.minute, &m.second);
  return S().zone == 1 ? ToUT(m) : m;
}

void SetFieldNumber(int id, int value) {
  char text[16];
  std::snprintf(text, sizeof text, "%02d", value);
  SetField(id, text);
}

// nightTextColor is filled by DateTimeFormInit only under the night scheme, and it is read only
// under that scheme here.
uint32_t DayTextColor() { return NightLevel() ? S().nightTextColor : GetForeColor(); }

// A day's number over its Moon picture, ringed with the scheme's back colour
// (white by day, black at night): it reads on a dark disc and on a lit one.
void DrawRingedDayNumber(const char* text, int x, int y) {
  const int length = static_cast<int>(std::strlen(text));
  // At least one pixel, so the ring does not vanish on a small scale. A ring of 1 takes 8 offset
  // copies of the text, a ring of 2 takes 24.
  const int ring = ScaledX(1) > 1 ? ScaledX(1) : 1;
  const int transparent = TransparentTextFlag;
  // The copies overlap, so each must leave the background alone or it would wipe out the picture
  // and the copies before it. The former mode and colour are put back at the end.
  SetTransparentText(1);
  const uint32_t colour = SetDrawTextColor(GetBackColor());
  for (int dy = -ring; dy <= ring; ++dy)
    for (int dx = -ring; dx <= ring; ++dx)
      if (dx || dy) DrawTextAtCurrentFont(text, length, x + dx, y + dy);
  SetDrawTextColor(DayTextColor());
  DrawTextAtCurrentFont(text, length, x, y);
  SetDrawTextColor(colour);
  SetTransparentText(transparent);
}

// Keeps the day valid after a change of year or month: 31 January becomes 28 or 29 February. A day
// count of 0 or less leaves the day as it is.
void LowerDayToMonth() {
  const int days = DaysInMonth(S().year, S().month);
  if (days > 0 && S().day > days) S().day = days;
}

// The chosen day's number in bold inside its cell.
void DrawSelectedNumber() {
  char text[8];
  std::snprintf(text, sizeof text, "%02d", S().day);
  const int previous = FontSet(1);
  // Lands on the plain number already drawn: the cell starts at 1 + 21 x column and 12 + 24 x row,
  // and adding 6 and 4 gives the 7 and 16 used in DateTimeDraw.
  DrawRingedDayNumber(text, S().selectedCell.x + ScaledX(6), S().selectedCell.y + ScaledY(4));
  FontSet(previous);
}

void FrameSelectedCell() {
  const uint32_t previous = SetForeColor(S().frameColor);
  DrawRectFrame(0, &S().selectedCell);
  SetForeColor(previous);
}

// Expects the calendar to be drawn already without a selection at this cell, because the pixels
// saved here are what DateTimeHandlePen puts back when another day is tapped.
void SelectCell(int day) {
  int column = 0, row = 0;
  CalendarCell(S().year, S().month, day, &column, &row);
  const Rect& c = S().calendar;
  S().selectedCell = {c.x + ScaledX(1 + 21 * column), c.y + ScaledY(12 + 24 * row), ScaledX(25), ScaledY(24)};
  // An image still held here belongs to a calendar that has since been redrawn, so it is dropped
  // and not restored.
  if (S().selectedImage) DeleteOffscreen(S().selectedImage);
  // Must come before the bold number and the frame, or they would be saved with the background and
  // stay behind after the next choice.
  S().selectedImage = SaveBits(&S().selectedCell);
  DrawSelectedNumber();
  FrameSelectedCell();
}

void MarkDayList() {
  const plat::WindowId list = plat::GetDialogItem(GetActiveForm(), kCtlDateDayList);
  // Leaves six rows above the chosen one: day 20 is row 19 and the top row is 13, which is day 14.
  // Days up to 7 start the list at row 0.
  const int top = S().day - 7;
  MakeListRowVisible(list, top < 0 ? 0 : top);
  SetPopupList(kCtlDateDay, kCtlDateDayList, S().day - 1);
  char text[8];
  std::snprintf(text, sizeof text, "%02d", S().day);
  // The day list is filled without texts, its rows being painted by DrawDayRow, so the label is
  // written by hand.
  SetPopupLabel(kCtlDateDay, text);
}

// The two hour lists act as one: the list without the hour has its selection cleared with -1. Hour
// 15 selects row 3 of the second list.
void MarkHour() {
  SetFieldNumber(kCtlDateHour, S().hour);
  if (S().hour < 12) {
    SetListSelection(kCtlDateHoursAm, S().hour);
    SetListSelection(kCtlDateHoursPm, -1);
  } else {
    SetListSelection(kCtlDateHoursPm, S().hour - 12);
    SetListSelection(kCtlDateHoursAm, -1);
  }
}

void MarkMinuteAndSecond() {
  // Out-of-range values become 0 before they reach the fields and the row computation.
  if (S().minute < 0 || S().minute > 59) S().minute = 0;
  if (S().second < 0 || S().second > 59) S().second = 0;
  SetFieldNumber(kCtlDateMinute, S().minute);
  // The list has steps of five minutes, so 37 selects row 7 (35) while the field still shows 37.
  SetListSelection(kCtlDateMinutes, S().minute / 5);
  SetFieldNumber(kCtlDateSecond, S().second);
}

// Draws the form again on its window and keeps the picture.
void Redraw() {
  if (!formDialog) return;
  SetDrawWindow(formDialog, plat::GetDC(formDialog));
  DateTimeDraw();
  SaveFormOffscreen();
}

// A typed minute or second is taken only within 0..59; otherwise the field
// keeps its value.
void EditTimeField(plat::WindowId dialog, int id, const char* label) {
  // Kept because the edit dialog works on the field itself; a refused entry is undone by writing
  // this text back.
  char before[kGetFieldMaxSize] = "";
  GetField(id, before, sizeof before);
  EditFieldDialog(dialog, id, label, 3);
  char after[kGetFieldMaxSize] = "";
  GetField(id, after, sizeof after);
  const size_t n = std::strlen(after);
  bool digits = n >= 1 && n <= 2;
  for (size_t i = 0; i < n && digits; ++i) digits = after[i] >= '0' && after[i] <= '9';
  // Text that is empty, longer than two characters or not all digits becomes -1 and fails the
  // range test below.
  const int value = digits ? StrToInt(after) : -1;
  if (value < 0 || value > 59) {
    SetField(id, before);
    ShowInfo(id == kCtlDateMinute ? "Minutes: 0 to 59." : "Seconds: 0 to 59.", "");
    return;
  }
  if (id == kCtlDateMinute)
    S().minute = value;
  else
    S().second = value;
  // Writes the number back with two digits, so a typed 7 shows as 07.
  SetFieldNumber(id, value);
  DateTimeShowJD();
}

int ReadTwoDigits(int id) {
  char text[3] = "";
  GetField(id, text, sizeof text);
  return StrToInt(text);
}

void TakeJulianDate() {
  char text[14] = "";
  GetField(kCtlDateJd, text, sizeof text);
  const double jd = StrToDouble(text);
  // Written as a negated range so that a value that is not a number is refused as well.
  if (!(jd >= kFirstJd && jd < kEndJd)) {
    ShowInfo("Invalid JD date", "");
    return;
  }
  Moment m{};
  JDToDateTime(jd, &m.year, &m.month, &m.day, &m.hour, &m.minute, &m.second);
  // A Julian Date counts in UT, so it needs converting only when the form shows local time. The
  // opening values stay, and Cancel still returns to them.
  SetShown(S().zone == 0 ? ToLocal(m) : m);
  nowUsed = false;
  Redraw();
}

// Goes through the window procedure's OK branch, which frees the controls, reactivates the
// previous form and ends the dialog. The message is sent, not posted, so this has happened before
// the call returns.
void CloseModal(plat::WindowId dialog) { plat::SendMessage(dialog, plat::msg::kCommand, plat::MakeCommandParam(plat::kIdOk)); }

// Leaves the shown values in local time on both paths, which DateTimeGetFields relies on. Modal
// use then closes the dialog and lets SelectDateTime take the result; otherwise the program's date
// is set here.
void Finish(bool cancelled) {
  S().cancelled = cancelled ? 1 : 0;
  if (cancelled) {
    SetShown(S().zone == 1 ? ToLocal(Opening()) : Opening());
  } else {
    // Hour, minute and second are read back from their fields; the date is taken from the state.
    // This must precede the conversion from UT, since the fields show the zone of the form.
    S().hour = ReadTwoDigits(kCtlDateHour);
    S().minute = ReadTwoDigits(kCtlDateMinute);
    S().second = ReadTwoDigits(kCtlDateSecond);
    if (S().zone == 1) SetShown(ToLocal(Shown()));
  }
  if (S().modal) {
    CloseModal(formDialog);
    return;
  }
  // Opened by id: Ok sets the program's date and time.
  if (!cancelled) {
    int y = CurrentYear, mo = CurrentMonth, d = CurrentDay, h = CurrentHour, mi = CurrentMinute, s = CurrentSecond;
    // Seeded with the current date, so an Ok without a change returns 0 and neither sets the date
    // nor touches TimeUpdate.
    if (DateTimeGetFields(&y, &mo, &d, &h, &mi, &s)) {
      SetCurrentDateTime(y, mo, d, h, mi, s);
      if (!nowUsed) Preferences.TimeUpdate = 1;
    }
  }
  ReturnToPreviousForm();
}

}  // namespace

// --- the values

void SetDateTimeUT() { S().zone = 1; }
void SetDateTimeLocal() { S().zone = 0; }

// Takes local time and stores it in the zone of the form, which stays as it was last chosen. The
// opening values are copied after the conversion so both sets share that zone.
void DateTimeSetFields(int year, int month, int day, int hour, int minute, int second) {
  const Moment local{year, month, day, hour, minute, second};
  SetShown(S().zone == 1 ? ToUT(local) : local);
  SetOpening(Shown());
}

// The pointers are input and output: their values are compared with the shown ones, and only a
// difference is written back, with the limiting magnitudes updated. Returns 1 for a change, 0 for
// none or a null pointer.
int DateTimeGetFields(int* year, int* month, int* day, int* hour, int* minute, int* second) {
  if (!year || !month || !day || !hour || !minute || !second) return 0;
  const Moment held{*year, *month, *day, *hour, *minute, *second};
  if (held == Shown()) return 0;
  *year = S().year, *month = S().month, *day = S().day;
  *hour = S().hour, *minute = S().minute, *second = S().second;
  UpdateLimitingMagnitudes();
  return 1;
}

void DateTimeShowJD() {
  // The JD is the same whichever zone is shown: local values are passed with their offset, UT
  // values with 0.
  const int offset = S().zone == 1 ? 0 : ObserverSite.GmtOffset;
  const double jd = DateTimeToJD(S().year, S().month, S().day, S().hour, S().minute, S().second, offset);
  char text[32];
  DoubleToStr(text, jd, 6, sizeof text);
  // Fourteen characters hold seven digits, the point and six decimals.
  text[14] = '\0';
  SetField(kCtlDateJd, text);
}

int SelectDateTime(int* year, int* month, int* day, int* hour, int* minute, int* second) {
  if (!year || !month || !day || !hour || !minute || !second) return 1;
  const Moment given{*year, *month, *day, *hour, *minute, *second};
  // Remembered before the form runs: TimeUpdate concerns the program's own date, so editing some
  // other date must not set it.
  const bool programDate =
      given == Moment{CurrentYear, CurrentMonth, CurrentDay, CurrentHour, CurrentMinute, CurrentSecond};
  S().modal = 1;
  S().cancelled = 1;  // until Ok: a form that could not run hands back nothing
  nowUsed = false;
  // Has to come before the form opens, because in modal use DateTimeFormInit does not load any
  // date itself.
  DateTimeSetFields(given.year, given.month, given.day, given.hour, given.minute, given.second);
  RunModalForm(static_cast<int>(kFormDateTime), DateTimeFormProc);
  S().modal = 0;
  if (S().cancelled) return 1;  // the caller keeps its own values
  if (DateTimeGetFields(year, month, day, hour, minute, second) && programDate && !nowUsed)
    Preferences.TimeUpdate = 1;
  return 1;
}

// --- the calendar

void ComputeMonthMoonPhases(int year, int month, int32_t phases[31]) {
  int age = 0;
  MoonPhase(year, month, 1, 12.0, &age);
  for (int d = 1; d <= 31; ++d) {
    // MoonPhase is asked once, for noon of the 1st, and the age then advances by one a day in a
    // 29-day cycle. The result is 0 to 12: age 10 on day 5 gives n = 16, and 16 x 13 / 29 = 7. All
    // 31 entries are filled, whatever the month's length.
    int n = (age + 1 + d) % 29;
    if (n < 0) n += 29;
    phases[d - 1] = n * 13 / 29;
  }
}

// Weeks start on Monday, with DayOfWeek counting Sunday as 0. The row is the number of Mondays
// from the 2nd up to the day: if the 1st is a Wednesday it sits in column 2, row 0, and Monday the
// 6th in column 0, row 1.
void CalendarCell(int year, int month, int day, int* column, int* row) {
  int r = 0;
  for (int d = 2; d <= day; ++d)
    if (DayOfWeek(year, month, d) == 1) ++r;
  if (column) *column = (DayOfWeek(year, month, day) + 6) % 7;
  if (row) *row = r;
}

// The inverse of CalendarCell, in unscaled pixels from the calendar's corner; 0 means no day
// there. The top 12 pixels belong to the weekday letters. With the 1st in column 2, row 1 and
// column 0 give 7 + 0 - 2 + 1 = 6.
int CalendarDayAt(int year, int month, int x, int y) {
  if (y < 12) return 0;
  const int row = (y - 12) / 24;
  const int column = (x - 2) / 21;
  if (column < 0 || column > 6) return 0;
  int first = 0;
  CalendarCell(year, month, 1, &first, nullptr);
  const int day = 7 * row + column - first + 1;
  return day >= 1 && day <= DaysInMonth(year, month) ? day : 0;
}

void DrawYearRow(int16_t row, Rect* bounds, int) {
  if (!bounds || row < 0) return;
  char text[8];
  std::snprintf(text, sizeof text, "%04d", static_cast<int>(row));
  DrawTextAtCurrentFont(text, 4, bounds->x + ScaledX(2), bounds->y);
}

// Relies on the phases that DateTimeDraw computes for the shown month. The row check also keeps
// the index inside the 31 phases.
void DrawDayRow(int16_t row, Rect* bounds, int) {
  if (!bounds || row < 0 || row > 30) return;
  static const char kLetters[] = "SMTWTFS";  // Sunday first
  const int day = row + 1;
  DrawBitmapTransparent(kSmallPhasePicture + S().phases[row], bounds->x, bounds->y, plat::kBlack);
  const int weekday = DayOfWeek(S().year, S().month, day);
  DrawTextAtCurrentFont(&kLetters[weekday >= 0 && weekday < 7 ? weekday : 0], 1, bounds->x + ScaledX(16),
                        bounds->y);
  char text[8];
  std::snprintf(text, sizeof text, "%02d", day);
  DrawTextAtCurrentFont(text, 2, bounds->x + ScaledX(29), bounds->y);
}

// Repaints everything from the state, on the draw target the caller has set. The phases come
// before the calendar pictures that use them, and the selected cell after all numbers, so that its
// saved background is complete.
void DateTimeDraw() {
  DateTimeFormStateRecord& s = S();
  const plat::WindowId form = GetActiveForm();
  // Lists and the zone.
  const int year = s.year < 0 ? 0 : s.year >= kYearRows ? kYearRows - 1 : s.year;
  const plat::WindowId years = plat::GetDialogItem(form, kCtlDateYearList);
  SetListItemCount(years, kYearRows);
  // Shows six earlier years above the chosen one: 2024 puts 2018 on top. Years below 6 are put on
  // top themselves.
  MakeListRowVisible(years, year - 6 < 0 ? year : year - 6);
  const int days = DaysInMonth(s.year, s.month);
  SetListItemCount(plat::GetDialogItem(form, kCtlDateDayList), days);
  SetPopupList(kCtlDateZone, kCtlDateZoneList, s.zone);

  ComputeMonthMoonPhases(s.year, s.month, s.phases);

  // The calendar: weekday letters, phase pictures, day numbers.
  const Rect& c = s.calendar;
  EraseRect(&c, 0);
  static const char* const kWeekLetters[] = {"M", "T", "W", "T", "F", "S", "S"};
  {
    const int previous = FontSet(5);
    const uint32_t colour = SetDrawTextColor(GetForeColor());
    const uint32_t back = SetBackColor(GetBackColor());
    for (int k = 0; k < 7; ++k) DrawTextAtCurrentFont(kWeekLetters[k], 1, c.x + ScaledX(13 + 21 * k), c.y - ScaledY(3));
    SetBackColor(back);
    SetDrawTextColor(colour);
    FontSet(previous);
  }
  for (int d = 1; d <= days; ++d) {
    int column = 0, row = 0;
    CalendarCell(s.year, s.month, d, &column, &row);
    DrawBitmapTransparent(kPhasePicture + s.phases[d - 1], c.x + ScaledX(21 * column), c.y + ScaledY(10 + 24 * row),
                          plat::kBlack);
  }
  // The numbers after every picture: a picture never covers its neighbour's ring.
  for (int d = 1; d <= days; ++d) {
    int column = 0, row = 0;
    CalendarCell(s.year, s.month, d, &column, &row);
    char text[12];
    std::snprintf(text, sizeof text, "%02d", d);
    DrawRingedDayNumber(text, c.x + ScaledX(7 + 21 * column), c.y + ScaledY(16 + 24 * row));
  }
  if (s.day >= 1 && s.day <= days) SelectCell(s.day);

  // Labels and marks.
  char text[8];
  SetPopupList(kCtlDateYear, kCtlDateYearList, year);
  std::snprintf(text, sizeof text, "%04d", s.year);
  SetPopupLabel(kCtlDateYear, text);
  SetPopupList(kCtlDateMonth, kCtlDateMonthList, s.month - 1);
  MarkDayList();
  MarkHour();
  MarkMinuteAndSecond();
  DateTimeShowJD();
}

// --- the form

void DateTimeFormLayout(plat::WindowId dialog, int clientWidth, int clientHeight) {
  int dx = 0, dy = 0;
  // Nothing moves unless LayoutOffset reports a difference; extra width shifts the info button,
  // extra height lengthens the year and day lists.
  if (!LayoutOffset(dialog, clientWidth, clientHeight, &dx, &dy)) return;
  if (dx) MoveControlBy(dialog, kCtlDateInfo, dx, 0, 0, 0);
  if (dy) {
    MoveControlBy(dialog, kCtlDateYearList, 0, 0, 0, dy);
    MoveControlBy(dialog, kCtlDateDayList, 0, 0, 0, dy);
  }
}

void DateTimeFormInit() {
  DateTimeFormStateRecord& s = S();
  s.calendar = {0, ScaledY(22) + ScaledY(24), ScaledX(212), ScaledY(216)};
  // In modal use SelectDateTime has already stored the caller's values, and loading the program's
  // date here would overwrite them.
  if (!s.modal) {
    PushFormHistory(kFormDateTime);
    DateTimeSetFields(CurrentYear, CurrentMonth, CurrentDay, CurrentHour, CurrentMinute, CurrentSecond);
    nowUsed = false;
  }
  if (NightLevel()) {
    s.frameColor = plat::Rgb(GetNightRedLevel(), 0, 0);
    s.nightTextColor = plat::Rgb(GetNightRedLevel(), 0, 0);  // on the dark boxes of the night scheme
  } else {
    s.frameColor = plat::Rgb(255, 0, 0);
  }
  // A year the list cannot show is replaced by the device clock; the opening values keep what was
  // given.
  if (s.year < 0 || s.year >= kYearRows) SetShown(DeviceClock());
  DateTimeDraw();
}

void DateTimeHandleControl(int controlId) {
  DateTimeFormStateRecord& s = S();
  const auto edited = [] { nowUsed = false; };
  switch (controlId) {
    case kCtlDateYear:
      if (const int row = GetListSelection(kCtlDateYearList); row >= 0) s.year = row;
      // Runs before Redraw, which would otherwise look up a day the new month may not have.
      LowerDayToMonth();
      edited();
      Redraw();
      break;
    case kCtlDateMonth:
      if (const int row = GetListSelection(kCtlDateMonthList); row >= 0) s.month = row + 1;
      LowerDayToMonth();
      edited();
      Redraw();
      break;
    case kCtlDateDay:
      if (const int row = GetListSelection(kCtlDateDayList); row >= 0) s.day = row + 1;
      edited();
      Redraw();
      break;
    case kCtlDateHoursAm:
    case kCtlDateHoursPm: {
      const int row = GetListSelection(controlId);
      if (row < 0) break;
      s.hour = controlId == kCtlDateHoursAm ? row : row + 12;
      edited();
      MarkHour();
      DateTimeShowJD();
      break;
    }
    case kCtlDateMinutes: {
      const int row = GetListSelection(kCtlDateMinutes);
      if (row < 0) break;
      s.minute = row * 5;
      // Picking a row means a full five-minute mark, so the seconds restart at 0.
      s.second = 0;
      edited();
      MarkMinuteAndSecond();
      DateTimeShowJD();
      break;
    }
    case kCtlDateZone: {
      const int row = GetListSelection(kCtlDateZoneList);
      if (row < 0 || row == s.zone) break;
      // The opening values follow the zone too, so Cancel gives back what was given.
      if (s.zone == 1) {
        SetShown(ToLocal(Shown()));
        SetOpening(ToLocal(Opening()));
      }
      // The order matters: the conversion back to local needs the old zone, the one to UT the new.
      // A full redraw follows because the shift can land in another month.
      s.zone = row;
      if (s.zone == 1) {
        SetShown(ToUT(Shown()));
        SetOpening(ToUT(Opening()));
      }
      Redraw();
      break;
    }
    case kCtlDateNow:
      // Cleared at the press itself; nowUsed then keeps Finish and SelectDateTime from setting it
      // to 1 on Ok.
      Preferences.TimeUpdate = 0;
      SetShown(DeviceClock());
      nowUsed = true;
      Redraw();
      break;
    case kCtlDateJdButton: TakeJulianDate(); break;
    case kCtlDateOk: Finish(false); break;
    case kCtlDateCancel: Finish(true); break;
    case kCtlDateInfo:
      ShowInfo("\x95 This assistant lets you set the date and time.",
               "\x95 Local time or Universal Time (UT) can be inputed as well as Julian Date.\nIn this case please "
               "press JD button to update.");
      break;
  }
}

// Changes the chosen day without redrawing the calendar: the former cell gets its saved pixels
// back, then the new one is marked.
void DateTimeHandlePen(int x, int y) {
  DateTimeFormStateRecord& s = S();
  const Rect& c = s.calendar;
  if (x < c.x || y < c.y || x >= c.x + c.width || y >= c.y + c.height) return;
  // Back to design pixels of the calendar.
  const int dx = static_cast<int>((x - c.x) / DisplayScaleX), dy = static_cast<int>((y - c.y) / DisplayScaleY);
  const int day = CalendarDayAt(s.year, s.month, dx, dy);
  if (day == 0 || !formDialog) return;
  SetDrawWindow(formDialog, plat::GetDC(formDialog));
  const uint32_t colour = SetForeColor(s.frameColor);
  if (s.selectedImage) {
    // Uses the old selectedCell, so it must run before SelectCell moves it. Clearing the pointer
    // keeps SelectCell from deleting the image it would still find there.
    RestoreBits(s.selectedImage, s.selectedCell.x, s.selectedCell.y);
    s.selectedImage = nullptr;
  }
  s.day = day;
  nowUsed = false;
  SelectCell(day);
  MarkDayList();
  DateTimeShowJD();
  SetForeColor(colour);
  // The kept picture of the form must show the new selection too.
  SaveFormOffscreen();
}

// Runs while the window still exists, since the controls are freed through it. Clearing
// selectedImage makes a second call harmless for the image.
void DateTimeFormClose(plat::WindowId dialog) {
  if (S().selectedImage) {
    DeleteOffscreen(S().selectedImage);
    S().selectedImage = nullptr;
  }
  for (int id : {kCtlDateTitle, kCtlDateZone, kCtlDateInfo, kCtlDateYear, kCtlDateMonth, kCtlDateDay, kCtlDateHour,
                 kCtlDateMinute, kCtlDateSecond, kCtlDateHoursAm, kCtlDateHoursPm, kCtlDateMinutes, kCtlDateJd})
    FreeControl(dialog, id);
}

intptr_t DateTimeFormProc(plat::WindowId dialog, uint32_t message, uintptr_t wparam, intptr_t lparam) {
  namespace msg = plat::msg;
  DateTimeFormStateRecord& s = S();
  switch (message) {
    case msg::kInitDialog: {
      InitFormDialog(dialog);
      plat::SetWindowText(dialog, kTitle);
      if (s.modal) {
        // Noted before this dialog becomes the active form, so that closing can make the earlier
        // one active again.
        s.previousForm = GetActiveForm();
        InitDialogTitle(dialog, kCtlDateTitle, kTitle);
        SetActiveForm(dialog);
      } else {
        InitTitle(dialog, kCtlDateTitle, kTitle);
      }
      formDialog = dialog;
      const auto rows = [&](int listId, RowTexts texts) {
        SetListChoices(plat::GetDialogItem(dialog, listId), texts.data(), static_cast<int>(texts.size()));
      };
      rows(kCtlDateZoneList, kZoneRows);
      InitPopup(dialog, kCtlDateZone, kCtlDateZoneList, 2, -1, s.zone);
      InitButtonIcon(dialog, kCtlDateInfo, kBmpInfo, 1, kInfoKey);
      // The year and day lists get a row count but no texts; DrawYearRow and DrawDayRow paint
      // their rows.
      SetListChoices(plat::GetDialogItem(dialog, kCtlDateYearList), nullptr, kYearRows);
      InitPopup(dialog, kCtlDateYear, kCtlDateYearList, kYearRows, 18, 0);
      SetPopupDrawFunc(dialog, kCtlDateYear, DrawYearRow);
      SetListChoices(plat::GetDialogItem(dialog, kCtlDateDayList), nullptr, 31);
      InitPopup(dialog, kCtlDateDay, kCtlDateDayList, 31, 18, 0);
      SetPopupDrawFunc(dialog, kCtlDateDay, DrawDayRow);
      rows(kCtlDateHoursAm, kHourRowsAm);
      InitList(dialog, kCtlDateHoursAm, 12, -1, 0);
      rows(kCtlDateHoursPm, kHourRowsPm);
      InitList(dialog, kCtlDateHoursPm, 12, -1, 0);
      rows(kCtlDateMinutes, kMinuteRows);
      InitList(dialog, kCtlDateMinutes, 12, -1, 0);
      rows(kCtlDateMonthList, kMonthRows);
      InitPopup(dialog, kCtlDateMonth, kCtlDateMonthList, 12, -1, 0);
      for (int id : {kCtlDateHour, kCtlDateMinute, kCtlDateSecond, kCtlDateJd}) InitField(dialog, id, 0);
      justOpened = 1;
      return 1;
    }
    case msg::kPaint:
      if (justOpened) {
        const plat::Rect client = plat::GetClientRect(dialog);
        DateTimeFormLayout(dialog, client.width(), client.height());
      }
      PaintForm(dialog, DateTimeFormInit, &justOpened, ScaledY(22), 1);
      return 1;
    case msg::kEraseBackground:
      // Reports the background as handled, so the system does not erase it before painting.
      return 1;
    case msg::kActivate:
      if (!s.modal) HandleFormActivate(dialog, wparam, lparam, &activation, justOpened);
      return 0;
    case msg::kDrawItem: {
      auto* record = reinterpret_cast<plat::DrawItemRecord*>(lparam);
      if (!record) return 0;
      if (record->controlId == kCtlDateYearList) DrawListItem(dialog, record, DrawYearRow);
      else if (record->controlId == kCtlDateDayList) DrawListItem(dialog, record, DrawDayRow);
      else return 0;
      return 1;
    }
    case msg::kLButtonDown:
      DateTimeHandlePen(plat::ParamX(lparam), plat::ParamY(lparam));
      return 1;
    case kMsgFieldTapped:
      switch (static_cast<int>(wparam)) {
        case kCtlDateMinute: EditTimeField(dialog, kCtlDateMinute, "Minutes :"); break;
        case kCtlDateSecond: EditTimeField(dialog, kCtlDateSecond, "Seconds :"); break;
        // Editing the JD changes only its field; the date follows when the JD button calls
        // TakeJulianDate.
        case kCtlDateJd: EditFieldDialog(dialog, kCtlDateJd, "JD :", 16); break;
      }
      return 1;
    case msg::kCommand: {
      const int id = plat::CommandId(wparam);
      // In modal use the OK command is only the closing step that CloseModal sends after Finish
      // has stored the result. Escape goes through Finish first and comes back here as OK.
      if (s.modal && (id == plat::kIdOk || id == plat::kIdCancel)) {
        // Escape cancels; the form's own OK command closes it.
        if (id == plat::kIdCancel) {
          Finish(true);
          return 1;
        }
        DateTimeFormClose(dialog);
        // With formDialog at 0, Redraw and DateTimeHandlePen no longer draw on the closed window.
        if (formDialog == dialog) formDialog = 0;
        if (s.previousForm && plat::IsWindow(s.previousForm)) SetActiveForm(s.previousForm);
        plat::EndDialog(dialog, 1);
        return 1;
      }
      if (!s.modal && id == kCmdOk) {
        Finish(false);
        return 1;
      }
      if (id == kCmdCloseForm) {
        DateTimeFormClose(dialog);
        if (formDialog == dialog) formDialog = 0;
        CloseForm(static_cast<int>(kFormDateTime));
        return 1;
      }
      DateTimeHandleControl(id);
      return 1;
    }
    case msg::kClose:
      if (!s.modal) {
        DateTimeFormClose(dialog);
        if (formDialog == dialog) formDialog = 0;
      }
      return 0;
    case msg::kDestroy:
      if (formDialog == dialog) formDialog = 0;
      return 0;
  }
  return 0;
}
