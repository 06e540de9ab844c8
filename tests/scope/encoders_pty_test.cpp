// The encoder boxes on a pseudo-terminal, answered by the box side of the
// simulator: real bytes, real time-outs, replies with and without the
// carriage return real boxes add.
#include <cstdlib>
#include <memory>
#include <string>

#include "records/preferences.h"
#include "scope/encoders.h"
#include "services/serial_port.h"
#include "tests/scope/scope_fixture.h"
#include "tools/mountsim/encoder_box.h"

namespace {

class EncoderPtyTest : public ScopeTest {
 protected:
  void SetUp() override {
    ScopeTest::SetUp();
    plat::SetSerialOpener({});
    EncoderState = {};
    ResetEncoderSync();
  }
  void TearDown() override {
    EncoderDisconnect();
    EncoderState = {};
    ResetEncoderSync();
    ::unsetenv("ORVINELLE_SERIAL");
    ScopeTest::TearDown();
  }
  // The box of this drive on a new pseudo-terminal in row 1 of the port list.
  void Serve(int drive, const std::string& tail) {
    CloseSerialPort();
    box_ = std::make_unique<mountsim::EncoderBox>(drive);
    box_->SetTail(tail);
    server_ = std::make_unique<mountsim::PtyServer>();
    ASSERT_TRUE(server_->ok());
    server_->SetResponder([this](std::string_view bytes) { return box_->Feed(bytes); });
    ::setenv("ORVINELLE_SERIAL", server_->path().c_str(), 1);
    BuildPortList();
    Preferences.ScopePort = 1;
    Preferences.ScopeDrive = drive;
    Preferences.EncoderAzSteps = 8192;
    Preferences.EncoderAltSteps = -4000;
  }
  std::unique_ptr<mountsim::EncoderBox> box_;
  std::unique_ptr<mountsim::PtyServer> server_;
};

}  // namespace

TEST_F(EncoderPtyTest, BoxesInitialiseAndReadInStep) {
  struct Case {
    int drive;
    std::string tail;
    std::string written;  // initialisation and two readings
  };
  const Case cases[] = {
      {3, "\r", "Z08192\t04000\nQQ"},
      {3, "", "Z08192\t04000\nQQ"},
      {21, "\r\n", "Z\t+08192\t+04000\nQQ"},
      {12, "\r", "I32767\t32767\rQQ"},
      {4, "", std::string("z\xA0\x0F\x00\x20", 5) + "Aayay"},
      {16, "\r", "QQ"},
      {1, "\r", "QQ"},
      {11, "", "QQ"},
  };
  for (const Case& c : cases) {
    Serve(c.drive, c.tail);
    if (HasFatalFailure()) return;
    EncoderState = {};
    ResetEncoderSync();
    ASSERT_EQ(EncoderConnect(), 1) << c.drive;
    for (int i = 0; i < 2; ++i) {
      box_->SetCounts(2048 + i, 1000 * i);
      double az = 0, alt = 0;
      int32_t azCount = -1, altCount = -1;
      ASSERT_EQ(EncoderGetAzAlt(&az, &alt, &azCount, &altCount), 1) << c.drive << " " << i;
      EXPECT_EQ(azCount, 2048 + i) << c.drive;
      EXPECT_EQ(altCount, 1000 * i) << c.drive;
    }
    EXPECT_EQ(server_->received(), c.written) << c.drive;
    EXPECT_TRUE(info_->messages().empty()) << c.drive;
    EncoderDisconnect();
    server_.reset();
  }
}
