// Every list a form draws row by row, filled past its box with the built
// catalogues: it shows a scroll bar, Page Down moves the mark by the rows
// shown, a typed letter to the next row whose name starts with it, and the
// marked row is drawn marked on screen. A popup is opened by a tap on its
// trigger and closed with Escape, which keeps the row it showed. At 240 x 320
// and 480 x 640, by day and by night (no green or blue in the scroll bar).
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "catalog/catalog_lookup.h"
#include "catalog/object_record_codec.h"
#include "catalog/observer_log.h"
#include "catalog/selection_list.h"
#include "platform/controls.h"
#include "platform/image.h"
#include "platform/window.h"
#include "records/preferences.h"
#include "resources/compass_chart_template.h"
#include "resources/criteria_template.h"
#include "resources/ids.h"
#include "resources/moon_templates.h"
#include "resources/night_tripper_template.h"
#include "resources/observer_log_template.h"
#include "resources/orbit_template.h"
#include "resources/planet_form_template.h"
#include "resources/preference_pages.h"
#include "resources/satellites_template.h"
#include "resources/sky_chart_template.h"
#include "shell/bitmaps.h"
#include "shell/color_scheme.h"
#include "shell/control_blocks.h"
#include "shell/form_state.h"
#include "shell/forms.h"
#include "shell/popups.h"
#include "skyevents/satellites_form.h"
#include "tests/app/app_fixture.h"
#include "tests/support/built_bitmaps.h"

namespace {

namespace fs = std::filesystem;

// Tonight's list: every named bright star of the built catalogue, in the
// catalogue's order (alphabetical), so that letters have rows to reach.
void FillTonightsList() {
  Preferences.MaxSelectedItems = 10;
  ASSERT_EQ(AllocSelectionList(), 1);
  SelectionListRecord& l = SelectionList;
  l.shownCount = l.entryCount = 0;
  l.classFilter = 0;
  l.currentRow = -1;
  SelectionFillLimit = MaxSelectedCount();
  for (int i = 0; l.entryCount < MaxSelectedCount(); ++i) {
    ObjectRecord rec{};
    char name[32] = "", second[32] = "";
    if (!GetCatalogObject(kCatBrightStars, i, &rec, name, second, 0, nullptr)) break;
    if (!name[0]) continue;
    ASSERT_EQ(AddSelectionEntry(i, kListStar, l.entries.data(), rec), 1) << i;
    l.entries[size_t(l.entryCount)].SetName(name);
    l.entryCount = ++l.shownCount;
  }
  FilterSelectionList(0, l.entries.data(), l.entryCount);
  l.currentRow = 0;
}

// Notes named after stars in the user's log folder: names only matter here.
const char* const kNoteNames[] = {
    "Achernar", "Acrux",    "Adhara",    "Albireo",  "Alcor",    "Aldebaran", "Alderamin", "Algieba",
    "Algol",    "Alioth",   "Alkaid",    "Almach",   "Alnair",   "Alnilam",   "Alnitak",   "Alphard",
    "Alphecca", "Alpheratz", "Altair",   "Antares",  "Arcturus", "Bellatrix", "Betelgeuse", "Canopus",
    "Capella",  "Castor",   "Deneb",     "Denebola", "Diphda",   "Dubhe",     "Elnath",    "Enif",
    "Fomalhaut", "Hadar",   "Hamal",     "Markab",   "Menkar",   "Merak",     "Mimosa",    "Mirach",
    "Mizar",    "Nunki",    "Polaris",   "Pollux",   "Procyon",  "Rasalhague", "Regulus",  "Rigel",
    "Sadr",     "Saiph",    "Scheat",    "Shaula",   "Sirius",   "Spica",     "Vega",      "Zubenelgenubi"};

void WriteNotes(const fs::path& home) {
  const fs::path folder = home / "userlogs";
  fs::create_directories(folder);
  for (const char* name : kNoteNames) {
    ObsLogRecord rec{};
    rec.CheckWord = kObsLogCheckWord;
    std::snprintf(rec.Name, sizeof rec.Name, "%s", name);
    std::ofstream out(folder / (std::string(name) + ".log"), std::ios::binary);
    out.write(reinterpret_cast<const char*>(&rec), sizeof rec);
  }
}

struct LongList {
  const char* name;
  int command;    // 0: opened by form id
  uint32_t form;
  int trigger;    // the popup's trigger; 0: a list on the form that the form's keys walk
  int list;
  void (*fill)(const fs::path& home);
  int pageTrigger = 0, pageList = 0, page = 0;  // the form's page that shows the list
};

const LongList kLongLists[] = {
    {"night_tripper", 0, kFormNightTripper, 0, kCtlTripList, [](const fs::path&) { FillTonightsList(); }},
    {"sky_chart_objects", 0, kFormSkyChart, kCtlChartObjects, kCtlChartObjectList,
     [](const fs::path&) { FillTonightsList(); }},
    {"compass_objects", 0, kFormCompassChart, kCtlCompassObject, kCtlCompassObjectList,
     [](const fs::path&) { FillTonightsList(); }},
    {"observer_log", 0, kFormObserverLog, 0, kCtlObsLogList, WriteNotes},
    {"satellites", kCmdSatellites, kFormSatellitesAssistant, kCtlSatName, kCtlSatNameList, nullptr},
    {"comets", 0, kFormOrbitAssistant, kCtlOrbitComet, kCtlOrbitCometList, nullptr},
    {"moon_features", kCmdMoon, kFormMoonAssistant, kCtlMoonFeature, kCtlMoonFeatureList, nullptr, kCtlMoonView,
     kCtlMoonViewList, 4},
    {"mars_features", kCmdMars, kFormPlanet, kCtlPfFeature, kCtlPfFeatureList, nullptr, kCtlPfPage, kCtlPfPageList, 2},
    {"criteria_eyepieces", 0, kFormSelectionCriteria, kCtlCriteriaEyepiece, kCtlCriteriaEyepieceList, nullptr},
};

char First(const std::string& name) {
  const size_t at = name.find_first_not_of(' ');
  return at == std::string::npos ? 0 : static_cast<char>(std::toupper(static_cast<unsigned char>(name[at])));
}

class LongListsTest : public AppTest, public ::testing::WithParamInterface<LongList> {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    const fs::path built = fs::path(ORV_BUILD_DIR) / "data";
    ASSERT_TRUE(fs::exists(built / "orvinelle_satellites.ppc"))
        << "run scripts/build-data.sh " << ORV_BUILD_DIR << " first";
    const fs::path data = home_ / "program" / "data";
    for (const auto& e : fs::directory_iterator(built)) {
      fs::remove(data / e.path().filename());
      fs::create_symlink(e.path(), data / e.path().filename());
    }
    // One folder per case: ctest runs the cases side by side.
    const std::string missing =
        UseBuiltBitmaps(ORV_BUILD_DIR, std::string("long_lists_bitmaps_") + GetParam().name, "6042.png");
    if (!missing.empty()) SetBitmapFolder((fs::path(ORV_SOURCE_DIR) / "resources" / "bitmaps").string());
    FreeSatelliteBuffers();
    SatelliteFormDate = {};
    SatelliteFormState = SatelliteFormStateRecord{};
  }
  void TearDown() override {
    FreeSatelliteBuffers();
    SatelliteFormState = SatelliteFormStateRecord{};
    Preferences.NightMode = 0;
    ApplyNightColors(0);
    SetBitmapFolder("");
    AppTest::TearDown();
  }

  // What the list shows after a key: the mark on screen, drawn marked, with
  // the scroll bar beside the rows (red only at night).
  void LookAt(plat::WindowId list, int mark, bool night, const std::string& shot) {
    const int top = plat::ListViewTop(list);
    const int perPage = static_cast<int>(plat::SendMessage(list, plat::ctl::kLvGetPerPage));
    EXPECT_TRUE(plat::ListViewHasScrollBar(list));
    EXPECT_LE(top, mark);
    EXPECT_LT(mark, top + perPage);
    EXPECT_EQ(plat::ListViewSelected(list), mark);
    // The marked row in the selection colour at its right end, left of the bar.
    const plat::Rect row = plat::ListViewRowRect(list, mark);
    const plat::Rect screen = plat::GetWindowRect(list);
    const plat::Rect client = plat::GetClientRect(list);
    const int dx = screen.left + (screen.width() - client.width()) / 2;
    const int dy = screen.top + (screen.height() - client.height()) / 2;
    const plat::Surface& s = plat::Screen();
    // The whole list on the screen, its scroll bar included.
    ASSERT_GE(screen.left, 0);
    ASSERT_GE(screen.top, 0);
    ASSERT_LE(screen.right, s.width());
    ASSERT_LE(screen.bottom, s.height());
    const plat::Pixel marked = s.line(dy + (row.top + row.bottom) / 2)[dx + row.right - 2];
    const plat::Color want = SchemeSelection();
    const int r = (marked >> 10) & 31, g = (marked >> 5) & 31, b = marked & 31;
    EXPECT_NEAR(r, static_cast<int>(want & 0xFF) >> 3, 1) << shot;
    EXPECT_NEAR(g, static_cast<int>((want >> 8) & 0xFF) >> 3, 1) << shot;
    EXPECT_NEAR(b, static_cast<int>((want >> 16) & 0xFF) >> 3, 1) << shot;
    if (night) {
      int greenOrBlue = 0;
      for (int y = dy; y < dy + client.height(); ++y)
        for (int x = dx + client.width() - plat::ScrollBarWidth(); x < dx + client.width(); ++x) {
          const plat::Pixel p = s.line(y)[x];
          greenOrBlue += ((p >> 5) & 31) != 0 || (p & 31) != 0;
        }
      EXPECT_EQ(greenOrBlue, 0) << shot;
    }
    const fs::path dir = fs::path(ORV_BUILD_DIR) / "screens" / "long_lists";
    fs::create_directories(dir);
    std::string error;
    EXPECT_TRUE(harness_->SaveScreenshot((dir / shot).string(), &error)) << error;
  }
};

TEST_P(LongListsTest, PageDownAndALetterWalkIt) {
  const LongList& l = GetParam();
  for (const plat::HarnessOptions size : {plat::HarnessOptions{240, 320, 96}, plat::HarnessOptions{480, 640, 192}})
    for (const bool night : {false, true}) {
        const std::string label =
            std::string(l.name) + "_" + std::to_string(size.width) + (night ? "_night" : "_day");
        SCOPED_TRACE(label);
        plat::HarnessOptions options = size;
        options.start = {2026, 12, 15, 21, 0, 0};
        StartQuietly(options);
        ASSERT_FALSE(HasFatalFailure());
        Preferences.NightMode = night ? kNightDark : 0;
        ApplyNightColors(Preferences.NightMode);
        if (l.fill) l.fill(home_);
        ASSERT_FALSE(HasFatalFailure());
        if (l.command) Command(l.command);
        else GotoForm(l.form);
        ASSERT_TRUE(RunUntilForm(l.form));
        Settle();
        if (l.pageTrigger) {
          SetActiveForm(OpenFormWindow);
          SetListSelection(l.pageList, l.page);
          plat::PostMessage(OpenFormWindow, plat::msg::kCommand, plat::MakeCommandParam(l.pageTrigger, l.pageList));
          Settle();
        }
        const plat::WindowId list = Control(l.list);
        ASSERT_TRUE(list);
        const int rows = plat::ListViewCount(list);
        std::vector<std::string> names;
        for (int row = 0; row < rows; ++row) names.push_back(plat::ListViewText(list, row));
        // The row texts the letters go by are the rows' names.
        ASSERT_GT(std::count_if(names.begin(), names.end(), [](const std::string& n) { return First(n) != 0; }),
                  rows / 2);
        if (l.form == kFormObserverLog) {
          std::set<std::string> notes;
          for (const char* n : kNoteNames) notes.insert(std::string(n) + ".log");
          EXPECT_EQ(std::set<std::string>(names.begin(), names.end()), notes);
        }
        if (l.list == kCtlTripList || l.trigger == kCtlChartObjects || l.trigger == kCtlCompassObject) {
          for (int row = 0; row < rows; ++row) EXPECT_EQ(names[size_t(row)], ShownSelectionName(row));
        }

        // The row after `from` (wrapping round) whose name starts with the letter.
        const auto next = [&](int from, char letter) {
          for (int i = 1; i <= rows; ++i) {
            const int row = (from + i) % rows;
            if (First(names[size_t(row)]) == letter) return row;
          }
          return -1;
        };
        int page = 0, afterPage = -1, afterLetter = -1, start = -1, expected = -1;
        char letter = 0;
        // Page Down from where the list stands, then a letter of a row
        // beyond the page that starts no row between.
        const auto pageDown = [&] {
          start = std::max(GetListSelection(l.list), -1);  // -1: no row yet
          page = static_cast<int>(plat::SendMessage(list, plat::ctl::kLvGetPerPage));
          harness_->input().Key(plat::key::kPageDown);
        };
        const auto typeLetter = [&] {
          afterPage = GetListSelection(l.list);
          for (int row = afterPage + 2; row < rows && !letter; ++row)
            if (const char c = First(names[size_t(row)]); std::isalpha(static_cast<unsigned char>(c)) &&
                                                          First(names[size_t(afterPage)]) != c)
              letter = c;
          ASSERT_NE(letter, 0);
          expected = next(afterPage, letter);
          harness_->input().Type(std::string(1, static_cast<char>(std::tolower(letter))));
        };
        const auto look = [&] {
          afterLetter = GetListSelection(l.list);
          LookAt(list, afterLetter, night, label + ".png");
        };
        ASSERT_GT(rows, static_cast<int>(plat::SendMessage(list, plat::ctl::kLvGetPerPage))) << "longer than its box";
        if (l.trigger) {
          const int shown = GetListSelection(l.list);
          const plat::WindowId trigger = Control(l.trigger);
          ASSERT_TRUE(plat::IsWindowVisible(trigger));
          EXPECT_EQ(InOpenPopup(trigger, {pageDown, typeLetter, look, [&] { harness_->input().Key(plat::key::kEscape); }}),
                    4u);
          EXPECT_FALSE(PopupIsOpen(trigger));
          EXPECT_EQ(GetListSelection(l.list), shown) << "Escape keeps the row shown";
        } else {
          SetActiveForm(OpenFormWindow);
          pageDown();
          Settle();
          typeLetter();
          ASSERT_FALSE(HasFatalFailure());
          Settle();
          SetActiveForm(OpenFormWindow);
          look();
        }
        EXPECT_EQ(afterPage, std::min(start + page, rows - 1));
        EXPECT_EQ(afterLetter, expected) << "letter " << letter;
        info_->clear();
        EXPECT_EQ(Quit(), 0);
        if (HasFailure()) return;
      }
}

INSTANTIATE_TEST_SUITE_P(EveryDrawnList, LongListsTest, ::testing::ValuesIn(kLongLists),
                         [](const ::testing::TestParamInfo<LongList>& p) { return std::string(p.param.name); });

}  // namespace

namespace {

// The date form's hour and minute lists are made to show their twelve rows:
// each row whole in the box, no scroll bar, at both sizes.
TEST_F(AppTest, TheDateFormsTwelveRowListsShowEveryRowWhole) {
  for (const plat::HarnessOptions size : {plat::HarnessOptions{240, 320, 96}, plat::HarnessOptions{480, 640, 192}}) {
    SCOPED_TRACE(size.width);
    StartQuietly(size);
    ASSERT_FALSE(HasFatalFailure());
    GotoForm(kFormDateTime);
    ASSERT_TRUE(RunUntilForm(kFormDateTime));
    Settle();
    for (const int id : {kCtlDateHoursAm, kCtlDateHoursPm, kCtlDateMinutes}) {
      const plat::WindowId list = Control(id);
      ASSERT_TRUE(list);
      EXPECT_EQ(plat::ListViewCount(list), 12) << id;
      EXPECT_GE(plat::SendMessage(list, plat::ctl::kLvGetPerPage), 12) << id;
      EXPECT_FALSE(plat::ListViewHasScrollBar(list)) << id;
      EXPECT_LE(plat::ListViewRowRect(list, 11).bottom, plat::GetClientRect(list).bottom) << id;
    }
    EXPECT_EQ(Quit(), 0);
  }
}

}  // namespace
