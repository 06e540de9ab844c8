// A serial opener for the tests on pseudo-terminals: the termios device,
// wrapped to count the reads and writes the program makes. A read that
// comes back short waited for its time-out, at most 400 + 2n ms
// (platform/serial.h): the sum of those bounds how long an exchange can wait
// for a mount, whatever the machine's load, where a test would otherwise
// bound the wall clock.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/serial.h"

struct SerialCalls {
  int reads = 0, writes = 0;
  // The worst-case time-outs of the reads that came back short.
  uint64_t readMs = 0;
};

// A device that passes every call on to another: tests override the calls
// they watch.
class ForwardingDevice : public plat::SerialDevice {
 public:
  explicit ForwardingDevice(std::unique_ptr<plat::SerialDevice> inner) : inner_(std::move(inner)) {}
  bool Configure(const plat::SerialLine& line) override { return inner_->Configure(line); }
  plat::SerialLine Line() const override { return inner_->Line(); }
  size_t Read(uint8_t* buffer, size_t n) override { return inner_->Read(buffer, n); }
  bool Write(const uint8_t* buffer, size_t n) override { return inner_->Write(buffer, n); }
  void DropInput() override { inner_->DropInput(); }
  bool SetModemLines(bool dtr, bool rts) override { return inner_->SetModemLines(dtr, rts); }
  plat::SerialFault Fault() const override { return inner_->Fault(); }
  bool PseudoTerminal() const override { return inner_->PseudoTerminal(); }

 private:
  std::unique_ptr<plat::SerialDevice> inner_;
};

class CountingDevice final : public ForwardingDevice {
 public:
  CountingDevice(std::unique_ptr<plat::SerialDevice> inner, SerialCalls& calls)
      : ForwardingDevice(std::move(inner)), calls_(calls) {}
  size_t Read(uint8_t* buffer, size_t n) override {
    ++calls_.reads;
    const size_t got = ForwardingDevice::Read(buffer, n);
    if (got < n) calls_.readMs += plat::kSerialTotalMs + 2 * n;
    return got;
  }
  bool Write(const uint8_t* buffer, size_t n) override {
    ++calls_.writes;
    return ForwardingDevice::Write(buffer, n);
  }

 private:
  SerialCalls& calls_;
};

// Installs the counting termios opener; calls lives as long as the test.
inline void CountSerialCalls(SerialCalls& calls) {
  plat::SetSerialOpener([&calls](const std::string& path) {
    plat::SerialOpenResult r = plat::OpenTermiosDevice(path);
    if (r.device) r.device = std::make_unique<CountingDevice>(std::move(r.device), calls);
    return r;
  });
}
