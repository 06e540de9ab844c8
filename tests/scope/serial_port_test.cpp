// The serial port layer on the fake device: line settings, persistence,
// time-outs on the fake clock, the open's messages and the port list.
#include <cstdlib>
#include <cstring>

#include "records/preferences.h"
#include "records/settings_file.h"
#include "scope/connect_report.h"
#include "services/serial_port.h"
#include "scope/takahashi.h"
#include "tests/scope/scope_fixture.h"

using plat::SerialLine;
using plat::SerialParity;

namespace {
const SerialLine k8N1At9600{};
}

TEST_F(ScopeTest, OpenSets8N1NoFlowControlLinesOffAndSettlesOnTheClock) {
  const uint64_t before = clock_.Ticks();
  ASSERT_EQ(OpenSerialPort(1, 9600), 1);
  EXPECT_EQ(clock_.Ticks() - before, 3500u);
  ASSERT_EQ(fake_->lines().size(), 1u);
  EXPECT_EQ(fake_->lines()[0], k8N1At9600);
  ASSERT_EQ(fake_->modemLines().size(), 1u);
  EXPECT_FALSE(fake_->modemLines()[0].dtr);
  EXPECT_FALSE(fake_->modemLines()[0].rts);
  EXPECT_EQ(opened_, std::vector<std::string>{"/dev/ttyUSB0"});
  EXPECT_TRUE(info_->messages().empty());
}

TEST_F(ScopeTest, SerialFlagsSetDataBitsParityAndHandshake) {
  struct Case {
    int bits;
    SerialLine line;
  } cases[] = {
      {0xD0, {9600, 8, SerialParity::None, false, true}},   // Ultima link, camera cable
      {0xF6, {9600, 8, SerialParity::Even, true, true}},    // Takahashi link
      {0x80, {9600, 7, SerialParity::None, false, false}},
      {0x40, {9600, 6, SerialParity::None, false, false}},
      {0x20, {9600, 8, SerialParity::None, false, false}},  // 0x20 and up: nothing
  };
  for (const Case& c : cases) {
    ASSERT_EQ(OpenSerialPort(1, 9600), 1);
    EXPECT_EQ(SetSerialFlags(c.bits), 1) << c.bits;
    EXPECT_EQ(fake_->Line(), c.line) << std::hex << c.bits;
    // Both lines up, with or without handshake.
    EXPECT_TRUE(fake_->modemLines().back().dtr && fake_->modemLines().back().rts) << c.bits;
    CloseSerialPort();
    NewFake();
  }
  EXPECT_EQ(SetSerialFlags(0xD0), 0);  // no open port
  ASSERT_EQ(OpenSerialPort(1, 9600), 1);
  fake_->knobs().refuseConfigure = true;
  EXPECT_EQ(SetSerialFlags(0xF6), 0);
  EXPECT_TRUE(Said("Can't set serial port parameters"));
  EXPECT_EQ(IsSerialPortOpen(), 0);
}

// An open port follows the caller's baud rate and the 8N1 defaults without a
// new settle; another device closes the open one first, persistent or not.
TEST_F(ScopeTest, PersistentPortIsReappliedForANewBaudRateOrReplacedForAnotherDevice) {
  MakeDevFolder({"ttyUSB1"});
  BuildPortList();
  ASSERT_EQ(SerialPortCount(), 3);
  SetPersistentConnection(1);
  ASSERT_EQ(OpenSerialPort(1, 19200), 1);
  ASSERT_EQ(SetSerialFlags(0xF6), 1);  // a Takahashi session
  CloseSerialPort();
  EXPECT_EQ(IsSerialPortOpen(), 1);  // persistent

  const uint64_t before = clock_.Ticks();
  ASSERT_EQ(OpenSerialPort(1, 9600), 1);  // then an LX200 on the same device
  EXPECT_EQ(clock_.Ticks(), before);      // no new settle
  EXPECT_EQ(fake_->Line(), k8N1At9600);
  ASSERT_FALSE(fake_->modemLines().empty());
  EXPECT_FALSE(fake_->modemLines().back().dtr);  // lines down as at an open
  EXPECT_FALSE(fake_->modemLines().back().rts);
  EXPECT_EQ(opened_.size(), 1u);
  const size_t settings = fake_->lines().size();
  ASSERT_EQ(OpenSerialPort(1, 9600), 1);  // nothing to change
  EXPECT_EQ(fake_->lines().size(), settings);

  auto first = fake_;
  NewFake();
  ASSERT_EQ(OpenSerialPort(2, 4800), 1);  // a GPS on the other adapter
  EXPECT_EQ(opened_.back(), (dir_ / "dev/ttyUSB1").string());
  EXPECT_EQ(fake_->Line().baud, 4800u);
  EXPECT_EQ(clock_.Ticks() - before, 3500u);
  first->Inject("x");
  EXPECT_EQ(OpenSerialDeviceForTest()->Line().baud, 4800u);
}

TEST_F(ScopeTest, TracingKeepsTheConnectionFromPersisting) {
  SetPersistentConnection(1);
  EXPECT_EQ(PersistentConnection(), 1);
  EXPECT_EQ(ToggleSerialTrace(), 1);
  SetPersistentConnection(1);
  EXPECT_EQ(PersistentConnection(), 0);
  EXPECT_EQ(ToggleSerialTrace(), 0);
}

TEST_F(ScopeTest, OpenFailuresSayWhyOnce) {
  struct Case {
    plat::SerialFault fault;
    const char* hint;
  } cases[] = {
      {plat::SerialFault::Permission, "add your user to the dialout group, then log in again"},
      {plat::SerialFault::NoDevice, "is the adapter plugged in?"},
      {plat::SerialFault::Locked, "in use by another program"},
  };
  for (const Case& c : cases) {
    info_->clear();
    openFault_ = c.fault;
    EXPECT_EQ(OpenSerialPort(1, 9600), 0);
    ASSERT_EQ(info_->messages().size(), 1u);
    EXPECT_EQ(info_->messages()[0].text1, "Can't open serial port");
    EXPECT_NE(info_->messages()[0].text2.find("/dev/ttyUSB0"), std::string::npos) << info_->messages()[0].text2;
    EXPECT_NE(info_->messages()[0].text2.find(c.hint), std::string::npos) << info_->messages()[0].text2;
  }
  openFault_ = plat::SerialFault::None;
  info_->clear();
  EXPECT_EQ(OpenSerialPort(0, 9600), 0);
  ASSERT_EQ(info_->messages().size(), 1u);
  EXPECT_EQ(info_->messages()[0].text1, "No communication port is selected.\n");
  EXPECT_EQ(info_->messages()[0].text2, "Please select one using Preference 1/6.");
  info_->clear();
  EXPECT_EQ(OpenSerialPort(SerialPortCount() + 1, 9600), 0);
  EXPECT_TRUE(info_->messages().empty());
  fake_->knobs().refuseConfigure = true;
  EXPECT_EQ(OpenSerialPort(1, 9600), 0);
  EXPECT_TRUE(Said("Can't set serial port parameters"));
  EXPECT_EQ(IsSerialPortOpen(), 0);
}

// A read of n bytes ends at n bytes, 400 ms after the last byte, or after
// 400 + 2n ms; a write blocked by CTS fails within 400 + 2n ms.
TEST_F(ScopeTest, ReadsAndWritesKeepTheirTimeOuts) {
  ASSERT_EQ(OpenSerialPort(1, 9600), 1);
  char buffer[16];
  struct Case {
    const char* what;
    std::string reply;
    uint32_t perByte;
    int want;
    int got;
    uint64_t ms;
  } cases[] = {
      {"whole", "12:34:56#", 0, 9, 9, 0},
      {"nothing", "", 0, 9, 0, 418},
      {"short", "12:3", 0, 9, 4, 400},
      {"dribbled within the total", "12:34:56#", 40, 9, 9, 320},
      {"dribbled past the total", "12:34:56#", 60, 9, 7, 418},
  };
  for (const Case& c : cases) {
    fake_->knobs().perByteMs = c.perByte;
    fake_->SetResponder([&](std::string_view) { return c.reply; });
    ASSERT_EQ(WriteSerial("#:GR#", 5), 1);
    const uint64_t t0 = clock_.Ticks();
    EXPECT_EQ(ReadSerial(buffer, c.want), c.got) << c.what;
    EXPECT_EQ(clock_.Ticks() - t0, c.ms) << c.what;
    DropSerialInput();
    clock_.Advance(1000);
    DropSerialInput();
  }
  ASSERT_EQ(SetSerialFlags(0xD0), 1);
  fake_->knobs().ctsNeverRises = true;
  const uint64_t t0 = clock_.Ticks();
  EXPECT_EQ(WriteSerial("0123456789", 10), 0);
  EXPECT_LE(clock_.Ticks() - t0, 420u);
  EXPECT_EQ(ReadSerial(nullptr, 4), 0);
  CloseSerialPort();
  EXPECT_EQ(ReadSerial(buffer, 4), 0);
  EXPECT_EQ(WriteSerial("x", 1), 0);
}

TEST_F(ScopeTest, AnUnpluggedDeviceClosesThePortAndSaysSoOnce) {
  SetPersistentConnection(1);
  ASSERT_EQ(OpenSerialPort(1, 9600), 1);
  fake_->HangUp();
  char buffer[4];
  EXPECT_EQ(ReadSerial(buffer, 4), 0);
  EXPECT_EQ(WriteSerial("x", 1), 0);
  EXPECT_EQ(IsSerialPortOpen(), 0);
  ASSERT_EQ(info_->messages().size(), 1u);
  EXPECT_EQ(info_->messages()[0].text1, "The serial device was disconnected");
  EXPECT_EQ(info_->messages()[0].text2, "/dev/ttyUSB0");
  NewFake();
  const uint64_t t0 = clock_.Ticks();
  EXPECT_EQ(OpenSerialPort(1, 9600), 1);  // afresh, with its settle
  EXPECT_EQ(clock_.Ticks() - t0, 3500u);
  EXPECT_EQ(opened_.size(), 2u);
}

TEST_F(ScopeTest, PortRowsListNoneCom1AndTheDevicesStableNamesFirst) {
  const std::string dev = MakeDevFolder({"ttyUSB0", "ttyUSB1", "ttyACM0", "rfcomm0", "ttyS0", "ttyS1", "tty1"},
                                        {{"serial/by-id/usb-FTDI_FT232R-if00-port0", "../../ttyUSB1"}});
  ::setenv("ORVINELLE_SERIAL", (dev + "/ttyUSB0").c_str(), 1);
  for (int twice = 0; twice < 2; ++twice) EXPECT_EQ(BuildPortList(), 5);
  char row[128];
  std::vector<std::string> rows;
  for (int i = 0; i < SerialPortCount(); ++i) {
    GetSerialPortName(i, row, sizeof row);
    rows.push_back(row);
  }
  const std::vector<std::string> expected{"None", "COM1: " + dev + "/ttyUSB0",
                                          dev + "/serial/by-id/usb-FTDI_FT232R-if00-port0", dev + "/ttyACM0",
                                          dev + "/rfcomm0"};
  EXPECT_EQ(rows, expected);
  GetSerialPortName(9, row, sizeof row);
  EXPECT_STREQ(row, "");
  GetSerialPortName(1, row, 6);
  EXPECT_STREQ(row, "COM1:");
  GetSerialPortName(1, nullptr, 10);
  row[0] = 'z';
  GetSerialPortName(1, row, 0);
  EXPECT_EQ(row[0], 'z');
  ::unsetenv("ORVINELLE_SERIAL");
  BuildPortList();
  GetSerialPortName(1, row, sizeof row);
  EXPECT_STREQ(row, "COM1: /dev/ttyUSB0");
}

// The rows chosen are kept as device paths: the next start finds them again,
// wherever the devices now sit in the list, and keeps a row for one that is
// not plugged in.
TEST_F(ScopeTest, ChosenPortsFollowTheirDevicesFromOneStartToTheNext) {
  const std::string dev =
      MakeDevFolder({"ttyACM0", "ttyUSB3"}, {{"serial/by-id/usb-Prolific-if00", "../../ttyUSB3"}});
  BuildPortList();
  Preferences.ScopePort = 1;
  Preferences.GpsPort = 2;      // the by-id name
  Preferences.CameraPort = 3;   // ttyACM0
  StorePortPaths();
  EXPECT_EQ(SettingsPortPaths.scope, "/dev/ttyUSB0");
  EXPECT_EQ(SettingsPortPaths.gps, dev + "/serial/by-id/usb-Prolific-if00");
  EXPECT_EQ(SettingsPortPaths.camera, dev + "/ttyACM0");

  // Through the settings file.
  const std::vector<uint8_t> image = EncodeSettings(Preferences, ObserverSite, SettingsPortPaths);
  PreferencesRecord p{};
  ObserverSiteRecord s{};
  SerialPortPaths paths;
  ASSERT_TRUE(DecodeSettings(image.data(), image.size(), p, s, &paths));
  EXPECT_EQ(paths, SettingsPortPaths);

  // Next start: a new adapter sorts first, the camera's is unplugged.
  MakeDevFolder({"ttyACM00"}, {{"serial/by-id/usb-Aaa-if00", "../../ttyACM00"}});
  std::filesystem::remove(dir_ / "dev/ttyACM0");
  Preferences.ScopePort = Preferences.GpsPort = Preferences.CameraPort = 7;
  RestorePortRows();
  EXPECT_EQ(SerialPortPath(Preferences.ScopePort), "/dev/ttyUSB0");
  EXPECT_EQ(Preferences.ScopePort, 1);
  EXPECT_EQ(SerialPortPath(Preferences.GpsPort), dev + "/serial/by-id/usb-Prolific-if00");
  EXPECT_EQ(SerialPortPath(Preferences.CameraPort), dev + "/ttyACM0");
  // A list built again keeps every choice on its device.
  MakeDevFolder({"ttyUSB0b"});
  BuildPortList();
  EXPECT_EQ(SerialPortPath(Preferences.GpsPort), dev + "/serial/by-id/usb-Prolific-if00");
  EXPECT_EQ(SerialPortPath(Preferences.CameraPort), dev + "/ttyACM0");

  // A format-1 file (no paths) keeps rows in range and drops the others.
  SettingsPortPaths = {};
  Preferences.ScopePort = 1;
  Preferences.GpsPort = 99;
  RestorePortRows();
  EXPECT_EQ(Preferences.ScopePort, 1);
  EXPECT_EQ(Preferences.GpsPort, 0);
}// A device that went away before its line was set up (a pulled adapter, a
// closed pseudo-terminal) is said as such, not as a setting refused; a
// connect that meets it names the line's fault as the reason.
TEST_F(ScopeTest, ALineThatWentAwayIsNoSettingRefused) {
  ASSERT_EQ(OpenSerialPort(1, 9600), 1);
  fake_->HangUp();
  info_->clear();
  EXPECT_EQ(SetSerialFlags(0xF6), 0);
  EXPECT_TRUE(Said("The serial device was disconnected"));
  EXPECT_FALSE(Said("Can't set serial port parameters"));
  EXPECT_TRUE(SerialLinkSinceOpen().hungUp);
  EXPECT_EQ(SerialLinkSinceOpen().openFailure, "");
  EXPECT_EQ(IsSerialPortOpen(), 0);

  NewFake();
  fake_->HangUp();
  Preferences.ScopeDrive = 14;
  ResetTakahashiState();
  info_->clear();
  EXPECT_EQ(ConnectSayingWhy(TakahashiOpen, "Takahashi", "mount"), 0);
  ASSERT_EQ(info_->messages().size(), 1u);
  EXPECT_EQ(info_->messages()[0].text1, "Fail to open serial connection");
  EXPECT_EQ(info_->messages()[0].text2, "The serial device /dev/ttyUSB0 was disconnected");
  // A refused setting is still said as one.
  NewFake();
  fake_->knobs().refuseConfigure = true;
  info_->clear();
  EXPECT_EQ(ConnectSayingWhy(TakahashiOpen, "Takahashi", "mount"), 0);
  ASSERT_EQ(info_->messages().size(), 1u);
  EXPECT_EQ(info_->messages()[0].text2, "Can't set serial port parameters on /dev/ttyUSB0");
}


