#include "tests/app/app_fixture.h"

#include "catalog/selection_list.h"
#include "catalog/catalog_set.h"
#include "catalog/default_stars.h"
#include "catalog/object_record_codec.h"
#include "catalog/object_tables.h"
#include "tools/ppcbuild/ppc_writer.h"
#include "platform/window.h"
#include "records/preferences.h"
#include "app/app.h"
#include "shell/form_state.h"
#include "shell/forms.h"
#include "records/settings_file.h"
#include "platform/core/options.h"

void AppTest::SetUp() {
  home_ = std::filesystem::temp_directory_path() /
          (std::string("orv_app_") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
  std::filesystem::remove_all(home_);
  ResetProgramState();
  WriteCatalogues(home_ / "program");
}

// The two catalogue files without which every form opening complains: a
// default star and a few NGC objects.
void AppTest::WriteCatalogues(const std::filesystem::path& programFolder) {
  std::filesystem::create_directories(programFolder / "data");
  std::string error;
  ASSERT_TRUE(ppc::WriteCatalogFile((programFolder / "data" / kDefaultStarFileName).string(), 44,
                                    std::vector<uint8_t>(44, 0), error))
      << error;
  std::vector<uint8_t> objects;
  for (int i = 1; i <= 3; ++i) {
    ObjectRecord r{};
    r.Catalog = kCatNgc;
    r.Number = i;
    r.Magnitude = 99;
    uint8_t bytes[60];
    EncodeObjectRecord(r, bytes);
    objects.insert(objects.end(), bytes, bytes + 60);
  }
  ASSERT_TRUE(ppc::WriteCatalogFile((programFolder / "data" / kSmallObjectFile).string(), 60, objects, error))
      << error;
  CloseAllCatalogs();
  CatalogsOpened = false;
  SetProgramFolder(programFolder.string());
}

void AppTest::TearDown() {
  CloseAllCatalogs();
  CatalogsOpened = false;
  SetProgramFolder("");
  harness_.reset();
  info_.reset();
  ResetProgramState();
  std::filesystem::remove_all(home_);
}

void AppTest::ResetProgramState() {
  Preferences = {};
  ObserverSite = {};
  SimulationFlag = 0;
  MainWindow = 0;
  OpenFormWindow = 0;
  ActiveForm = 0;
  CurrentFormId = 0;
  ControlRegistry.count = 0;
  ResetFormHistory();
  SelectionList = {};
  plat::SetUserFolder("");
  SetSettingsFilePath("");
}

void AppTest::Start(plat::HarnessOptions options, bool noSimulation) {
  harness_.reset();
  harness_ = std::make_unique<plat::Harness>(options);
  info_ = std::make_unique<InfoRecorder>();
  SetStartOptions({home_.string(), noSimulation});
  ASSERT_EQ(InitInstance(1), 1);
  ASSERT_TRUE(RunUntilForm(1950));
}

int AppTest::Quit() {
  Command(1035);
  const int code = RunMainLoop();
  EXPECT_EQ(harness_->failure(), "");
  harness_.reset();
  ResetProgramState();
  return code;
}

bool AppTest::RunUntilForm(uint32_t formId) {
  // A form asked for by a posted command replaces the one open now.
  const plat::WindowId before = OpenFormWindow;
  return harness_->RunUntil([&] {
    return OpenFormWindow && OpenFormWindow != before && plat::GetControlId(OpenFormWindow) == static_cast<int>(formId) &&
           !plat::GetUpdateRect(OpenFormWindow, nullptr);
  });
}

void AppTest::Settle(const std::function<void()>& probe) {
  // The first idle moment with no scripted input left posts a message that
  // ends the run.
  bool idle = false;
  harness_->OnIdle([&] {
    if (probe) probe();
    if (idle || harness_->input().pendingSteps() > 0) return false;
    idle = true;
    plat::PostMessage(MainWindow, plat::msg::kNull);
    return true;
  });
  harness_->RunUntil([&] { return idle; });
  harness_->OnIdle({});
}

void AppTest::Command(int command) {
  plat::PostMessage(MainWindow, plat::msg::kCommand, plat::MakeCommandParam(command));
}

std::string AppTest::Title() const { return OpenFormWindow ? plat::GetWindowText(OpenFormWindow) : ""; }

int AppTest::RunProgramUntil(const std::function<bool()>& done) {
  bool quitting = false;
  harness_->OnIdle([&] {
    if (quitting || !done()) return false;
    quitting = true;
    Command(1035);
    return true;
  });
  const int code = RunMainLoop();
  EXPECT_EQ(harness_->failure(), "");
  harness_->OnIdle({});
  return code;
}
