// A pseudo-terminal whose master end sends NMEA bytes at 2 ms each, as a
// receiver at 4800 baud would, and can hang up at the end. The slave end is
// held open (raw) so the pty stays up between the program's opens.
#pragma once

#include <string>
#include <thread>

class NmeaFeeder {
 public:
  NmeaFeeder();
  ~NmeaFeeder();
  NmeaFeeder(const NmeaFeeder&) = delete;
  NmeaFeeder& operator=(const NmeaFeeder&) = delete;

  bool ok() const { return slave_ >= 0; }
  // The slave's device path, for ORVINELLE_SERIAL.
  const std::string& path() const { return path_; }
  // Sends the bytes on a thread, then hangs up when asked.
  void Feed(std::string bytes, bool hangUp = false);
  void Join();

 private:
  int master_ = -1, slave_ = -1;
  std::string path_;
  std::thread thread_;
};
