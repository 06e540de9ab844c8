// The six preference pages in the running program: every control and its
// word, the side effects of storing, the range checks of the fields and the
// settings file written at each store.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "catalog/catalog_files.h"
#include "catalog/eyepiece_popup.h"
#include "catalog/selection_list.h"
#include "skyview/zoom_limits.h"
#include "platform/controls.h"
#include "platform/dialog.h"
#include "platform/window.h"
#include "records/preferences.h"
#include "records/selection_criteria.h"
#include "records/settings_file.h"
#include "resources/preference_pages.h"
#include "services/serial_port.h"
#include "settings/pref_pages.h"
#include "shell/color_scheme.h"
#include "shell/form_state.h"
#include "shell/forms.h"
#include "shell/popups.h"
#include "tests/settings/settings_fixture.h"
#include "tests/support/drawn_texts.h"

namespace {

int encoderResets = 0;
void CountEncoderReset() { ++encoderResets; }

class PrefPagesTest : public SettingsTest {
 protected:
  void SetUp() override {
    SettingsTest::SetUp();
    encoderResets = 0;
    PrefsEncoderSyncReset = CountEncoderReset;
  }
  void TearDown() override {
    PrefsEncoderSyncReset = nullptr;
    SettingsTest::TearDown();
  }
  static const PrefItem& Item(int id) {
    for (const PrefPageLayout& page : PreferencePageLayouts())
      if (const PrefItem* item = FindPrefItem(page, id)) return *item;
    static const PrefItem none{PrefKind::kLabel, 0, "", 0, 0, 0, 0};
    ADD_FAILURE() << "no control " << id;
    return none;
  }
  static int RowCount(const PrefItem& item) {
    if (item.kind == PrefKind::kIconPopup) return 4;
    if (item.id == 1407 || item.id == 1401 || item.id == 1428) return SerialPortCount();
    if (item.id == 1467) return EyepieceCount() + 1;
    return static_cast<int>(item.rows.size());
  }
  void ChooseRow(int trigger, int row) { Choose(trigger, Item(trigger).listId, row); }
  bool Checked(int id) const { return plat::IsButtonChecked(plat::GetDialogItem(OpenFormWindow, id)); }
  void Check(int id, bool on) {
    plat::SetButtonCheck(plat::GetDialogItem(OpenFormWindow, id), on ? plat::ctl::kChecked : plat::ctl::kUnchecked);
  }
  bool Visible(int id) const { return plat::IsWindowVisible(plat::GetDialogItem(OpenFormWindow, id)); }
  void Store(int page) {
    const PrefPageLayout& layout = PreferencePageLayouts()[static_cast<size_t>(page - 1)];
    Press(layout.okId);
  }
};

// Preference 1/6 at both sizes: the scope port's device reads whole within
// its popup (a long one by its end), and the Connection popup offers
// "Upon need" and "Persistent".
TEST_F(PrefPagesTest, ThePortsDeviceAndTheConnectionRowsReadWhole) {
  struct Case {
    plat::HarnessOptions size;
    const char* device;
    const char* shownEnd;  // the end of the text drawn on the trigger
  } cases[] = {
      {{240, 320, 96}, "/dev/ttyUSB0", "/dev/ttyUSB0"},
      {{480, 640, 192}, "/dev/ttyUSB0", "/dev/ttyUSB0"},
      {{480, 640, 192}, "/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A1B2C3-if00-port0", "-if00-port0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.device) + " at " + std::to_string(c.size.width));
    ::setenv("ORVINELLE_SERIAL", c.device, 1);
    StartQuietly(c.size);
    RestorePortRows();
    ASSERT_EQ(Preferences.ScopePort, 1);
    DrawnTexts texts;
    OpenForm(1400);
    // The last text drawn with the device's end in it: the trigger's.
    const plat::TextDraw* port = nullptr;
    for (const plat::TextDraw& t : texts.draws())
      if (plat::U32ToUtf8(t.text).find(c.shownEnd) != std::string::npos) port = &t;
    ASSERT_NE(port, nullptr);
    const std::string shown = plat::U32ToUtf8(port->text);
    EXPECT_EQ(shown.compare(shown.size() - std::strlen(c.shownEnd), std::string::npos, c.shownEnd), 0) << shown;
    EXPECT_LE(port->ink.right, port->visible.right) << shown;
    const plat::WindowId rows = plat::GetDialogItem(OpenFormWindow, 1397);
    ASSERT_EQ(plat::ListViewCount(rows), 2);
    EXPECT_EQ(plat::ListViewText(rows, 0), "Upon need");
    EXPECT_EQ(plat::ListViewText(rows, 1), "Persistent");
    EXPECT_EQ(Quit(), 0);
  }
  ::unsetenv("ORVINELLE_SERIAL");
}

// Each control shows its word when the page opens, and a changed control is
// stored in its word by Ok. The card catalogue has a test of its own.
TEST_F(PrefPagesTest, EveryControlLoadsAndStoresItsWord) {
  StartBare();
  for (const PrefPageLayout& page : PreferencePageLayouts()) {
    SCOPED_TRACE(page.page);
    // Words set to the second row (or ticked), shown when the page opens.
    for (const PrefBinding& b : PreferenceBindings()) {
      if (b.page != page.page || b.id == 1472) continue;
      const int rows = b.kind == PrefBindKind::kCheck ? 2 : RowCount(Item(b.id));
      SetPreferencesWord(b.word, rows > 1 ? 1 : 0);
    }
    OpenForm(page.formId);
    for (const PrefBinding& b : PreferenceBindings()) {
      if (b.page != page.page || b.id == 1472) continue;
      if (b.kind == PrefBindKind::kCheck)
        EXPECT_TRUE(Checked(b.id)) << b.id;
      else
        EXPECT_EQ(ListMark(Item(b.id).listId), GetPreferencesWord(b.word)) << b.id;
    }
    // Each control changed to its last row (or cleared) and the page stored.
    for (const PrefBinding& b : PreferenceBindings()) {
      if (b.page != page.page || b.id == 1472) continue;
      if (b.kind == PrefBindKind::kCheck)
        Check(b.id, false);
      else
        ChooseRow(b.id, RowCount(Item(b.id)) - 1);
    }
    Store(page.page);
    for (const PrefBinding& b : PreferenceBindings()) {
      if (b.page != page.page || b.id == 1472) continue;
      const int expected = b.kind == PrefBindKind::kCheck ? 0 : RowCount(Item(b.id)) - 1;
      EXPECT_EQ(GetPreferencesWord(b.word), expected) << b.id;
    }
    EXPECT_EQ(GetCurrentFormId(), kFormMainMenu) << "Ok goes back";
  }
}

TEST_F(PrefPagesTest, DriveChoiceShowsOrHidesTheEncoderFieldsAndDropsOtherChanges) {
  StartBare();
  Preferences.ScopeDrive = 5;  // LX200
  Preferences.Correction = 0;
  OpenForm(1400);
  EXPECT_FALSE(Visible(1419));
  ChooseRow(1413, 3);  // Correction, not stored yet
  ChooseRow(1409, 11);  // NGC-Max
  EXPECT_EQ(Preferences.ScopeDrive, 11);
  EXPECT_TRUE(Visible(1419));
  EXPECT_TRUE(Visible(1420));
  EXPECT_EQ(FieldText(1427), "Encoder Step");
  EXPECT_EQ(ListMark(1414), 0) << "the unsaved Correction returns to its stored row";
  ChooseRow(1409, 5);
  EXPECT_FALSE(Visible(1419));
  EXPECT_FALSE(Visible(1427));
  EXPECT_EQ(Preferences.Correction, 0);
}

TEST_F(PrefPagesTest, ChangedStepsResetTheEncoderSyncOnce) {
  StartBare();
  Preferences.ScopeDrive = 11;
  OpenForm(1400);
  EXPECT_EQ(FieldText(1419), "0");
  Type(1419, "4000");
  Press(1426);  // Next
  ASSERT_TRUE(GetCurrentFormId() == 1430u || RunUntilForm(1430));
  EXPECT_EQ(Preferences.EncoderAzSteps, 4000);
  EXPECT_EQ(encoderResets, 1);
  OpenForm(1400);
  EXPECT_EQ(FieldText(1419), "4000");
  Press(1426);
  EXPECT_EQ(encoderResets, 1) << "no change, no reset";
}

TEST_F(PrefPagesTest, NightModeTakesEffectWhenPageTwoIsStored) {
  StartBare();
  OpenForm(1430);
  ChooseRow(1445, 1);  // Dark
  EXPECT_EQ(NightLevel(), 0) << "not before the page is stored";
  Press(1517);  // Prev
  EXPECT_EQ(NightLevel(), 1);
  EXPECT_EQ(Preferences.NightMode, 1);
  EXPECT_TRUE(GetCurrentFormId() == 1400u || RunUntilForm(1400));
  ApplyNightColors(0);
}

TEST_F(PrefPagesTest, MaxSelectedItemsRebuildsTheSelectionList) {
  StartBare();
  OpenForm(1430);
  const size_t before = SelectionList.entries.size();
  ChooseRow(1441, 10);  // 500
  Store(2);
  EXPECT_EQ(Preferences.MaxSelectedItems, 10);
  EXPECT_EQ(SelectionList.entries.size(), static_cast<size_t>(GetCatalogCapacity()));
  EXPECT_EQ(SelectionList.entries.size(), before + 475) << "the capacity follows the row: 500 entries, not 25";
}

TEST_F(PrefPagesTest, MissingStarFileKeepsPageThreeOpen) {
  StartBare();
  OpenForm(1450);
  ChooseRow(1472, 6);  // Tycho 2.5 Million, not in the empty program folder
  ChooseRow(1455, 1);  // Line Color Red
  info_->clear();
  Press(1466);  // Next
  // One box, the catalogue set's, naming the file that is missing (in this
  // bare folder the default stars); the page adds none of its own.
  ASSERT_EQ(info_->messages().size(), 1u);
  EXPECT_NE(info_->messages()[0].text1.find(".ppc"), std::string::npos) << info_->messages()[0].text1;
  EXPECT_EQ(GetCurrentFormId(), 1450u) << "the page stays";
  EXPECT_EQ(Preferences.CardCatalog, 0);
  EXPECT_EQ(ListMark(1473), 0);
  EXPECT_EQ(Preferences.LineColor, 1) << "the rest of the page is stored";
  EXPECT_FALSE(IsStarFileOpen());
}

TEST_F(PrefPagesTest, NumericFieldsStoreWhatTheyShow) {
  StartBare();
  struct Case {
    int page;
    uint32_t form;
    int field;
    const char* typed;
    std::function<double()> stored;
    double expected;
  };
  const Case cases[] = {
      {5, 1476, 1533, "2.25", [] { return Preferences.TelradRadius[1]; }, 23},
      {5, 1476, 1532, "0.04", [] { return Preferences.TelradRadius[0]; }, 0},
      {5, 1476, 1534, "30", [] { return Preferences.TelradRadius[2]; }, 300},
      {6, 1337, 1478, "65.15", [] { return Preferences.CurrentDeltaT; }, 65.15f},
      {6, 1337, 1477, "250.5", [] { return Preferences.GrsLongitude; }, 250.5},
      {1, 1400, 1420, "-32127", [] { return Preferences.EncoderAltSteps; }, -32127},
  };
  Preferences.ScopeDrive = 3;  // BBox
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    OpenForm(c.form);
    Type(c.field, c.typed);
    Store(c.page);
    EXPECT_DOUBLE_EQ(c.stored(), c.expected);
  }
  OpenForm(1337);
  EXPECT_EQ(FieldText(1478), "65.150");
  EXPECT_EQ(FieldText(1477), "250.5");
  OpenForm(1476);
  EXPECT_EQ(FieldText(1533), "2.3");
  EXPECT_EQ(FieldText(1532), "0.0");
}

TEST_F(PrefPagesTest, OutOfRangeNumbersAreRefusedWithTheirRange) {
  StartBare();
  Preferences.ScopeDrive = 11;
  Preferences.EncoderAzSteps = 4000;
  struct Case {
    uint32_t form;
    int field;
    const char* typed;
    const char* shownAfter;
  };
  const Case cases[] = {
      {1400, 1419, "1000000", "4000"}, {1400, 1419, "abc", "4000"},  {1400, 1419, "12.5", "4000"},
      {1400, 1419, "-32128", "4000"},  {1476, 1532, "31", "0.5"},    {1476, 1533, "-1", "2.0"},
      {1337, 1477, "360.5", "104.0"},  {1337, 1478, "5000", "65.150"}, {1337, 1478, "39.9", "65.150"},
      {1337, 1478, "x", "65.150"},     {1337, 1478, "", "65.150"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    OpenForm(c.form);
    info_->clear();
    Type(c.field, c.typed);
    EXPECT_EQ(FieldText(c.field), c.shownAfter);
    const FieldRange* range = FindFieldRange(c.field);
    ASSERT_TRUE(range);
    EXPECT_TRUE(Said(range->message));
    Press(kCmdOk);
  }
  EXPECT_EQ(Preferences.EncoderAzSteps, 4000);
  EXPECT_EQ(Preferences.TelradRadius[0], 5);
  EXPECT_FLOAT_EQ(Preferences.GrsLongitude, 104.0f);
  EXPECT_FLOAT_EQ(Preferences.CurrentDeltaT, 65.15f);
}

TEST_F(PrefPagesTest, ViewRowStaysWhenTheTitleMenuLeavesThePage) {
  StartBare();
  const int objectRow = Preferences.ObjectLimit[5];
  OpenForm(1620);
  ChooseRow(1672, 2);  // View of zoom 5: flip both, stored at once
  ChooseRow(1638, objectRow + 1);  // Objects of zoom 5: waits for the page to be stored
  EXPECT_EQ(Preferences.ZoomView[5], 2);
  GotoForm(kFormLocation);  // as a title-menu choice does
  ASSERT_TRUE(RunUntilForm(kFormLocation));
  EXPECT_EQ(Preferences.ZoomView[5], 2);
  EXPECT_EQ(Preferences.ObjectLimit[5], objectRow);
}

TEST_F(PrefPagesTest, EveryPageFourRowGivesTheLimitItShows) {
  StartBare();
  SelectionCriteria.ScopeLimit = 12.25f;
  SelectionCriteria.EyeLimit = 6.25f;
  OpenForm(1620);
  const auto shownLimit = [](const std::string& text) -> float {
    if (text == "All") return 100.0f;
    if (text == "Scope") return 12.25f;
    if (text == "Eyes") return 6.25f;
    EXPECT_EQ(text[0], '<') << text;
    return std::strtof(text.c_str() + 1, nullptr);
  };
  for (int zoom = 0; zoom < 10; ++zoom) {
    SCOPED_TRACE(zoom);
    const int objectTrigger = (const int[]){1660, 1658, 1656, 1652, 1654, 1638, 1640, 1642, 1644, 1646}[zoom];
    const plat::WindowId objects = plat::GetDialogItem(OpenFormWindow, Item(objectTrigger).listId);
    for (int row = 0; row < plat::ListViewCount(objects); ++row) {
      Preferences.ObjectLimit[zoom] = row;
      float stars = 0, limit = 0;
      GetZoomMagLimits(zoom, &stars, &limit);
      EXPECT_FLOAT_EQ(limit, shownLimit(plat::ListViewText(objects, row))) << row;
    }
    if (zoom < 5) continue;
    const plat::WindowId starRows = plat::GetDialogItem(OpenFormWindow, Item(1624 + 2 * (zoom - 5)).listId);
    for (int row = 0; row < plat::ListViewCount(starRows); ++row) {
      Preferences.StarLimit[zoom - 5] = row;
      float stars = 0, limit = 0;
      GetZoomMagLimits(zoom, &stars, &limit);
      EXPECT_FLOAT_EQ(stars, shownLimit(plat::ListViewText(starRows, row))) << row;
    }
  }
  float stars = 0, objects = 0;
  GetZoomMagLimits(-1, &stars, &objects);
  EXPECT_FLOAT_EQ(stars, 13.0f);
  EXPECT_FLOAT_EQ(objects, 100.0f);
  GetZoomMagLimits(3, &stars, &objects);
  EXPECT_FLOAT_EQ(stars, 5.0f);
}

// The page is in the settings file as soon as it is stored: a run that ends
// without its exit (killed, power cut) still has it at the next start.
TEST_F(PrefPagesTest, StoredPageSurvivesAKilledProgram) {
  StartBare();
  OpenForm(1430);
  ChooseRow(1411, 1);  // Mount Type Azimuth
  Store(2);
  OpenForm(1337);
  Type(1478, "69.2");
  Store(6);
  // A killed process writes nothing more: the file as the stores left it
  // is what the next start finds (the harness's end runs the exit's save).
  const std::filesystem::path file = SettingsFilePath();
  ASSERT_TRUE(std::filesystem::exists(file));
  const std::filesystem::path kept = home_ / "kept.dat";
  std::filesystem::copy_file(file, kept);
  harness_.reset();
  ResetProgramState();
  std::filesystem::copy_file(kept, file, std::filesystem::copy_options::overwrite_existing);
  StartBare();
  EXPECT_EQ(Preferences.MountType, 1);
  EXPECT_FLOAT_EQ(Preferences.CurrentDeltaT, 69.2f);
}

TEST_F(PrefPagesTest, HelpButtonsShowTheirTexts) {
  StartBare();
  OpenForm(1337);
  info_->clear();
  Press(1492);
  ASSERT_EQ(info_->messages().size(), 1u);
  EXPECT_EQ(info_->messages()[0].text1.rfind("\x95 Jupiter's Great Red Spot", 0), 0u);
  Press(1486);
  EXPECT_TRUE(Said("Set the format for RA and Dec."));
}

}  // namespace

namespace {

std::string FileBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A point of the open form that no list of it covers: a tap there dismisses.
plat::Point ClearPoint() {
  const plat::Rect client = plat::GetClientRect(OpenFormWindow);
  const plat::Point corners[] = {{client.right - 3, client.bottom - 3},
                                 {2, client.bottom - 3},
                                 {client.right - 3, 2},
                                 {2, 2}};
  for (plat::Point c : corners) {
    const plat::Point screen = plat::ClientToScreen(OpenFormWindow, c);
    bool covered = false;
    for (plat::WindowId child : plat::GetChildren(OpenFormWindow))
      covered = covered || (plat::IsWindowVisible(child) && plat::GetWindowRect(child).contains(screen) &&
                            plat::ListViewCount(child) > 0 && plat::GetStyle(child) != 0 &&
                            std::string(plat::GetClassName(child)) == plat::kListViewClass);
    if (!covered) return screen;
  }
  return plat::ClientToScreen(OpenFormWindow, {client.right - 3, client.bottom - 3});
}

}  // namespace

// Every popup of the six pages opened with the pen and closed without a
// choice (a tap elsewhere, or Escape) on words that are not row 0: the
// settings file is byte for byte the one that Ok alone leaves, and the
// words are those set.
TEST_F(PrefPagesTest, OpeningAndDismissingEveryPopupChangesNothing) {
  StartBare();
  Preferences.ScopeDrive = 5;  // LX200: the encoder fields stay hidden
  for (const PrefBinding& b : PreferenceBindings()) {
    if (b.kind != PrefBindKind::kCheck && b.id != 1472 && b.id != 1409) {
      const int rows = RowCount(Item(b.id));
      if (rows > 1) SetPreferencesWord(b.word, rows - 1);
    }
  }
  const auto storeEveryPage = [&](bool openPopups) {
    int dismissed = 0;
    for (const PrefPageLayout& page : PreferencePageLayouts()) {
      SCOPED_TRACE(page.page);
      OpenForm(page.formId);
      for (const PrefItem& item : page.items) {
        if (!openPopups || (item.kind != PrefKind::kPopup && item.kind != PrefKind::kIconPopup)) continue;
        const plat::WindowId trigger = Control(item.id);
        if (!plat::IsWindowVisible(trigger)) continue;
        const plat::WindowId list = Control(item.listId);
        const int markBefore = plat::ListViewMark(list);
        bool opened = false;
        const bool escape = (dismissed++ % 2) == 1;
        const plat::Rect r = plat::GetWindowRect(trigger);
        harness_->input().Tap((r.left + r.right) / 2, (r.top + r.bottom) / 2);
        Settle([&] {
          if (opened || !PopupIsOpen(trigger) || harness_->input().pendingSteps() > 0) return;
          opened = true;
          EXPECT_EQ(plat::ListViewMark(list), markBefore) << item.id << ": opens on the stored row";
          if (escape) {
            harness_->input().Key(plat::key::kEscape);
          } else {
            const plat::Point away = ClearPoint();
            harness_->input().Tap(away.x, away.y);
          }
        });
        EXPECT_EQ(opened, plat::ListViewCount(list) > 0) << item.id;
        EXPECT_FALSE(PopupIsOpen(trigger)) << item.id;
        EXPECT_EQ(plat::ListViewMark(list), markBefore) << item.id;
      }
      Store(page.page);
      EXPECT_EQ(GetCurrentFormId(), kFormMainMenu);
    }
    return FileBytes(SettingsFilePath());
  };
  const std::string okAlone = storeEveryPage(false);
  ASSERT_FALSE(okAlone.empty());
  const std::string afterPopups = storeEveryPage(true);
  EXPECT_TRUE(afterPopups == okAlone) << "the settings file changed";
  EXPECT_EQ(Preferences.ScopeDrive, 5);
  for (const PrefBinding& b : PreferenceBindings()) {
    if (b.kind != PrefBindKind::kCheck && b.id != 1472 && b.id != 1409 && RowCount(Item(b.id)) > 1) {
      EXPECT_EQ(GetPreferencesWord(b.word), RowCount(Item(b.id)) - 1) << b.id;
    }
  }
}

// Keys in an open popup: Return chooses the marked row; after Escape the next
// tap where a row was shown picks nothing. Align Method, on page 1.
TEST_F(PrefPagesTest, ReturnChoosesAndEscapeKeepsTheAlignMethod) {
  StartBare();
  OpenForm(1400);
  const PrefItem& align = Item(1415);
  const plat::WindowId trigger = Control(align.id), list = Control(align.listId);
  const int stored = ListMark(align.listId);
  ASSERT_GE(stored, 0);
  const int rows = RowCount(align);
  ASSERT_GT(rows, 1);
  // Down then Return: the next row is chosen.
  const plat::Rect r = plat::GetWindowRect(trigger);
  harness_->input().Tap((r.left + r.right) / 2, (r.top + r.bottom) / 2);
  harness_->input().Key(plat::key::kDown);
  harness_->input().Key(plat::key::kReturn);
  Settle();
  const int chosen = std::min(stored + 1, rows - 1);
  EXPECT_FALSE(PopupIsOpen(trigger));
  EXPECT_EQ(ListMark(align.listId), chosen);
  // Up, Escape, then a tap where the first row was: nothing more is chosen.
  plat::Point firstRow{};
  harness_->input().Tap((r.left + r.right) / 2, (r.top + r.bottom) / 2);
  Settle([&] {
    if (!PopupIsOpen(trigger) || harness_->input().pendingSteps() > 0 || firstRow.y) return;
    const plat::Rect row = plat::ListViewRowRect(list, 0);
    firstRow = plat::ClientToScreen(list, {row.left + 10, (row.top + row.bottom) / 2});
    harness_->input().Key(plat::key::kUp);
    harness_->input().Key(plat::key::kEscape);
  });
  ASSERT_GT(firstRow.y, 0);
  EXPECT_FALSE(PopupIsOpen(trigger));
  harness_->input().Tap(firstRow.x, firstRow.y);
  Settle();
  EXPECT_FALSE(PopupIsOpen(trigger));
  EXPECT_EQ(ListMark(align.listId), chosen);
  Store(1);
  EXPECT_EQ(Preferences.AlignMethod, chosen);
}
