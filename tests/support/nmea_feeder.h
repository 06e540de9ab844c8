// A pseudo-terminal whose master end sends NMEA bytes at 2 ms each, as a
// receiver at 4800 baud would, and can hang up at the end. The slave end is
// held open (raw) so the pty stays up between the program's opens.
#pragma once

#include <memory>
#include <string>
#include <thread>

#include "tools/mountsim/device_link.h"

class NmeaFeeder {
 public:
  NmeaFeeder();
  ~NmeaFeeder();
  NmeaFeeder(const NmeaFeeder&) = delete;
  NmeaFeeder& operator=(const NmeaFeeder&) = delete;

  bool ok() const { return slave_ >= 0 && link_ && link_->ok(); }
  // A link to the slave's device that only this feeder controls, for
  // ORVINELLE_SERIAL; removed when the feeder ends.
  const std::string& path() const { return link_ ? link_->path() : none_; }
  // Sends the bytes on a thread, then hangs up when asked.
  void Feed(std::string bytes, bool hangUp = false);
  void Join();

 private:
  int master_ = -1, slave_ = -1;
  std::unique_ptr<mountsim::DeviceLink> link_;
  const std::string none_;
  std::thread thread_;
};
