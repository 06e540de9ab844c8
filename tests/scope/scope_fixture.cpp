/*
 * Puts the serial layer on a fake clock and a fake device before each test and undoes that
 * afterwards. An open by the layer reaches the opener set in SetUp, which logs the path and then
 * either fails with openFault_ or returns a FakeHandle on the current fake_. Tests steer the port
 * through those members and the device folder, and read back opened_ and the recorded messages.
 */
#include "tests/scope/scope_fixture.h"

#include <cstdlib>
#include <fstream>

#include <unistd.h>

#include "records/preferences.h"
#include "records/settings_file.h"
#include "scope/lx200.h"
#include "services/serial_port.h"

void ScopeTest::SetUp() {
  plat::SetClock(&clock_);
  info_ = std::make_unique<InfoRecorder>();
  ::unsetenv("ORVINELLE_SERIAL");
  Preferences = {};
  Preferences.ScopePort = 1;
  Preferences.ScopeDrive = 5;
  SimulationFlag = 0;
  MeadeHighPrecision = 0;
  SimulatedMount = {};
  SettingsPortPaths = {};
  // Short: the device paths under it must stay within the port rows' length
  // wherever the temporary folder is; one process runs one test at a time.
  dir_ = std::filesystem::path(testing::TempDir()) / ("scope_" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir_);
  std::filesystem::create_directories(dir_ / "dev");
  SetSerialScanRoot((dir_ / "dev").string());
  NewFake();
  // fake_ and openFault_ are read at each open, so a change counts from the next open; a handle
  // already given out keeps its own fake alive.
  plat::SetSerialOpener([this](const std::string& path) {
    opened_.push_back(path);
    plat::SerialOpenResult r;
    if (openFault_ != plat::SerialFault::None) {
      r.fault = openFault_;
      r.reason = "refused";
      return r;
    }
    r.device = std::make_unique<FakeHandle>(fake_);
    return r;
  });
  RestorePortRows();
}

void ScopeTest::TearDown() {
  if (IsSerialTrace()) ToggleSerialTrace();
  // Persistence goes off first, since CloseSerialPort leaves a persistent port open.
  SetPersistentConnection(0);
  CloseSerialPort();
  plat::SetSerialOpener({});
  SetSerialScanRoot("");
  SettingsPortPaths = {};
  Preferences = {};
  info_.reset();
  plat::SetClock(nullptr);
  std::filesystem::remove_all(dir_);
}

void ScopeTest::NewFake() { fake_ = std::make_shared<plat::FakeSerialDevice>(); }

void ScopeTest::AnswerAsMount() {
  // Bound to the current fake_ only: after NewFake this must be called again.
  fake_->SetResponder([this](std::string_view written) { return mount_.Feed(written); });
}

std::string ScopeTest::MakeDevFolder(const std::vector<std::string>& files,
                                     const std::vector<std::pair<std::string, std::string>>& links) {
  const std::filesystem::path dev = dir_ / "dev";
  for (const std::string& f : files) {
    std::filesystem::create_directories((dev / f).parent_path());
    std::ofstream(dev / f).put('\n');
  }
  for (const auto& [link, target] : links) {
    std::filesystem::create_directories((dev / link).parent_path());
    // The target is stored as given, so ../../ttyUSB1 in serial/by-id leads to dev/ttyUSB1.
    std::filesystem::create_symlink(target, dev / link);
  }
  return dev.string();
}

bool ScopeTest::Said(const std::string& text) const {
  for (const auto& m : info_->messages())
    if (m.text1 == text) return true;
  return false;
}

std::vector<std::string> ScopeTest::Texts() const {
  std::vector<std::string> texts;
  for (const auto& m : info_->messages()) texts.push_back(m.text1);
  return texts;
}
