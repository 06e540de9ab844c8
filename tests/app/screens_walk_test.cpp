// Every form of the program, and each page of the forms with pages, at
// 240 x 320 and 480 x 640, by day and at the darkest night level: no text is
// drawn past the edge of what it is drawn on nor past the control or the
// rectangle it is laid out in, no pixel carries green or blue
// at night, and no night pixel is brighter than one step above the night red.
// Past each form's first look, the states a user brings some forms to (a
// chosen object, another date, a drag, a running series) get the same checks.
// The pictures are kept under the build folder's screens/ to be looked at.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "services/datetime_form.h"
#include "services/mars_features.h"
#include "assistants/planet_form.h"
#include "assistants/planet_form_state.h"
#include "assistants/planet_views.h"
#include "catalog/feature_records.h"
#include "catalog/record_file.h"
#include "platform/headless.h"
#include "platform/image.h"
#include "platform/serial.h"
#include "platform/dc.h"
#include "platform/dialog.h"
#include "platform/system.h"
#include "platform/text.h"
#include "platform/window.h"
#include "compute/calendar.h"
#include "records/preferences.h"
#include "catalog/selected_object.h"
#include "catalog/selection_list.h"
#include "resources/finder_template.h"
#include "resources/memo_template.h"
#include "resources/preference_pages.h"
#include "resources/ids.h"
#include "resources/moon_templates.h"
#include "resources/object_info_template.h"
#include "resources/orbit_template.h"
#include "resources/planet_assistant_template.h"
#include "resources/planet_form_template.h"
#include "resources/satellites_template.h"
#include "resources/day_night_templates.h"
#include "resources/scope_templates.h"
#include "scope/camera_form.h"
#include "services/serial_port.h"
#include "shell/bitmaps.h"
#include "shell/color_scheme.h"
#include "shell/fields.h"
#include "shell/form_state.h"
#include "shell/forms.h"
#include "shell/popups.h"
#include "skyevents/day_night.h"
#include "skyevents/orbit_form_state.h"
#include "skyevents/orbit_state.h"
#include "skyevents/satellites_form.h"
#include "skyevents/twilight_form.h"
#include "tests/app/app_fixture.h"
#include "tests/support/built_bitmaps.h"
#include "tests/support/observer_site.h"

namespace {

namespace fs = std::filesystem;

// A screen to look at: a form opened by its command (or by its id), then
// one of its pages chosen through its page popup.
struct WalkScreen {
  const char* name;
  int command;       // 0: opened by form id
  uint32_t form;
  int trigger = 0;   // the page popup, when the form has pages
  int list = 0;
  int pages = 0;     // -1: the planet form's page count
  const char* find = nullptr;  // the finder: the number found on its keypad
};

const WalkScreen kWalkScreens[] = {
    {"main_menu", 0, kFormMainMenu},
    {"finder_found", 0, kFormFinder, 0, 0, 0, "31"},  // before the sky chart loads its symbols
    {"object_info", 0, kFormObjectInfo, kCtlInfoTab, kCtlInfoTabList, 11},
    {"list_manager", 0, kFormListManager},
    {"location", 0, kFormLocation},
    {"two_star", 0, kFormTwoStar},
    {"preference_1", 0, 1400},
    {"preference_2", 0, 1430},
    {"preference_3", 0, 1450},
    {"preference_4", 0, 1620},
    {"preference_5", 0, 1476},
    {"preference_6", 0, 1337},
    {"ccd", 0, kFormCcdAssistant},
    {"location_list", 0, kFormLocationList},
    {"criteria", 0, kFormSelectionCriteria},
    {"night_tripper", 0, kFormNightTripper},
    {"sky_chart", 0, kFormSkyChart},
    {"n_star", 0, kFormNStar},
    {"finder", 0, kFormFinder},
    {"scope_control", 0, kFormScopeControl},
    {"twilight", 0, kFormTwilight},
    {"day_night", 0, kFormDayNight},
    {"planet_assistant", 0, kFormPlanetAssistant, kCtlPlanetView, kCtlPlanetViewList, 8},
    {"jupiter", kCmdJupiter, kFormPlanet, kCtlPfPage, kCtlPfPageList, -1},
    {"saturn", kCmdSaturn, kFormPlanet, kCtlPfPage, kCtlPfPageList, -1},
    {"mars", kCmdMars, kFormPlanet, kCtlPfPage, kCtlPfPageList, -1},
    {"polar", 0, kFormPolarAssistant},
    {"orbit", 0, kFormOrbitAssistant, kCtlOrbitPage, kCtlOrbitPageList, 4},
    {"observer_log", 0, kFormObserverLog},
    {"eclipse", kCmdEclipses, kFormEclipseAssistant, kCtlEclipseView, kCtlEclipseViewList, 5},
    {"satellites", kCmdSatellites, kFormSatellitesAssistant, kCtlSatPage, kCtlSatPageList, 6},
    {"compass", 0, kFormCompassChart},
    {"date_time", 0, kFormDateTime},
    {"camera", 0, kFormCameraControl},
    {"moon", kCmdMoon, kFormMoonAssistant, kCtlMoonView, kCtlMoonViewList, 7},
};

enum WalkCheck { kTextPastEdge, kGreenOrBlue, kTooBright, kMisspelt, kTextPastControl, kControlPastEdge };
const char* const kWalkCheckNames[] = {"text past the edge", "green or blue at night", "brighter than the night red",
                                       "a misspelt word", "text past its control", "a control past the screen's edge"};

// Words the screens once showed misspelt: none of them may come back.
const char* const kMisspeltWords[] = {"Aligment",  "aligment", "Brighest", "lenght",   "Hobbyst", "Hipparchos",
                                 "personnal", "perfom",  "Satelites", "maximun",  "Informations",
                                 "informations", "retreive", "Unkown"};

// The world maps the data step makes from a photograph, stood in for by a
// picture of every brightness and hue when the data step did not run: the
// night filter has to hold for any picture.
void WriteStandInMaps(const fs::path& folder) {
  const struct {
    const char* name;
    int width, height;
  } maps[] = {{"1221", 240, 120}, {"1221@2x", 480, 240}, {"6010", 240, 120}, {"6010@2x", 480, 240}};
  for (const auto& m : maps) {
    const fs::path file = folder / (std::string(m.name) + ".png");
    if (fs::exists(file)) continue;
    plat::Surface picture(m.width, m.height);
    for (int y = 0; y < m.height; ++y)
      for (int x = 0; x < m.width; ++x) {
        const int band = x * 4 / m.width;  // white, red, green, blue
        const int v = 31 - (y * 31 / m.height) / 2;
        const plat::Pixel p = band == 0   ? static_cast<plat::Pixel>((v << 10) | (v << 5) | v)
                              : band == 1 ? static_cast<plat::Pixel>(v << 10)
                              : band == 2 ? static_cast<plat::Pixel>(v << 5)
                                          : static_cast<plat::Pixel>(v);
        picture.line(y)[x] = p;
      }
    plat::SavePng(picture, file.string());
  }
}

// Element sets of the satellites form's tests (epoch April 2024: old at the
// walk's date), when the data step left no satellite file.
void WriteFixtureSatellites(const fs::path& data) {
  if (fs::exists(data / "orvinelle_satellites.ppc")) return;
  std::vector<SatelliteRecord> records;
  for (const char* file : {"iss_like.tle", "polar.tle", "geostationary.tle", "molniya_like.tle"}) {
    std::ifstream in(fs::path(ORV_SOURCE_DIR) / "tests" / "skyevents" / "data" / file);
    std::string lines[3];
    for (std::string& line : lines) std::getline(in, line);
    SatelliteRecord r{};
    std::snprintf(r.Name, sizeof r.Name, "%s", lines[0].c_str());
    std::snprintf(r.Line1, sizeof r.Line1, "%s", lines[1].c_str());
    std::snprintf(r.Line2, sizeof r.Line2, "%s", lines[2].c_str());
    records.push_back(r);
  }
  std::ofstream out(data / "orvinelle_satellites.ppc", std::ios::binary);
  const std::vector<uint8_t> image =
      CatalogFileImage(1, sizeof(SatelliteRecord), records.data(), static_cast<uint32_t>(records.size()));
  out.write(reinterpret_cast<const char*>(image.data()), static_cast<std::streamsize>(image.size()));
}

// Screens that still fail a check for a fault mended elsewhere: remove a row
// when its mend lands (the test says when a row is no longer needed). The
// row with no screen stands for none.
struct WalkKnownException {
  const char* screen;  // name, or name/page
  int width;           // 0: both sizes
  WalkCheck check;
  const char* why;
};
const WalkKnownException kKnownExceptions[] = {
    {"", 0, kTextPastEdge, "none: every screen passes every check"},
};

struct WalkFinding {
  std::string screen;
  int width;
  bool night;
  WalkCheck check;
  std::string detail;
};

// Sky and Earth maps: a label of a few letters (a constellation, a compass
// point) near the map's edge is cut there, as on any chart.
const char* const kMapScreens[] = {"sky_chart",          "scope_control", "satellites/1", "planet_assistant/2",
                                   "planet_assistant/3", "object_info/0", "object_info/3", "object_info/6",
                                   "object_info/7",      "mars/1",        "orbit/2",
                                   "object_info_comet_9"};
// Maps dragged under their names (and the orbits' 3D view, turned by a
// drag): a name is cut at the view's edge as the view is, whatever its length.
const char* const kScrolledMaps[] = {"mars/2", "orbit/1"};

// A screen, or a scene of it ("mars/2_syrtis" of "mars/2").
bool ScreenOf(const std::string& screen, const std::string& of) {
  return screen == of || screen.rfind(of + "_", 0) == 0;
}

bool MapLabel(const std::string& screen, const std::u32string& text) {
  const auto of = [&](const char* s) { return ScreenOf(screen, s); };
  if (std::any_of(std::begin(kScrolledMaps), std::end(kScrolledMaps), of)) return true;
  if (text.size() > 3) return false;
  return std::any_of(std::begin(kMapScreens), std::end(kMapScreens), of);
}

bool WalkExcused(const WalkFinding& f, std::set<const WalkKnownException*>* used) {
  for (const WalkKnownException& e : kKnownExceptions) {
    const std::string s = e.screen;
    if (s.empty() || e.check != f.check || (e.width && e.width != f.width)) continue;
    if (f.screen == s || f.screen.rfind(s + "/", 0) == 0) {
      used->insert(&e);
      return true;
    }
  }
  return false;
}

class ScreensWalkTest : public AppTest {
 protected:
  // The satellites form keeps its date and page between openings, as the
  // program does between two runs of one process.
  static void ResetSatellitesForm() {
    FreeSatelliteBuffers();
    SatelliteFormDate = {};
    SatelliteFormState = SatelliteFormStateRecord{};
  }
  // So do the forms the scenes bring to a state: each walk starts them afresh.
  static void ResetSceneForms() {
    PlanetFormState = PlanetFormStateRecord{};
    PlanetFormDate = PlanetFormDateRecord{};
    DayNightState = DayNightStateRecord{};
    TwilightState = TwilightStateRecord{};
    OrbitFormState = OrbitFormStateRecord{};
    SetOrbitComet(0);
    SetOrbitPage(0);
  }
  void SetUp() override {
    AppTest::SetUp();
    ResetSatellitesForm();
    // The built catalogues, when the data step ran, give the screens their
    // real content; else the two small files of every start.
    const fs::path built = fs::path(ORV_BUILD_DIR) / "data";
    const fs::path data = home_ / "program" / "data";
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(built, ec)) {
      fs::remove(data / e.path().filename());
      fs::create_symlink(e.path(), data / e.path().filename());
    }
    WriteFixtureSatellites(data);
    // One folder per test: ctest runs the tests side by side.
    const std::string folder =
        std::string("screens_walk_bitmaps_") + ::testing::UnitTest::GetInstance()->current_test_info()->name();
    const fs::path pictures = fs::path(ORV_BUILD_DIR) / "test_files" / folder;
    if (!UseBuiltBitmaps(ORV_BUILD_DIR, folder, "6042.png").empty()) {
      fs::remove_all(pictures);
      fs::create_directories(pictures);
      for (const auto& e : fs::directory_iterator(fs::path(ORV_SOURCE_DIR) / "resources" / "bitmaps"))
        fs::copy_file(e.path(), pictures / e.path().filename());
      SetBitmapFolder(pictures.string());
    }
    WriteStandInMaps(pictures);
  }
  void TearDown() override {
    plat::SetTextDrawWatcher({});
    ResetSatellitesForm();
    ResetSceneForms();
    Preferences.NightMode = 0;
    ApplyNightColors(0);
    SetBitmapFolder("");
    AppTest::TearDown();
  }

  void Open(const WalkScreen& s) {
    if (s.command) Command(s.command);
    else GotoForm(s.form);
    ASSERT_TRUE(RunUntilForm(s.form)) << s.name;
    Settle();
    if (!s.find) return;
    for (const char* d = s.find; *d; ++d) Tap(kCtlFinderDigit0 + (*d - '0'));
    Tap(kCtlFinderFind);
    Settle();
  }
  void ChoosePage(const WalkScreen& s, int page) { Choose(s.trigger, s.list, page); }
  void Choose(int trigger, int list, int row) {
    SetActiveForm(OpenFormWindow);
    SetListSelection(list, row);
    plat::PostMessage(OpenFormWindow, plat::msg::kCommand, plat::MakeCommandParam(trigger, list));
    Settle();
  }
  void Open(const char* name, int page = -1) {
    const WalkScreen* s = std::find_if(std::begin(kWalkScreens), std::end(kWalkScreens),
                                       [&](const WalkScreen& w) { return std::string(w.name) == name; });
    ASSERT_NE(s, std::end(kWalkScreens)) << name;
    Open(*s);
    if (page >= 0 && !HasFatalFailure()) ChoosePage(*s, page);
  }
  void Key(int key) {
    plat::PostMessage(OpenFormWindow, plat::msg::kKeyDown, static_cast<uintptr_t>(key), plat::MakeKeyParam(0));
    Settle();
  }
  // A drag through points given at 240 x 320, scaled to the screen.
  void Drag(std::vector<plat::Point> path) {
    const int scale = plat::Screen().width() / 240;
    for (plat::Point& p : path) p = {p.x * scale, p.y * scale};
    harness_->input().Drag(path);
    Settle();
  }
  // The Mars map's feature list: the row of a name, as the list shows it.
  void ChooseMarsFeature(const char* name) {
    const PlanetFormStateRecord& st = PlanetFormState;
    for (int row = 0; row < st.featureListCount; ++row) {
      MarsFeature f{};
      if (ReadMarsFeature(st.featureListStart + row, &f) && std::string(f.Name) == name) {
        Choose(kCtlPfFeature, kCtlPfFeatureList, row);
        return;
      }
    }
    ADD_FAILURE() << name << " is not in the feature list";
  }

  // A state a user brings a form to, looked at after its steps.
  struct WalkScene {
    const char* name;
    std::function<void()> steps;
  };
  std::vector<WalkScene> Scenes() {
    const auto dayNight = [this](int year, int month, int day, int hour, int minute) {
      SetCurrentDateTime(year, month, day, hour, minute, 0);
      Open("day_night");
    };
    // Twilight at 48 N, 15 E, UT+1.
    const auto twilight = [this] {
      PlaceObserverSite(48, 15, 60);
      Open("twilight");
    };
    return {
        // The View page in the month of an opposition, Phobos and Deimos apart.
        {"mars/1_2025-01-16",
         [this] {
           Open("mars");
           SetActiveForm(OpenFormWindow);
           SetField(kCtlPfDate, "01/16/2025");
           Choose(kCtlPfPage, kCtlPfPageList, 1);
           EXPECT_EQ(PlanetFormDate.year, 2025);
         }},
        {"mars/2_syrtis", [this] { Open("mars", 2), ChooseMarsFeature("Syrtis Major Planum"); }},
        {"mars/2_elysium", [this] { ChooseMarsFeature("Elysium Planitia"); }},
        // Dragged on across the map's seam.
        {"mars/2_seam", [this] { Drag({{200, 150}, {150, 150}, {60, 150}, {20, 150}}); }},
        {"ccd_camera_1",
         [this] {
           Preferences.CcdCamera = 1;
           Preferences.CcdFocal = 1000;
           Open("ccd");
         }},
        // Three shots of 30 s, 5 s apart, 3 s into the first exposure, on
        // a serial device that takes the shutter lines.
        {"camera_series",
         [this] {
           ::setenv("ORVINELLE_SERIAL", "/dev/camera-cable", 1);
           const plat::SerialOpener previous = plat::SetSerialOpener([](const std::string&) {
             plat::SerialOpenResult r;
             r.device = std::make_unique<plat::FakeSerialDevice>();
             return r;
           });
           BuildPortList();
           Preferences.CameraPort = 0;
           Open("camera");
           SetActiveForm(OpenFormWindow);
           SetField(kCtlCameraShots, "3");
           SetField(kCtlCameraExposure, "30");
           SetField(kCtlCameraDelay, "5");
           SetField(kCtlCameraFilename, "M42");
           plat::PostMessage(OpenFormWindow, plat::msg::kCommand, plat::MakeCommandParam(kCtlCameraStart, 0));
           const uint64_t limit = harness_->clock().Ticks() + 60'000;
           harness_->RunUntil(
               [&] { return CameraCountdownText() == "27s " || harness_->clock().Ticks() > limit; });
           EXPECT_EQ(CameraCountdownText(), "27s ");
           plat::SetSerialOpener(previous);
           ::unsetenv("ORVINELLE_SERIAL");
         }},
        {"camera_stopped", [this] { Press(kCtlCameraStop); }},
        {"twilight_jupiter", [=, this] { twilight(), Choose(kCtlTwilightPlanet, kCtlTwilightPlanetList, 3); }},
        // M31 through the finder, as the form's finder button goes.
        {"twilight_m31",
         [this] {
           Tap(kCtlTwilightFinder);
           ASSERT_EQ(plat::GetControlId(OpenFormWindow), static_cast<int>(kFormFinder));
           for (int digit : {3, 1}) Tap(kCtlFinderDigit0 + digit);
           Tap(kCtlFinderFind);
           Tap(kCtlFinderOk);
           ASSERT_EQ(plat::GetControlId(OpenFormWindow), static_cast<int>(kFormTwilight));
           EXPECT_EQ(std::string(TwilightState.name).rfind("M31", 0), 0u) << TwilightState.name;
         }},
        {"twilight_m31_ut", [this] { Choose(kCtlTwilightTime, kCtlTwilightTimeList, 2); }},
        {"twilight_m31_keys",
         [this] {
           TwilightState.cursorX = plat::Screen().width() / 2;
           for (int i = 0; i < 5; ++i) Key(plat::key::kRight);
         }},
        // A comet further down the list, its 3D view turned by a drag, and
        // the Data page as the object information's details open it.
        {"orbit/0_comet_9", [this] { Open("orbit", 0), Choose(kCtlOrbitComet, kCtlOrbitCometList, 9); }},
        {"orbit/1_comet_9_dragged",
         [this] {
           Choose(kCtlOrbitPage, kCtlOrbitPageList, kOrbit3DView);
           const Rect p = OrbitFormState.page;
           const int scale = plat::Screen().width() / 240;
           harness_->input().Drag({{p.x + 40 * scale, p.y + 40 * scale},
                                   {p.x + 50 * scale, p.y + 45 * scale},
                                   {p.x + 70 * scale, p.y + 55 * scale}});
           Settle();
         }},
        {"object_info_comet_9",
         [this] {
           Tap(kCtlOrbitInfo);
           ASSERT_EQ(plat::GetControlId(OpenFormWindow), static_cast<int>(kFormObjectInfo));
         }},
        {"orbit/3_comet_9_from_info",
         [this] {
           Tap(kCtlInfoDetails);
           ASSERT_EQ(plat::GetControlId(OpenFormWindow), static_cast<int>(kFormOrbitAssistant));
         }},
        // Last, as they set the program's date: the equinox and solstices
        // at noon UT at 48 N, 15 E.
        {"day_night_0320", [=] { PlaceObserverSite(48, 15, 0), dayNight(2024, 3, 20, 12, 0); }},
        {"day_night_0621", [=] { dayNight(2024, 6, 21, 12, 0); }},
        {"day_night_1221", [=] { dayNight(2024, 12, 21, 12, 0); }},
        {"day_night_1221_dragged", [this] { Drag({{120, 84}, {110, 84}, {80, 84}, {60, 84}}); }},
        // A white night: the twilight rows in words.
        {"day_night_reykjavik_0621",
         [=] { PlaceObserverSite(64 + 8 / 60.0, -(21 + 56 / 60.0), 0), dayNight(2027, 6, 21, 23, 30); }},
    };
  }

  // What the screen shows now against every check; the picture kept.
  void Look(const std::string& name, int width, bool night, const std::vector<plat::TextDraw>& texts) {
    const std::string shot = (fs::path(ORV_BUILD_DIR) / "screens" /
                              (name + "_" + std::to_string(width) + (night ? "_night" : "_day") + ".png"))
                                 .string();
    std::string flat = shot;
    std::replace(flat.begin() + static_cast<long>(shot.rfind("screens") + 8), flat.end(), '/', '_');
    harness_->SaveScreenshot(flat);
    for (const plat::TextDraw& t : texts) {
      const std::string utf8 = plat::U32ToUtf8(t.text);
      for (const char* word : kMisspeltWords)
        if (utf8.find(word) != std::string::npos) findings_.push_back({name, width, night, kMisspelt, utf8});
      // Text wholly outside is drawn nowhere; text across the edge is cut.
      const plat::Rect edge{0, 0, t.surface.width, t.surface.height};
      const plat::Rect inside = plat::Intersect(t.ink, edge);
      if (!inside.empty() && inside != t.ink && !MapLabel(name, t.text))
        findings_.push_back({name, width, night, kTextPastEdge,
                             "\"" + utf8 + "\" ink " + Text(t.ink) + " on " + Text(edge)});
      else if (CutByItsControl(t) && !MapLabel(name, t.text))
        findings_.push_back({name, width, night, kTextPastControl,
                             "\"" + utf8 + "\" ink " + Text(t.ink) + " in " + Text(t.box.empty() ? t.visible : t.box)});
    }
    // Every control shown lies on the screen whole.
    const plat::Rect screenRect{0, 0, plat::Screen().width(), plat::Screen().height()};
    for (plat::WindowId c : plat::GetChildren(OpenFormWindow)) {
      const plat::Rect r = plat::GetWindowRect(c);
      if (plat::IsWindowVisible(c) && !r.empty() && plat::Intersect(r, screenRect) != r)
        findings_.push_back({name, width, night, kControlPastEdge,
                             "control " + std::to_string(plat::GetControlId(c)) + " at " + Text(r)});
    }
    if (!night) return;
    const plat::Surface& screen = plat::Screen();
    int greenOrBlue = 0, brightest = 0;
    plat::Point firstGreenOrBlue{}, brightestAt{};
    for (int y = 0; y < screen.height(); ++y)
      for (int x = 0; x < screen.width(); ++x) {
        const plat::Pixel p = screen.line(y)[x];
        if (((p >> 5) & 31) != 0 || (p & 31) != 0) {
          if (!greenOrBlue++) firstGreenOrBlue = {x, y};
        }
        if (((p >> 10) & 31) > brightest) {
          brightest = (p >> 10) & 31;
          brightestAt = {x, y};
        }
      }
    const auto at = [](plat::Point p) { return " at (" + std::to_string(p.x) + "," + std::to_string(p.y) + ")"; };
    if (greenOrBlue)
      findings_.push_back({name, width, night, kGreenOrBlue,
                           std::to_string(greenOrBlue) + " pixels, the first" + at(firstGreenOrBlue)});
    if (brightest > NightRedBound())
      findings_.push_back({name, width, night, kTooBright,
                           "red " + std::to_string(brightest) + " of 31" + at(brightestAt) + ", bound " +
                               std::to_string(NightRedBound())});
  }
  // Text laid out in a rectangle (a field, a label, a popup's caption) whose
  // glyphs reach past it, in part or whole lines below it; or a line drawn
  // on a control that runs past the control's sides. A glyph may stand out
  // by a pixel per scale step, as italic and round letters do.
  static bool CutByItsControl(const plat::TextDraw& t) {
    const int slack = std::max(1, t.surface.width / 240);
    const auto past = [&](const plat::Rect& r, bool rows) {
      return t.ink.left < r.left - slack || t.ink.right > r.right + slack ||
             (rows && (t.ink.top < r.top - slack || t.ink.bottom > r.bottom + slack));
    };
    if (!t.box.empty()) return past(t.box, true);
    // Unclipped text: rows of a scrolled list are cut at its top and bottom
    // as they scroll, never at its sides.
    return !t.visible.empty() && !plat::Intersect(t.ink, t.visible).empty() && past(t.visible, false);
  }
  // The brightest red of the night palette at the darkest level (white
  // through its filter, or the night text red), one 5-bit step above.
  static int NightRedBound() {
    const int filtered = (NightFilterPixel(0x7FFF, kNightDark) >> 10) & 31;
    const int text = (NightRedLevels[kNightDark] >> 3) & 31;
    return std::max(filtered, text) + 1;
  }
  static std::string Text(const plat::Rect& r) {
    return "(" + std::to_string(r.left) + "," + std::to_string(r.top) + ")-(" + std::to_string(r.right) + "," +
           std::to_string(r.bottom) + ")";
  }

  void Walk(int width, int height, int dpi, bool night) {
    plat::HarnessOptions options;
    options.width = width;
    options.height = height;
    options.dpi = dpi;
    options.start = {2026, 12, 15, 21, 0, 0};
    ResetSatellitesForm();
    ResetSceneForms();
    StartQuietly(options);
    ASSERT_FALSE(HasFatalFailure());
    // The screens with a found object are seen by day before the night
    // level is chosen, as a user goes: nothing drawn by day may stay.
    if (night)
      for (const WalkScreen& s : kWalkScreens)
        if (s.find) {
          Open(s);
          if (HasFatalFailure()) return;
        }
    // The night level is saved with the settings: the day walk after a
    // night walk sets it back.
    Preferences.NightMode = night ? kNightDark : kNightOff;
    ApplyNightColors(Preferences.NightMode);
    std::vector<plat::TextDraw> texts;
    plat::SetTextDrawWatcher([&](const plat::TextDraw& t) { texts.push_back(t); });
    for (const WalkScreen& s : kWalkScreens) {
      SCOPED_TRACE(s.name);
      texts.clear();
      Open(s);
      if (HasFatalFailure()) return;
      if (!s.trigger) {
        Look(s.name, width, night, texts);
        continue;
      }
      const int pages = s.pages < 0 ? PlanetPageCount(GetPlanetFormPlanet()) : s.pages;
      for (int page = 0; page < pages; ++page) {
        texts.clear();
        if (plat::GetControlId(OpenFormWindow) != static_cast<int>(s.form)) {
          Open(s);  // a page that opened a form of its own
          if (HasFatalFailure()) return;
          texts.clear();
        }
        ChoosePage(s, page);
        Look(std::string(s.name) + "/" + std::to_string(page), width, night, texts);
      }
    }
    const PreferencesRecord preferences = Preferences;
    const ObserverSiteRecord site = ObserverSite;
    for (const WalkScene& scene : Scenes()) {
      SCOPED_TRACE(scene.name);
      texts.clear();
      scene.steps();
      if (HasFatalFailure()) return;
      Look(scene.name, width, night, texts);
    }
    // Not saved with the settings for the next walk.
    Preferences = preferences;
    ObserverSite = site;
    plat::SetTextDrawWatcher({});
    info_->clear();
  }

  std::vector<WalkFinding> findings_;
};

TEST_F(ScreensWalkTest, EveryScreenFitsAndStaysRedAtNight) {
  fs::create_directories(fs::path(ORV_BUILD_DIR) / "screens");
  struct Size {
    int width, height, dpi;
  };
  for (const Size size : {Size{240, 320, 96}, Size{480, 640, 192}}) {
    for (bool night : {false, true}) {
      Walk(size.width, size.height, size.dpi, night);
      if (HasFatalFailure()) return;
      Quit();
    }
  }
  std::set<const WalkKnownException*> used;
  for (const WalkFinding& f : findings_) {
    if (WalkExcused(f, &used)) continue;
    ADD_FAILURE() << f.screen << " at " << f.width << (f.night ? " by night" : " by day") << ": "
                  << kWalkCheckNames[f.check] << ": " << f.detail;
  }
  for (const WalkKnownException& e : kKnownExceptions)
    if (*e.screen && !used.count(&e))
      ADD_FAILURE() << "the known exception of " << e.screen << " (" << kWalkCheckNames[e.check]
                    << ") no longer happens: remove it";
}

}  // namespace

namespace {

// What a key left: the form in front, a dialog still open over it, the
// program's date and time, the list and the selected object.
struct LeftState {
  uint32_t form = 0;
  bool dialogOpen = false;
  int year = 0, month = 0, day = 0, hour = 0, minute = 0;
  int entries = 0;
  bool selected = false;
  bool operator==(const LeftState&) const = default;
};

std::string LeftText(const LeftState& s) {
  char text[160];
  std::snprintf(text, sizeof text, "form %u%s, %04d-%02d-%02d %02d:%02d, %d entries%s", s.form,
                s.dialogOpen ? " under a dialog" : "", s.year, s.month, s.day, s.hour, s.minute, s.entries,
                s.selected ? ", an object selected" : "");
  return text;
}

// Escape and Ctrl+Q take one step on every form of the walk (the form's
// Ctrl+Q step: its OK or back) and in the boxes a form opens over it (the
// Import Memo File form, the date and time chosen from the object
// information): each leaves the same form in front, under no dialog, with the
// same date, list and selection. The main menu aside: there Ctrl+Q quits and
// Escape does nothing.
TEST_F(ScreensWalkTest, EscapeAndCtrlQTakeOneStepOnEveryFormAndBox) {
  plat::HarnessOptions options;
  options.start = {2026, 12, 15, 21, 0, 0};
  StartQuietly(options);
  ASSERT_FALSE(HasFatalFailure());
  const auto state = [&](bool dialogOpen) {
    LeftState st;
    st.form = GetCurrentFormId();
    st.dialogOpen = dialogOpen;
    st.year = CurrentYear;
    st.month = CurrentMonth;
    st.day = CurrentDay;
    st.hour = CurrentHour;
    st.minute = CurrentMinute;
    st.entries = SelectionList.entryCount;
    st.selected = HasSelectedObject() != 0;
    return st;
  };
  const auto fromMainMenu = [&] {
    if (GetCurrentFormId() != kFormMainMenu) {
      GotoForm(kFormMainMenu);
      ASSERT_TRUE(RunUntilForm(kFormMainMenu));
    }
    Settle();
    ResetSceneForms();
    ClearSelectedObject();
    SetCurrentDateTime(2026, 12, 15, 21, 0, 0);
  };
  const auto key = [&](bool escape) {
    if (escape)
      harness_->input().Key(plat::key::kEscape);
    else
      harness_->input().Key('Q', plat::kModControl);
  };
  // A form's key, pressed with the form in front.
  const auto onForm = [&](const WalkScreen& s, bool escape) {
    fromMainMenu();
    Open(s);
    key(escape);
    Settle();
    return state(false);
  };
  // A box's key, pressed while the box's own loop runs; a box the key left
  // open is closed with its Cancel after the state is taken.
  const auto inBox = [&](int boxControl, const std::function<void()>& open, bool escape) {
    int stage = 0;
    bool stayed = false;
    harness_->OnIdle([&] {
      const plat::WindowId box = DialogHolding(boxControl);
      if (harness_->input().pendingSteps() > 0) return false;
      if (stage == 0 && box) {
        plat::UpdateWindow(box);
        key(escape);
        stage = 1;
        return true;
      }
      if (stage == 1) {
        stage = 2;
        stayed = box != 0;
        if (box) plat::PostMessage(box, plat::msg::kCommand, plat::MakeCommandParam(plat::kIdCancel));
        else plat::PostMessage(plat::GetMainWindow(), plat::msg::kNull);
        return true;
      }
      return false;
    });
    open();
    harness_->RunUntil([&] { return stage == 2 && !DialogHolding(boxControl); });
    harness_->OnIdle({});
    Settle();
    return state(stayed);
  };
  for (const WalkScreen& s : kWalkScreens) {
    if (s.form == kFormMainMenu) continue;
    SCOPED_TRACE(s.name);
    const LeftState escape = onForm(s, true);
    if (HasFatalFailure()) return;
    const LeftState ctrlQ = onForm(s, false);
    if (HasFatalFailure()) return;
    EXPECT_TRUE(escape == ctrlQ) << "Escape: " << LeftText(escape) << "; Ctrl+Q: " << LeftText(ctrlQ);
  }
  struct Box {
    const char* name;
    int control;
    std::function<void()> open;
  };
  const Box boxes[] = {
      {"Import Memo File", kCtlMemoList, [&] { Command(kCmdImportMemo); }},
      {"the date and time box", kCtlDateZone,
       [&] {
         // As the object information's date field asks for it: the date
         // the box hands back becomes the program's.
         int y = CurrentYear, mo = CurrentMonth, d = CurrentDay, h = CurrentHour, mi = CurrentMinute,
             sec = CurrentSecond;
         SelectDateTime(&y, &mo, &d, &h, &mi, &sec);
         SetCurrentDateTime(y, mo, d, h, mi, sec);
       }},
  };
  for (const Box& b : boxes) {
    SCOPED_TRACE(b.name);
    fromMainMenu();
    const LeftState escape = inBox(b.control, b.open, true);
    if (HasFatalFailure()) return;
    fromMainMenu();
    const LeftState ctrlQ = inBox(b.control, b.open, false);
    if (HasFatalFailure()) return;
    EXPECT_FALSE(escape.dialogOpen) << "Escape leaves the box";
    EXPECT_TRUE(escape == ctrlQ) << "Escape: " << LeftText(escape) << "; Ctrl+Q: " << LeftText(ctrlQ);
  }
  EXPECT_EQ(Quit(), 0);
}

// With a form's page popup open, Escape and Ctrl+Q take one step, Escape's:
// the popup closes with nothing chosen and the form stays in front on its
// page. Mended: Ctrl+Q closed the popup and left the form as well.
TEST_F(ScreensWalkTest, EscapeAndCtrlQCloseAnOpenPopupAlone) {
  plat::HarnessOptions options;
  options.start = {2026, 12, 15, 21, 0, 0};
  StartQuietly(options);
  ASSERT_FALSE(HasFatalFailure());
  int walked = 0;
  for (const WalkScreen& s : kWalkScreens) {
    if (s.trigger == 0) continue;
    for (const bool escape : {true, false}) {
      SCOPED_TRACE(std::string(s.name) + (escape ? ", Escape" : ", Ctrl+Q"));
      if (GetCurrentFormId() != kFormMainMenu) {
        GotoForm(kFormMainMenu);
        ASSERT_TRUE(RunUntilForm(kFormMainMenu));
      }
      Settle();
      ResetSceneForms();
      ClearSelectedObject();
      Open(s);
      if (HasFatalFailure()) return;
      const plat::WindowId trigger = plat::GetDialogItem(OpenFormWindow, s.trigger);
      ASSERT_TRUE(trigger != 0);
      const int page = GetListSelection(s.list);
      bool pressed = false;
      harness_->OnIdle([&] {
        if (pressed || !PopupIsOpen(trigger) || harness_->input().pendingSteps() > 0) return false;
        pressed = true;
        if (escape)
          harness_->input().Key(plat::key::kEscape);
        else
          harness_->input().Key('Q', plat::kModControl);
        return true;
      });
      const plat::Rect r = plat::GetWindowRect(trigger);
      harness_->input().Tap((r.left + r.right) / 2, (r.top + r.bottom) / 2);
      harness_->RunUntil([&] { return pressed && harness_->input().pendingSteps() == 0; });
      harness_->OnIdle({});
      Settle();
      EXPECT_TRUE(pressed) << "the popup opened";
      EXPECT_EQ(GetCurrentFormId(), s.form);
      if (GetCurrentFormId() == s.form) {
        EXPECT_FALSE(PopupIsOpen(plat::GetDialogItem(OpenFormWindow, s.trigger)));
        EXPECT_EQ(GetListSelection(s.list), page);
      }
      ++walked;
    }
  }
  EXPECT_GE(walked, 8);
  EXPECT_EQ(Quit(), 0);
}

// Every popup list of every form opened by a tap at 240 x 320 and 480 x 640:
// the list lies inside the screen and no row's text runs past the list.
TEST_F(ScreensWalkTest, EveryPopupListShowsItsRowsWhole) {
  fs::create_directories(fs::path(ORV_BUILD_DIR) / "screens" / "popups");
  struct Size {
    int width, height, dpi;
  };
  for (const Size size : {Size{240, 320, 96}, Size{480, 640, 192}}) {
    plat::HarnessOptions options;
    options.width = size.width;
    options.height = size.height;
    options.dpi = size.dpi;
    options.start = {2026, 12, 15, 21, 0, 0};
    ResetSatellitesForm();
    StartQuietly(options);
    ASSERT_FALSE(HasFatalFailure());
    Preferences.NightMode = 0;
    ApplyNightColors(0);
    for (const WalkScreen& s : kWalkScreens) {
      SCOPED_TRACE(std::string(s.name) + " at " + std::to_string(size.width));
      Open(s);
      if (HasFatalFailure()) return;
      const plat::WindowId form = OpenFormWindow;
      for (const plat::WindowId trigger : plat::GetChildren(form)) {
        if (!plat::IsWindowVisible(trigger) || PopupRowHeight(trigger) <= 0) continue;
        const plat::Rect at = plat::GetWindowRect(trigger);
        std::set<plat::WindowId> shownBefore;
        for (const plat::WindowId w : plat::GetChildren(form))
          if (plat::IsWindowVisible(w)) shownBefore.insert(w);
        std::vector<plat::TextDraw> drawn;
        plat::SetTextDrawWatcher([&](const plat::TextDraw& t) { drawn.push_back(t); });
        bool looked = false;
        harness_->input().Tap((at.left + at.right) / 2, (at.top + at.bottom) / 2);
        harness_->OnIdle([&] {
          if (looked || harness_->input().pendingSteps() > 0) return false;
          looked = true;
          if (!PopupIsOpen(trigger)) return false;
          const int id = plat::GetControlId(trigger);
          harness_->SaveScreenshot((fs::path(ORV_BUILD_DIR) / "screens" / "popups" /
                                    (std::string(s.name) + "_" + std::to_string(id) + "_" +
                                     std::to_string(size.width) + ".png"))
                                       .string());
          // The list: the control the tap showed.
          for (const plat::WindowId list : plat::GetChildren(form)) {
            if (!plat::IsWindowVisible(list) || shownBefore.count(list)) continue;
            const plat::Rect r = plat::GetWindowRect(list);
            EXPECT_TRUE(r.left >= 0 && r.top >= 0 && r.right <= size.width && r.bottom <= size.height)
                << id << " list " << Text(r);
          }
          for (const plat::TextDraw& t : drawn)
            if (CutByItsControl(t) && plat::Intersect(t.visible, at) != t.visible)
              ADD_FAILURE() << id << ": \"" << plat::U32ToUtf8(t.text) << "\" ink " << Text(t.ink) << " in "
                            << Text(t.box.empty() ? t.visible : t.box);
          harness_->input().Key(plat::key::kEscape);
          return true;
        });
        harness_->RunUntil([&] { return looked && !PopupIsOpen(trigger); });
        harness_->OnIdle({});
        plat::SetTextDrawWatcher({});
        Settle();
        if (plat::GetControlId(OpenFormWindow) != static_cast<int>(s.form)) break;  // the popup left the form
      }
    }
    info_->clear();
    Quit();
  }
}

// The Pass and Next pages of the satellites form on element sets of April
// 2024: a week later they say nothing of their age; years later both pages
// name the age and the way to fresh elements, and the list makes room.
TEST_F(ScreensWalkTest, OldElementsAreNamedOnThePassAndNextPages) {
  const struct {
    plat::DateTime date;
    int width, height, dpi;
    const char* age;  // "" when nothing is said
  } cases[] = {
      {{2024, 4, 16, 21, 0, 0}, 240, 320, 96, ""},
      {{2026, 12, 15, 21, 0, 0}, 240, 320, 96, "Elements 980 days old"},
      {{2026, 12, 15, 21, 0, 0}, 480, 640, 192, "Elements 980 days old"},
  };
  fs::create_directories(fs::path(ORV_BUILD_DIR) / "screens");
  // The April 2024 sets in place of the built file, whose sets are older.
  fs::remove(home_ / "program" / "data" / "orvinelle_satellites.ppc");
  WriteFixtureSatellites(home_ / "program" / "data");
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.date.year) + " at " + std::to_string(c.width));
    plat::HarnessOptions options;
    options.width = c.width;
    options.height = c.height;
    options.dpi = c.dpi;
    options.start = c.date;
    ResetSatellitesForm();
    StartQuietly(options);
    ASSERT_FALSE(HasFatalFailure());
    std::vector<std::string> drawn;
    std::vector<plat::Rect> noticeInk;
    plat::SetTextDrawWatcher([&](const plat::TextDraw& t) {
      drawn.push_back(plat::U32ToUtf8(t.text));
      if (drawn.back().find("days old") != std::string::npos || drawn.back().find("Load fresh") != std::string::npos)
        noticeInk.push_back(t.ink);
    });
    const WalkScreen satellites{"satellites", kCmdSatellites, kFormSatellitesAssistant, kCtlSatPage, kCtlSatPageList,
                                6};
    Open(satellites);
    ASSERT_FALSE(HasFatalFailure());
    for (int page : {2, 3}) {  // Pass, Next
      drawn.clear();
      noticeInk.clear();
      ChoosePage(satellites, page);
      const auto said = [&](const std::string& text) {
        return std::any_of(drawn.begin(), drawn.end(),
                           [&](const std::string& d) { return d.find(text) != std::string::npos; });
      };
      if (*c.age) {
        EXPECT_TRUE(said(c.age)) << "page " << page;
        // The guide's page with the --tle step; the README has none.
        EXPECT_TRUE(said("see the guide's satellites page")) << "page " << page;
        harness_->SaveScreenshot(ORV_BUILD_DIR "/screens/old_elements_" + std::to_string(page) + "_" +
                                 std::to_string(c.width) + ".png");
      } else {
        EXPECT_FALSE(said("days old")) << "page " << page << ": " << (drawn.empty() ? "" : *std::find_if(drawn.begin(), drawn.end(), [](const std::string& d) { return d.find("days old") != std::string::npos; }));
      }
      // The notice stands below the list, which gave up room for it.
      const plat::Rect list = plat::GetWindowRect(Control(kCtlSatPasses));
      EXPECT_EQ(noticeInk.empty(), !*c.age) << "page " << page;
      for (const plat::Rect& ink : noticeInk) {
        EXPECT_GE(ink.top, list.bottom) << "page " << page;
        EXPECT_LE(ink.right, c.width) << "page " << page << ": the notice fits the screen";
      }
      noticeInk.clear();
    }
    plat::SetTextDrawWatcher({});
    Quit();
  }
}

}  // namespace
