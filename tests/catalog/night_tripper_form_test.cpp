// Form 1800 "NightTripper" in the running program, on the fixture's object
// files: the rows and their filter and sorts, the panel by list code (Messier,
// bodies, meteor showers), the chart's below-horizon question, the GoTo
// against a fake mount, the short-screen layout, Del, the trash and the
// buttons that lead to other forms.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "catalog/catalog_lookup.h"
#include "catalog/list_manager_form.h"
#include "catalog/named_lists.h"
#include "catalog/object_pictures.h"
#include "catalog/object_tables.h"
#include "catalog/night_tripper_form.h"
#include "catalog/object_record_codec.h"
#include "catalog/selected_object.h"
#include "catalog/selection_list.h"
#include "compute/altaz.h"
#include "compute/sidereal.h"
#include "platform/backend.h"
#include "platform/dialog.h"
#include "platform/msgbox.h"
#include "platform/system.h"
#include "platform/window.h"
#include "records/preferences.h"
#include "records/selection_criteria.h"
#include "resources/ids.h"
#include "resources/night_tripper_template.h"
#include "shell/color_scheme.h"
#include "shell/control_blocks.h"
#include "shell/fields.h"
#include "shell/form_state.h"
#include "shell/forms.h"
#include "shell/popups.h"
#include "tests/catalog/deepsky_fixture.h"
#include "tests/support/fake_mount.h"
#include "tests/support/observer_site.h"
#include "tests/support/drawn_texts.h"
#include "tests/support/program_fixture.h"
#include "tests/support/reference_table.h"
#include "tests/support/screen_pixels.h"
#include "tests/support/device_clock.h"
#include "tests/support/screen_cases.h"

namespace fs = std::filesystem;

namespace {

constexpr int kTripGalaxyRow = 4;

class NightTripperForm : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    const fs::path program = home_ / "program";
    ASSERT_EQ(BuildObjectFixture(program.string()), "");
    fs::create_directories(program / "img");
    for (const char* name : {"M1.jpg", "M31.jpg"})
      fs::copy_file(std::string(ORV_SOURCE_DIR) + "/tests/app/data/obslog_shot.jpg", program / "img" / name);
    ResetObjectCatalogs(program.string());
  }
  void TearDown() override {
    Preferences.NightMode = 0;
    ApplyNightColors(0);
    ClearNamedLists();
    ProgramTest::TearDown();
  }

  // The criteria's date: 26 March 2007 at the hour given, local time.
  static void SetListTime(int hour) {
    SelectionCriteria.Year = 2007;
    SelectionCriteria.Month = 3;
    SelectionCriteria.Day = 26;
    SelectionCriteria.Hour = static_cast<int16_t>(hour);
    SelectionCriteria.Minute = 0;
  }
  // An empty list of 150 entries.
  static void EmptyList() {
    Preferences.MaxSelectedItems = 3;
    ASSERT_EQ(AllocSelectionList(), 1);
    SelectionList.shownCount = 0;
    SelectionList.entryCount = 0;
    SelectionList.classFilter = 0;
    SelectionList.currentRow = -1;
    SelectionFillLimit = MaxSelectedCount();
  }
  // Appends an entry as the list build does.
  static void Add(const ObjectRecord& rec, int listCode, int index, const char* name = nullptr) {
    SelectionListRecord& l = SelectionList;
    if (l.shownCount < 0) l.shownCount = 0;
    ASSERT_EQ(AddSelectionEntry(index, listCode, l.entries.data(), rec), 1) << index;
    if (name) l.entries[size_t(l.shownCount)].SetName(name);
    l.entryCount = ++l.shownCount;
  }
  static int AddMessier() {
    int n = 0;
    for (int i = 0; i < 110; ++i) {
      ObjectRecord rec{};
      // The fixture holds a few of them; the others read as no object.
      if (!GetMessierObject(i, &rec) || rec.Catalog == 0) continue;
      Add(rec, kListMessier, i);
      ++n;
    }
    return n;
  }
  static void AddBody(int body) {
    ObjectRecord rec{};
    rec.Catalog = kCatPlanet;
    rec.Number = body;
    rec.Type = 27;
    rec.Magnitude = 1;
    Add(rec, kListBody, body);
  }
  static void AddMeteorShower(int row) {
    ObjectRecord rec{};
    rec.Catalog = kCatMeteorShower;
    rec.Number = row;
    rec.Type = 29;
    rec.Ra = static_cast<float>(MeteorShowerTable[row].RadiantRa100 / 100.0);
    rec.Dec = MeteorShowerTable[row].RadiantDec;
    rec.Magnitude = 3;
    char name[15];
    std::snprintf(name, sizeof name, "%.14s", MeteorShowerTable[row].Name);
    Add(rec, kListMeteorShower, row, name);
  }
  // A memo object on the meridian at the list's time, at that altitude.
  static void AddAtAltitude(const char* name, int number, double altitude) {
    const double lst = LocalSiderealTime(SelectionCriteria.Year, SelectionCriteria.Month, SelectionCriteria.Day,
                                         SelectionCriteria.Hour, SelectionCriteria.Minute, 0,
                                         ObserverSite.Longitude, ObserverSite.GmtOffset);
    ObjectRecord rec{};
    rec.Number = number;
    rec.Type = 3;
    rec.Ra = static_cast<float>(lst);
    rec.Dec = static_cast<float>(ObserverSite.Latitude - 90.0 + altitude);
    rec.Magnitude = 6;
    Add(rec, kListMemo, number, name);
  }

  // Starts the program, lets fill() make the list and opens form 1800.
  template <typename Fill>
  void OpenWith(Fill fill, plat::HarnessOptions options = {}, int night = 0) {
    StartQuietly(options);
    ASSERT_FALSE(HasFatalFailure());
    Preferences.NightMode = night;
    ApplyNightColors(night);
    EmptyList();
    SetListTime(21);
    fill();
    ASSERT_FALSE(HasFatalFailure());
    GotoForm(kFormNightTripper);
    ASSERT_TRUE(RunUntilForm(kFormNightTripper));
    Settle();
    info_->clear();
  }
  bool Shown(int id) const { return plat::IsWindowVisible(Control(id)); }
  std::string Field(int id) const {
    char text[64] = "";
    ::GetField(id, text, sizeof text);
    return text;
  }
  // A row chosen in the list, as a tap on it reports it.
  void ChooseRow(int row) {
    SelectListRow(Control(kCtlTripList), row);
    plat::PostMessage(OpenFormWindow, plat::msg::kCommand, plat::MakeCommandParam(kCtlTripList));
    Settle();
  }
  void ChooseFilter(int row) {
    SelectListRow(Control(kCtlTripFilterList), row);
    plat::PostMessage(OpenFormWindow, plat::msg::kCommand, plat::MakeCommandParam(kCtlTripFilter, kCtlTripFilterList));
    Settle();
  }
  int Rows() const { return GetListRowCount(Control(kCtlTripList)); }
  const SelectionEntry& ShownEntry(int row) const { return *SelectionList.shownEntries[size_t(row)]; }
  int RowOfName(const char* name) const {
    for (int row = 0; row < SelectionList.shownCount; ++row)
      if (std::strcmp(ShownEntry(row).Name(), name) == 0) return row;
    return -1;
  }
  std::string Shot(const std::string& name) const {
    const fs::path dir = fs::path(ORV_BUILD_DIR) / "screenshots" / "night_tripper";
    fs::create_directories(dir);
    const std::string path = (dir / name).string();
    EXPECT_TRUE(harness_->SaveScreenshot(path)) << path;
    return path;
  }
  static int MeteorShowerRow(bool fixedPeak) {
    for (int i = 0; i < kMeteorShowers; ++i)
      if ((MeteorShowerTable[i].PeakDay >= 1) == fixedPeak) return i;
    return -1;
  }
};

// The RA and Dec rows are named by the Correction setting, for a catalogue
// object and for a body alike.
TEST_F(NightTripperForm, PlaceRowsSayWhosePlaceTheyAre) {
  const struct {
    int correction;
    const char *ra, *dec;
  } cases[] = {{kGeocentric, "Geo RA", "Geo Dec"},
               {kGeocentricRefract, "Geo RA", "Geo Dec"},
               {kTopocentric, "Top RA", "Top Dec"},
               {kTopocentricRefract, "Top RA", "Top Dec"}};
  OpenWith([&] {
    AddBody(5);
    AddMessier();
  });
  int jupiter = -1;
  for (int row = 0; row < SelectionList.shownCount; ++row)
    if (ShownEntry(row).ListCodeValue() == kListBody) jupiter = row;
  ASSERT_GE(jupiter, 0);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.correction);
    Preferences.Correction = c.correction;
    for (const int row : {RowOfName("M1"), jupiter}) {
      ASSERT_GE(row, 0);
      ChooseRow(row);
      EXPECT_EQ(Field(kCtlTripRaLabel), c.ra) << row;
      EXPECT_EQ(Field(kCtlTripDecLabel), c.dec) << row;
    }
  }
}

// The Messier list: the class popup's rows in display order, M1's panel, the
// galaxy filter and "All" again, then the sorts.
TEST_F(NightTripperForm, MessierListFilterAndSorts) {
  int messier = 0;
  OpenWith([&] {
    AddBody(5);
    messier = AddMessier();
  });
  ASSERT_GT(messier, 3);
  EXPECT_EQ(Title(), "NightTripper");
  const plat::WindowId filter = Control(kCtlTripFilterList);
  const char* rows[] = {"All", "Star", "Cluster", "Double Star", "Galaxy", "Nebula", "Planet"};
  ASSERT_EQ(GetListRowCount(filter), 7);
  for (int r = 0; r < 7; ++r) EXPECT_EQ(NarrowText(plat::ListViewText(filter, r)), rows[r]) << r;
  const int all = messier + 1;
  EXPECT_EQ(Rows(), all);

  const int m1 = RowOfName("M1");
  ASSERT_GE(m1, 0);
  ChooseRow(m1);
  EXPECT_EQ(Field(kCtlTripName), "M1");
  EXPECT_EQ(TripperPanel.picture, 3000);
  EXPECT_TRUE(Shown(kCtlTripPicture));  // img/M1.jpg
  EXPECT_NE(Field(kCtlTripRa), "");
  EXPECT_NE(Field(kCtlTripConstellation), "");
  EXPECT_EQ(Field(kCtlTripType), ObjectTypeTable[TripperPanel.record.Type].Code);
  EXPECT_EQ(Field(kCtlTripMagLabel), "Mag");
  EXPECT_EQ(SelectionList.currentRow, m1);
  // The rows of the position stand after their names, on their rows; the
  // RA and Dec say whose place they are (the start value: the Earth's
  // centre's).
  const struct {
    int label, value;
    const char* name;
  } positionRows[] = {{kCtlTripRaLabel, kCtlTripRa, "Geo RA"},
                      {kCtlTripDecLabel, kCtlTripDec, "Geo Dec"},
                      {kCtlTripAltLabel, kCtlTripAlt, "Alt"},
                      {kCtlTripAzLabel, kCtlTripAz, "Az"}};
  for (const auto& r : positionRows) {
    EXPECT_EQ(Field(r.label), r.name);
    EXPECT_TRUE(Shown(r.label)) << r.name;
    const plat::Rect l = plat::GetWindowRect(Control(r.label)), v = plat::GetWindowRect(Control(r.value));
    EXPECT_EQ(l.top, v.top) << r.name;
    EXPECT_LE(l.right, v.left + 1) << r.name;  // a frame's pixel may touch
  }
  // M1's J2000.0 place, 5h34.5m +22.0 deg, moved to 2007 by precession.
  EXPECT_NEAR(TripperPanel.ra, 5.575, 0.01);
  EXPECT_NEAR(TripperPanel.dec, 22.02, 0.05);

  ChooseFilter(kTripGalaxyRow);
  EXPECT_EQ(SelectionList.classFilter, kTripGalaxyRow);
  ASSERT_GT(Rows(), 0);
  EXPECT_LT(Rows(), all);
  for (int row = 0; row < Rows(); ++row)
    EXPECT_EQ(ObjectTypeClass(ShownEntry(row).TypeIndex()), 6) << ShownEntry(row).Name();
  // The panel follows the list's row; the picture button only with a picture file.
  const int shownRow = GetListSelection(kCtlTripList);
  ASSERT_GE(shownRow, 0);
  EXPECT_EQ(SelectionList.currentRow, shownRow);
  EXPECT_EQ(Field(kCtlTripName), ShownEntry(shownRow).Name());
  EXPECT_EQ(Shown(kCtlTripPicture), std::string(ShownEntry(shownRow).Name()) == "M31");
  ChooseFilter(0);
  EXPECT_EQ(Rows(), all);

  // Down and Up step through the rows; a tapped field explains itself.
  ChooseRow(0);
  harness_->input().Key(40);
  Settle();
  EXPECT_EQ(GetListSelection(kCtlTripList), 1);
  EXPECT_EQ(Field(kCtlTripName), ShownEntry(1).Name());
  harness_->input().Key(38);
  Settle();
  EXPECT_EQ(GetListSelection(kCtlTripList), 0);
  info_->clear();
  Tap(kCtlTripType);
  EXPECT_TRUE(Said("The current object is a"));

  Tap(kCtlTripSortMag);
  for (int row = 1; row < Rows(); ++row)
    EXPECT_LE(ShownEntry(row - 1).Magnitude10(), ShownEntry(row).Magnitude10()) << row;
  Tap(kCtlTripSortName);
  EXPECT_EQ(ShownEntry(0).ListCodeValue(), kListBody);  // bodies first
  EXPECT_STREQ(ShownEntry(1).Name(), "M1");
  EXPECT_EQ(Quit(), 0);
}

// A sort while the filter shows no row sorts the list all the same: its rows
// come sorted when "All" shows them again.
TEST_F(NightTripperForm, ASortBehindAFilterThatShowsNothingSortsTheList) {
  OpenWith([&] {
    AddBody(5);
    AddMessier();
  });
  const int all = Rows();
  int empty = 0;
  for (int f = 1; f < 7 && !empty; ++f) {
    ChooseFilter(f);
    if (Rows() == 0) empty = f;
  }
  ASSERT_GT(empty, 0) << "no filter row that shows none of the Messier list and Jupiter";
  Tap(kCtlTripSortMag);
  ChooseFilter(0);
  ASSERT_EQ(Rows(), all);
  for (int row = 1; row < Rows(); ++row)
    EXPECT_LE(ShownEntry(row - 1).Magnitude10(), ShownEntry(row).Magnitude10()) << row;
  ChooseFilter(empty);
  Tap(kCtlTripSortName);
  ChooseFilter(0);
  EXPECT_EQ(ShownEntry(0).ListCodeValue(), kListBody);  // bodies first
  EXPECT_STREQ(ShownEntry(1).Name(), "M1");
  EXPECT_EQ(Quit(), 0);
}

// Down and Up step the list's row, a row a press and, held, at the one
// held-key pace: the first repeat at the 46th read of the key (450 ms, a
// read every 10 ms of the program's clock), then one every 100 ms, 11 reads
// (a step's tick is read again as the next wait begins), none past either
// end (they stepped at the keyboard's own repeat rate, once for a headless
// hold). Each row's name shows in the panel while the key is down.
TEST_F(NightTripperForm, HeldKeysStepTheRowAtTheRepeatPace) {
  OpenWith([] {
    for (int i = 0; i < 6; ++i) AddAtAltitude(("ROW " + std::to_string(i)).c_str(), 900 + i, 30 + 5 * i);
  });
  ASSERT_EQ(Rows(), 6);
  const struct {
    int key, from, reads, to;
  } cases[] = {{40, 0, 0, 1}, {40, 0, 45, 1}, {40, 0, 46, 2}, {40, 0, 57, 3}, {38, 5, 57, 2}, {40, 3, 95, 5}};
  for (const auto& c : cases) {
    ChooseRow(c.from);
    ASSERT_EQ(GetListSelection(kCtlTripList), c.from);
    DrawnTexts drawn;
    const std::string what = HoldKey(c.key, c.reads) + " from " + std::to_string(c.from);
    EXPECT_EQ(GetListSelection(kCtlTripList), c.to) << what;
    EXPECT_EQ(Field(kCtlTripName), ShownEntry(c.to).Name()) << what;
    std::vector<std::string> expected;
    for (int row = c.from; row != c.to;) {
      row += c.to > c.from ? 1 : -1;
      expected.push_back(ShownEntry(row).Name());
    }
    EXPECT_EQ(drawn.Over(plat::GetWindowRect(Control(kCtlTripName))), expected) << what;
  }
  EXPECT_EQ(Quit(), 0);
}

// Page keys pressed while the form is still busy with the previous one wait
// in the queue and each moves the list by the rows shown; the keyboard's own
// repeats of a page key queued meanwhile are dropped (no run-on after the
// release). The panel shows the row the mark ends on.
TEST_F(NightTripperForm, QueuedPageKeysAreEachTaken) {
  OpenWith([] {
    for (int i = 0; i < 30; ++i) AddAtAltitude(("ROW " + std::to_string(i)).c_str(), 900 + i, 30 + i);
  });
  ASSERT_EQ(Rows(), 30);
  const int page = static_cast<int>(plat::SendMessage(Control(kCtlTripList), plat::ctl::kLvGetPerPage));
  ASSERT_GT(page, 1);
  ASSERT_LT(2 * page, 29);
  constexpr int kDown = plat::key::kPageDown, kUp = plat::key::kPageUp;
  const struct {
    const char* what;
    int from;
    std::vector<std::pair<int, bool>> presses;  // key, made by the keyboard's repeat
    int to;
  } cases[] = {
      {"two Page Downs", 0, {{kDown, false}, {kDown, false}}, 2 * page},
      {"three Page Downs, past the end", 0, {{kDown, false}, {kDown, false}, {kDown, false}}, 29},
      {"Page Down then Page Up", 3, {{kDown, false}, {kUp, false}}, 3},
      {"two Page Ups from the end", 29, {{kUp, false}, {kUp, false}}, 29 - 2 * page},
      {"a Page Down and its repeats", 0, {{kDown, false}, {kDown, true}, {kDown, true}}, page},
  };
  for (const auto& c : cases) {
    ChooseRow(c.from);
    ASSERT_EQ(GetListSelection(kCtlTripList), c.from) << c.what;
    for (const auto& [key, repeat] : c.presses) {
      plat::InputEvent down;
      down.type = plat::InputEvent::KeyDown;
      down.key = key;
      down.repeat = repeat;
      plat::PushInput(down);
      if (repeat) continue;
      plat::InputEvent up = down;
      up.type = plat::InputEvent::KeyUp;
      up.repeat = false;
      plat::PushInput(up);
    }
    plat::InputEvent release;  // the repeated key's own release
    release.type = plat::InputEvent::KeyUp;
    release.key = c.presses.back().first;
    plat::PushInput(release);
    Settle();
    EXPECT_EQ(GetListSelection(kCtlTripList), c.to) << c.what;
    EXPECT_EQ(Field(kCtlTripName), ShownEntry(c.to).Name()) << c.what;
  }
  EXPECT_EQ(Quit(), 0);
}

// Bodies: no name, the body's picture, and the Sun flagged.
TEST_F(NightTripperForm, BodiesShowNoNameAndTheirPicture) {
  OpenWith([] {
    AddBody(0);
    AddBody(5);
  });
  const struct {
    const char* name;
    int picture, sun;
  } cases[] = {{"Sun", 4000, 1}, {"Jupiter", 4005, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const int row = RowOfName(c.name);
    ASSERT_GE(row, 0);
    ChooseRow(row);
    EXPECT_EQ(Field(kCtlTripName), "");
    EXPECT_EQ(TripperPanel.picture, c.picture);
    EXPECT_EQ(TripperShowsSun, c.sun);
    EXPECT_FALSE(Shown(kCtlTripPicture));  // no img/Sun.jpg nor Jupiter.jpg
    EXPECT_EQ(TripperPanel.record.Catalog, uint32_t(kCatPlanet));
    // "%d'%d": whole arc minutes and seconds of the apparent diameter.
    EXPECT_NE(Field(kCtlTripSize).find('\''), std::string::npos);
  }
  EXPECT_EQ(Quit(), 0);
}

// Meteor showers: Start, Max and End with their dates; "Var." without a peak.
TEST_F(NightTripperForm, MeteorShowerDates) {
  const int fixed = MeteorShowerRow(true), variable = MeteorShowerRow(false);
  ASSERT_GE(fixed, 0);
  ASSERT_GE(variable, 0);
  OpenWith([&] {
    AddMeteorShower(fixed);
    AddMeteorShower(variable);
    AddMessier();
  });
  static const char* const kMonthNames[] = {"", "Jan", "Fev", "Mar", "Apr", "May", "Jun",
                                            "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  auto dayMonth = [](int day, int month) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d-%s", day, kMonthNames[month]);
    return std::string(text);
  };
  for (int shower : {fixed, variable}) {
    const MeteorShower& m = MeteorShowerTable[shower];
    SCOPED_TRACE(m.Name);
    char name[15];
    std::snprintf(name, sizeof name, "%.14s", m.Name);
    ChooseRow(RowOfName(name));
    EXPECT_EQ(Field(kCtlTripMagLabel), "Start");
    EXPECT_EQ(Field(kCtlTripEyepieceLabel), "Max");
    EXPECT_EQ(Field(kCtlTripSizeLabel), "End");
    EXPECT_EQ(Field(kCtlTripMag), dayMonth(m.FirstDay, m.FirstMonth));
    EXPECT_EQ(Field(kCtlTripSize), dayMonth(m.LastDay, m.LastMonth));
    EXPECT_EQ(Field(kCtlTripEyepiece), m.PeakDay < 1 ? "Var." : dayMonth(m.PeakDay, m.PeakMonth));
    const double rating = m.Class == 1 ? 3.0 : m.Class == 3 ? 1.5 : m.Class == 4 ? 1.0 : 2.0;
    EXPECT_EQ(TripperPanel.rating, rating);
  }
  // Another object puts the labels back.
  ChooseRow(RowOfName("M1"));
  EXPECT_EQ(Field(kCtlTripMagLabel), "Mag");
  EXPECT_EQ(Field(kCtlTripEyepieceLabel), "Eyep");
  EXPECT_EQ(Field(kCtlTripSizeLabel), "Size");
  EXPECT_EQ(Quit(), 0);
}

// The chart button: below the horizon in Sky Map, Horizon View and Visible
// Sky it asks; No stays, Yes turns the chart to Whole Sky. Above the horizon,
// or in Whole Sky and Equatorial Sky, the chart opens at once.
TEST_F(NightTripperForm, ChartAsksBelowTheHorizon) {
  const struct {
    int mode;
    double altitude;
    int answer;  // 0: not asked
    int modeAfter;
    uint32_t formAfter;
  } cases[] = {
      {0, -10, plat::kIdNo, 0, kFormNightTripper}, {1, -10, plat::kIdNo, 1, kFormNightTripper},
      {0, -10, plat::kIdYes, 2, kFormSkyChart},    {2, -10, 0, 2, kFormSkyChart},
      {4, -10, 0, 4, kFormSkyChart},               {0, 30, 0, 0, kFormSkyChart},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.mode << " " << c.altitude << " " << c.answer);
    ResetProgramState();
    ResetObjectCatalogs((home_ / "program").string());
    OpenWith([&] { AddAtAltitude("Target", 1, c.altitude); });
    ASSERT_FALSE(HasFatalFailure());
    Preferences.ChartType = c.mode;
    ChooseRow(0);
    int asked = 0;
    auto previous = plat::SetMessageBoxScript([&](std::string_view text, std::string_view, uint32_t type) {
      asked += type == plat::mb::kYesNo && text.find("below horizon") != std::string_view::npos;
      return c.answer ? c.answer : plat::kIdYes;
    });
    Tap(kCtlTripChart);
    plat::SetMessageBoxScript(previous);
    EXPECT_EQ(asked, c.answer ? 1 : 0);
    EXPECT_EQ(Preferences.ChartType, c.modeAfter);
    EXPECT_EQ(GetCurrentFormId(), c.formAfter);
    if (c.formAfter == kFormSkyChart) {
      EXPECT_EQ(SelectionList.currentRow, 0);
    }
    EXPECT_EQ(Quit(), 0);
  }
}

// GoTo: refused at 1.5 degrees and for the Sun, the mount receiving nothing;
// objects go with the topocentric reduction, bodies as their topocentric
// place (Venus's parallax is under half a minute of arc).
TEST_F(NightTripperForm, GotoRefusesLowObjectsAndTheSun) {
  FakeMount mount;
  OpenWith([] {
    SetListTime(12);  // the Sun up
    AddAtAltitude("Low", 1, 1.5);
    AddAtAltitude("High", 2, 40);
    AddBody(0);
    AddBody(3);  // Venus, east of the Sun
  });
  const struct {
    const char* name;
    const char* said;  // nullptr: sent to the mount
    int mode;
  } cases[] = {{"Low", "This object is below the horizon", 0},
               {"Sun", "Sorry, GoTo to Sun is disabled.", 0},
               {"High", nullptr, 3},
               {"Venus", nullptr, -1}};
  const DeviceClockAt clock({2007, 3, 26, 12, 0, 0});  // the goto's moment: the list's time
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ChooseRow(RowOfName(c.name));
    info_->clear();
    mount.calls.clear();
    Tap(kCtlTripGoto);
    if (c.said) {
      EXPECT_TRUE(Said(c.said));
      EXPECT_EQ(mount.Count("ScopeGoto"), 0);
    } else {
      const auto calls = mount.Named("ScopeGoto");
      ASSERT_EQ(calls.size(), 1u);
      EXPECT_EQ(calls[0].mode, c.mode);
      const bool body = c.mode < 0;
      EXPECT_NEAR(calls[0].a, TripperPanel.record.Ra, body ? 1.0 / 900 : 1e-6);
      EXPECT_NEAR(calls[0].b, TripperPanel.record.Dec, body ? 1.0 / 120 : 1e-6);
    }
  }
  EXPECT_EQ(Quit(), 0);
}

// The panel's place against PyEphem (ephem 4.1, pressure 0, epoch of date):
// Paris (48.85 N, 2.35 E, UT+1), 10 March 2026 at 21:00, geocentric places
// without refraction. Stars are memo lines of their J2000.0 place; Jupiter is
// computed. Altitude at transit: PyEphem's altitude at its transit, rounded.
TEST_F(NightTripperForm, PanelPlaceAgainstPyEphem) {
  const struct {
    const char* name;
    double ra2000, dec2000;  // memo stars; a body when ra2000 < 0
    double ra, dec, alt, az;
    int transitAlt;
  } cases[] = {
      {"Vega", 18.615649, 38.783692, 18.63019, 38.8003, -1.7692, 8.8693, 80},
      {"Sirius", 6.752481, -16.716116, 6.77223, -16.7462, 23.8865, 189.7173, 24},
      {"Arcturus", 14.261021, 19.182409, 14.28191, 19.0563, 5.8554, 67.5782, 60},
      {"Capella", 5.278155, 45.997991, 5.31057, 46.0296, 68.8617, 274.1991, 87},
      {"Jupiter", -1, 0, 7.09451, 22.9367, 63.8493, 189.3099, 0},
  };
  OpenWith([&] {
    PlaceObserverSite(48.85, 2.35, 60);  // Paris
    Preferences.Correction = 0;
    SelectionCriteria.Year = 2026;
    SelectionCriteria.Month = 3;
    SelectionCriteria.Day = 10;
    SelectionCriteria.Hour = 21;
    for (int i = 0; i < 4; ++i) {
      ObjectRecord rec{};
      rec.Number = 100 + i;
      rec.Type = 30;
      rec.Ra = static_cast<float>(cases[i].ra2000);
      rec.Dec = static_cast<float>(cases[i].dec2000);
      rec.Magnitude = 1;
      Add(rec, kListMemo, 100 + i, cases[i].name);
    }
    AddBody(5);
  });
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ChooseRow(RowOfName(c.name));
    ASSERT_GE(CurrentTripperEntry, 0);
    EXPECT_NEAR(TripperPanel.ra, c.ra, 1.0 / 3600);  // 1 s of time
    EXPECT_NEAR(TripperPanel.dec, c.dec, 1.0 / 120);  // 0.5'
    EXPECT_NEAR(TripperPanel.altitude, c.alt, 1.0 / 60);
    EXPECT_NEAR(TripperPanel.azimuth, c.az, 1.0 / 60);
    if (c.ra2000 >= 0) {
      EXPECT_EQ(Field(kCtlTripTransit), std::to_string(c.transitAlt) + "\xb0");
    } else {
      EXPECT_EQ(Field(kCtlTripSize), "0'41");  // PyEphem: 41.49"
    }
  }
  EXPECT_EQ(Quit(), 0);
}

// The Moon's "Alt at Transit" against PyEphem (tests/reference/
// night_tripper_moon.csv): its topocentric altitude at the date's transit,
// not the altitude of the list time's geocentric place carried to the
// meridian (New York, 16 December 2026: 44 for 47.6 degrees). Whole degrees,
// rounded.
TEST_F(NightTripperForm, MoonAltitudeAtTransitAgainstPyEphem) {
  for (const ReferenceTable::Row& r : ReferenceTable("night_tripper_moon.csv")) {
    SCOPED_TRACE(r.text("site"));
    OpenWith([&] {
      PlaceObserverSite(r("lat"), r("lon_east"), int(r("offset")));
      Preferences.Correction = 0;
      SelectionCriteria.Year = int16_t(r("year"));
      SelectionCriteria.Month = int16_t(r("month"));
      SelectionCriteria.Day = int16_t(r("day"));
      SelectionCriteria.Hour = int16_t(r("hour"));
      SelectionCriteria.Minute = int16_t(r("minute"));
      AddBody(1);
    });
    ChooseRow(0);
    ASSERT_GE(CurrentTripperEntry, 0);
    int shown = -100;
    ASSERT_EQ(std::sscanf(Field(kCtlTripTransit).c_str(), "%d", &shown), 1) << Field(kCtlTripTransit);
    EXPECT_NEAR(shown, r("alt_at_transit"), 0.6) << Field(kCtlTripTransit) << " transit " << TripperPanel.transit;
    EXPECT_EQ(Quit(), 0);
  }
}

// Entries the loader, a memo or the build can hand over that point nowhere:
// each row draws and shows a panel. A place that is no number leaves the
// place fields empty; a named-list entry the object file lacks, and a
// planet-class object of the user's catalogue (body code, record index 0 or
// 12), show the entry's own place and name (not the Sun's, not 0h 0 deg).
TEST_F(NightTripperForm, OddEntriesShowSanePanels) {
  struct Odd {
    const char* name;
    int listCode, index, catalog, type;
    float ra, dec;
  };
  static const Odd odd[] = {
      {"NoPlace", kListMemo, 7, 0, 3, std::nanf(""), std::nanf("")},
      {"FarMessier", kListMessier, 200, kCatMessier, 3, 1, 1},
      {"LostComet", kListComet, 5000, kCatComet, 13, 3, 10},
      {"UserPlanet", kListBody, 0, kCatUser, 27, 6, 20},
      {"NotABody", kListBody, 12, kCatUser, 27, 12, 30},
      {"FarShower", kListMeteorShower, 99, kCatMeteorShower, 29, 4, 40},
      {"BadType", kListUser, 3, kCatNgc, 200, 5, 50},
  };
  OpenWith([] {
    AddMessier();
    SelectionListRecord& l = SelectionList;
    for (const Odd& o : odd) {
      ObjectRecord rec{};
      rec.Catalog = static_cast<uint32_t>(o.catalog);
      rec.Number = 9000 + o.index;
      rec.Type = 3;
      rec.Ra = o.ra;
      rec.Dec = o.dec;
      Add(rec, o.listCode, o.index, o.name);
      SelectionEntry& e = l.entries[size_t(l.entryCount - 1)];
      e.SetTypeIndex(static_cast<int16_t>(o.type));
      e.SetListCode(static_cast<uint16_t>(o.listCode));
    }
  });
  for (const Odd& o : odd) {
    SCOPED_TRACE(o.name);
    const int row = RowOfName(o.name);
    ASSERT_GE(row, 0);
    ChooseRow(row);
    EXPECT_EQ(CurrentTripperEntry, ShownSelectionEntry(row));
    EXPECT_EQ(TripperShowsSun, 0);
    if (std::isnan(o.ra)) {
      for (int id : {kCtlTripRa, kCtlTripDec, kCtlTripAlt, kCtlTripAz, kCtlTripTransit})
        EXPECT_EQ(Field(id), "") << id;
      continue;
    }
    // The entry's J2000.0 place moved to 2007: within a few arc minutes.
    EXPECT_NEAR(TripperPanel.ra, o.ra, 0.02);
    EXPECT_NEAR(TripperPanel.dec, o.dec, 0.3);
    if (o.listCode != kListMessier) {
      EXPECT_EQ(Field(kCtlTripName), o.name);
    }
  }
  Shot("odd_entries.png");
  EXPECT_EQ(Quit(), 0);
}

// A long rating word ("Very easy") followed by a shorter one leaves no
// letters of the first beside the second.
TEST_F(NightTripperForm, RatingWordLeavesNoTrace) {
  int shower = 0;  // a class 2 shower: rated 2.0, "Easy"
  while (shower < kMeteorShowers && MeteorShowerTable[shower].Class != 2) ++shower;
  ASSERT_LT(shower, kMeteorShowers);
  OpenWith([&] {
    AddBody(5);
    AddMeteorShower(shower);
  });
  ChooseRow(RowOfName("Jupiter"));
  ASSERT_GE(TripperPanel.rating, 3.0);  // "Very easy"
  {
    // The wide word stands whole: nothing of it on the screen's last column.
    const plat::Rect b = plat::GetWindowRect(Control(kCtlTripRating));
    const plat::Point topLeft = plat::ScreenToClient(OpenFormWindow, {b.left, b.top});
    const plat::Rect client = plat::GetClientRect(OpenFormWindow);
    plat::DC dc = plat::GetDC(OpenFormWindow);
    const plat::Pixel back = plat::ToPixel(GetBackColor());
    int edge = 0, word = 0;
    for (int y = topLeft.y + b.height(); y < topLeft.y + b.height() + 13; ++y) {
      edge += plat::ToPixel(dc.GetPixel(client.right - 1, y)) != back;
      for (int x = topLeft.x - 30; x < client.right; ++x) word += plat::ToPixel(dc.GetPixel(x, y)) != back;
    }
    EXPECT_EQ(edge, 0);
    EXPECT_GT(word, 20);
  }
  char name[15];
  std::snprintf(name, sizeof name, "%.14s", MeteorShowerTable[shower].Name);
  ChooseRow(RowOfName(name));
  ASSERT_EQ(TripperPanel.rating, 2.0);
  const plat::Rect b = plat::GetWindowRect(Control(kCtlTripRating));
  const plat::Point topLeft = plat::ScreenToClient(OpenFormWindow, {b.left, b.top});
  const plat::Rect client = plat::GetClientRect(OpenFormWindow);
  // Right of the band the rating clears under its button, to the screen's edge.
  plat::DC dc = plat::GetDC(OpenFormWindow);
  const plat::Pixel back = plat::ToPixel(GetBackColor());
  int marked = 0;
  for (int y = topLeft.y + b.height(); y < topLeft.y + b.height() + 13; ++y)
    for (int x = topLeft.x + b.width() + 6; x < client.right; ++x)
      marked += plat::ToPixel(dc.GetPixel(x, y)) != back;
  EXPECT_EQ(marked, 0);
  EXPECT_EQ(Quit(), 0);
}

// The widest rating word, "Very difficult", stands whole beside the
// "Position" heading, neither over it nor under it, at both sizes by day and
// at night.
TEST_F(NightTripperForm, TheRatingWordStandsClearOfThePositionHeading) {
  int shower = 0;  // a class 4 shower: rated 1.0, "Very difficult"
  while (shower < kMeteorShowers && MeteorShowerTable[shower].Class != 4) ++shower;
  ASSERT_LT(shower, kMeteorShowers);
  const struct {
    int w, h, dpi, night;
    const char* tag;
  } screens[] = {{240, 320, 96, 0, "240x320_day"}, {480, 640, 192, 2, "480x640_night"}};
  for (const auto& s : screens) {
    SCOPED_TRACE(s.tag);
    ResetProgramState();
    ResetObjectCatalogs((home_ / "program").string());
    DrawnTexts texts;
    OpenWith([&] { AddMeteorShower(shower); }, {s.w, s.h, s.dpi}, s.night);
    ASSERT_FALSE(HasFatalFailure());
    ChooseRow(0);
    ASSERT_EQ(TripperPanel.rating, 1.0);
    Shot(std::string("very_difficult_") + s.tag + ".png");
    const plat::TextDraw* word = nullptr;
    const plat::TextDraw* heading = nullptr;
    for (const plat::TextDraw& t : texts.draws()) {
      if (t.text == U"Very difficult") word = &t;
      if (t.text == U"Position") heading = &t;
    }
    ASSERT_NE(word, nullptr);
    ASSERT_NE(heading, nullptr);
    const plat::Rect w = word->ink, h = heading->ink;
    const bool apart = w.left >= h.right || w.right <= h.left || w.top >= h.bottom || w.bottom <= h.top;
    EXPECT_TRUE(apart) << "word " << w.left << ".." << w.right << " x " << w.top << ".." << w.bottom << ", heading "
                       << h.left << ".." << h.right << " x " << h.top << ".." << h.bottom;
    // Whole on the screen, and not cut by the heading's box.
    EXPECT_LE(w.right, plat::GetClientRect(OpenFormWindow).right);
    const plat::Rect box = plat::GetWindowRect(Control(kCtlTripPositionLabel));
    const plat::Point boxLeft = plat::ScreenToClient(OpenFormWindow, {box.left, box.top});
    EXPECT_TRUE(w.left >= boxLeft.x + box.width() || w.top >= boxLeft.y + box.height())
        << "the heading's box paints over the word from " << w.left << "; heading ink to " << h.right;
    EXPECT_EQ(Quit(), 0);
  }
}

// The eyepiece, rise-and-set and transit rows only on screens taller than 240.
TEST_F(NightTripperForm, ShortScreensHideThreeRows) {
  const struct {
    int w, h, dpi;
    bool shown;
  } screens[] = {{240, 320, 96, true}, {320, 240, 96, false}, {480, 640, 192, true}};
  for (const auto& s : screens) {
    SCOPED_TRACE(s.h);
    ResetProgramState();
    ResetObjectCatalogs((home_ / "program").string());
    OpenWith([] { AddMessier(); }, {s.w, s.h, s.dpi});
    ASSERT_FALSE(HasFatalFailure());
    for (int id : {kCtlTripEyepieceLabel, kCtlTripEyepiece, kCtlTripRiseSetLabel, kCtlTripTransitLabel,
                   kCtlTripTransit})
      EXPECT_EQ(Shown(id), s.shown) << id;
    for (int id : {kCtlTripList, kCtlTripBack, kCtlTripTrash, kCtlTripSortMag}) EXPECT_TRUE(Shown(id)) << id;
    // The bottom row stays on the screen.
    EXPECT_LE(plat::GetWindowRect(Control(kCtlTripTrash)).bottom, s.h);
    if (!s.shown) Shot("m1_320x240_day.png");
    EXPECT_EQ(Quit(), 0);
  }
}

// Del removes the chosen row's entry; the trash empties the list and the form
// opens again with no rows and an empty panel.
TEST_F(NightTripperForm, DelAndTrash) {
  int messier = 0;
  OpenWith([&] { messier = AddMessier(); });
  ChooseRow(RowOfName("M1"));
  Tap(kCtlTripDel);
  EXPECT_EQ(SelectionList.entryCount, messier - 1);
  EXPECT_EQ(Rows(), messier - 1);
  EXPECT_EQ(RowOfName("M1"), -1);

  const plat::WindowId before = OpenFormWindow;
  Tap(kCtlTripTrash);
  ASSERT_TRUE(harness_->RunUntil([&] { return OpenFormWindow && OpenFormWindow != before; }));
  Settle();
  EXPECT_EQ(GetCurrentFormId(), kFormNightTripper);
  EXPECT_EQ(SelectionList.entryCount, 0);
  EXPECT_EQ(SelectionList.shownCount, 0);
  EXPECT_EQ(Rows(), 0);
  EXPECT_EQ(Field(kCtlTripName), "");
  EXPECT_EQ(CurrentTripperEntry, -1);
  // Back leaves for the main menu, once.
  Tap(kCtlTripBack);
  EXPECT_EQ(GetCurrentFormId(), kFormMainMenu);
  EXPECT_EQ(Quit(), 0);
}

// A filter that shows no row leaves no field of the last object's panel:
// its constellation and type went on naming it.
TEST_F(NightTripperForm, AFilterThatEmptiesTheListEmptiesThePanel) {
  OpenWith([&] { AddMessier(); });
  ChooseRow(RowOfName("M1"));
  ASSERT_NE(Field(kCtlTripConstellation), "");
  ASSERT_NE(Field(kCtlTripType), "");
  constexpr int kPlanetRow = 6;  // none in the Messier list
  ChooseFilter(kPlanetRow);
  ASSERT_EQ(Rows(), 0);
  for (int id : {kCtlTripName, kCtlTripRa, kCtlTripMag, kCtlTripConstellation, kCtlTripType})
    EXPECT_EQ(Field(id), "") << id;
  EXPECT_EQ(Quit(), 0);
}

// The main menu's "NT" button opens the form on the list; back returns.
TEST_F(NightTripperForm, OpensFromTheMainMenu) {
  StartQuietly();
  ASSERT_FALSE(HasFatalFailure());
  EmptyList();
  SetListTime(21);
  AddMessier();
  Press(kCtlMainMenuTonight);
  ASSERT_EQ(GetCurrentFormId(), kFormNightTripper);
  EXPECT_EQ(Rows(), SelectionList.entryCount);
  EXPECT_EQ(GetListSelection(kCtlTripList), 0);
  EXPECT_EQ(Field(kCtlTripName), ShownEntry(0).Name());
  Press(kCtlTripBack);
  EXPECT_EQ(GetCurrentFormId(), kFormMainMenu);
  EXPECT_EQ(Quit(), 0);
}

// The buttons that open other forms, and Add's object coming back.
TEST_F(NightTripperForm, ButtonsToOtherForms) {
  const struct {
    int button;
    uint32_t form;
  } cases[] = {{kCtlTripCriteria, kFormSelectionCriteria},
               {kCtlTripListManager, kFormListManager},
               {kCtlTripAdd, kFormFinder}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.form);
    ResetProgramState();
    ResetObjectCatalogs((home_ / "program").string());
    OpenWith([] { AddMessier(); });
    ASSERT_FALSE(HasFatalFailure());
    ListManagerMode = 1;
    Tap(c.button);
    EXPECT_EQ(GetCurrentFormId(), c.form);
    // Every control of the form was freed on the way out: no list of ids left.
    for (const auto& m : info_->messages())
      EXPECT_NE(m.text1.find_first_not_of("0123456789 "), std::string::npos) << m.text1;
    if (c.form == kFormListManager) {
      EXPECT_EQ(ListManagerMode, 0);
    }
    EXPECT_EQ(Quit(), 0);
  }
  // An object chosen in the finder joins the list on the way back.
  ResetProgramState();
  ResetObjectCatalogs((home_ / "program").string());
  OpenWith([] { AddBody(5); });
  ObjectRecord m31{};
  ASSERT_EQ(GetMessierObject(30, &m31), 1);
  SetSelectedObject(&m31, 30);
  RefreshNightTripperList();
  EXPECT_EQ(SelectionList.entryCount, 2);
  EXPECT_EQ(HasSelectedObject(), 0);
  EXPECT_EQ(Quit(), 0);
}

// The slide show starts at the chosen row's picture, the picture button
// shows the row's own; each closes on a tap and the form stays.
TEST_F(NightTripperForm, SlideShowAndPicture) {
  OpenWith([] {
    AddBody(5);
    AddMessier();
  });
  for (int button : {kCtlTripSlideShow, kCtlTripPicture}) {
    SCOPED_TRACE(button);
    ChooseRow(RowOfName("M1"));
    ASSERT_TRUE(Shown(kCtlTripPicture));
    ChooseRow(0);  // Jupiter, which has no picture: the show looks further on
    if (button == kCtlTripPicture) ChooseRow(RowOfName("M1"));
    bool pictured = false;
    const plat::Rect r = plat::GetWindowRect(Control(button));
    harness_->input().Tap((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    harness_->OnIdle([&] {
      if (pictured || !plat::IsModalDialogRunning()) return false;
      pictured = true;
      Shot(button == kCtlTripSlideShow ? "slide_show.png" : "picture.png");
      harness_->input().Tap(5, 100);
      return true;
    });
    harness_->RunUntil([&] { return pictured && !plat::IsModalDialogRunning(); });
    harness_->OnIdle({});
    Settle();
    EXPECT_TRUE(pictured);
    EXPECT_EQ(GetCurrentFormId(), kFormNightTripper);
  }
  for (const auto& m : info_->messages()) ADD_FAILURE() << m.text1 << " | " << m.text2;
  EXPECT_EQ(Quit(), 0);
}

// The slide show of a list none of whose rows from the marked one on has a
// picture opens nothing and says so, in a box over the form.
TEST_F(NightTripperForm, SlideShowWithoutAPictureSaysSo) {
  OpenWith([] {
    AddMessier();  // M1 and M31 have their pictures
    AddBody(5);
    AddMeteorShower(0);
  });
  const struct {
    const char* row;  // the marked row's name, null: none marked
    const char* said;
  } cases[] = {
      {"Jupiter", "Sorry, no picture was found from this row on."},
      {nullptr, nullptr},  // from the first row: M1's picture
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.row ? c.row : "no row");
    if (c.row) {
      ASSERT_GE(RowOfName(c.row), 0);
      ChooseRow(RowOfName(c.row));
    } else {
      SelectListRow(Control(kCtlTripList), -1);
      SelectionList.currentRow = -1;
    }
    info_->clear();
    bool viewer = false;
    const plat::Rect r = plat::GetWindowRect(Control(kCtlTripSlideShow));
    harness_->input().Tap((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    harness_->OnIdle([&] {
      if (viewer || !plat::IsModalDialogRunning()) return false;
      viewer = true;
      harness_->input().Tap(5, 100);
      return true;
    });
    harness_->RunUntil([&] { return harness_->input().pendingSteps() == 0 && !plat::IsModalDialogRunning(); });
    harness_->OnIdle({});
    Settle();
    EXPECT_EQ(viewer, c.said == nullptr) << "the picture viewer";
    ASSERT_EQ(info_->messages().size(), c.said ? 1u : 0u);
    if (c.said) {
      EXPECT_EQ(info_->messages()[0].text1, c.said);
    }
    EXPECT_EQ(GetCurrentFormId(), kFormNightTripper);
  }
  EXPECT_EQ(Quit(), 0);
}

// A list without any picture says so from its first row.
TEST_F(NightTripperForm, SlideShowOfAListWithoutPicturesSaysSo) {
  OpenWith([] {
    AddBody(5);
    AddMeteorShower(0);
  });
  const plat::Rect r = plat::GetWindowRect(Control(kCtlTripSlideShow));
  harness_->input().Tap((r.left + r.right) / 2, (r.top + r.bottom) / 2);
  Settle();
  EXPECT_FALSE(plat::IsModalDialogRunning()) << "a picture viewer opened";
  ASSERT_EQ(info_->messages().size(), 1u);
  EXPECT_EQ(info_->messages()[0].text1, "Sorry, no picture was found for this list.");
  EXPECT_EQ(Quit(), 0);
}

// In the slide show Right shows the next row's picture, a picture a press
// and, held, at the one held-key pace: the first repeat at the 46th read of
// the key, then one every 11 reads (it stepped at the keyboard's own repeat
// rate, once for a headless hold). Every row here has its picture.
TEST_F(NightTripperForm, HeldKeyStepsTheSlideShowAtTheRepeatPace) {
  OpenWith([] { AddMessier(); });
  ASSERT_GT(Rows(), 5);
  for (int row = 0; row < Rows(); ++row)
    fs::copy_file(std::string(ORV_SOURCE_DIR) + "/tests/app/data/obslog_shot.jpg",
                  home_ / "program" / "img" / (std::string(ShownEntry(row).Name()) + ".jpg"),
                  fs::copy_options::skip_existing);
  const struct {
    int reads, steps;
  } cases[] = {{0, 1}, {45, 1}, {46, 2}, {57, 3}};
  for (const auto& c : cases) {
    ChooseRow(0);
    int first = -1, atEnd = -1;
    const plat::Rect r = plat::GetWindowRect(Control(kCtlTripSlideShow));
    harness_->input().Tap((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    harness_->OnIdle([&] {
      if (!plat::IsModalDialogRunning() || harness_->input().pendingSteps() > 0) return false;
      if (first < 0) {
        first = pictureIndex;
        harness_->input().Hold(plat::key::kRight, c.reads);
      } else if (atEnd < 0) {
        atEnd = pictureIndex;
        harness_->input().Tap(5, 100);
      } else {
        return false;
      }
      return true;
    });
    harness_->RunUntil([&] { return atEnd >= 0 && !plat::IsModalDialogRunning(); });
    harness_->OnIdle({});
    Settle();
    EXPECT_EQ(first, 1) << "the show opens on the first row's picture";
    EXPECT_EQ(atEnd, first + c.steps) << c.reads << " reads";
  }
  for (const auto& m : info_->messages()) ADD_FAILURE() << m.text1 << " | " << m.text2;
  EXPECT_EQ(Quit(), 0);
}

// The NightTripper's pictures, at two sizes by day and at night: M1's
// panel, the galaxy filter, the magnitude sort, the Sun, Jupiter and a
// meteor shower.
TEST_F(NightTripperForm, Pictures) {
  const int shower = MeteorShowerRow(true);
  for (const ScreenCase& s : kDayAndNightScreens) {
    SCOPED_TRACE(s.tag);
    ResetProgramState();
    ResetObjectCatalogs((home_ / "program").string());
    OpenWith(
        [&] {
          AddMessier();
          AddBody(0);
          AddBody(5);
          AddMeteorShower(shower);
        },
        {s.w, s.h, s.dpi}, s.night);
    ASSERT_FALSE(HasFatalFailure());
    const std::string tag = std::string("_") + s.tag + ".png";
    ChooseRow(RowOfName("M1"));
    Shot("m1" + tag);
    ChooseFilter(kTripGalaxyRow);
    Shot("galaxy" + tag);
    ChooseFilter(0);
    Tap(kCtlTripSortMag);
    Shot("mag_sort" + tag);
    ChooseRow(RowOfName("Sun"));
    Shot("sun" + tag);
    ChooseRow(RowOfName("Jupiter"));
    Shot("jupiter" + tag);
    char name[15];
    std::snprintf(name, sizeof name, "%.14s", MeteorShowerTable[shower].Name);
    ChooseRow(RowOfName(name));
    Shot("meteor" + tag);
    for (const auto& m : info_->messages()) ADD_FAILURE() << m.text1 << " | " << m.text2;
    EXPECT_EQ(Quit(), 0);
  }
}

}  // namespace

namespace {

// A user catalogue line's record at Dec +40.
ObjectRecord NightTripperLineRecord(uint32_t catalog, int number, int type, const char* name, float ra,
                                    float magnitude) {
  ObjectRecord rec{};
  rec.Catalog = catalog;
  rec.Number = number;
  rec.Type = type;
  rec.Ra = ra;
  rec.Dec = 40;
  rec.Magnitude = magnitude;
  std::snprintf(rec.Name, sizeof rec.Name, "%s", name);
  return rec;
}

}  // namespace

// A line of the planet type that is no body (its own "Mars" under Jupiter's
// number, one with no name under Saturn's) shows a user object's symbol in
// the list, the one an object of no type has, not the disc of the body its
// number names; Jupiter itself keeps its disc. Both sizes, day and night.
TEST_F(NightTripperForm, AnOwnPlanetLineShowsAUserObjectsSymbol) {
  for (const ScreenCase& s : kDayAndNightScreens) {
    SCOPED_TRACE(s.tag);
    ResetProgramState();
    ResetObjectCatalogs((home_ / "program").string());
    const auto line = [](uint32_t catalog, int number, int type, const char* name, float ra) {
      return NightTripperLineRecord(catalog, number, type, name, ra, 9);
    };
    OpenWith(
        [&] {
          AddBody(5);                                                          // row 0: Jupiter
          Add(line(kCatPlanet, 5, 27, "Mars", 3), kListMemo, 5, "Mars");      // row 1
          Add(line(kCatPlanet, 6, 27, "", 4), kListMemo, 6);                  // row 2
          Add(line(kCatUser, 7, 0, "Garden", 5), kListMemo, 7, "Garden");     // row 3
          Add(line(kCatUser, 8, 0, "Chosen", 6), kListMemo, 8, "Chosen");     // row 4
        },
        {s.w, s.h, s.dpi}, s.night);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(Rows(), 5);
    ChooseRow(4);  // the rows compared all stand unselected
    const plat::WindowId list = Control(kCtlTripList);
    const auto symbol = [&](int row) {
      const plat::Rect r = plat::ListViewRowRect(list, row);
      const plat::Point a = plat::ClientToScreen(list, {r.left, r.top});
      const int width = 16 * s.w / 240;
      return ScreenPixelsIn({a.x, a.y, a.x + width, a.y + r.height()});
    };
    const std::vector<plat::Pixel> user = symbol(3);
    ASSERT_FALSE(user.empty());
    EXPECT_TRUE(symbol(1) == user) << "the own \"Mars\" under 5";
    EXPECT_TRUE(symbol(2) == user) << "the line with no name under 6";
    EXPECT_FALSE(symbol(0) == user) << "Jupiter";
    Shot(std::string("own_planet_lines_") + s.tag + ".png");
    EXPECT_EQ(Quit(), 0);
  }
}

// A user's own star line (of the user catalogue's prefix, or one with no
// name under a bright star's number; a variable too) holds no colour: the
// list shows it with a user object's symbol, visible on the white rows, not
// a white star sprite; the bright star keeps its sprite. Both sizes, day and
// night.
TEST_F(NightTripperForm, AnOwnStarLineShowsAUserObjectsSymbol) {
  for (const ScreenCase& s : kDayAndNightScreens) {
    SCOPED_TRACE(s.tag);
    ResetProgramState();
    ResetObjectCatalogs((home_ / "program").string());
    const auto line = [](uint32_t catalog, int number, int type, const char* name, float ra) {
      return NightTripperLineRecord(catalog, number, type, name, ra, 1);
    };
    OpenWith(
        [&] {
          Add(line(kCatBrightStars, 0, 30, "Sirius", 2), kListStar, 0, "Sirius");  // row 0: a bright star
          Add(line(kCatUser, 35, 30, "MagF", 3), kListStar, 0, "MagF");          // row 1
          Add(line(kCatBrightStars, 2, 30, "2", 4), kListMemo, 2, "2");          // row 2
          Add(line(kCatUser, 7, 0, "Garden", 5), kListMemo, 7, "Garden");        // row 3
          Add(line(kCatUser, 8, 0, "Chosen", 6), kListMemo, 8, "Chosen");        // row 4
        },
        {s.w, s.h, s.dpi}, s.night);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(Rows(), 5);
    ChooseRow(4);  // the rows compared all stand unselected
    const plat::WindowId list = Control(kCtlTripList);
    const auto symbol = [&](int row) {
      const plat::Rect r = plat::ListViewRowRect(list, row);
      const plat::Point a = plat::ClientToScreen(list, {r.left, r.top});
      const int width = 16 * s.w / 240;
      return ScreenPixelsIn({a.x, a.y, a.x + width, a.y + r.height()});
    };
    const std::vector<plat::Pixel> user = symbol(3);
    ASSERT_FALSE(user.empty());
    EXPECT_TRUE(std::any_of(user.begin(), user.end(), [&](plat::Pixel p) { return p != user[0]; }))
        << "a user object's symbol is drawn";
    EXPECT_TRUE(symbol(1) == user) << "the user catalogue's \"MagF\"";
    EXPECT_TRUE(symbol(2) == user) << "the line with no name under 2";
    EXPECT_FALSE(symbol(0) == user) << "Sirius";
    Shot(std::string("own_star_lines_") + s.tag + ".png");
    EXPECT_EQ(Quit(), 0);
  }
}

// The five bright planets' rise, transit and set on 15 December 2026 in the
// panel, at four sites (the southern one and 64 degrees north among them),
// against PyEphem (tests/reference/planet_rise_set.csv: the centre 34'
// below the horizon). Each event is found at its own time: Mercury moves
// minutes of RA in a day.
TEST_F(NightTripperForm, PlanetRiseTransitSetAgainstPyEphem) {
  const ReferenceTable table("planet_rise_set.csv");
  WorstError worst("planet rise, transit and set against PyEphem", "min");
  std::string site;
  for (const ReferenceTable::Row& r : table) {
    if (r.text("site") != site) {
      site = r.text("site");
      OpenWith([&] {
        PlaceObserverSite(r("lat"), r("lon_east"), static_cast<int>(r("offset")));
        ObserverSite.Elevation = 0;
        SelectionCriteria.Year = 2026;
        SelectionCriteria.Month = 12;
        SelectionCriteria.Day = 15;
        SelectionCriteria.Hour = 21;
        for (int body = 2; body <= 6; ++body) AddBody(body);
      });
    }
    SCOPED_TRACE(site + " body " + r.text("body"));
    ChooseRow(RowOfName(BodyNames[static_cast<int>(r("body"))]));
    ASSERT_GE(CurrentTripperEntry, 0);
    const struct {
      const char* column;
      double shown;
    } events[] = {{"rise", TripperPanel.rise}, {"transit", TripperPanel.transit}, {"set", TripperPanel.set}};
    for (const auto& e : events) {
      if (r.text(e.column).empty()) continue;
      const double minutes = (e.shown - r(e.column)) * 60.0;
      worst.Add(minutes, r.index());
      EXPECT_NEAR(minutes, 0.0, 0.5) << e.column;
    }
  }
  worst.Report();
}
