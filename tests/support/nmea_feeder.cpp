/*
 * Opens a pseudo-terminal, publishes its slave end through a device link and writes to the master
 * end from a thread.
 */
#include "tests/support/nmea_feeder.h"

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>

NmeaFeeder::NmeaFeeder() {
  master_ = ::posix_openpt(O_RDWR | O_NOCTTY);
  // Returning here leaves link_ null and slave_ at -1, so ok() is false.
  if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0) return;
  const std::string device = ::ptsname(master_);
  link_ = std::make_unique<mountsim::DeviceLink>(device);
  slave_ = ::open(device.c_str(), O_RDWR | O_NOCTTY);
  termios t{};
  if (slave_ >= 0 && ::tcgetattr(slave_, &t) == 0) {
    ::cfmakeraw(&t);
    ::tcsetattr(slave_, TCSANOW, &t);
  }
}

NmeaFeeder::~NmeaFeeder() {
  if (link_) link_->Remove();
  // The thread uses master_ and may set it to -1, so it must end before the descriptors are
  // closed.
  Join();
  if (slave_ >= 0) ::close(slave_);
  if (master_ >= 0) ::close(master_);
}

// Call Join before feeding again: assigning over a joinable std::thread terminates the process.
void NmeaFeeder::Feed(std::string bytes, bool hangUp) {
  thread_ = std::thread([this, bytes = std::move(bytes), hangUp] {
    for (char c : bytes) {
      if (::write(master_, &c, 1) != 1) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    if (hangUp) {
      // The program's next open finds no device; the slave end stays open
      // until the feeder ends.
      ::close(master_);
      master_ = -1;
    }
  });
}

void NmeaFeeder::Join() {
  if (thread_.joinable()) thread_.join();
}
