// The serial layer's termios device on a pseudo-terminal, answered by the
// mount simulator on a thread: real bytes and real time-outs (a few cases).
#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

#include "records/preferences.h"
#include "scope/dispatcher.h"
#include "scope/lx200.h"
#include "services/serial_port.h"
#include "tests/scope/counting_serial.h"
#include "tests/scope/scope_fixture.h"
#include "tests/support/odd_files.h"
#include "tests/support/serial_patience.h"

namespace {

class PtyTest : public ScopeTest {
 protected:
  void SetUp() override {
    ScopeTest::SetUp();
    CountSerialCalls(calls_);  // the termios device
  }
  void TearDown() override {
    ::unsetenv("ORVINELLE_SERIAL");
    CloseSerialPort();
    plat::SetSerialOpener({});
    ScopeTest::TearDown();
  }
  // A mount on a new pseudo-terminal, in row 1 of the port list.
  void Serve(const mountsim::Lx200Mount::Options& options = {}, const mountsim::Knobs& knobs = {}) {
    CloseSerialPort();
    server_ = std::make_unique<mountsim::PtyServer>(options, knobs);
    ASSERT_TRUE(server_->ok());
    ::setenv("ORVINELLE_SERIAL", server_->path().c_str(), 1);
    BuildPortList();
    Preferences.ScopePort = 1;
  }
  SerialCalls calls_;
  std::unique_ptr<mountsim::PtyServer> server_;
  Deadline deadline_{60};
};

// The other end of the line a held reader's signal handler answers on.
int heldReaderLine = -1;

// The whole reply comes while the reader is held past its time-out.
void AnswerThenHoldTheReader(int) {
  static const char kReply[] = "12:34:56#";
  if (::write(heldReaderLine, kReply, sizeof kReply - 1) < 0) return;
  timespec held{1, 200'000'000};  // beyond 400 + 2 x 9 ms
  while (::nanosleep(&held, &held) != 0) {
  }
}

// True while the thread waits in poll (or ppoll): /proc names its system call.
bool Polling(pid_t thread) {
  std::ifstream f("/proc/self/task/" + std::to_string(thread) + "/syscall");
  long number = -1;
  f >> number;
#ifdef SYS_poll
  if (number == SYS_poll) return true;
#endif
  return number == SYS_ppoll;
}

}  // namespace

// A reader held up past its time-out, as on a busy machine, still takes the
// bytes that came in time meanwhile: it gave up on the clock before looking
// and returned none of them.
TEST(PtyRead, AReaderHeldPastItsTimeOutTakesTheBytesThatCameMeanwhile) {
  const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(master, 0);
  ASSERT_EQ(::grantpt(master), 0);
  ASSERT_EQ(::unlockpt(master), 0);
  plat::SerialOpenResult opened = plat::OpenTermiosDevice(::ptsname(master));
  ASSERT_NE(opened.device, nullptr) << opened.reason;
  heldReaderLine = master;
  struct sigaction action {}, before {};
  action.sa_handler = AnswerThenHoldTheReader;
  ASSERT_EQ(::sigaction(SIGUSR1, &action, &before), 0);
  const pid_t reader = static_cast<pid_t>(::syscall(SYS_gettid));
  const pthread_t readerThread = ::pthread_self();
  std::thread holder([&] {
    // Once the reader waits for the first byte (a minute at most, for the
    // test to fail on what it read).
    for (int i = 0; i < 60000 && !Polling(reader); ++i) ::usleep(1000);
    ::pthread_kill(readerThread, SIGUSR1);
  });
  uint8_t buffer[9] = {};
  const size_t got = opened.device->Read(buffer, sizeof buffer);
  holder.join();
  ::sigaction(SIGUSR1, &before, nullptr);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(buffer), got), "12:34:56#");
  opened.device.reset();
  ::close(master);
}

// Patience lengthens a read's wait for its reply, as a test's simulator held
// off the CPU needs, and nothing else: without it a late reply is lost to the
// device's time-out; with it the reply comes whole, and a gap between bytes
// longer than the device's interval still ends the read.
TEST(PtyRead, PatienceWaitsForALateReplyButNotForAGapInIt) {
  struct Case {
    const char* what;
    uint32_t patienceMs;
    mountsim::Knobs knobs;
    std::string read;
  } cases[] = {
      {"late, the device's time-outs", 0, {.delayMs = 1000}, ""},
      {"late, patient", kSimulatorPatienceMs, {.delayMs = 1000}, "00:00:00#"},
      {"a gap past the interval, patient", kSimulatorPatienceMs, {.dribbleMs = 1000}, "0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const SerialPatience patience(c.patienceMs);
    mountsim::PtyServer server({}, c.knobs);
    ASSERT_TRUE(server.ok());
    plat::SerialOpenResult opened = plat::OpenTermiosDevice(server.path());
    ASSERT_NE(opened.device, nullptr) << opened.reason;
    const std::string ask = "#:GR#";
    ASSERT_TRUE(opened.device->Write(reinterpret_cast<const uint8_t*>(ask.data()), ask.size()));
    uint8_t buffer[9] = {};
    const size_t got = opened.device->Read(buffer, sizeof buffer);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(buffer), got), c.read);
    opened.device.reset();
  }
}

TEST_F(PtyTest, EveryCommandInBothPrecisionsByteForByte) {
  for (int high = 0; high < 2; ++high) {
    mountsim::Lx200Mount::Options options;
    options.highPrecision = high;
    Serve(options);
    server_->WithMount([](mountsim::Lx200Mount& m) { m.SetPosition(5.5, -20.25); });
    Preferences.ScopeDrive = 17;
    MeadeHighPrecision = 0;
    ASSERT_EQ(MeadeConnect(), 1);
    EXPECT_EQ(MeadeHighPrecision, high);
    double ra = 0, dec = 0;
    ASSERT_EQ(MeadeGetRaDec(&ra, &dec), 1);
    EXPECT_NEAR(ra, 5.5, 1e-9);
    EXPECT_NEAR(dec, -20.25, 1e-9);
    EXPECT_EQ(MeadeGotoRaDec(12.5, -0.5), 0);
    EXPECT_EQ(MeadeSyncRaDec(12.5, -0.5), 1);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(MeadeSetSlewRate(i), 1);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(MeadeMove(i), 1);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(MeadeStopMove(i), 1);
    EXPECT_EQ(MeadeStopAll(), 1);
    // The last commands have no answer: wait until the mount has them (a
    // minute at most, for the test to fail on what came).
    const std::string tailCommand = "#:Q#";
    for (int i = 0; i < 60000; ++i) {
      const std::string r = server_->received();
      if (r.size() >= tailCommand.size() && r.compare(r.size() - tailCommand.size(), tailCommand.size(), tailCommand) == 0)
        break;
      ::usleep(1000);
    }
    const std::string target = high ? "#:Sr 12:30:00#:ON#:Sd -00\xDF" "30:00#" : "#:Sr 12:30.0#:ON#:Sd -00\xDF" "30#";
    const std::string sync = high ? "#:Sr 12:30:00#:Sd -00\xDF" "30:00#" : "#:Sr 12:30.0#:Sd -00\xDF" "30#";
    EXPECT_EQ(server_->received(), ":GD##:GR#:GD#" + target + ":MS#" + sync +
                                       "#:CM##:RS##:RM##:RC##:RG##:Mn##:Ms##:Me##:Mw##:Qn##:Qs##:Qe##:Qw##:Q#")
        << high;
    EXPECT_TRUE(info_->messages().empty()) << high;
    EXPECT_EQ(server_->WithMount([](mountsim::Lx200Mount& m) { return m.syncs(); }), 1);
  }
}

TEST_F(PtyTest, LineSettingsReachTheDevice) {
  Serve();
  ASSERT_EQ(OpenSerialPort(1, 19200), 1);
  ASSERT_EQ(SetSerialFlags(0xF6), 1);
  termios t{};
  ASSERT_EQ(::tcgetattr(server_->slaveFd(), &t), 0);
  EXPECT_EQ(::cfgetospeed(&t), static_cast<speed_t>(B19200));
  // A pseudo-terminal keeps no parity (the kernel forces 8 bits, no parity);
  // the parity bits are checked on the fake device.
  EXPECT_TRUE(t.c_cflag & CRTSCTS);
  EXPECT_EQ(t.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
  // The same device again at 9600: 8N1 and no handshake once more.
  ASSERT_EQ(OpenSerialPort(1, 9600), 1);
  ASSERT_EQ(::tcgetattr(server_->slaveFd(), &t), 0);
  EXPECT_EQ(::cfgetospeed(&t), static_cast<speed_t>(B9600));
  EXPECT_FALSE(t.c_cflag & PARENB);
  EXPECT_FALSE(t.c_cflag & CRTSCTS);
}

// The port is held exclusively while open and given up at its close: a
// simulator that keeps its side of the pty open would otherwise refuse the
// next open to every user but root (a drive change, a reconnection).
TEST_F(PtyTest, AClosedPortIsNoLongerExclusive) {
  Serve();
  int exclusive = -1;
  ASSERT_EQ(OpenSerialPort(1, 9600), 1);
  ASSERT_EQ(::ioctl(server_->slaveFd(), TIOCGEXCL, &exclusive), 0);
  EXPECT_EQ(exclusive, 1);
  CloseSerialPortNow();
  ASSERT_EQ(::ioctl(server_->slaveFd(), TIOCGEXCL, &exclusive), 0);
  EXPECT_EQ(exclusive, 0);
}

TEST_F(PtyTest, MagellanDrivesAnswerTheDateQuery) {
  mountsim::Lx200Mount::Options options;
  options.magellan = true;
  options.highPrecision = false;
  Serve(options);
  server_->WithMount([](mountsim::Lx200Mount& m) { m.SetPosition(20.0, 45.0); });
  for (int drive : {6, 7}) {
    Preferences.ScopeDrive = drive;
    double ra = 0, dec = 0;
    EXPECT_EQ(ScopeGetRaDec(&ra, &dec), 1) << drive;
    EXPECT_NEAR(ra, 20.0, 1e-9);
    EXPECT_NEAR(dec, 45.0, 1e-9);
  }
  EXPECT_EQ(server_->received().substr(0, 5), "#:GC#");
  EXPECT_TRUE(info_->messages().empty());
}

// A reading with its own connection costs at most one connect read and the
// two position reads, however the mount misbehaves, and says why first.
TEST_F(PtyTest, FaultyMountsFailWithinTheTimeOuts) {
  struct Case {
    const char* what;
    mountsim::Knobs knobs;
    const char* said;
  } cases[] = {
      {"silent", {.silent = true}, "Fail to open Meade connection"},
      {"slower than the time-outs", {.delayMs = 500}, "Fail to open Meade connection"},
      // The connect's answer meets these first, and has its format checked.
      {"short", {.shortBy = 1}, "Fail to open Meade connection"},
      {"garbled", {.garble = true}, "Fail to open Meade connection"},
      {"a tail", {.tail = "Q"}, "Failed to get Meade RA and Dec."},
      // The drop is the reason the connect's one message gives.
      {"hung up", {.hangUpAfter = 0}, "Fail to open Meade connection"},
  };
  for (const Case& c : cases) {
    Serve({}, {});
    Preferences.ScopeDrive = 5;
    MeadeHighPrecision = 1;
    SetPersistentConnection(1);
    ASSERT_EQ(MeadeConnect(), 1) << c.what;
    server_->SetKnobs(c.knobs);
    const SerialPatience deviceTimeOuts(0);
    info_->clear();
    double ra = 0, dec = 0;
    calls_ = {};
    EXPECT_EQ(ScopeGetRaDec(&ra, &dec), 0) << c.what;
    // At most three reads' time-outs, however long the machine takes.
    EXPECT_LE(calls_.readMs, 420u + 418 + 420) << c.what << " " << calls_.reads << " reads";
    EXPECT_EQ(ra, 0) << c.what;
    ASSERT_FALSE(info_->messages().empty()) << c.what;
    EXPECT_EQ(info_->messages()[0].text1, c.said) << c.what;
    SetPersistentConnection(0);
    CloseSerialPort();
  }
}

TEST_F(PtyTest, SilentMountFailsTheConnectAfterTheSettleAndOneRead) {
  const SerialPatience deviceTimeOuts(0);
  Serve({}, {.silent = true});
  Preferences.ScopeDrive = 5;
  calls_ = {};
  EXPECT_EQ(ScopeConnect(), 0);
  EXPECT_EQ(calls_.reads, 1);
  EXPECT_LE(calls_.readMs, 420u);
  EXPECT_EQ(Texts(), std::vector<std::string>{"Fail to open Meade connection"});
  EXPECT_EQ(IsSerialPortOpen(), 0);
  // A device that is not there.
  info_->clear();
  ::setenv("ORVINELLE_SERIAL", "/nonexistent/ttyUSB9", 1);
  BuildPortList();
  EXPECT_EQ(OpenSerialPort(1, 9600), 0);
  ASSERT_EQ(info_->messages().size(), 1u);
  EXPECT_NE(info_->messages()[0].text2.find("is the adapter plugged in?"), std::string::npos);
}

TEST_F(PtyTest, ASecondOpenOfALockedDeviceIsRefused) {
  Serve();
  ASSERT_EQ(OpenSerialPort(1, 9600), 1);
  plat::SerialOpenResult second = plat::OpenTermiosDevice(server_->path());
  EXPECT_EQ(second.device, nullptr);
  EXPECT_EQ(second.fault, plat::SerialFault::Locked);
}
