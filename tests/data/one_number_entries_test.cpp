// A kept list whose two entries share catalogue and number (made by hand, or
// by an older version) but not name and place, through the running program
// over the built catalogue files: the entry picked in tonight's list is the
// one the chart chooses and the object information shows.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "catalog/object_info.h"
#include "catalog/selected_object.h"
#include "catalog/selection_list.h"
#include "platform/controls.h"
#include "records/preferences.h"
#include "resources/ids.h"
#include "resources/night_tripper_template.h"
#include "resources/sky_chart_template.h"
#include "shell/form_state.h"
#include "shell/forms.h"
#include "shell/popups.h"
#include "skyview/chart_choice.h"
#include "skyview/chart_state.h"
#include "platform/core/files.h"
#include "tests/support/program_fixture.h"

namespace one_number_entries_test {

namespace fs = std::filesystem;

// A user object as a memo line's entry holds it: catalogue 63, number 7.
SelectionEntry UserEntry(const char* name, float raHours, float decDeg) {
  SelectionEntry e{};
  e.SetName(name);
  e.SetObjectNumber(7);
  e.SetRecordIndex(7);
  e.SetCatalogCode(kCatUser);
  e.SetTypeIndex(16);  // a galaxy
  e.SetPosition(raHours, decDeg);
  e.SetSizes(8, 4);
  e.SetListCode(kListMemo);
  e.SetMagnitude10(90);
  e.SetFrame(kFrameJ2000);
  return e;
}

void WriteKeptList(const fs::path& home, const std::vector<SelectionEntry>& entries) {
  std::vector<uint8_t> bytes(68, 0);
  std::memcpy(bytes.data() + 4, "last_list", 9);
  const int32_t header[] = {2026, 12, 15, 21, 30, static_cast<int32_t>(entries.size())};
  std::memcpy(bytes.data() + 44, header, sizeof header);  // little-endian, as written
  for (const SelectionEntry& e : entries) bytes.insert(bytes.end(), e.bytes, e.bytes + sizeof e.bytes);
  fs::create_directories(home / "userlists");
  std::ofstream(home / "userlists" / "last_list.lst", std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

class OneNumberEntries : public ProgramTest {
 protected:
  // A command that opens another form, and the wait for it.
  void PressTo(int id, uint32_t form) {
    Press(id);
    if (GetCurrentFormId() != form) {
      ASSERT_TRUE(RunUntilForm(form)) << form;
    }
    Settle();
  }
};

// Beta, the second entry, picked in tonight's list and shown on the chart:
// the chart's choice and the object information are Beta, not Alpha.
TEST_F(OneNumberEntries, ThePickedEntryIsTheOneChartedAndShown) {
  const SelectionEntry alpha = UserEntry("Alpha", 3, 60), beta = UserEntry("Beta", 5, 50);
  ResetProgramState();
  plat::SetProgramFolder(std::string(ORV_BUILD_DIR) + "/");  // the built catalogue files
  WriteKeptList(home_, {alpha, beta});
  StartQuietly();
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_EQ(SelectionList.entryCount, 2);
  Preferences.ChartType = 2;  // the whole sky: no question about the horizon
  GotoForm(kFormNightTripper);
  ASSERT_TRUE(RunUntilForm(kFormNightTripper));
  SetListSelection(kCtlTripList, 1);
  Press(kCtlTripList);
  PressTo(kCtlTripChart, kFormSkyChart);
  ASSERT_EQ(GetCurrentFormId(), kFormSkyChart);
  EXPECT_EQ(ChosenEntry(), 1);
  EXPECT_FLOAT_EQ(ChartTarget.Ra, 5);
  EXPECT_FLOAT_EQ(ChartTarget.Dec, 50);
  PressTo(kCtlChartInfo, kFormObjectInfo);
  ASSERT_EQ(GetCurrentFormId(), kFormObjectInfo);
  EXPECT_STREQ(ObjectInfoState.infoObject.Name, "Beta");
  EXPECT_FLOAT_EQ(ObjectInfoState.infoObject.Ra, 5);
  EXPECT_FLOAT_EQ(ObjectInfoState.infoObject.Dec, 50);
  EXPECT_EQ(Quit(), 0);
}

}  // namespace one_number_entries_test
