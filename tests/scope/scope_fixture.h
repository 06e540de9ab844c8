// The serial port on a fake device and a fake clock: every test starts with
// the port closed, no trace, no persistence, an empty device folder and no
// ORVINELLE_SERIAL.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/clock.h"
#include "platform/serial.h"
#include "tests/support/info_recorder.h"
#include "tests/support/serial_patience.h"
#include "tools/mountsim/mountsim.h"

// Hands the layer a device that forwards to a fake the test keeps.
class FakeHandle final : public plat::SerialDevice {
 public:
  explicit FakeHandle(std::shared_ptr<plat::FakeSerialDevice> fake) : fake_(std::move(fake)) {}
  bool Configure(const plat::SerialLine& line) override { return fake_->Configure(line); }
  plat::SerialLine Line() const override { return fake_->Line(); }
  size_t Read(uint8_t* b, size_t n) override { return fake_->Read(b, n); }
  bool Write(const uint8_t* b, size_t n) override { return fake_->Write(b, n); }
  void DropInput() override { fake_->DropInput(); }
  bool SetModemLines(bool dtr, bool rts) override { return fake_->SetModemLines(dtr, rts); }
  plat::SerialFault Fault() const override { return fake_->Fault(); }

 private:
  std::shared_ptr<plat::FakeSerialDevice> fake_;
};

class ScopeTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // A fresh fake device for the next open.
  void NewFake();
  // The fake answers as an LX200 firmware would.
  void AnswerAsMount();
  // A device folder with these entries (empty files and links).
  std::string MakeDevFolder(const std::vector<std::string>& files,
                            const std::vector<std::pair<std::string, std::string>>& links = {});
  bool Said(const std::string& text) const;
  std::vector<std::string> Texts() const;

  plat::FakeClock clock_;
  std::unique_ptr<InfoRecorder> info_;
  std::shared_ptr<plat::FakeSerialDevice> fake_;
  mountsim::Lx200Mount mount_;
  std::vector<std::string> opened_;          // the paths the layer opened
  plat::SerialFault openFault_ = plat::SerialFault::None;  // the next opens fail so
  std::filesystem::path dir_;
  // A device on a pseudo-terminal is a simulator's thread.
  SerialPatience serialPatience_;
};
