#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "assistants/moon_state.h"
#include "resources/moon_templates.h"
#include "assistants/planet_forms.h"
#include "catalog/catalog_set.h"
#include "skyview/chart_colours.h"
#include "chart/sky_chart_form.h"
#include "compute/calendar.h"
#include "platform/backend.h"
#include "platform/dialog.h"
#include "platform/instance.h"
#include "platform/msgbox.h"
#include "platform/system.h"
#include "platform/system_state.h"
#include "platform/window.h"
#include "records/preferences.h"
#include "app/app.h"
#include "shell/color_scheme.h"
#include "shell/form_state.h"
#include "shell/forms.h"
#include "skyview/chart_scope.h"
#include "tests/app/app_fixture.h"

namespace {

struct FormTitle {
  uint32_t id;
  const char* title;
};

// Every form of the table with the title its tab shows.
const FormTitle kForms[] = {
    {112, "ObjectInfo"},       {1050, "ListManager"},    {1200, "Location"},
    {1300, "2-StarAlignment"},  {1337, "Preference 6/6"}, {1400, "Preference 1/6"},
    {1430, "Preference 2/6"},  {1450, "Preference 3/6"}, {1476, "Preference 5/6"},
    {1550, "CCD Assistant"},   {1600, "LocationList"},   {1620, "Preference 4/6"},
    {1700, "Choose Selection Criteria"},                 {1800, "NightTripper"},
    {1900, "SkyChart"},        {1950, "Orvinelle Menu"},
    {2100, "   N-Star   "},    {2350, "FinderAssistant"}, {2400, "ScopeControl"},
    {2410, "Twilight"},        {2423, "Day&&Night"},     {2450, "PlanetAssistant"},
    {2460, "JupiterAssistant"}, {2470, "PolarAssistant"}, {2550, "OrbitAssistant"},
    {2600, "ObserverLog"},     {2700, "EclipseAssistant"}, {2800, "SatellitesAssistant"},
    {2830, "CompassChart"},    {5200, "DateTime"},       {5300, "CameraControl"},
    {6000, "MoonAssistant"},  // 6020, the Moon map, has no title and without its pictures goes back to 6000
    // 1940, the picture viewer, is a modal dialog over the form that shows a picture
};

// What the star-field renderer says in a program folder without the full
// catalogue files (the scope control form draws one at its opening).
bool MissingStarFieldFile(const std::string& text) {
  return text == "Could not retrieve star record!" || text == "Could not find orvinelle_constellation.ppc";
}

TEST_F(AppTest, StartsOnTheMainMenuForm) {
  Start();
  EXPECT_EQ(GetCurrentFormId(), 1950u);
  EXPECT_EQ(Title(), "Orvinelle Menu");
  EXPECT_EQ(plat::GetClassName(MainWindow), "Orvinelle");
  EXPECT_EQ(plat::GetWindowRect(OpenFormWindow), (plat::Rect{0, 0, 240, 320}));
  EXPECT_TRUE(info_->messages().empty());
  harness_->SaveScreenshot(ORV_BUILD_DIR "/app_main_menu.png");
}

TEST_F(AppTest, EveryFormOfTheTableOpensWithItsTitle) {
  Start();
  for (const FormTitle& f : kForms) {
    GotoForm(f.id);
    ASSERT_TRUE(RunUntilForm(f.id)) << f.id;
    EXPECT_EQ(Title(), f.title) << f.id;
    if (f.id == 2423 || f.id == 1700)
      harness_->SaveScreenshot(ORV_BUILD_DIR "/app_form_" + std::to_string(f.id) + ".png");
    EXPECT_EQ(plat::GetTopLevelWindows().size(), 2u) << "one form at a time, over the main window";
  }
  // The test program's folder holds no city file: the city list says so; nor
  // the whole star and figure files that the scope control's star field reads,
  // nor the comet file that the comet form reads, nor the satellite file.
  for (const auto& m : info_->messages())
    EXPECT_TRUE(m.text1 == "Could not retrieve orvinelle_location.ppc database." || MissingStarFieldFile(m.text1) ||
                m.text1 == "Comet database isn't open!" ||
                (m.text1 == "Satellites can't be shown." && m.text2.find("orvinelle_satellites.ppc") != std::string::npos))
        << m.text1;
}

TEST_F(AppTest, MenuCommandsOpenTheirForms) {
  struct Case {
    int command;
    uint32_t form;
    const char* title;
  };
  const Case cases[] = {
      {1001, 1400, "Preference 1/6"}, {1002, 1200, "Location"},        {1003, 1900, "SkyChart"},
      {1004, 1800, "NightTripper"},   {1005, 1300, "2-StarAlignment"},  {1006, 2100, "   N-Star   "},
      {1007, 112, "ObjectInfo"},      {1008, 6000, "MoonAssistant"},   {1009, 2460, "JupiterAssistant"},
      {1010, 2460, "SaturnAssistant"}, {1027, 2460, "MarsAssistant"},  {1009, 2460, "JupiterAssistant"},
      {1011, 1950, "Orvinelle Menu"}, {1013, 2400, "ScopeControl"},    {1014, 2350, "FinderAssistant"},
      {1017, 2450, "PlanetAssistant"}, {1019, 2470, "PolarAssistant"}, {1020, 1550, "CCD Assistant"},
      {1022, 2410, "Twilight"},       {1023, 2600, "ObserverLog"},     {1024, 2423, "Day&&Night"},
      {1026, 5300, "CameraControl"},  {1028, 2550, "OrbitAssistant"},  {1029, 2700, "EclipseAssistant"},
      {1032, 2800, "SatellitesAssistant"}, {40015, 2830, "CompassChart"},
  };
  Start();
  for (const Case& c : cases) {
    Command(c.command);
    ASSERT_TRUE(RunUntilForm(c.form)) << c.command;
    // What the form posted at its opening (the scope form's follow loop) runs
    // before the next command.
    Settle();
    EXPECT_EQ(Title(), c.title) << c.command;
  }
  EXPECT_EQ(PlanetFormPage(), 0);
  // Mars's View page draws its globe from the Mars map, which the data build
  // makes and this test does not install: only the missing texture is said,
  // the missing comet file by the comet form, the missing Mars features
  // by that View page and the missing satellite file by the satellites form.
  for (const auto& m : info_->messages())
    EXPECT_TRUE(m.text1 == "Can't find" || m.text1 == "Not enough memory to draw the globe." || MissingStarFieldFile(m.text1) ||
                m.text1 == "Comet database isn't open!" ||
                (m.text1 == "The Mars features can't be shown." && m.text2.find("orvinelle_mars.ppc") != std::string::npos) ||
                (m.text1 == "Satellites can't be shown." && m.text2.find("orvinelle_satellites.ppc") != std::string::npos))
        << m.text1 << m.text2;
}

TEST_F(AppTest, CommandsWithoutAFormShowTheirMessages) {
  Start();
  std::vector<std::string> boxes;
  plat::SetMessageBoxScript([&](std::string_view text, std::string_view caption, uint32_t) {
    boxes.push_back(std::string(caption) + ": " + std::string(text));
    return plat::kIdOk;
  });
  Command(1012);
  Command(1016);
  Settle();
  plat::SetMessageBoxScript({});
  EXPECT_TRUE(boxes.empty()) << "1012, the checklist that was never made, is no command: no box";
  ASSERT_EQ(info_->messages().size(), 1u);
  EXPECT_EQ(info_->messages()[0].text1, "Orvinelle 2.4.5\n");  // the program and version, nothing more
  EXPECT_EQ(Title(), "Orvinelle Menu");
}

TEST_F(AppTest, NightModeCommandRunsTheNightModeDialog) {
  Start();
  bool shown = false;
  Command(1036);
  Settle([&] {
    const plat::WindowId active = plat::GetActiveWindow();
    if (shown || !active || active == MainWindow || active == OpenFormWindow) return;
    shown = true;
    // Level "Bright", then OK.
    plat::PostMessage(active, plat::msg::kCommand, plat::MakeCommandParam(140));
    plat::PostMessage(active, plat::msg::kCommand, plat::MakeCommandParam(plat::kIdOk));
  });
  Settle();
  EXPECT_TRUE(shown);
  EXPECT_EQ(Preferences.NightMode, 3);
  EXPECT_EQ(Title(), "Orvinelle Menu");  // the form opened again, in night colours
  Preferences.NightMode = 0;
  ApplyNightColors(0);
}

TEST_F(AppTest, RefusedFormsLeaveNoFormOpen) {
  Start();
  struct Case {
    uint32_t form;
    int drive;
    const char* message;  // "": no box, a line for the developer
  };
  for (const Case& c : {Case{2400, 0, "No Scope Drive Selected"}, Case{4242, 5, ""}}) {
    info_->clear();
    Preferences.ScopeDrive = c.drive;
    ::testing::internal::CaptureStderr();
    GotoForm(c.form);
    Settle();
    const std::string slips = ::testing::internal::GetCapturedStderr();
    if (*c.message) {
      ASSERT_EQ(info_->messages().size(), 1u) << c.form;
      EXPECT_EQ(info_->messages()[0].text1, c.message);
      EXPECT_EQ(info_->messages()[0].text2, "");
    } else {
      EXPECT_EQ(info_->messages().size(), 0u) << c.form;
      EXPECT_NE(slips.find("orvinelle: no form of the id " + std::to_string(c.form)), std::string::npos) << slips;
    }
    EXPECT_EQ(OpenFormWindow, 0u);
    // A tap on the bare main window brings the main menu back.
    harness_->input().Tap(100, 100);
    ASSERT_TRUE(RunUntilForm(1950));
    Settle();
  }
}

TEST_F(AppTest, HoverOverTheBareMainWindowBetweenFormsOpensNothing) {
  Start();
  Settle();  // the main menu shown: input from now on is meant for it
  // A tap on the Moon button with the mouse moved on, button up, before the
  // new form opens: the move reaches the bare main window, and a pointer
  // that only passes over it is no stylus action.
  const plat::Rect moon = plat::GetWindowRect(plat::FindChild(OpenFormWindow, 5081));
  const plat::Point at{(moon.left + moon.right) / 2, (moon.top + moon.bottom) / 2};
  plat::PushInput({plat::InputEvent::MouseDown, at});
  plat::PushInput({plat::InputEvent::MouseUp, at});
  plat::PushInput({plat::InputEvent::MouseMove, {at.x - 30, at.y + 40}});
  ASSERT_TRUE(RunUntilForm(6000));
  Settle();
  EXPECT_EQ(GetCurrentFormId(), 6000u);
  EXPECT_EQ(Title(), "MoonAssistant");
  EXPECT_TRUE(info_->messages().empty());
}

// A double click on a main-menu button opens its form as one click does: its
// second press, taken once the form shows but within the double-tap time
// and place of the first, goes nowhere (it raised the Moon assistant's day
// box). A press later than that, or elsewhere, is the form's own.
TEST_F(AppTest, TheSecondPressOfTheDoubleClickThatOpenedAFormGoesNowhere) {
  const struct {
    uint32_t gapMs;  // from the first press to the second, on the program's clock
    int dx, dy;      // the second press from the first
    bool reachesTheForm;
  } cases[] = {{0, 0, 0, false},   {80, 0, 0, false},  {300, 2, -3, false},
               {600, 0, 0, true},  {80, -10, 0, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.gapMs << " ms, " << c.dx << ", " << c.dy);
    Start();
    Settle();
    const plat::Rect moon = plat::GetWindowRect(plat::FindChild(OpenFormWindow, 5081));
    const plat::Point at{(moon.left + moon.right) / 2, (moon.top + moon.bottom) / 2};
    plat::HeadlessBackend& in = harness_->input();
    in.Tap(at.x, at.y);
    ASSERT_TRUE(RunUntilForm(6000));
    Settle();
    info_->clear();
    if (c.gapMs > 0) in.Wait(c.gapMs);
    in.Tap(at.x + c.dx, at.y + c.dy);
    Settle();
    // The box of the calendar's day under the press.
    EXPECT_EQ(!info_->messages().empty(), c.reachesTheForm);
    EXPECT_EQ(GetCurrentFormId(), 6000u);
    EXPECT_EQ(Quit(), 0);
  }
}

// A start after another in one process finds what a fresh process has, not
// what the run before left: the Moon assistant on its calendar (a later view
// took the taps meant for a day), a sky chart that follows no scope (its
// timer at the tracking period), no program date before the clock is read (a
// catalogue star carried to the old date by its proper motion).
TEST_F(AppTest, ASecondStartFindsWhatAFreshProcessFinds) {
  Start();
  Settle();
  GotoForm(kFormMoonAssistant);
  ASSERT_TRUE(RunUntilForm(kFormMoonAssistant));
  Settle();
  ASSERT_TRUE(ChooseInPopup(kCtlMoonView, kCtlMoonViewList, kMoonViewVisibility));
  ASSERT_EQ(MoonAssistantState.view, kMoonViewVisibility);
  ScopeTracking = 1;  // as a goto of the scope control leaves it
  EXPECT_EQ(Quit(), 0);
  EXPECT_EQ(CurrentYear, 0);

  Start();
  Settle();
  GotoForm(kFormMoonAssistant);
  ASSERT_TRUE(RunUntilForm(kFormMoonAssistant));
  Settle();
  EXPECT_EQ(MoonAssistantState.view, kMoonViewCalendar);
  GotoForm(kFormSkyChart);
  ASSERT_TRUE(RunUntilForm(kFormSkyChart));
  Settle();
  // A stroke of the picture: its pen-up starts the chart's timer again.
  for (uint32_t pen : {plat::msg::kLButtonDown, plat::msg::kLButtonUp}) {
    plat::PostMessage(OpenFormWindow, pen, 0, plat::MakePointParam(100, 150));
    Settle();
  }
  uint32_t period = 0;
  for (const plat::detail::Timer& t : plat::detail::S().timers)
    if (t.window == OpenFormWindow && t.id == 1) period = t.period;
  EXPECT_EQ(period, 10000u) << "the chart's refresh, not the scope's tracking";
  EXPECT_EQ(Quit(), 0);
}

TEST_F(AppTest, BackButtonFollowsTheHistory) {
  Start();
  const uint32_t p = 1200, q = 1600, r = 2600;  // plain forms: the preference pages stay out of the history
  for (uint32_t id : {p, q, r}) {
    GotoForm(id);
    ASSERT_TRUE(RunUntilForm(id));
  }
  using H = std::vector<uint32_t>;
  EXPECT_EQ(H(FormHistory.begin(), FormHistory.end()), (H{1950, 1950, 1950, 1950, p, q, r}));
  // OK of a plain form is its back button.
  plat::PostMessage(OpenFormWindow, plat::msg::kCommand, plat::MakeCommandParam(kCmdOk));
  ASSERT_TRUE(RunUntilForm(q));
  EXPECT_EQ(H(FormHistory.begin(), FormHistory.end()), (H{1950, 1950, 1950, 1950, 1950, p, q}));
  ReturnToPreviousForm();
  ASSERT_TRUE(RunUntilForm(p));
  ReturnToPreviousForm();
  ASSERT_TRUE(RunUntilForm(1950));

  // A form reopened moves to the top: back from P is R, where the user came
  // from; and back from a form reopened just under the top never leads to
  // itself (the finder, opened again from the chart it had opened).
  for (uint32_t id : {p, q, r, p}) {
    GotoForm(id);
    ASSERT_TRUE(RunUntilForm(id));
  }
  EXPECT_EQ(H(FormHistory.begin(), FormHistory.end()), (H{1950, 1950, 1950, 1950, q, r, p}));
  ReturnToPreviousForm();
  ASSERT_TRUE(RunUntilForm(r));
  EXPECT_EQ(Preferences.LastForm, static_cast<int32_t>(r));
  GotoForm(q);
  ASSERT_TRUE(RunUntilForm(q));
  ReturnToPreviousForm();
  ASSERT_TRUE(RunUntilForm(r));
}

TEST_F(AppTest, QuitAndCtrlQEndTheProgram) {
  Start();
  EXPECT_EQ(Quit(), 0);
  Start();
  harness_->input().Key('Q', plat::kModControl);
  EXPECT_EQ(RunMainLoop(), 0);
  EXPECT_EQ(harness_->failure(), "");
  EXPECT_FALSE(plat::IsWindow(MainWindow));
}

TEST_F(AppTest, CtrlQOnAnotherFormIsItsOk) {
  Start();
  GotoForm(1400);
  ASSERT_TRUE(RunUntilForm(1400));
  harness_->input().Key('Q', plat::kModControl);
  bool backOnMenu = false;
  EXPECT_EQ(RunProgramUntil([&] { return backOnMenu = GetCurrentFormId() == 1950 && OpenFormWindow; }), 0);
  EXPECT_TRUE(backOnMenu);
}

// A second start raises the running copy; the form that was open keeps the
// keyboard, so Ctrl+Q is still its OK and does not end the program.
TEST_F(AppTest, RaisingTheRunningCopyLeavesTheKeysWithTheOpenForm) {
  Start();
  GotoForm(1400);
  ASSERT_TRUE(RunUntilForm(1400));
  const plat::WindowId form = OpenFormWindow;
  plat::RaiseMainWindow();
  EXPECT_EQ(plat::GetActiveWindow(), form);
  EXPECT_EQ(plat::GetFocus(), form);
  harness_->input().Key('Q', plat::kModControl);
  bool backOnMenu = false;
  EXPECT_EQ(RunProgramUntil([&] { return backOnMenu = GetCurrentFormId() == 1950 && OpenFormWindow; }), 0);
  EXPECT_TRUE(backOnMenu);
}

TEST_F(AppTest, SecondCopyRaisesTheFirst) {
  Start();
  const plat::WindowId first = MainWindow;
  EXPECT_EQ(InitInstance(1), 0);
  EXPECT_EQ(MainWindow, first);
  EXPECT_EQ(plat::GetTopLevelWindows().size(), 2u);
}

TEST_F(AppTest, HighDensityScreenSizes) {
  Start({480, 640, 192});
  EXPECT_EQ(plat::GetWindowRect(MainWindow), (plat::Rect{0, 0, 480, 692}));
  EXPECT_EQ(plat::GetWindowRect(OpenFormWindow), (plat::Rect{0, 0, 480, 640}));
  // The rule under the title covers rows 44 to 47, right of the tab too; the
  // main menu's black board starts below it.
  const plat::Surface& screen = plat::Screen();
  const plat::Pixel rule = plat::ToPixel(plat::Rgb(62, 64, 200));
  const plat::Pixel back = plat::ToPixel(plat::kWhite);
  const plat::Pixel board = plat::ToPixel(plat::kBlack);
  for (int y = 42; y <= 49; ++y)
    EXPECT_EQ(screen.get(470, y), y < 44 ? back : y <= 47 ? rule : board) << y;
  harness_->SaveScreenshot(ORV_BUILD_DIR "/app_main_menu_192dpi.png");
}

// Pressed, the power key closes the catalogue files; released, the device
// wakes and the form in front has them again, so a selection right after
// finds its stars.
TEST_F(AppTest, PowerKeyClosesTheCataloguesUntilTheDeviceWakes) {
  Start();
  EXPECT_TRUE(ObjectSlot.File);
  harness_->input().Key(kPowerKeyStandIn);  // pressed, then released at the next idle moment
  bool closed = false, reopened = false;
  RunProgramUntil([&] {
    closed = closed || !ObjectSlot.File;
    reopened = closed && ObjectSlot.File != nullptr;
    return reopened;
  });
  EXPECT_TRUE(closed);
  EXPECT_TRUE(reopened);
  EXPECT_TRUE(info_->messages().empty());
}

// With the title menu open the power key closes the files too, keys pressed
// meanwhile go nowhere, and the wake opens the files again with the menu
// still open, its item unchosen.
TEST_F(AppTest, PowerKeyInTheTitleMenuClosesTheCataloguesAndTheWakeOpensThem) {
  Start();
  ASSERT_TRUE(ObjectSlot.File);
  plat::HeadlessBackend& in = harness_->input();
  const auto menuOpen = [] {
    for (plat::WindowId w : plat::GetTopLevelWindows())
      if (plat::GetClassName(w) == "#popupmenu" && plat::IsWindowVisible(w)) return true;
    return false;
  };
  const auto key = [&in](plat::InputEvent::Type type, int code) {
    plat::InputEvent e;
    e.type = type;
    e.key = code;
    in.Input(e);
  };
  in.Tap(40, 10);
  int stage = 0;
  bool closedInMenu = false, reopenedInMenu = false;
  const uint32_t form = GetCurrentFormId();
  const int code = RunProgramUntil([&] {
    if (in.pendingSteps() > 0) return false;
    switch (stage) {
      case 0:
        if (!menuOpen()) return false;
        key(plat::InputEvent::KeyDown, kPowerKeyStandIn);
        in.Key(plat::key::kDown);
        in.Key(plat::key::kDown);
        in.Key(plat::key::kReturn);
        break;
      case 1:
        closedInMenu = menuOpen() && !ObjectSlot.File;
        key(plat::InputEvent::KeyUp, kPowerKeyStandIn);
        break;
      case 2:
        reopenedInMenu = menuOpen() && ObjectSlot.File;
        in.Key(plat::key::kEscape);
        break;
      default: return !menuOpen();
    }
    ++stage;
    return false;
  });
  EXPECT_EQ(code, 0);
  EXPECT_TRUE(closedInMenu);
  EXPECT_TRUE(reopenedInMenu);
  EXPECT_EQ(GetCurrentFormId(), form);
}

}  // namespace

TEST_F(AppTest, ChartNightModeDialogSetsTheChartColoursAgain) {
  Start();
  Settle();
  Preferences.Background = 2;  // White chart: the White-background symbols by day
  SetChartColours();
  ASSERT_EQ(SymbolBitmapSet(), 1);
  bool pressed = false;
  harness_->OnIdle([&] {
    const plat::WindowId active = plat::GetActiveWindow();
    if (pressed || !active || active == MainWindow || active == OpenFormWindow) return false;
    pressed = true;
    plat::PostMessage(active, plat::msg::kCommand, plat::MakeCommandParam(139));  // Medium
    plat::PostMessage(active, plat::msg::kCommand, plat::MakeCommandParam(plat::kIdOk));
    return true;
  });
  ChartNightModeDialog();
  harness_->OnIdle({});
  EXPECT_TRUE(pressed);
  EXPECT_EQ(Preferences.NightMode, 2);
  EXPECT_EQ(SymbolBitmapSet(), 0);  // at night the plain set, whatever the background
  Preferences.NightMode = 0;
  ApplyNightColors(0);
}

namespace {

std::vector<plat::Pixel> ScreenCopy() {
  const auto memory = plat::Screen().memory();
  return std::vector<plat::Pixel>(memory.begin(), memory.end());
}

}  // namespace

// Every control of every form is drawn where it answers a tap, at both screen
// sizes: a control that paints itself again changes nothing on the screen,
// and a tap in its middle reaches it.
TEST_F(AppTest, EveryControlIsDrawnWhereItAnswers) {
  struct Size {
    int width, height, dpi;
  } sizes[] = {{240, 320, 96}, {480, 640, 192}};
  for (const Size& size : sizes) {
    SCOPED_TRACE(size.width);
    plat::HarnessOptions options;
    options.width = size.width, options.height = size.height, options.dpi = size.dpi;
    Start(options);
    if (HasFatalFailure()) return;
    for (const FormTitle& f : kForms) {
      SCOPED_TRACE(f.id);
      GotoForm(f.id);
      ASSERT_TRUE(RunUntilForm(f.id));
      Settle();
      const plat::WindowId form = OpenFormWindow;
      for (plat::WindowId c : plat::GetChildren(form)) {
        if (!plat::IsWindowVisible(c)) continue;
        const plat::Rect r = plat::GetWindowRect(c);
        if (r.width() <= 0 || r.height() <= 0) continue;
        const std::vector<plat::Pixel> before = ScreenCopy();
        plat::InvalidateRect(c, nullptr, true);
        plat::UpdateWindow(c);
        EXPECT_TRUE(ScreenCopy() == before) << "control " << plat::GetControlId(c) << " at " << r.left << ","
                                            << r.top;
        const plat::Point middle{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
        EXPECT_EQ(plat::WindowFromPoint(middle), c) << "control " << plat::GetControlId(c);
      }
    }
    EXPECT_EQ(Quit(), 0);
  }
}
