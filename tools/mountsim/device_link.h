// A name for a pseudo-terminal that only its owner controls: a link in a
// private folder of the temporary folder. The kernel hands a closed
// terminal's number to the next terminal opened anywhere on the machine, so
// a /dev/pts path kept after its close may name another program's terminal;
// the link, removed when the device goes away, names nothing from then on.
#pragma once

#include <string>

namespace mountsim {

class DeviceLink {
 public:
  // A link to device in a new folder of the temporary folder ($TMPDIR).
  explicit DeviceLink(const std::string& device);
  ~DeviceLink();
  DeviceLink(const DeviceLink&) = delete;
  DeviceLink& operator=(const DeviceLink&) = delete;

  // False when the folder or the link could not be made.
  bool ok() const { return !path_.empty(); }
  // The link's path, such as /tmp/orv-tty-Ab12Cd/tty.
  const std::string& path() const { return path_; }
  // The device goes away: an open of path() finds no such file.
  void Remove();

 private:
  std::string folder_;
  std::string path_;
};

}  // namespace mountsim
