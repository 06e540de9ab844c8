#include "tools/monkey/monkey_script.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <string_view>

#include "platform/dialog.h"
#include "resources/form_templates.h"
#include "resources/ids.h"
#include "resources/main_menu_board.h"
#include "resources/modal_dialog_templates.h"
#include "resources/night_tripper_template.h"
#include "resources/sky_chart_template.h"

namespace monkey {

namespace {

// Dialog units to design pixels (4 units across are 7 pixels, 8 down are 13).
int PixelsX(int du) { return du * 7 / 4; }
int PixelsY(int du) { return du * 13 / 8; }

// A small generator of our own: the same seed gives the same script with
// every standard library.
class Random {
 public:
  // The seed goes through the mix: a state linear in the seed made seed n + 1
  // the stream of seed n one draw on, and neighbouring seeds nearly one script.
  explicit Random(uint64_t seed) : state_(Mix(seed + 0x2545F4914F6CDD1Dull)) {}
  uint64_t Next() { return Mix(state_ += 0x9E3779B97F4A7C15ull); }  // splitmix64
  int Below(int n) { return n <= 0 ? 0 : static_cast<int>(Next() % static_cast<uint64_t>(n)); }
  int Between(int lo, int hi) { return lo + Below(hi - lo + 1); }
  bool Chance(int percent) { return Below(100) < percent; }
  template <typename T, size_t N>
  const T& Pick(const std::array<T, N>& a) {
    return a[static_cast<size_t>(Below(static_cast<int>(N)))];
  }

 private:
  static uint64_t Mix(uint64_t z) {
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  uint64_t state_;
};

constexpr int kWidth = 240, kHeight = 320;
// The title bar (the title menu and the back arrow at its left end).
constexpr int kTitleHeight = 20;
// The Tools menu's width and its Quit row's top, as the portrait title menu
// shows them.
constexpr int kToolsMenuWidth = 112, kQuitRowTop = 285;

// A control of a full-screen form's template, in design pixels; empty when
// the template has none of that id.
Rect FormPlace(uint32_t form, int id) {
  RegisterFormTemplates();
  if (const plat::DialogTemplate* t = plat::FindDialogTemplate(static_cast<int>(form)))
    for (const plat::DialogItem& item : t->items)
      if (item.id == id) return {PixelsX(item.x), PixelsY(item.y), PixelsX(item.cx), PixelsY(item.cy)};
  return {0, 0, 0, 0};
}
Rect ChartPlace(int id) { return FormPlace(kFormSkyChart, id); }
// A button of the main menu's board.
Rect BoardPlace(int id) {
  for (const BoardButton& b : kMainMenuBoard)
    if (b.id == id) return {PixelsX(b.x), PixelsY(b.y), PixelsX(b.cx), PixelsY(b.cy)};
  return {0, 0, 0, 0};
}

// The sky chart's popup lists show rows of 16 design pixels from their top.
constexpr int kChartRowHeight = 16;
// The NightTripper's filter popup: its rows (All ... Planet) and their
// height; its list's rows, of which the first few are tapped.
constexpr int kTripFilterRows = 7, kTripFilterRowHeight = 16, kTripRowsTapped = 80;
// Rows of the chart's settings list: the horizon modes Whole Sky and Visible Sky.
constexpr int kWholeSkyRow = 7, kVisibleSkyRow = 8;
// The longest hold, in reads of the key: a pan or a scroll takes a step every
// five reads, so up to 60 steps.
constexpr int kMostHeldReads = 300;

std::string Format(const char* format, int a, int b) {
  char text[64];
  std::snprintf(text, sizeof text, format, a, b);
  return text;
}

// Texts for the fields: signs, huge and odd numbers, long and non-ASCII strings.
std::string RandomText(Random& r) {
  static constexpr std::array<std::string_view, 30> kTexts = {
      "0", "-0", "+1", "-1", "12", "-12.5", "+90", "-90.0001", "360", "2147483648", "-2147483649",
      "99999999999999999999", "1e308", "-1e-308", "NaN", "inf", "12:34:56", "-00:00:01", "23:59:60", "M42",
      "NGC 7000", "Sirius", "1.5.7", "+-3", "", " ", "Ångström µ°", "北斗七星", "Ω 🚀", "0x7fffffff"};
  switch (r.Below(6)) {
    case 0: {  // digits, maybe signed, maybe long
      std::string s = r.Chance(30) ? (r.Chance(50) ? "-" : "+") : "";
      const int n = r.Chance(20) ? r.Between(10, 60) : r.Between(1, 6);
      for (int i = 0; i < n; ++i) s += static_cast<char>('0' + r.Below(10));
      if (r.Chance(30)) s += "." + std::to_string(r.Below(1000));
      return s;
    }
    case 1: {  // a long string
      std::string s;
      const int n = r.Between(30, 400);
      for (int i = 0; i < n; ++i) s += static_cast<char>('a' + r.Below(26));
      return s;
    }
    case 2: {  // letters and signs
      static constexpr std::string_view kChars = "abcXYZ019 -+.,:;'\"/\\%&*()[]_=";
      std::string s;
      const int n = r.Between(1, 20);
      for (int i = 0; i < n; ++i) s += kChars[static_cast<size_t>(r.Below(static_cast<int>(kChars.size())))];
      return s;
    }
    default:
      return std::string(r.Pick(kTexts));
  }
}

class Writer {
 public:
  Writer(Random& r, const std::vector<Rect>& places, int scale) : r_(r), places_(places), scale_(scale) {}
  std::vector<std::string> lines;

  void Tap(int x, int y) { lines.push_back(Format("tap %d %d", x * scale_, y * scale_)); }
  void TapIn(const Rect& p) { Tap(p.x + r_.Below(std::max(p.cx, 1)), p.y + r_.Below(std::max(p.cy, 1))); }
  // A row of the chart's popup list whose trigger is `trigger`.
  void ChartRow(int trigger, int list, int row) {
    const Rect t = ChartPlace(trigger), l = ChartPlace(list);
    TapIn(t);
    Tap(l.x + r_.Below(std::max(l.cx, 1)), l.y + row * kChartRowHeight + kChartRowHeight / 2);
  }
  // A button of the sky chart (the object information, the goto, the
  // Position inputs, the finder, the compass corner) or of any form.
  void FormButton() {
    static constexpr std::array<int, 6> kButtons = {kCtlChartInfo,       kCtlChartGoto,   kCtlChartInputRaDec,
                                                    kCtlChartInputAltAz, kCtlChartFinder, kCtlChartRecentre};
    const int pick = r_.Below(static_cast<int>(kButtons.size()) + 2);
    if (pick < static_cast<int>(kButtons.size()))
      TapIn(ChartPlace(kButtons[static_cast<size_t>(pick)]));
    else if (pick == static_cast<int>(kButtons.size()))
      Tap(r_.Between(0, 50), r_.Between(kHeight - 35, kHeight - 5));  // the compass corner
    else if (!places_.empty())
      TapIn(places_[static_cast<size_t>(r_.Below(static_cast<int>(places_.size())))]);
  }
  void Key(std::string_view name, std::string_view mods = "") {
    lines.push_back("key " + std::string(name) + (mods.empty() ? "" : " " + std::string(mods)));
  }

  // One random action (one or a few lines).
  void Action() {
    const int roll = r_.Below(1000);
    if (roll < 180) {  // the title menu, then most often a row of it
      const int title = r_.Between(20, kWidth - 1);
      Tap(title, r_.Below(kTitleHeight));
      if (r_.Chance(85)) {
        int x = r_.Between(0, 150), y = r_.Between(kTitleHeight, kHeight - 1);
        // Mostly not Tools → Quit (the menu's last row), or few runs would last.
        if (x < kToolsMenuWidth && y >= kQuitRowTop && r_.Chance(95)) y = r_.Between(kTitleHeight, kQuitRowTop - 1);
        Tap(x, y);
      }
    } else if (roll < 230) {  // the back arrow
      Tap(r_.Between(0, 10), r_.Between(0, 14));
    } else if (roll < 300) {  // a button of the main menu's board
      const BoardButton& b = kMainMenuBoard[static_cast<size_t>(r_.Below(static_cast<int>(kMainMenuBoard.size())))];
      TapIn({PixelsX(b.x), PixelsY(b.y), PixelsX(b.cx), PixelsY(b.cy)});
    } else if (roll < 520 && !places_.empty()) {  // a control of some form
      TapIn(places_[static_cast<size_t>(r_.Below(static_cast<int>(places_.size())))]);
    } else if (roll < 540) {  // a tap on the chart, a pan by a held key, then a button acting on what was tapped
      static constexpr std::array<std::string_view, 6> kHeld = {"up", "down", "left", "right", "pageup", "pagedown"};
      lines.push_back("# move: a tap, a held key, a form button");
      Tap(r_.Between(0, kWidth - 25), r_.Between(kTitleHeight + 5, kHeight - 45));
      lines.push_back("hold " + std::string(r_.Pick(kHeld)) + " " + std::to_string(r_.Between(1, kMostHeldReads)));
      FormButton();
    } else if (roll < 560) {  // the chart's horizon mode switched between picks in its object list
      lines.push_back("# move: the list filter switched between picks");
      for (int i = r_.Between(1, 3); i > 0; --i) {
        ChartRow(kCtlChartSettings, kCtlChartSettingsList, r_.Chance(50) ? kWholeSkyRow : kVisibleSkyRow);
        ChartRow(kCtlChartObjects, kCtlChartObjectList, r_.Below(16));
        if (r_.Chance(50)) FormButton();
      }
    } else if (roll < 575) {  // tonight's list filtered, a row picked, back, the chart
      lines.push_back("# move: filter, pick, back, chart");
      // The back arrow twice, most forms' way to the main menu.
      for (int i = 0; i < 2; ++i) Tap(r_.Between(0, 10), r_.Between(0, 14));
      TapIn(BoardPlace(kCtlMainMenuTonight));
      const Rect trigger = FormPlace(kFormNightTripper, kCtlTripFilter);
      const Rect filter = FormPlace(kFormNightTripper, kCtlTripFilterList);
      TapIn(trigger);
      Tap(filter.x + r_.Below(std::max(filter.cx, 1)),
          filter.y + r_.Below(kTripFilterRows) * kTripFilterRowHeight + kTripFilterRowHeight / 2);
      if (r_.Chance(30))
        TapIn(FormPlace(kFormNightTripper, r_.Chance(50) ? kCtlTripSortName : kCtlTripSortMag));
      const Rect list = FormPlace(kFormNightTripper, kCtlTripList);
      Tap(list.x + r_.Below(std::max(list.cx, 1)), list.y + r_.Below(kTripRowsTapped));
      if (r_.Chance(25)) {
        TapIn(FormPlace(kFormNightTripper, kCtlTripChart));  // the NightTripper's own chart button
      } else {
        TapIn(FormPlace(kFormNightTripper, kCtlTripBack));
        TapIn(BoardPlace(kCtlMainMenuSky));
      }
      if (r_.Chance(50)) FormButton();
    } else if (roll < 640) {  // anywhere, sometimes off the screen
      if (r_.Chance(5))
        Tap(r_.Between(-50, kWidth + 50), r_.Between(-50, kHeight + 50));
      else
        Tap(r_.Below(kWidth), r_.Below(kHeight));
    } else if (roll < 700) {  // a drag
      const int steps = r_.Between(1, 12);
      lines.push_back(Format("drag %d %d", r_.Below(kWidth) * scale_, r_.Below(kHeight) * scale_) +
                      Format(" %d %d", r_.Below(kWidth) * scale_, r_.Below(kHeight) * scale_) + " " +
                      std::to_string(steps));
    } else if (roll < 720) {  // a press, moves and a release of its own
      lines.push_back(Format("down %d %d", r_.Below(kWidth) * scale_, r_.Below(kHeight) * scale_));
      for (int i = r_.Below(4); i > 0; --i)
        lines.push_back(Format("move %d %d", r_.Below(kWidth) * scale_, r_.Below(kHeight) * scale_));
      if (r_.Chance(90)) lines.push_back(Format("up %d %d", r_.Below(kWidth) * scale_, r_.Below(kHeight) * scale_));
    } else if (roll < 810) {  // a key
      static constexpr std::array<std::string_view, 20> kKeys = {
          "up", "down", "left", "right", "pageup", "pagedown", "return", "escape", "back", "tab",
          "space", "home", "end", "delete", "a", "m", "z", "1", "9", "0"};
      static constexpr std::array<std::string_view, 4> kMods = {"ctrl", "shift", "alt", "ctrl shift"};
      Key(r_.Pick(kKeys), r_.Chance(10) ? r_.Pick(kMods) : "");
    } else if (roll < 835) {  // a held arrow (the chart's pans, the mount's moves)
      static constexpr std::array<std::string_view, 6> kHeld = {"up", "down", "left", "right", "pageup", "pagedown"};
      lines.push_back("hold " + std::string(r_.Pick(kHeld)) + " " + std::to_string(r_.Between(1, kMostHeldReads)));
    } else if (roll < 925) {  // typed text
      lines.push_back("type " + RandomText(r_));
      if (r_.Chance(40)) Key(r_.Chance(70) ? "return" : "tab");
    } else if (roll < 935) {  // the power key (catalogue files closed, then opened again)
      Key("power");
    } else if (roll < 945) {  // another program takes the focus, most often gives it back
      lines.push_back("focus out");
      if (r_.Chance(80)) {
        for (int i = r_.Below(3); i > 0; --i) Action();
        lines.push_back("focus in");
      }
    } else if (roll < 947) {  // Ctrl+Q: Quit from the main menu, OK elsewhere
      Key("q", "ctrl");
    } else {  // time passes: timers, the chart's clock, a mount's moves
      lines.push_back("wait " + std::to_string(r_.Chance(90) ? r_.Between(1, 3000) : r_.Between(3000, 120000)));
    }
  }

 private:
  Random& r_;
  const std::vector<Rect>& places_;
  int scale_;
};

// A mount on mountsim: its protocol's arguments and a drive that speaks it.
void PickMountsim(Random& r, RunPlan& plan) {
  struct Mount {
    std::string_view args;
    std::array<int, 3> drives;
  };
  static constexpr std::array<Mount, 16> kMounts = {{
      {"lx200", {5, 2, 17}},
      {"lx200 --low", {5, 5, 2}},
      {"lx200 --goto-answer 1", {5, 17, 2}},
      {"lx200 --magellan", {6, 7, 6}},
      {"nexstar", {9, 10, 15}},
      {"nexstar --no-ack", {10, 10, 9}},
      {"nexstar --upper-echo", {15, 9, 10}},
      {"nexstar --binary", {8, 8, 8}},
      {"takahashi", {14, 14, 14}},
      {"takahashi --goto-code 2 --side W", {14, 14, 14}},
      {"takahashi --stuck-turning", {14, 14, 14}},
      {"servocat", {13, 13, 13}},
      {"skycommander", {19, 19, 19}},
      {"siderealtech", {18, 18, 18}},
      {"encoder 1", {1, 1, 1}},
      {"encoder 4 --no-cr", {4, 4, 4}},
  }};
  const Mount& m = r.Pick(kMounts);
  plan.mountsim = std::string(m.args);
  plan.drive = m.drives[static_cast<size_t>(r.Below(3))];
  if (plan.mountsim.rfind("encoder ", 0) == 0 && r.Chance(50)) {
    static constexpr std::array<int, 5> kBoxes = {3, 11, 12, 16, 21};
    const int box = r.Pick(kBoxes);
    plan.mountsim = "encoder " + std::to_string(box);
    plan.drive = box;
  }
  // Line faults: most runs one or two, some none.
  const int faults = r.Below(3);
  for (int i = 0; i < faults; ++i) {
    switch (r.Below(7)) {
      case 0: plan.mountsim += " --silent"; break;
      case 1: plan.mountsim += " --delay " + std::to_string(r.Chance(50) ? r.Between(50, 380) : r.Between(400, 900)); break;
      case 2: plan.mountsim += " --dribble " + std::to_string(r.Between(1, 30)); break;
      case 3: plan.mountsim += " --short " + std::to_string(r.Between(1, 4)); break;
      case 4: plan.mountsim += " --garble"; break;
      case 5: plan.mountsim += " --tail #x"; break;
      default: plan.mountsim += " --hang-up " + std::to_string(r.Between(1, 300)); break;
    }
  }
}

}  // namespace

std::vector<Rect> ControlPlaces() {
  RegisterFormTemplates();
  RegisterModalDialogTemplates();
  std::vector<Rect> places;
  for (int id = 0; id < 0x10000; ++id) {
    const plat::DialogTemplate* t = plat::FindDialogTemplate(id);
    if (!t) continue;
    // A full-screen form sits at the top left; a smaller box is centred.
    const int w = PixelsX(t->cx), h = PixelsY(t->cy);
    const int ox = t->x != 0 || w >= kWidth ? PixelsX(t->x) : (kWidth - w) / 2;
    const int oy = t->y != 0 || h >= kHeight ? PixelsY(t->y) : (kHeight - h) / 2;
    for (const plat::DialogItem& item : t->items) {
      const int x = ox + PixelsX(item.x), y = oy + PixelsY(item.y);
      // Controls of a page laid out below the screen are never seen there.
      if (item.cx <= 0 || item.cy <= 0 || x < 0 || y < 0 || x >= kWidth || y >= kHeight) continue;
      places.push_back({x, y, std::min(PixelsX(item.cx), kWidth - x), std::min(PixelsY(item.cy), kHeight - y)});
    }
  }
  return places;
}

std::string RunPlan::ProgramOptions() const {
  std::string options = scale == 2 ? "--screen 480x640 " : "";
  return options + "--clock " + clock;
}

std::string RunPlan::Text() const {
  std::string text = "# monkey seed " + std::to_string(seed) + "\n";
  text += "# options: " + ProgramOptions() + "\n";
  text += std::string("# home: ") + (filledHome ? "filled" : "fresh") + "\n";
  text += "# drive: " + std::to_string(drive) + "\n";
  if (!mountsim.empty()) text += "# mountsim: " + mountsim + "\n";
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

RunPlan MakeRun(uint64_t seed, int events, const std::vector<Rect>& places) {
  Random r(seed);
  RunPlan plan;
  plan.seed = seed;
  plan.scale = r.Chance(50) ? 2 : 1;
  {
    static constexpr std::array<int, 12> kDays = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const int year = r.Between(1900, 2100), month = r.Between(1, 12);
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    const int day = r.Between(1, kDays[static_cast<size_t>(month - 1)] + (month == 2 && leap ? 1 : 0));
    char clock[32];
    std::snprintf(clock, sizeof clock, "%04d-%02d-%02dT%02d:%02d:%02d", year, month, day, r.Below(24), r.Below(60),
                  r.Below(60));
    plan.clock = clock;
  }
  plan.filledHome = r.Chance(50);
  const int mount = r.Below(10);
  if (mount >= 4 && mount < 7) {  // the simulated mount: the LX200 family or an encoder box
    static constexpr std::array<int, 6> kSimulated = {5, 2, 17, 1, 4, 12};
    plan.drive = r.Pick(kSimulated);
  } else if (mount >= 7) {
    PickMountsim(r, plan);
  }
  Writer w(r, places, plan.scale);
  for (int i = 0; i < events; ++i) w.Action();
  // Most runs end with quit; the others end when the script is done.
  if (r.Chance(95)) w.lines.push_back("quit");
  plan.lines = std::move(w.lines);
  return plan;
}

}  // namespace monkey
