// The eclipse form run headless: opened with menu command 1029, rows
// chosen, views switched, the year typed, the map dragged and tapped; and
// its pictures at 240 x 320 and 480 x 640, by day and at night.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "compute/calendar.h"
#include "eclipse/eclipse_form.h"
#include "eclipse/eclipse_info.h"
#include "eclipse/eclipse_instant.h"
#include "eclipse/eclipse_lunar.h"
#include "eclipse/eclipse_map.h"
#include "platform/dc.h"
#include "platform/dialog.h"
#include "platform/image.h"
#include "platform/window.h"
#include "records/preferences.h"
#include "resources/ids.h"
#include "shell/bitmaps.h"
#include "shell/color_scheme.h"
#include "shell/fields.h"
#include "shell/form_state.h"
#include "shell/messages.h"
#include "shell/popups.h"
#include "platform/text.h"
#include "tests/support/drawn_texts.h"
#include "tests/support/program_fixture.h"
#include "tests/support/reference_table.h"

#include "tests/support/shown_texts.h"

namespace {

plat::WindowId DialogWith(int id) {
  for (plat::WindowId w : plat::GetTopLevelWindows())
    if (w != OpenFormWindow && plat::GetDialogItem(w, id)) return w;
  return 0;
}

void Post(plat::WindowId dialog, int id, int code = 0) {
  plat::PostMessage(dialog, plat::msg::kCommand, plat::MakeCommandParam(id, code));
}

// The two screens every picture is checked at.
struct ScreenSize {
  int width, height, dpi;
};
constexpr ScreenSize kBothSizes[] = {{240, 320, 96}, {480, 640, 192}};

class EclipseFormTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    EclipseFormState = EclipseFormStateRecord{};
  }
  void TearDown() override {
    EclipseFormState = EclipseFormStateRecord{};
    ProgramTest::TearDown();
  }
  void Open() {
    Command(kCmdEclipses);
    ASSERT_TRUE(RunUntilForm(kFormEclipseAssistant));
    Settle();
  }
  void ChooseRow(int row) {
    SetActiveForm(OpenFormWindow);
    SetListSelection(kCtlEclipseList, row);
    Post(OpenFormWindow, kCtlEclipseList);
    Settle();
  }
  void ChooseView(int view) {
    SetActiveForm(OpenFormWindow);
    SetListSelection(kCtlEclipseViewList, view);
    Post(OpenFormWindow, kCtlEclipseView, kCtlEclipseViewList);
    Settle();
  }
  int RowOf(int kind, int year, int month, int day) const {
    for (int i = 0; i < EclipseFormList.count; ++i) {
      const EclipseRecord& r = EclipseFormList.records[i];
      if (r.kind == kind && r.year == year && r.month == month && r.day == day) return i;
    }
    return -1;
  }
  void Type(int fieldId, const std::string& text) {
    bool typed = false;
    harness_->OnIdle([&] {
      const plat::WindowId entry = DialogWith(kCtlEditFieldText);
      if (typed || !entry) return false;
      typed = true;
      plat::SetDialogItemText(entry, kCtlEditFieldText, text);
      Post(entry, plat::kIdOk);
      return true;
    });
    plat::PostMessage(OpenFormWindow, kMsgFieldTapped, static_cast<uintptr_t>(fieldId));
    harness_->RunUntil([&] { return typed; });
    harness_->OnIdle({});
    Settle();
    EXPECT_TRUE(typed) << fieldId;
  }
  void Year(int year) {
    Type(kCtlEclipseYear, std::to_string(year));
    ASSERT_EQ(EclipseFormState.year, year);
  }
  // The program started, the Info view of a solar eclipse open, its times
  // in hh:mm:ss.
  void OpenSolarInfo(int year, int month, int day) {
    StartQuietly();
    Preferences.RaFormat = 1;
    Open();
    Year(year);
    const int row = RowOf(1, year, month, day);
    ASSERT_GE(row, 0);
    ChooseRow(row);
    ChooseView(1);
  }
  // The Info view's place fields, to a tenth of an arc minute (longitude
  // east positive, as references give it).
  void TypePlace(double latitude, double longitudeEast) {
    const double lat = std::fabs(latitude), lon = std::fabs(longitudeEast);
    char text[48];
    std::snprintf(text, sizeof text, "%d\xC2\xB0%.1f %c", int(lat), (lat - int(lat)) * 60, latitude < 0 ? 'S' : 'N');
    Type(kCtlEclipseLatitude, text);
    std::snprintf(text, sizeof text, "%d\xC2\xB0%.1f %c", int(lon), (lon - int(lon)) * 60,
                  longitudeEast < 0 ? 'W' : 'E');
    Type(kCtlEclipseLongitude, text);
  }
  std::string FieldText(int id) const { return plat::GetDialogItemText(OpenFormWindow, id); }
  // Posts what post() posts and runs until all is done, with the program's
  // own information box in place of the recorder: while a box shows, shown()
  // runs and the box is answered with Return. How many boxes said `text`.
  int WithBoxes(const std::string& text, const std::function<void()>& post, const std::function<void()>& shown = {}) {
    int boxes = 0;
    std::string last;
    InfoSink recorder = SetInfoSink([&](std::string_view text1, std::string_view text2) {
      boxes += text1 == text;
      last = text1;
      (void)ShowInfoBox(std::string(text1).c_str(), std::string(text2).c_str());
    });
    plat::WindowId answered = 0;
    post();
    Settle([&] {
      const plat::WindowId box = plat::FindWindow("#messagebox", "Information");
      if (!box || !plat::IsWindowVisible(box) || box == answered || harness_->input().pendingSteps() > 0) return;
      answered = box;
      if (shown && last == text) shown();
      harness_->input().Key(plat::key::kReturn);
    });
    SetInfoSink(std::move(recorder));
    return boxes;
  }
  void PostView(int view) {
    SetActiveForm(OpenFormWindow);
    SetListSelection(kCtlEclipseViewList, view);
    Post(OpenFormWindow, kCtlEclipseView, kCtlEclipseViewList);
  }
  // The screen as the screenshot saves it.
  plat::Surface Screen(const std::string& name) {
    Shot(name);
    plat::ImageResult image = plat::LoadImageFile((std::filesystem::path(ORV_BUILD_DIR) / "eclipse" / name).string());
    EXPECT_TRUE(image.ok()) << image.error;
    return std::move(image.surface);
  }
  // The drawn bitmaps and the data step's pictures (the Earth, from the
  // build folder's bitmaps/) in one folder.
  static std::string PictureFolder() {
    namespace fs = std::filesystem;
    const fs::path folder = fs::path(ORV_BUILD_DIR) / "eclipse" / "bitmaps";
    fs::create_directories(folder);
    for (const fs::path& from : {fs::path(ORV_SOURCE_DIR) / "resources" / "bitmaps", fs::path(ORV_BUILD_DIR) / "bitmaps"}) {
      std::error_code ec;
      for (const auto& e : fs::directory_iterator(from, ec))
        if (e.path().extension() == ".png")
          fs::copy_file(e.path(), folder / e.path().filename(), fs::copy_options::overwrite_existing, ec);
    }
    return folder.string();
  }
  // A fresh form state and the program started on a screen of that size,
  // with the pictures in place.
  void StartSized(int width, int height, int dpi) {
    EclipseFormState = EclipseFormStateRecord{};
    plat::HarnessOptions options;
    options.width = width;
    options.height = height;
    options.dpi = dpi;
    SetBitmapFolder(PictureFolder());
    StartQuietly(options);
  }
  void Shot(const std::string& name) {
    const std::filesystem::path dir = std::filesystem::path(ORV_BUILD_DIR) / "eclipse";
    std::filesystem::create_directories(dir);
    std::string error;
    EXPECT_TRUE(harness_->SaveScreenshot((dir / name).string(), &error)) << error;
  }
};

TEST_F(EclipseFormTest, FirstOpeningComputesRowZeroAndASecondKeepsTheChoices) {
  StartQuietly();
  Open();
  EXPECT_EQ(EclipseFormState.year, 2006);
  ASSERT_GE(EclipseFormList.count, 6);
  const EclipseRecord& first = EclipseFormList.records[0];
  EXPECT_EQ(first.year * 10000 + first.month * 100 + first.day, 20060314);
  EXPECT_EQ(EclipseFormState.rememberedRow, 0);
  EXPECT_GE(first.separation, 0) << "row 0 is computed at the opening";
  EXPECT_EQ(FieldText(kCtlEclipseYear), "2006");

  Year(2024);
  const int row = RowOf(1, 2024, 4, 8);
  ASSERT_GE(row, 0);
  ChooseRow(row);
  EXPECT_EQ(EclipseFormState.hour, 18);
  EclipseFormState.globeLongitude = 123;
  const double placeLat = EclipseFormCircumstances.placeLatitude;
  Press(kCtlEclipseBack);
  Open();
  EXPECT_EQ(EclipseFormState.year, 2024);
  EXPECT_EQ(EclipseFormState.hour, 18);
  EXPECT_EQ(EclipseFormState.globeLongitude, 123);
  EXPECT_NEAR(EclipseFormCircumstances.placeLatitude, placeLat, 1e-9);
  EXPECT_EQ(FieldText(kCtlEclipseYear), "2024");
}

TEST_F(EclipseFormTest, YearEntryAndClock) {
  StartQuietly();
  Open();
  info_->clear();
  Type(kCtlEclipseYear, "1599");
  EXPECT_TRUE(Said("Year: 1600 to 2199."));
  EXPECT_EQ(EclipseFormState.year, 2006);
  EXPECT_EQ(FieldText(kCtlEclipseYear), "2006");
  Type(kCtlEclipseYear, "abcd");
  EXPECT_EQ(EclipseFormState.year, 2006);
  Year(2199);
  EXPECT_GE(EclipseFormList.count, 6);
  EXPECT_EQ(EclipseFormState.rememberedRow, 0);
  EXPECT_EQ(EclipseFormList.records[0].year, 2199);
}

// The refusals: a partial solar eclipse everywhere but the List; one whose
// axis misses the Earth in Path, Map and Diagram; a lunar one in Map.
TEST_F(EclipseFormTest, ViewsRefusedByKind) {
  const char* partial = "Sorry, this function does not work for Partial Eclipse.";
  StartQuietly();
  Open();
  const int row = RowOf(1, 2007, 3, 19);
  ASSERT_GE(row, 0);
  ChooseRow(row);
  for (int view : {1, 2, 3, 4}) {
    info_->clear();
    ChooseView(view);
    EXPECT_TRUE(Said(partial)) << view;
  }
  // The controls of the List view stay while it is refused.
  EXPECT_TRUE(plat::IsWindowVisible(plat::GetDialogItem(OpenFormWindow, kCtlEclipseList)));
  ChooseRow(RowOf(1, 2006, 3, 29));
  ChooseView(2);
  EXPECT_FALSE(plat::IsWindowVisible(plat::GetDialogItem(OpenFormWindow, kCtlEclipseList)));
  EXPECT_FALSE(plat::IsWindowVisible(plat::GetDialogItem(OpenFormWindow, kCtlEclipseYear)));
  EXPECT_TRUE(plat::IsWindowVisible(plat::GetDialogItem(OpenFormWindow, kCtlEclipseToList)));
  ChooseRow(row);
  info_->clear();
  Press(kCtlEclipseToList);
  EXPECT_FALSE(Said(partial));
  EXPECT_EQ(EclipseFormState.view, kEclipseViewList);

  Year(2014);
  ASSERT_GE(RowOf(1, 2014, 4, 29), 0);
  ChooseRow(RowOf(1, 2014, 4, 29));
  EXPECT_TRUE(EclipseSelectedHasNoCentralLine());
  for (int view : {2, 3, 4}) {
    info_->clear();
    ChooseView(view);
    EXPECT_TRUE(Said(partial)) << view;
  }
  // 2043 April 9 (total for NASA, its axis passing beside the Earth; the
  // list's test types it partial) likewise.
  Press(kCtlEclipseToList);
  Year(2043);
  ASSERT_GE(RowOf(1, 2043, 4, 9), 0);
  ChooseRow(RowOf(1, 2043, 4, 9));
  EXPECT_TRUE(EclipseSelectedHasNoCentralLine());
  for (int view : {2, 4}) {
    info_->clear();
    ChooseView(view);
    EXPECT_TRUE(Said(partial)) << view;
  }
  Press(kCtlEclipseToList);
  Year(2014);

  Press(kCtlEclipseToList);
  ChooseRow(RowOf(0, 2014, 4, 15));
  info_->clear();
  ChooseView(3);
  EXPECT_TRUE(Said("This module is not available for moon eclipse"));
}

// A refused view leaves the form as it was: the view, the popup's row and
// every pixel of the List with its summary once the message is answered.
TEST_F(EclipseFormTest, RefusedViewLeavesTheListAsItWas) {
  StartQuietly();
  Open();
  ChooseRow(RowOf(1, 2007, 3, 19));
  const plat::Surface before = Screen("refusal_before.png");
  const std::string partial = "Sorry, this function does not work for Partial Eclipse.";
  const struct {
    const char* what;
    std::function<void()> act;
  } cases[] = {
      {"the view popup", [&] { PostView(kEclipseViewInfo); }},
      {"the Info button", [&] { Post(OpenFormWindow, kCtlEclipseToInfo); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(WithBoxes(partial, c.act), 1);
    EXPECT_EQ(EclipseFormState.view, kEclipseViewList);
    SetActiveForm(OpenFormWindow);
    EXPECT_EQ(GetListSelection(kCtlEclipseViewList), kEclipseViewList) << "the popup's label";
    EXPECT_TRUE(plat::IsWindowVisible(plat::GetDialogItem(OpenFormWindow, kCtlEclipseList)));
    const plat::Surface after = Screen("refusal_after.png");
    ASSERT_EQ(after.width(), before.width());
    int differing = 0;
    for (int y = 0; y < before.height(); ++y)
      for (int x = 0; x < before.width(); ++x) differing += before.get(x, y) != after.get(x, y);
    EXPECT_EQ(differing, 0);
  }
  // A lunar eclipse's Map likewise keeps the List.
  ChooseRow(RowOf(0, 2006, 3, 14));
  EXPECT_EQ(WithBoxes("This module is not available for moon eclipse", [&] { PostView(kEclipseViewMap); }), 1);
  EXPECT_EQ(EclipseFormState.view, kEclipseViewList);
  SetActiveForm(OpenFormWindow);
  EXPECT_EQ(GetListSelection(kCtlEclipseViewList), kEclipseViewList);
}

TEST_F(EclipseFormTest, HelpPlaceAndTime) {
  StartQuietly();
  Open();
  ChooseView(2);  // row 0 is lunar: its own Path view
  info_->clear();
  Press(kCtlEclipseHelp);
  EXPECT_TRUE(info_->messages().empty()) << "the Path view has no help";
  ChooseView(0);
  Press(kCtlEclipseHelp);
  ASSERT_FALSE(info_->messages().empty());
  EXPECT_NE(info_->messages().back().text1.find("next 12 ecplises"), std::string::npos);

  // A lunar eclipse: the place changes, the time does not; the lunar Info
  // view borrows the site and puts it back.
  ObserverSite.Longitude = 10.5f;
  ObserverSite.GmtOffset = 60;
  ChooseView(1);
  EXPECT_FLOAT_EQ(ObserverSite.Longitude, 10.5f);
  EXPECT_EQ(ObserverSite.GmtOffset, 60);
  const int h = EclipseFormState.hour, m = EclipseFormState.minute, s = EclipseFormState.second;
  Type(kCtlEclipseLatitude, "45\xC2\xB0" "30.0 N");
  Type(kCtlEclipseLongitude, "123\xC2\xB0" "45.5 E");
  Press(kCtlEclipseSetPlace);
  EXPECT_NEAR(EclipseFormCircumstances.placeLatitude, 45.5, 1e-6);
  EXPECT_NEAR(EclipseFormCircumstances.placeLongitude, -123.758333, 1e-5);
  EXPECT_EQ(EclipseFormState.hour * 3600 + EclipseFormState.minute * 60 + EclipseFormState.second,
            h * 3600 + m * 60 + s);
  // A bad latitude keeps the place.
  info_->clear();
  Type(kCtlEclipseLatitude, "95 N");
  Press(kCtlEclipseSetPlace);
  EXPECT_TRUE(Said("Latitude: 90 S to 90 N."));
  EXPECT_NEAR(EclipseFormCircumstances.placeLatitude, 45.5, 1e-6);
  // A bad time keeps the time.
  info_->clear();
  Type(kCtlEclipseTime, "25:00:00");
  Press(kCtlEclipseSetTime);
  EXPECT_TRUE(Said("Time: hours 0 to 23, minutes and seconds 0 to 59."));
  EXPECT_EQ(EclipseFormState.hour, h);
}

TEST_F(EclipseFormTest, MapTrackKeepsTheTimeAndTapsGiveABox) {
  StartQuietly();
  Open();
  Year(2024);
  ChooseRow(RowOf(1, 2024, 4, 8));
  const int minute = EclipseFormState.minute, second = EclipseFormState.second;
  ASSERT_NE(minute * 60 + second, 0);
  Press(kCtlEclipseToMap);
  EXPECT_EQ(EclipseFormState.view, kEclipseViewMap);
  EXPECT_GT(EclipseTrackState.count, 20);
  EXPECT_LE(EclipseTrackState.count, 60);
  EXPECT_EQ(EclipseFormState.minute, minute);
  EXPECT_EQ(EclipseFormState.second, second);
  // A place off the path (central Illinois): its own partial magnitude,
  // not the axis point's, after "Set".
  ChooseView(1);
  Type(kCtlEclipseLatitude, "40 N");
  Type(kCtlEclipseLongitude, "90 W");
  Press(kCtlEclipseSetPlace);
  EXPECT_LT(EclipseFormCircumstances.magnitude, 1.0);
  EXPECT_GT(EclipseFormCircumstances.magnitude, 0.9);
  EXPECT_LT(EclipseFormCircumstances.centralBegins, 0.0);
  // A time when the shadow's axis misses the Earth: the message, the time
  // entered stays.
  info_->clear();
  Type(kCtlEclipseTime, "03:00:00");
  Press(kCtlEclipseSetTime);
  EXPECT_TRUE(Said("No central eclipse at this time"));
  EXPECT_EQ(EclipseFormState.hour, 3);
  // A tap far outside the eclipse: no contacts, "--", no NaN in the fields.
  Press(kCtlEclipseMapToInfo);
  Press(kCtlEclipseToMap);
  harness_->input().Tap(5, 200);
  Settle();
  const std::string lon = FieldText(kCtlEclipseLongitude);
  EXPECT_EQ(lon.find("nan"), std::string::npos) << lon;
}

// Sydney, 2013-05-10: the first contact (21:49:40 UT) and the greatest
// eclipse (22:57:14 UT, the Sun 24 degrees up) fall on the 9th, before 0 h
// of the eclipse's date; once dropped as "absent", they are shown with
// their date (astronomy-engine, tests/reference/eclipse_local_sydney.csv).
TEST_F(EclipseFormTest, InfoAtSydneyShowsTimesOfTheDayBefore) {
  for (const int width : {240, 480}) {
    EclipseFormState = EclipseFormStateRecord{};
    plat::HarnessOptions options;
    options.width = width;
    options.height = width * 4 / 3;
    options.dpi = width / 240 * 96;
    SetBitmapFolder(PictureFolder());
    StartQuietly(options);
    Preferences.RaFormat = 1;  // hh:mm:ss
    Open();
    Year(2013);
    ChooseRow(RowOf(1, 2013, 5, 10));
    ChooseView(1);
    Type(kCtlEclipseLatitude, "33\xC2\xB0" "51.6 S");
    Type(kCtlEclipseLongitude, "151\xC2\xB0" "12.3 E");
    Press(kCtlEclipseSetPlace);
    const EclipseCircumstances& c = EclipseFormCircumstances;
    ASSERT_TRUE(EclipseTimeGiven(c.partialBegins));
    EXPECT_NEAR(c.partialBegins, 21 + 49 / 60.0 + 40 / 3600.0 - 24, 1.0 / 60);
    EXPECT_NEAR(c.greatest, 22 + 57 / 60.0 + 14 / 3600.0 - 24, 0.5 / 60);
    EXPECT_NEAR(c.partialEnds, 14 / 60.0 + 24 / 3600.0, 1.0 / 60);
    EXPECT_EQ(FieldText(kCtlEclipseTime).substr(0, 4), "22:5");
    Shot("info_2013_sydney_" + std::to_string(width) + ".png");
    Quit();
  }
  SetBitmapFolder("");
}

// The annular eclipse of 2024-10-02 on the map, at both sizes: the labels
// drawn read their points' times, on 10-minute marks, in time order, never
// more than 20 minutes apart, each beside its point.
TEST_F(EclipseFormTest, AnnularMapLabelsFallOnTheirTimes) {
  struct Size {
    int width, height, dpi;
  };
  for (const Size size : {Size{240, 320, 96}, Size{480, 640, 192}}) {
    StartSized(size.width, size.height, size.dpi);
    Open();
    Year(2024);
    ChooseRow(RowOf(1, 2024, 10, 2));
    Press(kCtlEclipseToMap);
    ASSERT_EQ(EclipseFormState.view, kEclipseViewMap);
    const std::string name = "map_2024_annular_" + std::to_string(size.width) + ".png";
    Shot(name);
    const std::vector<EclipseTrackLabel>& labels = EclipseTrackState.labels;
    ASSERT_GE(labels.size(), 4u) << name;
    int previous = -1;
    for (const EclipseTrackLabel& l : labels) {
      const EclipseTrackPoint& p = EclipseTrackState.points[l.point];
      char want[8];
      std::snprintf(want, sizeof want, "%02d:%02d", p.hour, p.minute);
      EXPECT_STREQ(l.text, want) << name;
      EXPECT_EQ(p.minute % 10, 0) << name << " " << l.text;
      const int minutes = p.hour * 60 + p.minute;
      if (previous >= 0) {
        EXPECT_GT(minutes, previous) << name << " " << l.text;
        EXPECT_LE(minutes - previous, 20) << name << " " << l.text;
      }
      previous = minutes;
      EXPECT_EQ(l.box.x, p.screenX + static_cast<int>(10.0 * p.semiMajorAxis / 125.0) + 5) << name << " " << l.text;
    }
    Quit();
  }
  SetBitmapFolder("");
}

// The year and the clock answer a tap where they are drawn, found on the
// screen (the year's text as drawn, the clock's coloured pixels right of
// it) rather than from their controls' rectangles: at the opening, back
// from the Map and Info views, after a year typed and at a second opening,
// at both sizes. The year's tap opens its entry; the clock's takes the
// clock's year.
TEST_F(EclipseFormTest, YearAndClockAnswerWhereTheyAreDrawn) {
  for (const ScreenSize& size : kBothSizes) {
    SCOPED_TRACE(size.width);
    StartSized(size.width, size.height, size.dpi);
    Open();
    const int clockYear = harness_->clock().LocalTime().year;
    ASSERT_NE(clockYear, 2006);
    const auto check = [&](const std::string& when) {
      SCOPED_TRACE(when);
      ASSERT_EQ(EclipseFormState.view, kEclipseViewList);
      if (EclipseFormState.year != 2006) Year(2006);
      // The year's text as it is drawn when the form paints again.
      std::vector<plat::TextDraw> texts;
      plat::SetTextDrawWatcher([&](const plat::TextDraw& t) { texts.push_back(t); });
      plat::InvalidateRect(OpenFormWindow, nullptr, true);
      for (plat::WindowId c : plat::GetChildren(OpenFormWindow)) plat::InvalidateRect(c, nullptr, true);
      Settle();
      plat::SetTextDrawWatcher({});
      plat::Rect year{};
      for (const plat::TextDraw& t : texts)
        if (t.text == U"2006") year = t.ink;
      ASSERT_FALSE(year.empty());
      ASSERT_TRUE(year.left >= 0 && year.right <= size.width && year.bottom <= size.height) << when;
      // The clock: the coloured pixels of the bottom row right of the year.
      const plat::Surface screen = Screen("year_and_clock_" + std::to_string(size.width) + ".png");
      plat::Rect clock{size.width, size.height, 0, 0};
      for (int y = year.top - year.height(); y < size.height; ++y)
        for (int x = year.right; x < size.width; ++x) {
          const plat::Color c = plat::ToColor(screen.get(x, y));
          if (plat::RedOf(c) == plat::GreenOf(c) && plat::GreenOf(c) == plat::BlueOf(c)) continue;
          clock = {std::min(clock.left, x), std::min(clock.top, y), std::max(clock.right, x + 1),
                   std::max(clock.bottom, y + 1)};
        }
      ASSERT_FALSE(clock.empty()) << "no clock drawn";
      EXPECT_GE(clock.width(), 10 * size.width / 240);
      // A tap on the drawn year opens its entry (left with Cancel).
      bool entry = false;
      harness_->OnIdle([&] {
        const plat::WindowId dialog = DialogWith(kCtlEditFieldText);
        if (entry || !dialog) return false;
        entry = true;
        Post(dialog, plat::kIdCancel);
        return true;
      });
      harness_->input().Tap((year.left + year.right) / 2, (year.top + year.bottom) / 2);
      harness_->RunUntil([&] { return entry; });
      harness_->OnIdle({});
      Settle();
      EXPECT_TRUE(entry) << "the year drawn at " << year.left << "," << year.top;
      EXPECT_EQ(EclipseFormState.year, 2006);
      // A tap on the drawn clock takes the clock's year.
      harness_->input().Tap((clock.left + clock.right) / 2, (clock.top + clock.bottom) / 2);
      Settle();
      EXPECT_EQ(EclipseFormState.year, clockYear) << "the clock drawn at " << clock.left << "," << clock.top;
      EXPECT_EQ(FieldText(kCtlEclipseYear), std::to_string(clockYear));
    };
    check("opening");
    ChooseRow(RowOf(1, 2006, 3, 29));
    Press(kCtlEclipseToMap);
    Press(kCtlEclipseToList);
    check("back from the Map");
    ChooseView(kEclipseViewInfo);
    Press(kCtlEclipseToList);
    check("back from the Info view");
    Press(kCtlEclipseBack);
    Open();
    check("second opening");
    Quit();
  }
  SetBitmapFolder("");
}

// Taps on the Map view at places of the reference table (pixels of the
// map's grid): the box's place is the pixel's, and its first contact,
// greatest eclipse and last contact are astronomy-engine's. The first
// contact read "--" everywhere before: its search started six hours early.
TEST_F(EclipseFormTest, MapTapsGiveTheLocalTimes) {
  const ReferenceTable table("eclipse_map_taps.csv");
  for (const ScreenSize& size : kBothSizes) {
    SCOPED_TRACE(size.width);
    StartSized(size.width, size.height, size.dpi);
    Open();
    std::string shownDate;
    for (const auto& row : table) {
      SCOPED_TRACE(row.text("date") + " " + row.text("place"));
      int y = 0, m = 0, d = 0;
      ASSERT_EQ(std::sscanf(row.text("date").c_str(), "%d-%d-%d", &y, &m, &d), 3);
      if (EclipseFormState.view != kEclipseViewList) Press(kCtlEclipseToList);
      if (EclipseFormState.year != y) Year(y);
      ChooseRow(RowOf(1, y, m, d));
      // The place typed in the Info view centres the map on it.
      const auto angle = [](double degrees, char positive, char negative) {
        const double a = std::fabs(degrees);
        char text[32];
        std::snprintf(text, sizeof text, "%d %d %c", static_cast<int>(a), static_cast<int>(std::fmod(a * 60.0, 60.0)),
                      degrees < 0 ? negative : positive);
        return std::string(text);
      };
      ChooseView(kEclipseViewInfo);
      Type(kCtlEclipseLatitude, angle(row("latitude"), 'N', 'S'));
      Type(kCtlEclipseLongitude, angle(row("longitude_west"), 'W', 'E'));
      Press(kCtlEclipseSetPlace);
      Press(kCtlEclipseToMap);
      ASSERT_EQ(EclipseFormState.view, kEclipseViewMap);
      const Rect& v = EclipseFormState.viewRect;
      int x = EclipseFormState.mapX + static_cast<int>(row("column"));
      while (x >= v.x + v.width) x -= kEclipseMapWidth;
      while (x < v.x) x += kEclipseMapWidth;
      const int yTap = v.y + EclipseFormState.mapY + static_cast<int>(row("row"));
      ASSERT_LT(x, v.x + v.width);
      ASSERT_GE(yTap, v.y);
      ASSERT_LT(yTap, v.y + v.height);
      EclipseMapLastTap = EclipseMapTap{};
      DrawnTexts drawn;
      harness_->input().Tap(x, yTap);
      Settle();
      const EclipseMapTap& tap = EclipseMapLastTap;
      // The box's sky at greatest eclipse: the Sun's yellow left uncovered
      // is what the obscuration leaves (a disc of the Sun's diameter, a
      // pixel an arcminute at 96 dpi).
      {
        const plat::Surface screen = plat::Screen();
        const plat::Pixel yellow = plat::ToPixel(plat::Rgb(255, 255, 0));
        int lit = 0;
        for (int yy = screen.height() / 2; yy < screen.height(); ++yy)
          for (int xx = 0; xx < screen.width(); ++xx) lit += screen.get(xx, yy) == yellow;
        const double scale = size.dpi / 96.0, disc = M_PI / 4 * (32 * scale) * (32 * scale);
        EXPECT_NEAR(lit / disc, 1 - row("obscuration"), 0.12) << lit << " pixels of the Sun left";
      }
      // "At " stands apart from the place that follows it ("At57°27.9W" was
      // read).
      {
        const auto& draws = drawn.draws();
        for (size_t i = 0; i + 1 < draws.size(); ++i) {
          if (plat::U32ToUtf8(draws[i].text) != "At ") continue;
          // A space's width at least: 2 pixels at 96 dpi.
          EXPECT_GE(draws[i + 1].ink.left, draws[i].ink.right + 2 * size.dpi / 96)
              << plat::U32ToUtf8(draws[i + 1].text) << " " << draws[i].ink.right;
        }
      }
      EXPECT_NEAR(tap.longitude, row("longitude_west"), 1e-6);
      EXPECT_NEAR(tap.latitude, row("latitude"), 1e-6);
      const char* columns[3] = {"partial_begin_s", "peak_s", "partial_end_s"};
      for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(tap.local.found[i]) << columns[i];
        EXPECT_NEAR(tap.local.times[i] * 3600.0, row(columns[i]), 30.0) << columns[i];
      }
      if (row.text("place") == "Sicily")
        Shot("map_2006_sicily_tap_" + std::to_string(size.width) + ".png");
    }
    Quit();
  }
  SetBitmapFolder("");
}

// At every night level the Map view with a tapped place's box (the track's
// white time labels, the box's frame and text, the Sun and the Moon in its
// sky) carries no green and no blue, at both sizes; the Sun stays brighter
// than the Moon over it.
TEST_F(EclipseFormTest, MapBoxStaysRedAtEveryNightLevel) {
  for (const ScreenSize& size : kBothSizes) {
    for (int level : {1, 2, 3}) {
      SCOPED_TRACE(std::to_string(size.width) + " night " + std::to_string(level));
      StartSized(size.width, size.height, size.dpi);
      Preferences.NightMode = level;
      ApplyNightColors(level);
      Open();
      Year(2024);
      ChooseRow(RowOf(1, 2024, 4, 8));
      // New York, 90 % covered: the Sun shows beside the Moon.
      ChooseView(kEclipseViewInfo);
      Type(kCtlEclipseLatitude, "40 47 N");
      Type(kCtlEclipseLongitude, "74 0 W");
      Press(kCtlEclipseSetPlace);
      Press(kCtlEclipseToMap);
      ASSERT_EQ(EclipseFormState.view, kEclipseViewMap);
      harness_->input().Tap(size.width / 2, EclipseFormState.viewRect.y + EclipseFormState.viewRect.height / 2);
      Settle();
      ASSERT_TRUE(EclipseMapLastTap.local.found[1]);
      const std::string name =
          "map_2024_newyork_" + std::to_string(size.width) + "_night" + std::to_string(level) + ".png";
      const plat::Surface screen = Screen(name);
      int greenOrBlue = 0, brightest = 0;
      for (int y = 0; y < screen.height(); ++y)
        for (int x = 0; x < screen.width(); ++x) {
          const plat::Pixel p = screen.get(x, y);
          greenOrBlue += ((p >> 5) & 31) != 0 || (p & 31) != 0;
          brightest = std::max(brightest, (p >> 10) & 31);
        }
      EXPECT_EQ(greenOrBlue, 0) << name;
      EXPECT_GT(brightest, 0) << name;
      ApplyNightColors(0);
      Preferences.NightMode = 0;
      Quit();
    }
  }
  SetBitmapFolder("");
}

// The lunar eclipse diagram's compass letters stand over the shadows' discs,
// and its heading ends before the note of the greatest eclipse beside it, by
// day and at night, at both screen sizes.
TEST_F(EclipseFormTest, TheDiagramsLettersShowAndItsHeadingStandsApart) {
  for (int scale : {1, 2}) {
    for (int night : {0, 1}) {
      SCOPED_TRACE(std::to_string(scale) + (night ? " at night" : " by day"));
      StartSized(240 * scale, 320 * scale, 96 * scale);
      Preferences.NightMode = night;
      ApplyNightColors(night);
      Open();
      Year(2006);
      ChooseRow(RowOf(0, 2006, 3, 14));  // the penumbral eclipse of the Moon
      std::vector<plat::TextDraw> texts;
      plat::SetTextDrawWatcher([&](const plat::TextDraw& t) { texts.push_back(t); });
      ChooseView(4);
      plat::SetTextDrawWatcher({});
      const std::vector<std::string> unseen = TextsNotShown(texts);
      for (const char* letter : {"N", "S", "E", "W"})
        EXPECT_EQ(std::count(unseen.begin(), unseen.end(), std::string(letter)), 0) << letter << " does not show";
      const auto ink = [&](const std::string& start) {
        for (const plat::TextDraw& t : texts)
          if (plat::U32ToUtf8(t.text).rfind(start, 0) == 0) return t.ink;
        return plat::Rect{};
      };
      const plat::Rect heading = ink("Penumbral"), note = ink("(Greatest");
      ASSERT_FALSE(heading.empty());
      ASSERT_FALSE(note.empty());
      EXPECT_LE(heading.right, note.left);
      Preferences.NightMode = 0;
      ApplyNightColors(0);
      Quit();
    }
  }
}

TEST_F(EclipseFormTest, PicturesAtTwoSizesByDayAndNight) {
  struct Size {
    int width, height, dpi;
  };
  for (const Size size : {Size{240, 320, 96}, Size{480, 640, 192}}) {
    for (int night : {0, 2}) {
      StartSized(size.width, size.height, size.dpi);
      Preferences.NightMode = night;
      ApplyNightColors(night);
      const std::string suffix = "_" + std::to_string(size.width) + (night ? "_night" : "_day") + ".png";
      Open();
      Shot("list_2006" + suffix);
      ChooseRow(RowOf(1, 2007, 3, 19));
      WithBoxes("Sorry, this function does not work for Partial Eclipse.", [&] { PostView(kEclipseViewInfo); }, [&] { Shot("partial_refusal" + suffix); });
      Shot("partial_refusal_answered" + suffix);
      Press(kCtlEclipseToList);
      Year(2024);
      Shot("list_2024" + suffix);
      ChooseRow(RowOf(1, 2024, 4, 8));
      Shot("list_2024_selected" + suffix);
      std::vector<plat::TextDraw> times;  // the small map's time label
      plat::SetTextDrawWatcher([&](const plat::TextDraw& t) {
        if (t.text.size() == 5 && t.text[2] == U':') times.push_back(t);
      });
      ChooseView(1);
      plat::SetTextDrawWatcher({});
      Shot("info_2024_central" + suffix);
      {
        // The label lies whole on the small map, which ends above the
        // bottom-row buttons (it is drawn off screen from the map's top).
        const int scale = size.width / 240;
        const plat::Rect back = plat::GetWindowRect(plat::GetDialogItem(OpenFormWindow, kCtlEclipseBack));
        const int mapHeight = back.top - 1 - 224 * scale;
        ASSERT_FALSE(times.empty()) << suffix;
        for (const plat::TextDraw& t : times) {
          EXPECT_GE(t.ink.top, 0) << suffix;
          EXPECT_LE(t.ink.bottom, mapHeight) << suffix;
        }
      }
      {
        // The small map stops above the bottom-row buttons: right of them,
        // their row shows the form's background only.
        const plat::Rect back = plat::GetWindowRect(plat::GetDialogItem(OpenFormWindow, kCtlEclipseBack));
        const plat::Surface& screen = plat::Screen();
        const int y = (back.top + back.bottom) / 2;
        const plat::Pixel background = plat::ToPixel(GetBackColor());
        int mapped = 0;
        for (int x = size.width / 2; x < size.width; ++x) mapped += screen.line(y)[x] != background;
        EXPECT_EQ(mapped, 0) << suffix;
      }
      Type(kCtlEclipseLatitude, "40\xC2\xB0" "0.0 N");
      Type(kCtlEclipseLongitude, "90\xC2\xB0" "0.0 W");
      Press(kCtlEclipseSetPlace);
      Shot("info_2024_outside" + suffix);
      Press(kCtlEclipseToList);
      ChooseRow(RowOf(1, 2024, 4, 8));
      ChooseView(2);
      Shot("path_2024" + suffix);
      ChooseView(4);
      Shot("diagram_2024" + suffix);
      harness_->input().Drag({{size.width / 2, size.height / 2}, {size.width / 2 + 10, size.height / 2 + 4},
                              {size.width / 2 + 40, size.height / 2 + 14}, {size.width / 2 + 60, size.height / 2 + 20}});
      Settle();
      Shot("diagram_2024_dragged" + suffix);
      ChooseView(3);
      Shot("map_2024" + suffix);
      harness_->input().Tap(size.width / 2, size.height / 2);
      Settle();
      Shot("map_2024_tap" + suffix);
      Press(kCtlEclipseToList);
      Year(2017);
      ChooseRow(RowOf(1, 2017, 8, 21));
      ChooseView(2);
      Shot("path_2017" + suffix);
      Press(kCtlEclipseToList);
      Year(2021);
      ChooseRow(RowOf(1, 2021, 12, 4));
      ChooseView(2);
      Shot("path_2021" + suffix);
      // Below the horizon of New York: the Sun's altitudes and "Not visible".
      Press(kCtlEclipseToList);
      Year(2027);
      ChooseRow(RowOf(1, 2027, 8, 2));
      ChooseView(1);
      Type(kCtlEclipseLatitude, "40\xC2\xB0" "43.0 N");
      Type(kCtlEclipseLongitude, "74\xC2\xB0" "0.0 W");
      Press(kCtlEclipseSetPlace);
      Shot("info_2027_new_york" + suffix);
      Press(kCtlEclipseToList);
      Year(2025);
      ChooseRow(RowOf(0, 2025, 3, 14));
      for (int view : {1, 2, 4}) {
        ChooseView(view);
        Shot("lunar_2025_view" + std::to_string(view) + suffix);
      }
      ApplyNightColors(0);
      Quit();
    }
  }
  SetBitmapFolder("");
}

}  // namespace

namespace {

// The drawn texts after the last draw of `label`, up to `count` of them.
std::vector<std::string> DrawnTextsAfter(const DrawnTexts& drawn, const std::string& label, size_t count) {
  const auto& d = drawn.draws();
  std::vector<std::string> out;
  for (size_t i = d.size(); i-- > 0;) {
    if (plat::U32ToUtf8(d[i].text) != label) continue;
    for (size_t k = i + 1; k < d.size() && out.size() < count; ++k) out.push_back(plat::U32ToUtf8(d[k].text));
    break;
  }
  return out;
}

// "08h07m35" or "08:07:35" as hours.
double DrawnClockHours(const std::string& text) {
  int h = 0, m = 0, s = 0;
  char a = 0, b = 0;
  if (std::sscanf(text.c_str(), "%d%c%d%c%d", &h, &a, &m, &b, &s) != 5) return -1;
  return h + m / 60.0 + s / 3600.0;
}

}  // namespace

// The solar eclipse of 2 August 2027 seen from New York and from Sydney,
// where the Sun is below the horizon all through the partial phase: the
// contacts are labelled UT, the Sun's altitude at the first and the last is
// drawn, and the place is told it sees nothing. Against PyEphem
// (tests/reference/eclipse_sun.csv: the contacts from the topocentric Sun
// and Moon).
TEST_F(EclipseFormTest, AnEclipseBelowTheHorizonIsNotVisible) {
  ASSERT_NO_FATAL_FAILURE(OpenSolarInfo(2027, 8, 2));
  const ReferenceTable table("eclipse_sun.csv");
  for (const ReferenceTable::Row& r : table) {
    SCOPED_TRACE(r.text("site"));
    TypePlace(r("lat"), r("lon_east"));
    DrawnTexts drawn;
    Press(kCtlEclipseSetPlace);
    const std::vector<std::string> partial = DrawnTextsAfter(drawn, "  Partial UT", 2);
    ASSERT_EQ(partial.size(), 2u);
    EXPECT_NEAR(DrawnClockHours(partial[0]), r("begin_ut"), 1.5 / 60) << partial[0];
    EXPECT_NEAR(DrawnClockHours(partial[1]), r("end_ut"), 1.5 / 60) << partial[1];
    const std::vector<std::string> sun = DrawnTextsAfter(drawn, "  Sun alt", 2);
    ASSERT_EQ(sun.size(), 2u);
    // The altitude moves up to a quarter of a degree a minute.
    EXPECT_NEAR(std::atof(sun[0].c_str()), r("sun_alt_begin"), 0.5) << sun[0];
    EXPECT_NEAR(std::atof(sun[1].c_str()), r("sun_alt_end"), 0.5) << sun[1];
    ASSERT_LT(r("sun_alt_max"), -0.8333);
    bool told = false;
    for (const auto& d : drawn.draws()) told |= plat::U32ToUtf8(d.text).find("Not visible from here") != std::string::npos;
    EXPECT_TRUE(told);
    Shot(std::string("info_2027_below_") + (r("lat") < 0 ? "sydney" : "new_york") + "_240.png");
  }
  Quit();
}

// The Info view's contacts, drawn to the second, at Luxor (total) and
// Reykjavik (a shallow partial phase) for the eclipse of 2 August 2027:
// within 8 s of astronomy-engine's Sun and Moon with this program's radii
// (tests/reference/eclipse_contacts.csv). Reykjavik's were once 72 s late and
// 50 s early.
TEST_F(EclipseFormTest, ContactsAreRightToSeconds) {
  ASSERT_NO_FATAL_FAILURE(OpenSolarInfo(2027, 8, 2));
  const ReferenceTable table("eclipse_contacts.csv");
  for (const ReferenceTable::Row& r : table) {
    if (r.text("date") != "2027-08-02" || (r.text("place") != "Luxor" && r.text("place") != "Reykjavik")) continue;
    SCOPED_TRACE(r.text("place"));
    TypePlace(r("latitude"), r("longitude_east"));
    DrawnTexts drawn;
    Press(kCtlEclipseSetPlace);
    const std::vector<std::string> partial = DrawnTextsAfter(drawn, "  Partial UT", 2);
    ASSERT_EQ(partial.size(), 2u);
    EXPECT_NEAR(DrawnClockHours(partial[0]) * 3600, r("c1_s"), 8) << partial[0];
    EXPECT_NEAR(DrawnClockHours(partial[1]) * 3600, r("c4_s"), 8) << partial[1];
    const std::vector<std::string> total = DrawnTextsAfter(drawn, "  Total UT", 2);
    ASSERT_EQ(total.size(), r.text("c2_s").empty() ? 0u : 2u);
    if (!total.empty()) {
      EXPECT_NEAR(DrawnClockHours(total[0]) * 3600, r("c2_s"), 8) << total[0];
      EXPECT_NEAR(DrawnClockHours(total[1]) * 3600, r("c3_s"), 8) << total[1];
    }
  }
  Quit();
}

// Both Info views head their times with Delta T named as it is, TT - UT,
// about +69 s in the 2020s (IERS Bulletin A: TT - UT1 = 32.184 + 37 - UT1-UTC).
TEST_F(EclipseFormTest, InfoNamesDeltaTAsEtLessUt) {
  StartQuietly();
  Open();
  const struct {
    int kind, year, month, day;
  } eclipses[] = {{1, 2027, 8, 2}, {0, 2025, 3, 14}};
  for (const auto& e : eclipses) {
    Year(e.year);
    const int row = RowOf(e.kind, e.year, e.month, e.day);
    ASSERT_GE(row, 0);
    SCOPED_TRACE(e.kind);
    DrawnTexts drawn;
    ChooseRow(row);
    ChooseView(1);
    std::string shown;
    for (const auto& d : drawn.draws()) {
      const std::string text = plat::U32ToUtf8(d.text);
      if (text.find("UT=") != std::string::npos || text.find("ET=") != std::string::npos) shown = text;
    }
    ASSERT_EQ(shown.rfind("(ET-UT=", 0), 0u) << shown;
    EXPECT_NEAR(std::atof(shown.c_str() + 7), 69.5, 1.5) << shown;
    Press(kCtlEclipseToList);
  }
  Quit();
}

TEST(DeltaTTextTest, SignAndMilliseconds) {
  const struct {
    double deltaT;
    const char* text;
  } cases[] = {{69.137, "(ET-UT=69.137s)"}, {-0.5, "(ET-UT=-0.500s)"},
               {0.0004, "(ET-UT=0.000s)"}, {-2.9996, "(ET-UT=-3.000s)"}};
  for (const auto& c : cases) {
    char text[32];
    DeltaTText(text, sizeof text, c.deltaT);
    EXPECT_STREQ(text, c.text) << c.deltaT;
  }
}

// The lunar eclipse of 14 March 2006 selected in the list: the grey band of
// the map where the Moon is down stops above the "Best place" line, whose
// row shows the form's background beside its texts at both sizes.
TEST_F(EclipseFormTest, BestPlaceLineStandsClearOfTheMoonDownBand) {
  struct Size {
    int width, height, dpi;
  };
  for (const Size size : {Size{240, 320, 96}, Size{480, 640, 192}}) {
    SCOPED_TRACE(size.width);
    StartSized(size.width, size.height, size.dpi);
    Open();
    Year(2006);
    const int row = RowOf(0, 2006, 3, 14);
    ASSERT_GE(row, 0);
    DrawnTexts drawn;
    ChooseRow(row);
    const plat::TextDraw* best = nullptr;
    for (const auto& d : drawn.draws())
      if (plat::U32ToUtf8(d.text) == "Best place") best = &d;
    ASSERT_NE(best, nullptr);
    int right = best->ink.right;
    // The line's other texts (the place) share its row.
    for (const auto& d : drawn.draws())
      if (d.ink.bottom > best->ink.top && d.ink.top < best->ink.top + best->lineHeight && d.ink.right < size.width)
        right = std::max(right, d.ink.right);
    const plat::Surface& screen = plat::Screen();
    const plat::Pixel background = plat::ToPixel(GetBackColor());
    int marked = 0;
    for (int y = best->ink.top; y < best->ink.bottom; ++y)
      for (int x = right + 1; x < size.width; ++x) marked += screen.line(y)[x] != background;
    EXPECT_EQ(marked, 0);
    Shot("list_2006_lunar_" + std::to_string(size.width) + ".png");
    Quit();
  }
}

namespace {

// Seconds from 0 h UT of a row's date to the instant a drawn "HH:MM UT" names,
// taken on the day (before, on or after the date) that lies nearest to `near`.
double DrawnMinuteSeconds(const std::string& text, double near) {
  int h = -1, m = -1;
  if (std::sscanf(text.c_str(), "%d:%d UT", &h, &m) != 2) return 1e9;
  double best = 1e9;
  for (int day : {-1, 0, 1}) {
    const double s = day * 86400.0 + h * 3600.0 + m * 60.0;
    if (std::fabs(s - near) < std::fabs(best - near)) best = s;
  }
  return best;
}

}  // namespace

// Every lunar eclipse of 2026-2030 as an observer reads it on the form: the
// list's rows (date and type) and the Info view's contact lines, against
// astronomy-engine (tests/reference/lunar_eclipses_2026_2030.csv: its kinds,
// and the contacts where the Moon's limb meets Danjon's shadow computed from
// its positions). Each line shows the minute of its contact (seconds cut),
// so the reference lies within 30 s of that minute; the lines' seconds
// (LunarInfoLines) within 30 s. The list holds the penumbral eclipse of
// 2027-07-18 (magnitude 0.002) and no eclipse the reference lacks.
TEST_F(EclipseFormTest, LunarEclipsesOf2026To2030AsTheFormShowsThem) {
  StartQuietly();
  Open();
  const ReferenceTable table("lunar_eclipses_2026_2030.csv");
  ASSERT_EQ(table.size(), 12u);
  std::map<std::string, std::string> listed;  // "2027/07/18" -> "Penumbral"
  for (int year = 2026; year <= 2030; ++year) {
    DrawnTexts drawn;
    Year(year);
    const auto& d = drawn.draws();
    for (size_t i = 0; i + 1 < d.size(); ++i) {
      const std::string text = plat::U32ToUtf8(d[i].text);
      if (text.size() == 15 && text.compare(10, 5, " Moon") == 0 && text.compare(0, 4, std::to_string(year)) == 0)
        listed[text.substr(0, 10)] = plat::U32ToUtf8(d[i + 1].text);
    }
  }
  for (const auto& [date, type] : listed) {
    bool known = false;
    for (const ReferenceTable::Row& r : table) {
      std::string d = r.text("date");
      std::replace(d.begin(), d.end(), '-', '/');
      known |= d == date;
    }
    EXPECT_TRUE(known) << date << " " << type << " is listed";
  }
  const struct {
    const char* label;
    const char* column;
  } lines[] = {{"Penumbra Start", "danjon_p1"}, {"Umbra Start", "danjon_u1"}, {"Total start", "danjon_u2"},
               {"Greatest", "peak_s"},          {"Total End", "danjon_u3"},  {"Umbra End", "danjon_u4"},
               {"Penumbra End", "danjon_p4"}};
  for (const ReferenceTable::Row& ref : table) {
    std::string date = ref.text("date");
    SCOPED_TRACE(date);
    std::replace(date.begin(), date.end(), '-', '/');
    std::string kind = ref.text("kind");
    kind[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(kind[0])));
    ASSERT_EQ(listed.count(date), 1u) << "not listed";
    EXPECT_EQ(listed[date], kind);
    int y = 0, m = 0, dd = 0;
    ASSERT_EQ(std::sscanf(ref.text("date").c_str(), "%d-%d-%d", &y, &m, &dd), 3);
    Year(y);
    const int row = RowOf(0, y, m, dd);
    ASSERT_GE(row, 0);
    DrawnTexts drawn;
    ChooseRow(row);
    ChooseView(1);
    const EclipseRecord& record = EclipseFormList.records[row];
    LunarInfoLine computed[7];
    LunarInfoLines(record, LunarContactsOf(record), computed);
    for (int i = 0; i < 7; ++i) {
      SCOPED_TRACE(lines[i].label);
      const std::string cell = ref.text(lines[i].column);
      // The line's time: the first "HH:MM UT" drawn after its label.
      const std::vector<std::string> after = DrawnTextsAfter(drawn, lines[i].label, 3);
      std::string time;
      for (const std::string& t : after)
        if (time.empty() && t.find(" UT") != std::string::npos) time = t;
      ASSERT_EQ(after.empty(), cell.empty()) << "drawn when the phase occurs";
      EXPECT_EQ(computed[i].shown, !cell.empty());
      if (cell.empty()) continue;
      ASSERT_FALSE(time.empty());
      const double reference = std::atof(cell.c_str());
      const double shown = DrawnMinuteSeconds(time, reference);
      // The greatest line is the refined greatest eclipse, within 20 s of
      // astronomy-engine's peak. Where the Moon reaches less than 0.01 of
      // its diameter into a shadow (2027-07-18: 0.002) its contacts lie
      // where the limb runs almost along the edge: 0.5" moves them by half
      // a minute, and 90 s is allowed.
      const double depth = (i == 0 || i == 6) ? ref("pen_mag") : (i == 1 || i == 5) ? ref("umb_mag") : 1.0;
      const double slack = i == 3 ? 20.0 : depth < 0.01 ? 90.0 : 30.0;
      EXPECT_GE(reference - shown, -slack) << time << " for " << reference;
      EXPECT_LT(reference - shown, 60.0 + slack) << time << " for " << reference;
      if (i == 3) continue;
      const double seconds = (DateToJD(computed[i].year, computed[i].month, computed[i].day) - DateToJD(y, m, dd)) *
                                 86400.0 +
                             computed[i].hour * 3600.0 + computed[i].minute * 60.0 + computed[i].second;
      EXPECT_NEAR(seconds, reference, slack);
    }
    Press(kCtlEclipseToList);
  }
  Quit();
}

// The magnitudes of every lunar eclipse of 2025-2030 on the Info view,
// against both magnitudes by Danjon's shadow (astronomy-engine;
// lunar_eclipse_magnitudes_2025_2030.csv):
// each shown to two decimals, rounded once. Where the reference lies more
// than 0.003 from a half of the last digit the text is the reference's own
// rounding (2025-09-07: 1.362 shows 1.36, never 1.37); nearer, the model's
// difference may tip it, and it lies within 0.008. A negative umbral
// magnitude is a dash.
TEST_F(EclipseFormTest, LunarMagnitudesRoundOnceAgainstDanjonsShadow) {
  StartQuietly();
  Open();
  const ReferenceTable table("lunar_eclipse_magnitudes_2025_2030.csv");
  ASSERT_EQ(table.size(), 14u);
  const auto expectShown = [](const std::string& shown, double reference) {
    char rounded[16];
    std::snprintf(rounded, sizeof rounded, "%.2f", std::floor(reference * 100 + 0.5) / 100);
    const double beyond = std::fabs(reference * 100 - std::floor(reference * 100) - 0.5);
    if (beyond > 0.3)
      EXPECT_EQ(shown, rounded) << reference;
    else
      EXPECT_NEAR(std::atof(shown.c_str()), reference, 0.008) << shown;
  };
  int compared = 0;
  for (const ReferenceTable::Row& ref : table) {
    SCOPED_TRACE(ref.text("date"));
    int y = 0, m = 0, d = 0;
    ASSERT_EQ(std::sscanf(ref.text("date").c_str(), "%d-%d-%d", &y, &m, &d), 3);
    Year(y);
    const int row = RowOf(0, y, m, d);
    // The faintest penumbral eclipse (2027-07-18, 0.002) is listed too.
    ASSERT_GE(row, 0) << "not listed";
    DrawnTexts drawn;
    ChooseRow(row);
    ChooseView(1);
    const std::vector<std::string> penumbral = DrawnTextsAfter(drawn, "Penumbral Magnitude", 1);
    const std::vector<std::string> umbral = DrawnTextsAfter(drawn, "Umbral Magnitude", 1);
    ASSERT_EQ(penumbral.size(), 1u);
    ASSERT_EQ(umbral.size(), 1u);
    expectShown(penumbral[0], ref("pen_mag"));
    if (ref("umb_mag") < 0)
      EXPECT_EQ(umbral[0], "-");
    else
      expectShown(umbral[0], ref("umb_mag"));
    ++compared;
  }
  EXPECT_EQ(compared, 14);
}

// Night mode switched on over the form reopens it: it comes back on the view
// and the eclipse it showed, its screen the same as that view drawn afresh at
// night, at both sizes.
TEST_F(EclipseFormTest, NightSwitchKeepsTheViewAndTheEclipse) {
  struct Case {
    const char* name;
    int view, kind, year, month, day;
  };
  const Case cases[] = {{"Map of a total eclipse", kEclipseViewMap, 1, 2006, 3, 29},
                        {"Info of a lunar eclipse", kEclipseViewInfo, 0, 2006, 9, 7},
                        {"List, a later row", kEclipseViewList, 1, 2007, 3, 19}};
  const auto level = [](int night) {
    Preferences.NightMode = night;
    ApplyNightColors(night);
  };
  const auto show = [this](const Case& c) {
    Open();
    ChooseRow(RowOf(c.kind, c.year, c.month, c.day));
    if (c.view != kEclipseViewList) ChooseView(c.view);
  };
  for (const ScreenSize& size : kBothSizes) {
    for (const Case& c : cases) {
      const std::string tag = std::string(c.name) + " " + std::to_string(size.width);
      SCOPED_TRACE(tag);
      StartSized(size.width, size.height, size.dpi);
      level(1);
      show(c);
      const int row = EclipseFormState.rememberedRow;
      ASSERT_GT(row, 0);
      const std::string name = "night_switch_" + std::to_string(c.view) + "_" + std::to_string(size.width);
      const plat::Surface fresh = Screen(name + "_fresh.png");
      level(0);
      Quit();

      StartSized(size.width, size.height, size.dpi);
      show(c);
      Command(kCmdNightMode);
      bool switched = false;
      Settle([&] {
        const plat::WindowId box = plat::GetActiveWindow();
        if (switched || !plat::IsDialog(box) || !plat::GetDialogItem(box, kCtlNightModeDark)) return;
        switched = true;
        const plat::Rect r = plat::GetWindowRect(plat::GetDialogItem(box, kCtlNightModeDark));
        harness_->input().Tap((r.left + r.right) / 2, (r.top + r.bottom) / 2);
        harness_->input().Key(plat::key::kEscape);  // closes the box, the level kept
      });
      ASSERT_TRUE(switched);
      ASSERT_EQ(Preferences.NightMode, 1);
      ASSERT_EQ(GetCurrentFormId(), kFormEclipseAssistant);
      EXPECT_EQ(EclipseFormState.view, c.view);
      EXPECT_EQ(EclipseFormState.rememberedRow, row);
      SetActiveForm(OpenFormWindow);
      EXPECT_EQ(GetListSelection(kCtlEclipseList), row);
      EXPECT_EQ(GetListSelection(kCtlEclipseViewList), c.view);
      const plat::Surface switchedScreen = Screen(name + "_switched.png");
      ASSERT_EQ(switchedScreen.width(), fresh.width());
      int differing = 0;
      for (int y = 0; y < fresh.height(); ++y)
        for (int x = 0; x < fresh.width(); ++x) differing += switchedScreen.get(x, y) != fresh.get(x, y);
      EXPECT_EQ(differing, 0);
      level(0);
      Quit();
    }
  }
  SetBitmapFolder("");
}
