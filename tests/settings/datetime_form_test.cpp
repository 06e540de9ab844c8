// The date and time form: SelectDateTime run modally over the main menu, the
// form opened by id, the calendar, the zones and the Julian date.
#include <gtest/gtest.h>

#include <string>

#include "compute/calendar.h"
#include "platform/dialog.h"
#include "platform/window.h"
#include "records/preferences.h"
#include "records/selection_criteria.h"
#include "resources/ids.h"
#include "resources/preference_pages.h"
#include "services/datetime_form.h"
#include "shell/display_scale.h"
#include "shell/fields.h"
#include "shell/form_state.h"
#include "shell/popups.h"
#include "shell/forms.h"
#include "tests/settings/settings_fixture.h"

namespace {

// The tests work through process-wide records (DateTimeFormState, ObserverSite, Preferences, the
// Current... values), so what one Select leaves there is still in force at the next. The callback
// given to Select acts on the open form, the last argument is the button that ends it, and the
// returned moment is local time in either zone.
class DateTimeFormTest : public SettingsTest {
 protected:
  // The offset is in minutes and local time is UT plus it, so 60 puts local an hour ahead.
  // TimeUpdate starts at 0 so that a form turning it to 1 shows.
  void StartAt(int gmtOffset) {
    StartBare();
    ObserverSite.GmtOffset = static_cast<int16_t>(gmtOffset);
    Preferences.TimeUpdate = 0;
  }
  // Reads the form's live values, which are UT or local by the zone it is in; call it from a
  // Select callback, while the form is open.
  static Moment Shown() {
    const DateTimeFormStateRecord& s = DateTimeFormState;
    return {s.year, s.month, s.day, s.hour, s.minute, s.second};
  }
  static std::string Field(plat::WindowId form, int id) { return plat::GetDialogItemText(form, id); }
  // A tap at design pixels of the calendar (from its left top).
  static void TapCalendar(plat::WindowId form, int x, int y) {
    // The calendar's corner is already in window pixels, so only the offset within it is scaled.
    const Rect& c = DateTimeFormState.calendar;
    plat::PostMessage(form, plat::msg::kLButtonDown, 0,
                      plat::MakePointParam(c.x + ScaledX(x), c.y + ScaledY(y)));
  }
};

TEST_F(DateTimeFormTest, DayIsLoweredToTheLengthOfTheChosenMonth) {
  StartAt(60);
  struct Case {
    Moment in;
    // A row counts from 0: the year itself in the year list, month - 1 and day - 1 in the others,
    // so row 3 is April and row 14 the 15th.
    int trigger, list, row;
    Moment out;
  };
  // 29 February 2000 moved to 2001 has only 28 days to land on, and 31 March moved to April only
  // 30. The third case picks a day directly and must not be lowered.
  const Case cases[] = {
      {{2000, 2, 29, 10, 0, 0}, kCtlDateYear, kCtlDateYearList, 2001, {2001, 2, 28, 10, 0, 0}},
      {{2007, 3, 31, 10, 0, 0}, kCtlDateMonth, kCtlDateMonthList, 3, {2007, 4, 30, 10, 0, 0}},
      {{2007, 3, 31, 10, 0, 0}, kCtlDateDay, kCtlDateDayList, 14, {2007, 3, 15, 10, 0, 0}},
  };
  for (const Case& c : cases) {
    const Moment out = Select(c.in, [&](plat::WindowId form) { PostChoice(form, c.trigger, c.list, c.row); },
                              kCtlDateOk);
    EXPECT_EQ(out, c.out);
  }
}

// Half past midnight on 1 January at +60 is 23:30 UT of the day before, so the shift has to carry
// through day, month and year. The Julian date is then half an hour, 0.020833 day, below
// 2454101.5.
TEST_F(DateTimeFormTest, UtModeShowsUtAndHandsBackLocalTimeUntouched) {
  StartAt(60);
  SetDateTimeUT();
  for (int finish : {kCtlDateOk, kCtlDateCancel}) {
    SCOPED_TRACE(finish);
    // 1999 matches neither the given year nor the shown one, so any write to it by the form is
    // caught.
    SelectionCriteria.Year = 1999;  // a limiting-magnitude update would set the program's year
    Moment shown{};
    std::string jd;
    const Moment out = Select({2007, 1, 1, 0, 30, 0}, [&](plat::WindowId form) {
      shown = Shown();
      jd = Field(form, kCtlDateJd);
    }, finish);
    EXPECT_EQ(shown, (Moment{2006, 12, 31, 23, 30, 0}));
    EXPECT_EQ(jd, "2454101.479167");  // 1 January 2007 0h UT is JD 2454101.5
    EXPECT_EQ(out, (Moment{2007, 1, 1, 0, 30, 0}));
    EXPECT_EQ(SelectionCriteria.Year, 1999);
  }
}

// The year list runs from 0 to 2199, so -1 and 2200 are the nearest years it cannot show. The form
// falls back to the device clock for display only; the given moment is kept apart for Cancel.
TEST_F(DateTimeFormTest, YearOutsideTheListOpensOnTheDeviceClock) {
  StartAt(60);
  for (int year : {-1, 2200, 3000}) {
    SCOPED_TRACE(year);
    Moment shown{};
    const Moment given{year, 6, 1, 12, 0, 0};
    const Moment out = Select(given, [&](plat::WindowId) { shown = Shown(); }, kCtlDateCancel);
    EXPECT_EQ(shown, (Moment{2007, 3, 26, 21, 0, 0})) << "the harness's device clock";
    EXPECT_EQ(out, given) << "Cancel hands back what was given";
  }
}

// The given date and the program date differ on purpose: a form that restored or stored the wrong
// one on Cancel would show up in one of the two comparisons.
TEST_F(DateTimeFormTest, CancelOverACallersDateLeavesTheProgramDateAlone) {
  StartAt(60);
  SetCurrentDateTime(2010, 6, 15, 22, 0, 0);
  const Moment out = Select({2007, 3, 26, 21, 0, 0}, [&](plat::WindowId form) {
    PostChoice(form, kCtlDateYear, kCtlDateYearList, 1990);
  }, kCtlDateCancel);
  EXPECT_EQ(out, (Moment{2007, 3, 26, 21, 0, 0}));
  EXPECT_EQ((Moment{CurrentYear, CurrentMonth, CurrentDay, CurrentHour, CurrentMinute, CurrentSecond}),
            (Moment{2010, 6, 15, 22, 0, 0}));
  EXPECT_EQ(Preferences.TimeUpdate, 0);
}

// The first Select opens in local time and ends in UT, the second opens in UT and goes back. With
// -330, 02:15:40 local is 07:45:40 UT, and the round trip must not lose the seconds.
TEST_F(DateTimeFormTest, ZoneThereAndBackGivesTheValuesShown) {
  StartAt(-330);
  std::vector<Moment> seen;
  std::string jdLocal, jdUt;
  const Moment out = Select({2007, 1, 1, 2, 15, 40}, [&](plat::WindowId form) {
    seen.push_back(Shown());
    jdLocal = Field(form, kCtlDateJd);
    PostChoice(form, kCtlDateZone, kCtlDateZoneList, 1);
    plat::PostMessage(form, plat::msg::kNull);
  }, kCtlDateOk);
  EXPECT_EQ(DateTimeFormState.zone, 1);
  EXPECT_EQ(out, (Moment{2007, 1, 1, 2, 15, 40})) << "Ok in UT hands back local time";
  const Moment back = Select(out, [&](plat::WindowId form) {
    seen.push_back(Shown());
    jdUt = Field(form, kCtlDateJd);
    PostChoice(form, kCtlDateZone, kCtlDateZoneList, 0);
  }, kCtlDateCancel);
  // Guards seen[1] below, and proves that the callback ran once for each Select.
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[1], (Moment{2007, 1, 1, 7, 45, 40})) << "local minus (-330 min)";
  EXPECT_EQ(jdLocal, jdUt) << "the Julian date is UT in both zones";
  EXPECT_EQ(back, out);
  // The second form ended with Cancel, yet its zone choice holds: the zone is a setting of the
  // form, not part of the date that Cancel drops.
  EXPECT_EQ(DateTimeFormState.zone, 0);
}

TEST_F(DateTimeFormTest, UtTimePersistsIntoTheNextUse) {
  StartAt(60);
  Select({2007, 5, 1, 12, 0, 0}, [&](plat::WindowId form) {
    PostChoice(form, kCtlDateZone, kCtlDateZoneList, 1);
  }, kCtlDateCancel);
  int zone = -1;
  Select({2008, 5, 1, 12, 0, 0}, [&](plat::WindowId form) {
    zone = DateTimeFormState.zone;
    // The mark in the list must agree with the state, not just the state itself.
    EXPECT_EQ(plat::ListViewMark(plat::GetDialogItem(form, kCtlDateZoneList)), 1);
  }, kCtlDateCancel);
  EXPECT_EQ(zone, 1);
  // The zone outlives the form, so it is put back to local here.
  SetDateTimeLocal();
}

TEST_F(DateTimeFormTest, JulianDateIsTakenWithinItsBounds) {
  StartAt(60);
  SetDateTimeUT();
  const Moment given{2007, 3, 26, 21, 0, 0};
  struct Case {
    const char* typed;
    bool taken;
    Moment out;  // local time, +60 min from the UT the date gives
  };
  // The lower bound is taken and the upper is not: 1721057.5 is 0h UT on 1 January of year 0,
  // 2524593.5 is 0h UT on 1 January 2200. 2524593.4 is 0.1 day short of that, 21:36 UT on 31
  // December 2199, hence 22:36 local.
  const Case cases[] = {
      {"2451545.0", true, {2000, 1, 1, 13, 0, 0}},
      {"1721057.5", true, {0, 1, 1, 1, 0, 0}},
      {"2524593.4", true, {2199, 12, 31, 22, 36, 0}},
      {"1721057.4999", false, given},
      {"2524593.5", false, given},
      {"abc", false, given},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    // Messages pile up across cases; without this an earlier refusal would still answer Said.
    info_->clear();
    const Moment out = Select(given, [&](plat::WindowId form) {
      SetField(kCtlDateJd, c.typed);
      Post(form, kCtlDateJdButton);
    }, kCtlDateOk);
    EXPECT_EQ(out, c.out);
    EXPECT_EQ(Said("Invalid JD date"), !c.taken);
  }
  SetDateTimeLocal();
}

TEST_F(DateTimeFormTest, CalendarCellsStartOnMonday) {
  // April 2007 begins on a Sunday.
  struct Case {
    int day, column, row;
  };
  // With six empty cells before the 1st, day d sits at index d + 5: column is the remainder by 7,
  // row the quotient. Day 30 gives 35, so column 0 of row 5, the sixth row.
  for (const Case c : {Case{1, 6, 0}, Case{2, 0, 1}, Case{8, 6, 1}, Case{30, 0, 5}}) {
    int column = -1, row = -1;
    CalendarCell(2007, 4, c.day, &column, &row);
    EXPECT_EQ(column, c.column) << c.day;
    EXPECT_EQ(row, c.row) << c.day;
  }
  // Cells at design pixels: x = 2 + 21 * column, y = 12 + 24 * row.
  EXPECT_EQ(CalendarDayAt(2007, 4, 2 + 21 * 6 + 5, 12 + 5), 1);
  // The extra 5 pixels put the point inside the cell rather than on its edge.
  EXPECT_EQ(CalendarDayAt(2007, 4, 2 + 5, 12 + 24 + 5), 2);
  EXPECT_EQ(CalendarDayAt(2007, 4, 2 + 5, 12 + 5), 0) << "before day 1";
  EXPECT_EQ(CalendarDayAt(2007, 4, 2 + 21 + 5, 12 + 24 * 5 + 5), 0) << "after the 30th";
  EXPECT_EQ(CalendarDayAt(2007, 4, 2 + 5, 5), 0) << "above the first row";
}

// The two empty cells lie on either side of the month, so a day worked out without a range check
// would come out below 1 or above 30.
TEST_F(DateTimeFormTest, TapsOnDaysChooseThemAndEmptyCellsNothing) {
  StartAt(60);
  const Moment out = Select({2007, 4, 20, 21, 0, 0}, [&](plat::WindowId form) {
    TapCalendar(form, 2 + 5, 12 + 5);                // empty cell before the 1st
    TapCalendar(form, 2 + 21 + 5, 12 + 24 * 5 + 5);  // empty cell after the 30th
  }, kCtlDateOk);
  EXPECT_EQ(out, (Moment{2007, 4, 20, 21, 0, 0}));
  const Moment tapped = Select({2007, 4, 20, 21, 0, 0}, [&](plat::WindowId form) {
    TapCalendar(form, 2 + 5, 12 + 24 + 5);  // Monday 2 April
  }, kCtlDateOk);
  EXPECT_EQ(tapped, (Moment{2007, 4, 2, 21, 0, 0}));
}

// Minute rows step by five, so row 7 is 35, and row 4 of the morning hours is 4. Choosing from the
// lists also drops the 40 seconds to 0, while the hour chosen second leaves the minute alone.
TEST_F(DateTimeFormTest, HourAndMinuteListsSetTheTime) {
  StartAt(60);
  const Moment out = Select({2007, 4, 20, 21, 12, 40}, [&](plat::WindowId form) {
    SetListSelection(kCtlDateMinutes, 7);
    Post(form, kCtlDateMinutes);
    SetListSelection(kCtlDateHoursAm, 4);
    Post(form, kCtlDateHoursAm);
  }, kCtlDateOk);
  EXPECT_EQ(out, (Moment{2007, 4, 20, 4, 35, 0}));
}

TEST_F(DateTimeFormTest, TypedMinutesAndSecondsOutsideTheHourAreRefused) {
  StartAt(60);
  struct Case {
    int field;
    const char* typed;
    Moment out;
  };
  const Case cases[] = {
      {kCtlDateMinute, "75", {2007, 4, 20, 21, 12, 40}},
      {kCtlDateMinute, "x", {2007, 4, 20, 21, 12, 40}},
      {kCtlDateMinute, "59", {2007, 4, 20, 21, 59, 40}},
      {kCtlDateSecond, "60", {2007, 4, 20, 21, 12, 40}},
      {kCtlDateSecond, "7", {2007, 4, 20, 21, 12, 7}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    // The text that the entry box will be answered with, set before the tap that opens it.
    entryText = c.typed;
    const Moment out = Select({2007, 4, 20, 21, 12, 40}, [&](plat::WindowId form) {
      plat::PostMessage(form, kMsgFieldTapped, static_cast<uintptr_t>(c.field));
    }, kCtlDateOk);
    EXPECT_EQ(out, c.out);
    // No accepted case equals the starting moment, so an unchanged result means a refusal, and a
    // message must appear exactly then.
    const bool refused = out == Moment{2007, 4, 20, 21, 12, 40};
    EXPECT_EQ(Said("Minutes: 0 to 59.") || Said("Seconds: 0 to 59."), refused);
    info_->clear();
  }
}

// TimeUpdate goes to 1 only when three things meet: the date given is the program's own, it was
// changed, and Ok ended the form. Each of the first three cases breaks one of them.
TEST_F(DateTimeFormTest, TimeUpdateTurnsManualOnlyForAChangedProgramDate) {
  StartAt(60);
  SetCurrentDateTime(2007, 3, 26, 21, 0, 0);
  const Moment program{2007, 3, 26, 21, 0, 0};
  const auto other = [](plat::WindowId form) { PostChoice(form, kCtlDateYear, kCtlDateYearList, 2005); };
  struct Case {
    const char* what;
    Moment in;
    std::function<void(plat::WindowId)> act;
    int finish;
    int timeUpdate;
  };
  const Case cases[] = {
      {"caller's own date changed", {2001, 1, 1, 0, 0, 0}, other, kCtlDateOk, 0},
      {"program date, Cancel", program, other, kCtlDateCancel, 0},
      {"program date, Ok without change", program, nullptr, kCtlDateOk, 0},
      {"program date changed", program, other, kCtlDateOk, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Preferences.TimeUpdate = 0;
    SetCurrentDateTime(2007, 3, 26, 21, 0, 0);
    Select(c.in, c.act, c.finish);
    EXPECT_EQ(Preferences.TimeUpdate, c.timeUpdate);
  }
  // Starts from manual so that the drop to 0 can be seen. The device clock equals the program date
  // here, so the returned moment alone would not tell whether Now had worked.
  Preferences.TimeUpdate = 1;
  SetCurrentDateTime(2007, 3, 26, 21, 0, 0);
  const Moment now = Select(program, [&](plat::WindowId form) { Post(form, kCtlDateNow); }, kCtlDateOk);
  EXPECT_EQ(Preferences.TimeUpdate, 0) << "Now follows the device clock again";
  EXPECT_EQ(now, (Moment{2007, 3, 26, 21, 0, 0})) << "the fake device clock";
}

// Opened as a form of its own there is no caller to hand a moment to, so Ok writes the program
// date itself, and the selection year follows it.
TEST_F(DateTimeFormTest, OpenedByIdOkSetsTheProgramDate) {
  StartAt(60);
  SetCurrentDateTime(2007, 3, 26, 21, 0, 0);
  Command(kCmdDateTime);  // the main window's command 1025
  ASSERT_TRUE(RunUntilForm(kFormDateTime));
  Settle();
  EXPECT_EQ(plat::GetWindowText(OpenFormWindow), "DateTime");
  Choose(kCtlDateYear, kCtlDateYearList, 2004);
  Press(kCtlDateOk);
  EXPECT_EQ(CurrentYear, 2004);
  EXPECT_EQ(Preferences.TimeUpdate, 1);
  EXPECT_EQ(SelectionCriteria.Year, 2004);
  EXPECT_EQ(GetCurrentFormId(), kFormMainMenu);
}

TEST_F(DateTimeFormTest, ClockButtonOfTheMainMenuOpensTheDateForm) {
  StartAt(60);
  bool opened = false;
  // The button runs the form modally, so the test acts from the idle hook: it looks for a window
  // holding the zone control and posts Cancel once, with opened stopping a second post.
  harness_->OnIdle([&] {
    for (plat::WindowId w : plat::GetTopLevelWindows())
      if (plat::GetDialogItem(w, kCtlDateZone) && !opened) {
        opened = true;
        Post(w, kCtlDateCancel);
        return true;
      }
    return false;
  });
  Post(OpenFormWindow, kCtlMainMenuDate);
  harness_->RunUntil([&] { return opened; });
  // The hook refers to the local opened, so it is removed before that goes out of scope.
  harness_->OnIdle({});
  Settle();
  EXPECT_TRUE(opened);
  EXPECT_EQ(GetCurrentFormId(), kFormMainMenu);
  // The modal form released every control it set up: leaving the main menu
  // and each preference page reports none left behind.
  info_->clear();
  for (uint32_t form : {1400u, 1430u, 1450u, 1620u, 1476u, 1337u, kFormDateTime, kFormLocation}) {
    GotoForm(form);
    ASSERT_TRUE(RunUntilForm(form));
  }
  for (const auto& m : info_->messages())  // the ids left registered, as numbers
    EXPECT_FALSE(!m.text1.empty() && m.text1.find_first_not_of("0123456789 ") == std::string::npos) << m.text1;
}

// Index 0 is the 1st, so phases[1] is 2 April and phases[16] the 17th. The phase number wraps at
// new Moon, which may therefore read at either end of the scale.
TEST_F(DateTimeFormTest, MonthPhasesFollowTheMoonsAge) {
  // Full Moon on 2 April 2007 (17:15 UT), new Moon on 17 April (11:36 UT).
  int32_t phases[31] = {};
  ComputeMonthMoonPhases(2007, 4, phases);
  EXPECT_NEAR(phases[1], 6, 1) << "full";
  EXPECT_TRUE(phases[16] <= 1 || phases[16] >= 12) << phases[16];
}

}  // namespace
