// Forms 1300 and 2100 in the headless program: what the fields carry into
// the records, Ok and Align, and the screenshots at both sizes by day and
// at night.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "catalog/object_record_codec.h"
#include "catalog/selection_list.h"
#include "skyview/chart_time.h"
#include "compute/altaz.h"
#include "compute/sidereal.h"
#include "platform/core/files.h"
#include "platform/core/info.h"
#include "platform/harness.h"
#include "platform/msgbox.h"
#include "platform/system.h"
#include "platform/window.h"
#include "records/preferences.h"
#include "resources/alignment_templates.h"
#include "resources/ids.h"
#include "scope/alignment.h"
#include "scope/lx200.h"
#include "scope/nstar_form.h"
#include "scope/pointing_model.h"
#include "scope/scope_star_field.h"
#include "scope/takahashi.h"
#include "scope/two_star_form.h"
#include "shell/color_scheme.h"
#include "shell/device_utils.h"
#include "shell/display_scale.h"
#include "shell/form_state.h"
#include "tests/scope/scope_forms_fixture.h"
#include "tools/mountsim/mountsim.h"
#include "tools/mountsim/protocol_mounts.h"

namespace {

class AlignmentScreens : public ScopeFormTest {
 protected:
  void TearDown() override {
    NStarCount = 0;
    ClearAlignDone();
    ClearPointingModel();
    ScopeFormTest::TearDown();
  }
  // Two stars of an equatorial mount a little off, as the form shows them.
  void TwoStars() {
    WorkingStar1 = {};
    std::snprintf(WorkingStar1.name, sizeof WorkingStar1.name, "Vega");
    WorkingStar1.Time = 300, WorkingStar1.Ra = 279.23, WorkingStar1.Dec = 38.78;
    WorkingStar1.Hor = 279.5, WorkingStar1.Elv = 38.9;
    WorkingStar2 = {};
    std::snprintf(WorkingStar2.name, sizeof WorkingStar2.name, "Rigel");
    WorkingStar2.Time = 303, WorkingStar2.Ra = 78.63, WorkingStar2.Dec = -8.2;
    WorkingStar2.Hor = 78.9, WorkingStar2.Elv = -8.1;
    std::snprintf(ReferenceTimeText, sizeof ReferenceTimeText, "20:00:00");
  }
  void NStars() {
    NStarCount = 0;
    for (int i = 0; i < 6; ++i) {
      AlignStarRecord s{};
      s.Ra = 20 + i * 55, s.Dec = -20 + i * 12;
      s.source = -1;
      ASSERT_EQ(NStarAddChosenStar(&s, s.Ra + 0.3 + 0.1 * std::sin(i), s.Dec - 0.2 + 0.1 * std::cos(i)), 1);
    }
    NStarSelectedRow = 2;
  }
};

}  // namespace

// Ok keeps what was typed without aligning; Align aligns and returns.
TEST_F(AlignmentScreens, OkKeepsTheFieldsAndAlignAligns) {
  StartQuietly();
  Preferences.ScopeDrive = 0;
  TwoStars();
  OpenForm(kFormMainMenu);
  OpenForm(kFormTwoStar);
  SetActiveForm(OpenFormWindow);
  Type(kCtlTwoStarDec2, "-8.5");
  Type(kCtlTwoStarHor2, "05:15:00");
  Press(kCtlTwoStarOk);
  EXPECT_EQ(IsAlignDone(), 0);
  EXPECT_NEAR(WorkingStar2.Dec, -8.5, 1e-9);
  EXPECT_NEAR(WorkingStar2.Hor, 78.75, 1e-9);  // hours on an equatorial mount
  EXPECT_NEAR(WorkingStar1.Hor, 279.5, 1.0 / 240);  // shown to the second of time
  OpenForm(kFormTwoStar);
  SetActiveForm(OpenFormWindow);
  Press(kCtlTwoStarAlign);
  EXPECT_EQ(IsAlignDone(), 1);
  EXPECT_EQ(GetCurrentFormId(), kFormMainMenu);
  EXPECT_GT(Preferences.SavedAlignJD, 0);
  Quit();
}

// Without a drive, the time typed in the first "True:" field of an
// equatorial mount is the reading at the next Sync.
TEST_F(AlignmentScreens, ATypedReadingReachesTheStarAtSync) {
  StartQuietly();
  Preferences.ScopeDrive = 0;
  Preferences.AlignMethod = 1;
  NStars();
  OpenForm(kFormNStar);
  SetActiveForm(OpenFormWindow);
  Type(kCtlNStarTrueHor, "12:30:00");
  Press(kCtlNStarSync);
  EXPECT_NEAR(NStarStars()[2].MHor, 187.5, 1e-9);
  Quit();
}

TEST_F(AlignmentScreens, Screenshots) {
  struct Size {
    int width, height, dpi;
  };
  for (const Size size : {Size{240, 320, 96}, Size{480, 640, 192}}) {
    for (int night : {0, 2}) {
      plat::HarnessOptions options;
      options.width = size.width, options.height = size.height, options.dpi = size.dpi;
      StartQuietly(options);
      Preferences.ScopeDrive = 0;
      Preferences.NightMode = night;
      ApplyNightColors(night);
      const std::string suffix = std::to_string(size.width) + (night ? "_night" : "_day") + ".png";
      TwoStars();
      OpenForm(kFormTwoStar);
      Shot("twostar_1300_" + suffix);
      Press(kCtlTwoStarAlign);
      ASSERT_EQ(IsAlignDone(), 1);
      Preferences.AlignMethod = 1;
      NStars();
      NStarScaleRows[0] = 3;
      NStarScaleRows[1] = 4;
      ASSERT_EQ(ComputeNStarCorrection(0), 1);
      OpenForm(kFormNStar);
      Shot("nstar_2100_" + suffix);
      ApplyNightColors(0);
      Quit();
    }
  }
}

namespace {

Rect nstarScreensFieldRect;
bool RecordNStarScreensFieldRect(const ScopeStarFieldRequest& request) {
  nstarScreensFieldRect = request.rect;
  return false;
}

}  // namespace

// The selected star's field fills the room between the diagrams and the
// button row, at both sizes, and never runs behind the buttons.
TEST_F(AlignmentScreens, TheStarFieldEndsAboveTheButtonRow) {
  for (const int scale : {1, 2}) {
    plat::HarnessOptions options;
    options.width = 240 * scale, options.height = 320 * scale, options.dpi = 96 * scale;
    StartQuietly(options);
    Preferences.ScopeDrive = 0;
    Preferences.AlignMethod = 1;
    NStars();
    nstarScreensFieldRect = {};
    SetScopeStarFieldDrawer(RecordNStarScreensFieldRect);
    OpenForm(kFormNStar);
    SetScopeStarFieldDrawer(nullptr);
    const plat::Rect ok = plat::GetWindowRect(plat::GetDialogItem(OpenFormWindow, kCtlNStarOk));
    const plat::Point top = plat::ScreenToClient(OpenFormWindow, {ok.left, ok.top});
    EXPECT_EQ(nstarScreensFieldRect.y, 215 * scale);
    EXPECT_GT(nstarScreensFieldRect.height, 40 * scale);
    EXPECT_LE(nstarScreensFieldRect.y + nstarScreensFieldRect.height, top.y) << scale;
    Quit();
  }
}

namespace {

// A list of bright stars on a grid of the sky, as the chart would hold it.
void StarList() {
  ASSERT_EQ(AllocSelectionList(), 1);
  SelectionList.shownCount = 0;
  int number = 1;
  for (double dec : {-20.0, 10.0, 40.0, 70.0})
    for (double ra = 0.5; ra < 24; ra += 2) {
      ObjectRecord rec{};
      rec.Catalog = 28;
      rec.Number = number++;
      rec.Type = 30;
      rec.Ra = static_cast<float>(ra);
      rec.Dec = static_cast<float>(dec);
      std::snprintf(rec.Name, sizeof rec.Name, "HR %d", rec.Number);
      if (AddSelectionEntry(rec.Number, kListStar, SelectionList.entries.data(), rec)) ++SelectionList.shownCount;
    }
  SelectionList.entryCount = SelectionList.shownCount;
  FilterSelectionList(0, SelectionList.entries.data(), SelectionList.entryCount);
}

struct SkyNow {
  double lst;
  double Az(const SelectionEntry& e) const { return AzimuthDeg(lst, e.Ra(), e.Dec(), ObserverSite.Latitude); }
  double Alt(const SelectionEntry& e) const { return AltitudeDeg(lst, e.Ra(), e.Dec(), ObserverSite.Latitude); }
};

}  // namespace

// The whole road with the simulated LX200 mount: two stars chosen on the
// chart's list and read, Align, then four N-star stars added and Calc.
TEST_F(AlignmentScreens, AScriptedAlignmentWithTheSimulatedMount) {
  StartQuietly();
  SimulationFlag = 1;
  Preferences.ScopeDrive = 5;
  Preferences.AlignMethod = 0;
  ObserverSite.Latitude = 45;
  StarList();
  int y, mo, d, h, mi, s;
  GetLocalDateTime(&y, &mo, &d, &h, &mi, &s);
  const SkyNow sky{LocalSiderealTime(y, mo, d, h, mi, s, ObserverSite.Longitude, ObserverSite.GmtOffset)};
  // Star 1: the first entry 25 to 55 degrees high.
  int row1 = -1;
  for (int r = 0; r < SelectionList.shownCount && row1 < 0; ++r) {
    const double alt = sky.Alt(SelectionList.entries[ShownSelectionEntry(r)]);
    if (alt > 25 && alt < 55) row1 = r;
  }
  ASSERT_GE(row1, 0);
  const SelectionEntry first = SelectionList.entries[ShownSelectionEntry(row1)];
  const int entriesBefore = SelectionList.entryCount;
  // The mount shows the star with a small offset.
  SimulatedMount.Ra = SimulatedMount.TargetRa = first.Ra() + 0.01;
  SimulatedMount.Dec = SimulatedMount.TargetDec = first.Dec() + 0.1;
  OpenForm(kFormMainMenu);
  PickTargetField = kCtlTwoStarRa1;
  StarPickPending = 1;
  SelectionList.currentRow = row1;
  OpenForm(kFormTwoStar);
  EXPECT_EQ(StarPickPending, -1);
  EXPECT_NEAR(WorkingStar1.Hor, (first.Ra() + 0.01) * 15, 0.01);
  EXPECT_NEAR(WorkingStar1.Elv, first.Dec() + 0.1, 0.01);
  EXPECT_EQ(std::string(WorkingStar1.name), std::string(first.Name()).substr(0, 9));
  // The list keeps star 1 and the stars 60-120 degrees away, 15-65 high.
  EXPECT_LT(SelectionList.entryCount, entriesBefore);
  bool keptFirst = false;
  for (int i = 0; i < SelectionList.entryCount; ++i) {
    const SelectionEntry& e = SelectionList.entries[i];
    if (e.ObjectNumber() == first.ObjectNumber()) {
      keptFirst = true;
      continue;
    }
    const double away = std::fabs(std::remainder(sky.Az(e) - sky.Az(first), 360));
    EXPECT_GE(away, 60 - 1e-9) << e.Name();
    EXPECT_LE(away, 120 + 1e-9) << e.Name();
    EXPECT_GE(sky.Alt(e), 15) << e.Name();
    EXPECT_LE(sky.Alt(e), 65) << e.Name();
  }
  EXPECT_TRUE(keptFirst);
  ASSERT_GE(SelectionList.shownCount, 2);
  // Star 2: a kept one.
  int second = ShownSelectionEntry(0);
  if (SelectionList.entries[second].ObjectNumber() == first.ObjectNumber()) second = ShownSelectionEntry(1);
  const SelectionEntry two = SelectionList.entries[second];
  SimulatedMount.Ra = SimulatedMount.TargetRa = two.Ra() + 0.01;
  SimulatedMount.Dec = SimulatedMount.TargetDec = two.Dec() + 0.1;
  OpenForm(kFormMainMenu);
  PickTargetField = kCtlTwoStarRa2;
  StarPickPending = 1;
  SelectionList.currentRow = FindShownSelectionRow(second);
  OpenForm(kFormTwoStar);
  EXPECT_NEAR(WorkingStar2.Hor, (two.Ra() + 0.01) * 15, 0.01);
  Press(kCtlTwoStarAlign);
  ASSERT_EQ(IsAlignDone(), 1);
  // Four N-star stars from a fresh list, each read where the mount shows it.
  StarList();
  NStarCount = 0;
  for (int r = 0, added = 0; r < SelectionList.shownCount && added < 4; ++r) {
    const SelectionEntry& e = SelectionList.entries[ShownSelectionEntry(r)];
    SimulatedMount.Ra = SimulatedMount.TargetRa = e.Ra() + 0.01;
    SimulatedMount.Dec = SimulatedMount.TargetDec = e.Dec() + 0.1;
    OpenForm(kFormMainMenu);
    NStarAddPending = 1;
    // The chart makes the row's object its target.
    ObjectRecord target{};
    SelectionEntryToChartObject(target, e);
    SetChartTarget(&target);
    SelectionList.currentRow = r;
    OpenForm(kFormNStar);
    added = NStarCount;
  }
  ASSERT_EQ(NStarCount, 4);
  EXPECT_NEAR(NStarStars()[3].MElv, SimulatedMount.Dec, 0.01);
  Press(kCtlNStarCalc);
  EXPECT_FALSE(Said("Please add at least 4 stars to do correction."));
  EXPECT_NE(FieldText(kCtlNStarMeanError), "No stars");
  NStarCount = 0;
  FreeSelectionList();
  SimulationFlag = 0;
  Quit();
}

namespace {

// The screen pixel at a point of the open form.
plat::Pixel NStarFormPixel(int x, int y) {
  const plat::Point p = plat::ClientToScreen(OpenFormWindow, {x, y});
  return plat::Screen().get(p.x, p.y);
}

}  // namespace

// A star 3 degrees off lies outside both boxes at "1°" and shows at "10°";
// the selected star's dot stands out from the ground by day and at night.
TEST_F(AlignmentScreens, TheScaleBringsAFarStarIntoTheBoxes) {
  for (const int night : {0, 2}) {
    SCOPED_TRACE(night);
    StartQuietly();
    Preferences.ScopeDrive = 0;
    Preferences.AlignMethod = 1;
    Preferences.MountType = 0;
    Preferences.NightMode = night;
    ApplyNightColors(night);
    NStarCount = 0;
    struct Star {
      double ra, dec, offHor, offElv;  // predicted minus read, degrees
    } stars[] = {{40, 10, 0.5, 0.5}, {150, -30, 3, -2}};
    for (const Star& st : stars) {
      AlignStarRecord s{};
      s.Ra = st.ra, s.Dec = st.dec, s.source = -1;
      ASSERT_EQ(NStarAddChosenStar(&s, st.ra - st.offHor, st.dec - st.offElv), 1);
    }
    NStarSelectedRow = 0;
    const int x = ScaledX(73), y = ScaledX(130), size = ScaledX(83);
    // Where a star's dot falls in a box at a scale factor; a ground pixel
    // of that box away from the circles and lines.
    const auto dot = [&](int box, const Star& st, double factor) {
      const double f = (size / 2) * factor;
      return plat::Point{static_cast<int>(x + box * size + size / 2 + st.offHor * f - 1),
                         static_cast<int>(y + size / 2 + st.offElv * f)};
    };
    const auto ground = [&](int box) { return NStarFormPixel(x + box * size + size / 2 - 6, y + size / 2 + 9); };
    struct Scale {
      int row;
      double factor;
      bool farShown;
    } scales[] = {{3, 1.0, false}, {0, 0.1, true}};
    for (const Scale& sc : scales) {
      SCOPED_TRACE(sc.row);
      NStarScaleRows[0] = NStarScaleRows[1] = sc.row;
      OpenForm(kFormNStar);
      for (int box = 0; box < 2; ++box) {
        // Where "10°" puts the far star: ground while it lies outside.
        const plat::Point far = dot(box, stars[1], 0.1);
        EXPECT_EQ(NStarFormPixel(far.x, far.y) != ground(box), sc.farShown) << box;
        const plat::Point near = dot(box, stars[0], sc.factor);
        const plat::Pixel selected = NStarFormPixel(near.x, near.y);
        EXPECT_NE(selected, ground(box)) << box;
        if (sc.farShown) {
          EXPECT_NE(selected, NStarFormPixel(far.x, far.y)) << box;
        }
      }
      OpenForm(kFormMainMenu);
    }
    ApplyNightColors(0);
    Quit();
  }
}

// Align with a star left incomplete says what is missing, stays on the form
// and keeps nothing: no alignment, and no pair offered back after a restart.
TEST_F(AlignmentScreens, AlignWithAStarLeftIncompleteSaysSoAndKeepsNothing) {
  struct Case {
    const char* name;
    bool secondChosen;      // star 2 has its place
    int emptied;            // a field typed empty, or 0
  } cases[] = {
      {"star 2 never chosen", false, 0},
      {"star 1's elevation emptied", true, kCtlTwoStarElv1},
      {"star 2's time emptied", true, kCtlTwoStarTime2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StartQuietly();
    Preferences.ScopeDrive = 0;
    Preferences.SavedAlignJD = 0;
    TwoStars();
    if (!c.secondChosen) WorkingStar2 = {};
    OpenForm(kFormMainMenu);
    OpenForm(kFormTwoStar);
    SetActiveForm(OpenFormWindow);
    if (c.emptied) Type(c.emptied, "");
    Press(kCtlTwoStarAlign);
    EXPECT_TRUE(Said("Please, fill all values"));
    EXPECT_EQ(IsAlignDone(), 0);
    EXPECT_EQ(GetCurrentFormId(), kFormTwoStar);
    EXPECT_EQ(Preferences.SavedAlignJD, 0);
    EXPECT_EQ(Quit(), 0);
    // The next start finds nothing to offer back.
    StartQuietly();
    EXPECT_EQ(Preferences.SavedAlignJD, 0);
    EXPECT_EQ(Quit(), 0);
  }
}

// Both stars read with the mount left where it was: one box says the
// readings are the same place and what to do; nothing is aligned or kept.
// Read again after the mount moved, Align aligns.
TEST_F(AlignmentScreens, ReadingsOfOnePlaceSaySoInOneBox) {
  StartQuietly();
  SimulationFlag = 1;
  Preferences.ScopeDrive = 5;
  Preferences.MountType = 0;
  Preferences.SavedAlignJD = 0;
  TwoStars();
  SimulatedMount.Ra = SimulatedMount.TargetRa = 18.6;
  SimulatedMount.Dec = SimulatedMount.TargetDec = 38.8;
  OpenForm(kFormMainMenu);
  OpenForm(kFormTwoStar);
  SetActiveForm(OpenFormWindow);
  Press(kCtlTwoStarRead1);
  Press(kCtlTwoStarRead2);
  ASSERT_EQ(FieldText(kCtlTwoStarHor1), FieldText(kCtlTwoStarHor2));
  info_->clear();
  Press(kCtlTwoStarAlign);
  ASSERT_EQ(info_->messages().size(), 1u);
  EXPECT_EQ(info_->messages()[0].text1, "Both scope readings are the same place.");
  EXPECT_EQ(info_->messages()[0].text2, "Move the mount to each star, then tap its Read.");
  EXPECT_EQ(IsAlignDone(), 0);
  EXPECT_EQ(GetCurrentFormId(), kFormTwoStar);
  EXPECT_EQ(Preferences.SavedAlignJD, 0);
  // The mount moved to star 2 and read again.
  SimulatedMount.Ra = SimulatedMount.TargetRa = 5.25;
  SimulatedMount.Dec = SimulatedMount.TargetDec = -8.1;
  Press(kCtlTwoStarRead2);
  info_->clear();
  Press(kCtlTwoStarAlign);
  EXPECT_TRUE(info_->messages().empty());
  EXPECT_EQ(IsAlignDone(), 1);
  EXPECT_EQ(GetCurrentFormId(), kFormMainMenu);
  SimulationFlag = 0;
  EXPECT_EQ(Quit(), 0);
}

// A typed value a field cannot hold (huge, signed where it may not be,
// NaN-like, out of range) is refused on Align, naming the field; nothing is
// aligned or kept.
TEST_F(AlignmentScreens, AlignRefusesWhatAFieldCannotHoldNamingIt) {
  struct Case {
    int field;
    const char* text;
    const char* said;
  } cases[] = {
      {kCtlTwoStarRa1, "2147483648", "Star1 Ra: type hh:mm:ss from 0 to 24 hours."},
      {kCtlTwoStarDec2, "-91", "Star2 Dec: type dd:mm:ss from -90 to 90 degrees."},
      {kCtlTwoStarTime2, "-1:00", "Star2 Time: type hh:mm:ss from 0 to 24 hours."},
      {kCtlTwoStarElv1, "nan", "Star1 Elv: type dd:mm:ss from -360 to 360 degrees."},
      {kCtlTwoStarHor2, "99999999999", "Star2 Hor: type hh:mm:ss from -24 to 24 hours."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    StartQuietly();
    Preferences.ScopeDrive = 0;
    Preferences.MountType = 0;
    Preferences.SavedAlignJD = 0;
    TwoStars();
    OpenForm(kFormMainMenu);
    OpenForm(kFormTwoStar);
    SetActiveForm(OpenFormWindow);
    Type(c.field, c.text);
    Press(kCtlTwoStarAlign);
    EXPECT_TRUE(Said(c.said));
    EXPECT_EQ(IsAlignDone(), 0);
    EXPECT_EQ(GetCurrentFormId(), kFormTwoStar);
    EXPECT_EQ(Preferences.SavedAlignJD, 0);
    EXPECT_EQ(Quit(), 0);
  }
}

// Without a drive, Read keeps the readings the user typed (and stamps the
// time); a reading left empty starts from the star's own place.
TEST_F(AlignmentScreens, ReadWithoutADriveKeepsTheTypedReadings) {
  struct Case {
    const char* name;
    const char* hor;  // typed, or "" to leave empty
    const char* elv;
    double wantHor, wantElv;  // degrees
  } cases[] = {
      {"both typed", "18:40:00", "39.5", 280.0, 39.5},
      {"elevation typed", "", "39.5", 279.23, 39.5},
      {"none typed", "", "", 279.23, 38.78},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StartQuietly();
    Preferences.ScopeDrive = 0;
    Preferences.MountType = 0;
    TwoStars();
    OpenForm(kFormMainMenu);
    OpenForm(kFormTwoStar);
    SetActiveForm(OpenFormWindow);
    Type(kCtlTwoStarHor1, c.hor);
    Type(kCtlTwoStarElv1, c.elv);
    Press(kCtlTwoStarRead1);
    // Shown to the second of time or of arc.
    EXPECT_NEAR(WorkingStar1.Hor, c.wantHor, 1.0 / 240);
    EXPECT_NEAR(WorkingStar1.Elv, c.wantElv, 1.0 / 3600);
    EXPECT_FALSE(FieldText(kCtlTwoStarHor1).empty());
    EXPECT_FALSE(FieldText(kCtlTwoStarTime1).empty());
    EXPECT_EQ(Quit(), 0);
  }
}

// Save with no star in the list says so and leaves the saved list as it was.
TEST_F(AlignmentScreens, SaveWithAnEmptyListKeepsTheSavedOne) {
  StartQuietly();
  Preferences.ScopeDrive = 0;
  TwoStars();
  ASSERT_EQ(InitAlignMatrix(ReferenceTimeText, &WorkingStar1, &WorkingStar2), 1);
  NStars();
  OpenForm(kFormNStar);
  SetActiveForm(OpenFormWindow);
  Press(kCtlNStarSave);
  const std::optional<std::string> saved = plat::ReadWholeFile(NStarFilePath());
  ASSERT_TRUE(saved.has_value());
  EXPECT_NE(saved->size(), 0u);
  NStarCount = 0;
  NStarSelectedRow = -1;
  Press(kCtlNStarSave);
  EXPECT_TRUE(Said("Please, fill all values"));
  EXPECT_EQ(plat::ReadWholeFile(NStarFilePath()), saved);
  // Load brings the kept list back.
  Press(kCtlNStarLoad);
  EXPECT_EQ(NStarCount, 6);
  EXPECT_EQ(Quit(), 0);
}

// A star picked on the chart is read from the mount once the alignment form
// has been drawn: a mount that asks a question on connecting (a Takahashi,
// the side of its pier) gets it asked, on the 2-star and on the N-star form.
// Asked in the form's first paint it went unasked and counted as No.
TEST_F(AlignmentScreens, AStarPickedOnTheChartIsReadOnceTheFormIsDrawn) {
  for (const uint32_t form : {kFormTwoStar, kFormNStar}) {
    SCOPED_TRACE(form);
    auto mount = mountsim::PtyServer::For(std::make_unique<mountsim::TakahashiMount>());
    ASSERT_TRUE(mount->ok());
    ::setenv("ORVINELLE_SERIAL", mount->path().c_str(), 1);
    Start({}, /*noSimulation=*/true);
    ASSERT_FALSE(HasFatalFailure());
    Settle();
    Preferences.ScopeDrive = 14;
    Preferences.ScopePort = 1;
    TakahashiInitDone = 0;
    TakahashiPierSide = -1;
    std::vector<std::string> asked;
    const plat::MessageBoxScript before = plat::SetMessageBoxScript([&](std::string_view text, std::string_view, uint32_t) {
      asked.emplace_back(text);
      return plat::kIdYes;
    });
    ObjectRecord vega{};
    vega.Type = 30;
    vega.Ra = 18.6156f, vega.Dec = 38.7837f;
    SetChartTarget(&vega);
    SelectionList.currentRow = -1;
    NStarCount = 0;
    if (form == kFormTwoStar) {
      PickTargetField = kCtlTwoStarRa1;
      StarPickPending = 1;
    } else {
      NStarAddPending = 1;
    }
    OpenForm(form);
    plat::SetMessageBoxScript(before);
    ::unsetenv("ORVINELLE_SERIAL");
    EXPECT_EQ(std::count_if(asked.begin(), asked.end(),
                            [](const std::string& t) { return t.find("point your telescope to zenith") != t.npos; }),
              1);
    EXPECT_EQ(TakahashiPierSide, 0) << "Yes: the east side";
    if (form == kFormTwoStar)
      EXPECT_NEAR(WorkingStar1.Dec, 38.8, 0.5);
    else
      EXPECT_EQ(NStarCount, 1);
    Quit();
  }
}
