// Looking at an object changes no list: tonight's list holding a row of every
// kind (the bodies, the Moon and the Sun; a bright star and a Hipparcos star;
// the deep sky of each named list; a comet and a minor planet; a
// constellation; a meteor shower; user lines of every type, the program's and
// the user's own), each row chosen and then shown by Tools -> ObjectInfo,
// through the running program over the built catalogue files at both sizes.
// The information opens on the chosen row (its name, the panel's place) and
// the list's entries and the kept list file stay byte for byte.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <algorithm>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "catalog/catalog_lookup.h"
#include "catalog/constellations.h"
#include "catalog/default_stars.h"
#include "catalog/feature_records.h"
#include "catalog/meteor_showers.h"
#include "catalog/named_lists.h"
#include "catalog/object_info_state.h"
#include "catalog/object_tables.h"
#include "catalog/selected_object.h"
#include "catalog/selection_list.h"
#include "platform/controls.h"
#include "platform/core/folders.h"
#include "platform/dialog.h"
#include "platform/window.h"
#include "resources/ids.h"
#include "resources/memo_template.h"
#include "resources/night_tripper_template.h"
#include "resources/object_info_template.h"
#include "resources/sky_chart_template.h"
#include "shell/form_state.h"
#include "shell/forms.h"
#include "shell/popups.h"
#include "skyview/chart_list.h"
#include "tests/support/field_value.h"
#include "tests/support/program_fixture.h"

namespace viewer_looks_road_test {

namespace fs = std::filesystem;

struct LooksSize {
  const char* name;
  int width, height, dpi;
};
constexpr LooksSize kLooksSizes[] = {{"240x320", 240, 320, 96}, {"480x640", 480, 640, 192}};

// Degrees between two places given in hours and degrees.
double LooksSeparation(double ra1, double dec1, double ra2, double dec2) {
  constexpr double d = 0.017453292519943295;
  const double c = std::sin(dec1 * d) * std::sin(dec2 * d) +
                   std::cos(dec1 * d) * std::cos(dec2 * d) * std::cos((ra1 - ra2) * 15 * d);
  return std::acos(std::fmax(-1.0, std::fmin(1.0, c))) / d;
}

std::string LooksBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// Every entry of the list, byte for byte, the chart's screen fields (bytes
// 60 to 71: where the chart last drew it) left out.
std::string LooksListBytes() {
  std::string bytes;
  for (int i = 0; i < SelectionList.entryCount; ++i) {
    const SelectionEntry& e = SelectionList.entries[size_t(i)];
    bytes.append(reinterpret_cast<const char*>(e.bytes), 60);
  }
  return bytes;
}

// A user catalogue with a line of each kind: the user's own stars under the
// user catalogue's prefix, a prefix of the user's own and a variable; an
// unnamed own star and planet-type line; a galaxy, a comet and a minor
// planet of the user's own; and the lines that are wholly the program's
// Achernar and Mars.
const char kLooksCatalogue[] =
    "U;35;MagF;1STAR; ;05:00:00;+20:00:00;8.0;0;0;0\n"
    "MY;7;Mine;1STAR; ;06:00:00;+25:00:00;8.5;0;0;0\n"
    "U;36;Varia;VSTAR; ;07:00:00;+15:00:00;9.0;0;0;0\n"
    "      ;2;;1STAR; ;04:00:00;+10:00:00;7.0;0;0;0\n"
    "      ;5;;PLANET; ;03:00:00;+17:00:00;9.2;0;0;0\n"
    "U;21;My galaxy;GALXY;Sb;12:00:00;+30:00:00;11.5;5;3;40\n"
    "U;3;MyComet;COMET; ;08:00:00;+20:00:00;11.0;0;0;0\n"
    "U;4;MyRock;MINOR; ;09:00:00;+21:00:00;12.0;0;0;0\n"
    "      ;1;Achernar;1STAR; ;18:36:56;+38:47:01;7.7;0;0;0\n"
    "      ;4;Mars;PLANET; ;03:00:00;+60:00:00;9.0;0;0;0\n";

// The catalogue above and a line of the user's own of every type the
// catalogue format names, each at its own place.
std::string LooksCatalogue() {
  std::string text = kLooksCatalogue;
  for (int t = 1; t < kObjectTypes; ++t) {
    char line[128];
    std::snprintf(line, sizeof line, "U;%d;Own %.6s;%s; ;%02d:30:00;%+03d:00:00;9.0;2;1;0\n", 100 + t,
                  ObjectTypeTable[t].Code, ObjectTypeTable[t].Code, t % 24, 5 + t % 50);
    text += line;
  }
  return text;
}

int LooksLines(const std::string& catalogue) { return int(std::count(catalogue.begin(), catalogue.end(), '\n')); }

class ObjectInfoLooksRoad : public ProgramTest {
 protected:
  void StartLooks(const LooksSize& size, bool fresh) {
    ResetProgramState();
    if (fresh) {
      fs::remove_all(home_);
      fs::create_directories(home_ / "usercatalogs");
      std::ofstream(home_ / "usercatalogs" / "orvinelle_user_catalog.pdb", std::ios::binary) << LooksCatalogue();
    }
    plat::SetProgramFolder(std::string(ORV_BUILD_DIR) + "/");
    plat::HarnessOptions options{size.width, size.height, size.dpi};
    options.start = {2026, 12, 15, 21, 30, 0};
    Start(options, /*noSimulation=*/true);
    ASSERT_FALSE(HasFatalFailure());
    Settle();
    info_->clear();
    // Room for every line and the program's rows: 100 selected items (kept
    // with the settings for the next start).
    if (fresh) {
      Preferences.MaxSelectedItems = 2;
      ASSERT_EQ(AllocSelectionList(), 1);
    }
  }
  void ToForm(uint32_t form, const std::function<void()>& act) {
    act();
    if (GetCurrentFormId() != form) {
      ASSERT_TRUE(RunUntilForm(form)) << form;
    }
    Settle();
  }
  void TapRow(int list, int row) {
    const plat::WindowId l = Control(list);
    MakeListRowVisible(l, row);
    const plat::Rect r = plat::ListViewRowRect(l, row);
    const plat::Point at = plat::ClientToScreen(l, {r.left + r.width() / 3, (r.top + r.bottom) / 2});
    harness_->input().Tap(at.x, at.y);
    Settle();
  }
  std::string Text(int id) const { return plat::GetDialogItemText(OpenFormWindow, id); }
  // "Import Memo to List" of the title menu: the memo's row, then Import.
  void ImportMemoRow(int row) {
    bool ran = false;
    harness_->OnIdle([&] {
      const plat::WindowId form = DialogHolding(kCtlMemoList);
      if (ran || !form || harness_->input().pendingSteps() > 0) return false;
      ran = true;
      plat::UpdateWindow(form);
      SelectListRow(plat::GetDialogItem(form, kCtlMemoList), row);
      plat::SendMessage(form, plat::msg::kCommand, plat::MakeCommandParam(kCtlMemoList));
      plat::SendMessage(form, plat::msg::kCommand, plat::MakeCommandParam(kCtlMemoImport));
      return true;
    });
    Command(kCmdImportMemo);
    harness_->RunUntil([&] { return ran && !DialogHolding(kCtlMemoList); });
    harness_->OnIdle({});
    Settle();
  }
  std::vector<std::string> ShownNames() const {
    std::vector<std::string> names;
    for (int r = 0; r < SelectionList.shownCount; ++r) names.push_back(ShownSelectionName(r));
    return names;
  }
  int BlankRows() const {
    const std::vector<std::string> names = ShownNames();
    return int(std::count(names.begin(), names.end(), std::string()));
  }
  int RowNamed(const std::string& name) const {
    const std::vector<std::string> names = ShownNames();
    const auto at = std::find(names.begin(), names.end(), name);
    return at == names.end() ? -1 : int(at - names.begin());
  }
};

// A program object added to the list as the chart adds a chosen one.
void LooksAdd(ObjectRecord rec, int listCode, int index) { AddToChartList(&rec, listCode, index); }

int LooksCometNamed(const char* part) {
  for (int32_t i = 0, n = CometCount(); i < n; ++i) {
    CometRecord c{};
    if (GetCometRecord(i, &c) && std::strstr(c.Name, part)) return i;
  }
  return -1;
}

// Adds a row of each kind of the program's objects to tonight's list (the
// user's lines are there already).
void LooksAddProgramRows() {
  const auto body = [&](int id) {
    ObjectRecord rec{};
    rec.Catalog = kCatPlanet;
    rec.Type = 27;
    rec.Number = id;
    rec.Ra = 1.0f + id;  // the list places a body where it stands at the moment
    rec.Dec = 0;
    std::snprintf(rec.Name, sizeof rec.Name, "%s", BodyNames[id]);
    LooksAdd(rec, kListBody, id);
  };
  body(0);
  body(1);
  body(5);
  const auto named = [&](int (*get)(int32_t, ObjectRecord*), int listCode, int index) {
    ObjectRecord rec{};
    if (get(index, &rec)) LooksAdd(rec, listCode, index);
  };
  named(GetMessierObject, kListMessier, 12);   // M13
  named(GetCaldwellObject, kListCaldwell, 19);  // C20
  named(GetHerschelObject, kListHerschel, 0);
  named(GetBestNgcObject, kListBestNgc, 0);
  for (int32_t i = 0, n = BrightStarCount(); i < n; ++i) {
    BrightStarRecord b{};
    if (!GetBrightStarRecord(i, &b) || std::strncmp(b.Name, "Vega", sizeof b.Name) != 0) continue;
    ObjectRecord rec{};
    rec.Catalog = kCatBrightStars;
    rec.Type = 30;
    rec.Number = i;
    rec.Ra = 18.6156f;
    rec.Dec = 38.7837f;
    rec.Magnitude = 0.03f;
    std::snprintf(rec.Name, sizeof rec.Name, "Vega");
    LooksAdd(rec, kListStar, i);
    // Vega again, as a tap on the chart's Hipparcos stars lists it.
    rec.Catalog = kCatHipparcos;
    rec.Number = 91262;
    std::snprintf(rec.Name, sizeof rec.Name, "HIP91262");
    LooksAdd(rec, -1, -1);
  }
  for (const char* part : {"Encke", "Ceres"}) {
    const int i = LooksCometNamed(part);
    if (i < 0) continue;
    CometRecord c{};
    GetCometRecord(i, &c);
    ObjectRecord rec{};
    rec.Catalog = kCatComet;
    rec.Type = c.Type;
    rec.Number = i;
    rec.Ra = 2.0f + static_cast<float>(i % 20);
    rec.Dec = 10;
    std::snprintf(rec.Name, sizeof rec.Name, "%.19s", c.Name);
    LooksAdd(rec, kListComet, i);
  }
  for (int i = 0; i < kConstellationRows; ++i) {
    if (std::strcmp(ConstellationTable[i].Abbreviation, "Ori") != 0) continue;
    ObjectRecord rec{};
    rec.Catalog = kCatConstellation;
    rec.Type = 14;
    rec.Number = i;
    rec.Ra = static_cast<float>(ConstellationTable[i].LabelRa * 0.001);
    rec.Dec = static_cast<float>(ConstellationTable[i].LabelDec * 0.01);
    rec.Constellation = i;
    std::snprintf(rec.Name, sizeof rec.Name, "%.14s", ConstellationTable[i].Genitive);
    LooksAdd(rec, kListConstellation, i);
  }
  {
    const MeteorShower& s = MeteorShowerTable[0];
    ObjectRecord rec{};
    rec.Catalog = kCatMeteorShower;
    rec.Type = 29;
    rec.Number = 0;
    rec.Ra = static_cast<float>(s.RadiantRa100 / 100.0);
    rec.Dec = s.RadiantDec;
    std::snprintf(rec.Name, sizeof rec.Name, "%.14s", s.Name);
    LooksAdd(rec, kListMeteorShower, 0);
  }
}

// Every row of tonight's list, chosen and then shown by Tools -> ObjectInfo
// and left by its back arrow: the information shows that row's object (the
// name the panel gives it, or its page's row, at the panel's place), and no
// entry is added, removed or changed, in the list and in the list kept at
// the exit.
TEST_F(ObjectInfoLooksRoad, ObjectInfoByToolsShowsEveryKindOfRowAndChangesNoList) {
  for (const LooksSize& size : kLooksSizes) {
    SCOPED_TRACE(size.name);
    if (!fs::exists(fs::path(ORV_BUILD_DIR) / "data" / "orvinelle_default_stars.ppc"))
      GTEST_SKIP() << "run scripts/build-data.sh first";
    StartLooks(size, true);
    ASSERT_FALSE(HasFatalFailure());
    // The user's lines by the main menu's user objects button, then the
    // program's objects.
    ToForm(kFormSkyChart, [&] { Press(kCtlMainMenuUserObjects); });
    ToForm(kFormMainMenu, [&] { Tap(kCtlChartBack); });
    const int lines = LooksLines(LooksCatalogue());
    ASSERT_EQ(SelectionList.entryCount, lines);
    LooksAddProgramRows();
    ASSERT_GE(SelectionList.entryCount, lines + 12);
    SelectionList.classFilter = 0;
    EXPECT_EQ(Quit(), 0);
    const fs::path kept = home_ / "userlists" / "last_list.lst";
    const std::string keptBefore = LooksBytes(kept);
    ASSERT_GT(keptBefore.size(), 68u);

    StartLooks(size, false);
    ASSERT_FALSE(HasFatalFailure());
    ToForm(kFormNightTripper, [&] { Press(kCtlMainMenuTonight); });
    const int rows = SelectionList.shownCount;
    ASSERT_EQ(rows, SelectionList.entryCount);
    const std::string listBefore = LooksListBytes();
    for (int row = 0; row < rows; ++row) {
      const SelectionEntry entry = *SelectionList.shownEntries[size_t(row)];
      SCOPED_TRACE(std::string("row ") + std::to_string(row) + " \"" + entry.Name() + "\" list code " +
                   std::to_string(entry.ListCodeValue()) + " catalogue " + std::to_string(entry.CatalogCode()));
      TapRow(kCtlTripList, row);
      ASSERT_EQ(GetListSelection(kCtlTripList), row);
      const std::string panelName = Text(kCtlTripName);
      const double panelRa = SexagesimalFieldValue(Text(kCtlTripRa)), panelDec = SexagesimalFieldValue(Text(kCtlTripDec));
      ToForm(kFormObjectInfo, [&] { Command(kCmdObjectInfo); });
      const ObjectInfoStateRecord& s = ObjectInfoState;
      EXPECT_TRUE(s.objectValid) << "an empty page";
      const std::string shown = s.name;
      // The row's name: the panel's, or the list's (a body's panel names
      // none), or that object's on its page.
      const std::string listName(entry.Name(), strnlen(entry.Name(), 14));
      const bool named = (!panelName.empty() && shown.rfind(panelName.substr(0, 14), 0) == 0) ||
                         (!listName.empty() && shown.find(listName) != std::string::npos) ||
                         (s.tab >= 0 && s.tab < kInfoTabFinder && s.currentIndex == entry.RecordIndex() + 1);
      EXPECT_TRUE(named) << "shows \"" << shown << "\" (page " << s.tab << " row " << s.currentIndex
                         << ") for the panel's \"" << panelName << "\"";
      EXPECT_FALSE(shown.empty());
      const double ra = SexagesimalFieldValue(Text(kCtlInfoRa)), dec = SexagesimalFieldValue(Text(kCtlInfoDec));
      // The Moon's place is the site's on one screen and the Earth's centre's
      // on the other at most a degree apart; any other object's is one.
      const double within = entry.ListCodeValue() == kListBody && entry.RecordIndex() == 1 ? 1.2 : 0.05;
      EXPECT_LT(LooksSeparation(ra, dec, panelRa, panelDec), within)
          << Text(kCtlInfoRa) << " " << Text(kCtlInfoDec) << " where the panel has " << Text(kCtlTripRa) << " "
          << Text(kCtlTripDec);
      if (listName == "MagF" || listName == "2") {
        const fs::path shots = fs::path(ORV_BUILD_DIR) / "screenshots" / "user_lines";
        fs::create_directories(shots);
        EXPECT_TRUE(harness_->SaveScreenshot(
            (shots / ("own_star_information_" + listName + "_" + size.name + ".png")).string()));
      }
      ToForm(kFormNightTripper, [&] { Tap(kCtlInfoBack); });
      EXPECT_EQ(SelectionList.entryCount, rows) << "a row was added";
      EXPECT_FALSE(HasSelectedObject()) << "the look left an object to be listed";
    }
    EXPECT_TRUE(LooksListBytes() == listBefore) << "an entry changed";
    // Back to the first row, as the list was kept.
    TapRow(kCtlTripList, 0);
    ToForm(kFormMainMenu, [&] { Tap(kCtlTripBack); });
    EXPECT_EQ(Quit(), 0);
    EXPECT_TRUE(LooksBytes(kept) == keptBefore) << "the kept list changed";
  }
}

// A user's line with no name ("      ;2;;1STAR", "      ;5;;PLANET") has one
// name on every road, the one the panel gives it, its prefix (none) and
// number: the chart's popup, tonight's list in "All" and in its "Star"
// filter, the panel, the object information, and the list after a memo
// round trip (exported, emptied, imported). Its own star lines hold no
// colour index: the information shows no B-V for them, where Vega's is the
// Bright Star Catalogue's 0.00.
TEST_F(ObjectInfoLooksRoad, AnUnnamedLineHasOneNameOnEveryRoadAndAnOwnStarNoColourIndex) {
  const LooksSize& size = kLooksSizes[0];
  if (!fs::exists(fs::path(ORV_BUILD_DIR) / "data" / "orvinelle_default_stars.ppc"))
    GTEST_SKIP() << "run scripts/build-data.sh first";
  StartLooks(size, true);
  ASSERT_FALSE(HasFatalFailure());
  ToForm(kFormSkyChart, [&] { Press(kCtlMainMenuUserObjects); });
  ASSERT_EQ(SelectionList.shownCount, LooksLines(LooksCatalogue()));
  for (const char* name : {"2", "5"}) {
    SCOPED_TRACE(std::string("the chart's popup: ") + name);
    const int row = RowNamed(name);
    ASSERT_GE(row, 0);
    ASSERT_TRUE(ChooseInPopup(kCtlChartObjects, kCtlChartObjectList, row, true));
    EXPECT_EQ(ShownSelectionName(SelectionList.currentRow), name);
  }
  EXPECT_EQ(BlankRows(), 0) << "a blank row";
  ToForm(kFormMainMenu, [&] { Tap(kCtlChartBack); });
  ToForm(kFormNightTripper, [&] { Press(kCtlMainMenuTonight); });
  const auto panelAndInformation = [&](const std::string& name, const char* bv) {
    SCOPED_TRACE("tonight's list: " + name);
    const int row = RowNamed(name);
    ASSERT_GE(row, 0);
    TapRow(kCtlTripList, row);
    EXPECT_EQ(Text(kCtlTripName), name);
    ToForm(kFormObjectInfo, [&] { Command(kCmdObjectInfo); });
    EXPECT_EQ(std::string(ObjectInfoState.name).substr(0, name.size()), name);
    if (bv) {
      EXPECT_EQ(Text(kCtlInfoSizeLabel), "BV");
      EXPECT_EQ(Text(kCtlInfoSize), bv);
    }
    ToForm(kFormNightTripper, [&] { Tap(kCtlInfoBack); });
  };
  panelAndInformation("2", "");
  panelAndInformation("5", nullptr);
  panelAndInformation("MagF", "");
  panelAndInformation("Mine", "");
  {
    SCOPED_TRACE("the Star filter");
    ASSERT_TRUE(ChooseInPopup(kCtlTripFilter, kCtlTripFilterList, 1));
    ASSERT_EQ(SelectionList.classFilter, 1);
    EXPECT_GE(RowNamed("2"), 0);
    EXPECT_EQ(BlankRows(), 0) << "a blank row";
    ASSERT_TRUE(ChooseInPopup(kCtlTripFilter, kCtlTripFilterList, 0));
  }
  ToForm(kFormMainMenu, [&] { Tap(kCtlTripBack); });
  {
    SCOPED_TRACE("a memo round trip");
    const std::vector<std::string> before = ShownNames();
    Command(kCmdExportMemo);
    Settle();
    ToForm(kFormNightTripper, [&] { Press(kCtlMainMenuTonight); });
    ToForm(kFormNightTripper, [&] { Tap(kCtlTripTrash); });
    ASSERT_EQ(SelectionList.entryCount, 0);
    ToForm(kFormMainMenu, [&] { Tap(kCtlTripBack); });
    info_->clear();
    ImportMemoRow(0);
    ASSERT_EQ(SelectionList.entryCount, int(before.size()));
    ToForm(kFormNightTripper, [&] { Press(kCtlMainMenuTonight); });
    std::vector<std::string> after = ShownNames();
    std::vector<std::string> sortedBefore = before;
    std::sort(sortedBefore.begin(), sortedBefore.end());
    std::sort(after.begin(), after.end());
    EXPECT_EQ(after, sortedBefore);
    panelAndInformation("2", "");
    panelAndInformation("5", nullptr);
  }
  {
    SCOPED_TRACE("Vega keeps its B-V");
    ToForm(kFormMainMenu, [&] { GotoForm(kFormMainMenu); });
    LooksAddProgramRows();
    ToForm(kFormNightTripper, [&] { Press(kCtlMainMenuTonight); });
    panelAndInformation("Vega", "0.0");
  }
  EXPECT_EQ(Quit(), 0);
}

}  // namespace viewer_looks_road_test
