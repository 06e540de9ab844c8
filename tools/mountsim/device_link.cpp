/*
 * Gives a device a second name, a symbolic link in a fresh temporary folder, and removes both on
 * destruction.
 */
#include "tools/mountsim/device_link.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

namespace mountsim {

DeviceLink::DeviceLink(const std::string& device) {
  std::error_code e;
  const std::filesystem::path temp = std::filesystem::temp_directory_path(e);
  if (e) return;
  std::string pattern = (temp / "orv-tty-XXXXXX").string();
  // mkdtemp writes the chosen name over the X's, so it needs a writable, null-terminated copy.
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  if (::mkdtemp(name.data()) == nullptr) return;
  folder_ = name.data();
  const std::string link = folder_ + "/tty";
  if (::symlink(device.c_str(), link.c_str()) == 0) path_ = link;
}

DeviceLink::~DeviceLink() {
  // The link goes first, because rmdir only removes an empty folder.
  Remove();
  if (!folder_.empty()) ::rmdir(folder_.c_str());
}

void DeviceLink::Remove() {
  if (!path_.empty()) ::unlink(path_.c_str());
}

}  // namespace mountsim
