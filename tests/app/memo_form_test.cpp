// Form 2900 "Import Memo File" run from the title menu's "Import Memo to
// List": the memo list, the preview of a tapped row, the import into the
// selection list, and the ways out that import nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "catalog/memo.h"
#include "platform/text.h"
#include "catalog/selection_list.h"
#include "platform/controls.h"
#include "platform/dialog.h"
#include "platform/font.h"
#include "platform/harness.h"
#include "platform/image.h"
#include "platform/surface.h"
#include "platform/system.h"
#include "platform/window.h"
#include "platform/core/info.h"
#include "records/preferences.h"
#include "resources/ids.h"
#include "resources/memo_template.h"
#include "shell/color_scheme.h"
#include "shell/control_blocks.h"
#include "shell/display_scale.h"
#include "shell/forms.h"
#include "shell/popups.h"
#include "tests/app/app_fixture.h"

namespace fs = std::filesystem;

namespace {

struct Screen {
  int w, h, dpi, night;
  const char* tag;
};
constexpr Screen kBothSizesDayAndNight[] = {{240, 320, 96, 0, "240x320_day"},
                                            {240, 320, 96, 2, "240x320_night"},
                                            {480, 640, 192, 0, "480x640_day"},
                                            {480, 640, 192, 2, "480x640_night"}};

class MemoForm : public AppTest {
 protected:
  void WriteMemo(const std::string& name, const std::string& text) {
    fs::create_directories(home_ / "userlists");
    std::ofstream(home_ / "userlists" / name, std::ios::binary) << text;
  }
  static plat::WindowId MemoDialog() { return DialogHolding(kCtlMemoList); }
  static plat::WindowId List(plat::WindowId form) { return plat::GetDialogItem(form, kCtlMemoList); }
  // A tap on a row: the list marks it and tells the form.
  static void Tap(plat::WindowId form, int row) {
    SelectListRow(List(form), row);
    plat::SendMessage(form, plat::msg::kCommand, plat::MakeCommandParam(kCtlMemoList));
  }
  static void Send(plat::WindowId form, int id) {
    plat::SendMessage(form, plat::msg::kCommand, plat::MakeCommandParam(id));
  }
  // "Import Memo to List" (the menu's command, or what `open` does); `act`
  // runs once form 2900 has painted and must end it (Ok or Import). False
  // when the form never ran.
  bool RunImport(const std::function<void(plat::WindowId)>& act, const std::function<void()>& open = {}) {
    bool ran = false;
    harness_->OnIdle([&] {
      const plat::WindowId form = MemoDialog();
      if (ran || !form || harness_->input().pendingSteps() > 0) return false;
      ran = true;
      plat::UpdateWindow(form);
      act(form);
      return true;
    });
    if (open)
      open();
    else
      Command(kCmdImportMemo);
    harness_->RunUntil([&] { return ran && !MemoDialog(); });
    harness_->OnIdle({});
    Settle();
    return ran;
  }
  std::string Shot(const std::string& name) const {
    const fs::path dir = fs::path(ORV_BUILD_DIR) / "screenshots" / "memo";
    fs::create_directories(dir);
    const std::string path = (dir / name).string();
    EXPECT_TRUE(harness_->SaveScreenshot(path)) << path;
    return path;
  }
  void TearDown() override {
    Preferences.NightMode = 0;
    ApplyNightColors(0);
    AppTest::TearDown();
  }
  // A fresh user folder with no settings of an earlier run; prepare writes
  // its memos, then the program starts on that screen, by day or at night.
  void StartFresh(const Screen& s, const std::function<void()>& prepare) {
    ResetProgramState();
    fs::remove_all(home_);
    WriteCatalogues(home_ / "program");
    prepare();
    StartQuietly({s.w, s.h, s.dpi});
    if (HasFatalFailure()) return;
    Preferences.NightMode = s.night;
    ApplyNightColors(s.night);
  }
};

std::vector<uint8_t> ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

std::string MemoOfNgcLines(int first, int count) {
  std::string text;
  for (int n = first; n < first + count; ++n)
    text += "NGC;" + std::to_string(n) + ";Object " + std::to_string(n) + ";GALXY;Sb;00:42:44;+41:16:09;8.4;17;6;35\n";
  return text;
}

TEST_F(MemoForm, TitleMenuImportListsPreviewsAndFillsTheList) {
  const std::string memo = MemoOfNgcLines(7000, 6);  // over 256 bytes
  ASSERT_GT(memo.size(), kMemoPreviewBytes);
  WriteMemo("list.txt", memo);
  WriteMemo("short.txt", std::string(100, 'x'));
  WriteMemo("other.lst", "not a memo");
  StartQuietly();
  ASSERT_FALSE(HasFatalFailure());
  int rows = -1, markAtOpening = 0;
  std::string title;
  ASSERT_TRUE(RunImport([&](plat::WindowId form) {
    title = plat::GetWindowText(form);
    rows = GetListRowCount(List(form));
    markAtOpening = plat::ListViewMark(List(form));
    Tap(form, 1);  // short.txt
    Tap(form, 0);  // list.txt
    Send(form, kCtlMemoImport);
  }));
  EXPECT_EQ(title, "Import Memo File");
  EXPECT_EQ(rows, 2);  // the .txt files only, sorted
  EXPECT_EQ(markAtOpening, -1);
  ASSERT_GE(info_->messages().size(), 2u);
  EXPECT_EQ(info_->messages()[0].text1, "Beginning of memo data:");  // the whole short memo
  EXPECT_EQ(info_->messages()[0].text2, std::string(100, 'x'));
  EXPECT_EQ(info_->messages()[1].text1, "Beginning of memo data:");
  EXPECT_EQ(info_->messages()[1].text2, memo.substr(0, kMemoPreviewBytes));
  ASSERT_EQ(SelectionList.entryCount, 6);
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(SelectionList.entries[size_t(i)].CatalogCode(), kCatNgc) << i;
    EXPECT_EQ(SelectionList.entries[size_t(i)].ObjectNumber(), 7000 + i) << i;
  }
  EXPECT_EQ(Title(), "NightTripper");
  EXPECT_EQ(Quit(), 0);
}

// Ok, Escape, and Import without a chosen row or without memos leave the
// list as it was and the main menu open.
TEST_F(MemoForm, WaysOutThatImportNothing) {
  struct Case {
    const char* name;
    bool memo;
    std::function<void(plat::WindowId)> act;
  };
  const Case cases[] = {
      {"Ok after a preview", true, [](plat::WindowId f) { Tap(f, 0), Send(f, kCtlMemoOk); }},
      {"Escape", true, [](plat::WindowId f) { Tap(f, 0), Send(f, plat::kIdCancel); }},
      {"Import with no row chosen", true, [](plat::WindowId f) { Send(f, kCtlMemoImport), Send(f, kCtlMemoOk); }},
      {"Import with no memo", false, [](plat::WindowId f) { Send(f, kCtlMemoImport), Send(f, kCtlMemoOk); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResetProgramState();
    fs::remove_all(home_);
    WriteCatalogues(home_ / "program");
    if (c.memo) WriteMemo("list.txt", MemoOfNgcLines(1, 3));
    StartQuietly();
    ASSERT_FALSE(HasFatalFailure());
    SelectionList.entries[0].SetObjectNumber(42);
    SelectionList.entryCount = SelectionList.shownCount = 1;
    ASSERT_TRUE(RunImport(c.act));
    EXPECT_EQ(SelectionList.entryCount, 1);
    EXPECT_EQ(SelectionList.entries[0].ObjectNumber(), 42);
    EXPECT_EQ(Title(), "Orvinelle Menu");
    EXPECT_FALSE(Said("Can't open file."));
    EXPECT_EQ(Quit(), 0);
  }
}

// An empty memo: its tap and its import say it holds no object lines, with
// its path; the list is left as it was, the main menu open.
TEST_F(MemoForm, AnEmptyMemoSaysItHoldsNoObjectLines) {
  WriteMemo("blank.txt", "");
  StartQuietly();
  ASSERT_FALSE(HasFatalFailure());
  SelectionList.entries[0].SetObjectNumber(42);
  SelectionList.entryCount = SelectionList.shownCount = 1;
  ASSERT_TRUE(RunImport([](plat::WindowId f) { Tap(f, 0), Send(f, kCtlMemoImport), Send(f, kCtlMemoOk); }));
  const std::string path = (home_ / "userlists" / "blank.txt").string();
  ASSERT_EQ(info_->messages().size(), 2u);
  for (const auto& m : info_->messages()) {
    EXPECT_EQ(m.text1, "The memo holds no object lines.");
    EXPECT_EQ(m.text2, path);
  }
  EXPECT_EQ(SelectionList.entryCount, 1);
  EXPECT_EQ(SelectionList.entries[0].ObjectNumber(), 42);
  EXPECT_EQ(Title(), "Orvinelle Menu");
  EXPECT_EQ(Quit(), 0);
}

// A tapped row is marked in the selection colour by the time its preview
// shows (the preview's box would otherwise come up over an unmarked list).
TEST_F(MemoForm, TappedRowIsMarkedWhenItsPreviewShows) {
  WriteMemo("a.txt", MemoOfNgcLines(1, 2));
  WriteMemo("b.txt", MemoOfNgcLines(3, 2));
  StartQuietly();
  ASSERT_FALSE(HasFatalFailure());
  std::vector<plat::Pixel> atPreview;
  plat::Pixel selection = 0;
  ASSERT_TRUE(RunImport([&](plat::WindowId form) {
    const plat::WindowId list = List(form);
    const plat::Rect row = plat::ListViewRowRect(list, 1);
    const plat::Point at = plat::ClientToScreen(list, {row.right - 2, row.top + row.height() / 2});
    selection = plat::ToPixel(SchemeSelection());
    InfoSink previous = SetInfoSink(nullptr);
    SetInfoSink([&](std::string_view a, std::string_view b) {
      atPreview.push_back(plat::Screen().get(at.x, at.y));
      if (previous) previous(a, b);
    });
    Tap(form, 1);
    SetInfoSink(previous);
    Send(form, kCtlMemoOk);
  }));
  ASSERT_EQ(atPreview.size(), 1u);
  EXPECT_EQ(atPreview[0], selection);
  EXPECT_EQ(Quit(), 0);
}

// The list takes the screen's extra room, "Ok" stays at the left and
// "Import" at the right under it; pictures by day and at night.
TEST_F(MemoForm, LayoutOnEachScreenByDayAndNight) {
  std::vector<Screen> screens(std::begin(kBothSizesDayAndNight), std::end(kBothSizesDayAndNight));
  screens.push_back({240, 400, 96, 0, "240x400_day"});
  for (const Screen& s : screens) {
    SCOPED_TRACE(s.tag);
    StartFresh(s, [&] {
      for (int i = 1; i <= 4; ++i) WriteMemo("2007030" + std::to_string(i) + "_orvimemo_2107.txt", MemoOfNgcLines(i, 2));
    });
    ASSERT_FALSE(HasFatalFailure());
    plat::Rect list{}, ok{}, import{}, client{};
    ASSERT_TRUE(RunImport([&](plat::WindowId form) {
      Tap(form, 1);
      plat::UpdateWindow(form);
      Shot(std::string("memo_") + s.tag + ".png");
      client = plat::GetWindowRect(form);
      list = plat::GetWindowRect(List(form));
      ok = plat::GetWindowRect(plat::GetDialogItem(form, kCtlMemoOk));
      import = plat::GetWindowRect(plat::GetDialogItem(form, kCtlMemoImport));
      Send(form, kCtlMemoOk);
    }));
    EXPECT_EQ(list.left, client.left);
    EXPECT_EQ(list.right, client.right);
    EXPECT_LE(list.bottom, ok.top);
    EXPECT_EQ(ok.top, import.top);
    EXPECT_LT(ok.right, import.left);
    EXPECT_LE(import.right, client.right);
    EXPECT_GE(import.right, client.right - ScaledX(8));
    EXPECT_LE(ok.bottom, client.bottom);
    EXPECT_GE(ok.bottom, client.bottom - ScaledY(8));
    EXPECT_EQ(Quit(), 0);
  }
}

// A failed import from the title menu, with the real information box: once
// the box is answered, the main menu is on the screen as it was before the
// menu opened, pixel for pixel (no trace of the Settings popup, the memo
// form or the box), at both sizes, by day and at night.
TEST_F(MemoForm, FailedImportLeavesTheMainMenuWhole) {
  for (const Screen& s : kBothSizesDayAndNight) {
    SCOPED_TRACE(s.tag);
    StartFresh(s, [&] { WriteMemo("bad.txt", "NGC;7000;NA;GALXY\n"); });
    ASSERT_FALSE(HasFatalFailure());
    GotoForm(kFormMainMenu);  // drawn anew in the night's colours
    ASSERT_TRUE(RunUntilForm(kFormMainMenu));
    Settle();
    const plat::ImageResult before = plat::DecodePng(ReadBytes(Shot(std::string("menu_before_") + s.tag + ".png")));
    ASSERT_TRUE(before.ok());

    boxes_.clear();
    AnswerRealBoxes();
    // The title tab, "Settings", "Import Memo to List" (after three rows and a
    // separator), then the memo's row and Import.
    const bool ran = RunImport(
        [&](plat::WindowId form) {
          Tap(form, 0);
          Send(form, kCtlMemoImport);
        },
        [&] {
          const int scale = s.dpi / 96;
          const int row = plat::DefaultFont()->metrics().height + 6 * scale;
          auto& in = harness_->input();
          in.Tap(10 * scale, 10 * scale);
          in.Tap(110 * scale, 10 * scale);
          in.Tap(110 * scale, 26 * scale + 1 + 3 * row + row / 2 + 7 * scale);
        });
    EXPECT_TRUE(ran);
    ASSERT_EQ(boxes_.size(), 2u);  // the preview, then the fault
    EXPECT_EQ(boxes_[1].text1, "Failed to load data. Check line 1:");
    EXPECT_EQ(boxes_[1].text2, "it has 4 fields, a line needs 11.");
    EXPECT_EQ(Title(), "Orvinelle Menu");
    const plat::ImageResult after = plat::DecodePng(ReadBytes(Shot(std::string("menu_after_") + s.tag + ".png")));
    ASSERT_TRUE(after.ok());
    ASSERT_EQ(after.surface.width(), before.surface.width());
    ASSERT_EQ(after.surface.height(), before.surface.height());
    int differ = 0;
    for (int y = 0; y < before.surface.height(); ++y)
      for (int x = 0; x < before.surface.width(); ++x) differ += before.surface.get(x, y) != after.surface.get(x, y);
    EXPECT_EQ(differ, 0);
    EXPECT_EQ(Quit(), 0);
  }
}

// Memos for and from the user's other programs: a UTF-8 memo whose name is
// longer than a list slot imports (its name and texts whole), so does an
// older Windows-1252 memo; "Export List to Memo" writes UTF-8, and that memo
// imports back entry for entry.
TEST_F(MemoForm, Utf8AndLongNamedMemosRoundTrip) {
  const std::string longName = std::string(70, 'm') + ".txt";
  WriteMemo(longName, "NGC;7000;Caf\xC3\xA9 M\xC2\xB0;GALXY;Sb;00:42:44;+41:16:09;8.4;17;6;35\n");
  WriteMemo("old.txt", "NGC;7001;Caf\xE9;GALXY;Sb;00:42:44;+41:16:09;8.4;17;6;35\n");
  StartQuietly();
  ASSERT_FALSE(HasFatalFailure());
  const struct {
    int row;
    const char* name;
  } memos[] = {{0, "Caf\xE9 M\xB0"}, {1, "Caf\xE9"}};
  for (const auto& m : memos) {
    SCOPED_TRACE(m.name);
    info_->clear();
    ASSERT_TRUE(RunImport([&](plat::WindowId form) {
      Tap(form, m.row);
      Send(form, kCtlMemoImport);
    }));
    for (const auto& said : info_->messages())
      EXPECT_EQ(said.text1, "Beginning of memo data:") << said.text2;
    ASSERT_EQ(SelectionList.entryCount, 1);
    EXPECT_STREQ(SelectionList.entries[0].Name(), m.name);
  }
  const std::string before(reinterpret_cast<const char*>(SelectionList.entries.data()), sizeof(SelectionEntry));
  Command(kCmdExportMemo);
  Settle();
  std::string exported, exportName;
  for (const auto& f : fs::directory_iterator(home_ / "userlists")) {
    const std::string name = f.path().filename().string();
    if (name == longName || name == "old.txt") continue;
    std::ifstream in(f.path(), std::ios::binary);
    exported = std::string(std::istreambuf_iterator<char>(in), {});
    exportName = name;
  }
  EXPECT_TRUE(plat::IsUtf8(exported)) << exported;
  EXPECT_NE(exported.find(";Caf\xC3\xA9;"), std::string::npos) << exported;
  SelectionList.entryCount = 0;
  ASSERT_TRUE(RunImport([&](plat::WindowId form) {
    for (int row = 0; row < MemoNames.count; ++row)
      if (MemoFileName(row) == exportName) Tap(form, row);
    Send(form, kCtlMemoImport);
  }));
  ASSERT_EQ(SelectionList.entryCount, 1);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(SelectionList.entries.data()), sizeof(SelectionEntry)), before);
  EXPECT_EQ(Quit(), 0);
}

}  // namespace

namespace {

// A memo's preview answered with its OK: the file list's screen is the same
// as before the box, its title bar included, at both sizes, by day and at
// night (the road of the title menu's "Import Memo to List").
TEST_F(MemoForm, PreviewLeavesTheFileListAsItWas) {
  for (const Screen& s : kBothSizesDayAndNight) {
    SCOPED_TRACE(s.tag);
    StartFresh(s, [&] { WriteMemo("list.txt", MemoOfNgcLines(1, 3)); });
    ASSERT_FALSE(HasFatalFailure());
    boxes_.clear();
    AnswerRealBoxes();
    std::string before, after;
    const bool ran = RunImport(
        [&](plat::WindowId form) {
          // The row marked as the tap marks it, then the tap's preview.
          SelectListRow(List(form), 0);
          plat::UpdateWindow(List(form));
          before = Shot(std::string("preview_before_") + s.tag + ".png");
          Send(form, kCtlMemoList);
          Settle();
          after = Shot(std::string("preview_after_") + s.tag + ".png");
          Send(form, kCtlMemoOk);
        },
        [&] {
          const int scale = s.dpi / 96;
          const int row = plat::DefaultFont()->metrics().height + 6 * scale;
          auto& in = harness_->input();
          in.Tap(10 * scale, 10 * scale);
          in.Tap(110 * scale, 10 * scale);
          in.Tap(110 * scale, 26 * scale + 1 + 3 * row + row / 2 + 7 * scale);
        });
    ASSERT_TRUE(ran);
    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_EQ(boxes_[0].text1, "Beginning of memo data:");
    const plat::ImageResult a = plat::DecodePng(ReadBytes(before)), b = plat::DecodePng(ReadBytes(after));
    ASSERT_TRUE(a.ok() && b.ok());
    ASSERT_EQ(a.surface.width(), b.surface.width());
    ASSERT_EQ(a.surface.height(), b.surface.height());
    int differ = 0;
    for (int y = 0; y < a.surface.height(); ++y)
      for (int x = 0; x < a.surface.width(); ++x) differ += a.surface.get(x, y) != b.surface.get(x, y);
    EXPECT_EQ(differ, 0);
    EXPECT_EQ(Quit(), 0);
  }
}

}  // namespace
