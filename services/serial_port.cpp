#include "services/serial_port.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "platform/core/clock.h"
#include "platform/core/info.h"
#include "platform/serial.h"
#include "records/preferences.h"
#include "records/settings_file.h"

namespace {

namespace fs = std::filesystem;

constexpr uint32_t kSettleMs = 3500;

struct PortRow {
  std::string text;  // what the popups show
  std::string path;  // the device; empty for row 0
};

struct SerialPortState {
  std::unique_ptr<plat::SerialDevice> device;
  uint8_t open = 0;
  int trace = 0;
  int persistent = 0;
  int modemLines = 1;  // the last SetSerialFlags could move DTR and RTS
  int row = 0;
  std::string path;
};

SerialPortState port;
SerialLinkRecord lineSeen;
std::vector<PortRow> portNameList;
std::string scanRoot = "/dev";

void ForceClose() {
  port.device.reset();
  port.open = 0;
  port.row = 0;
  port.path.clear();
}

// A device that went away closes the port; the next open starts afresh.
void CheckGone() {
  if (!port.device || port.device->Fault() != plat::SerialFault::HungUp) return;
  const std::string path = port.path;
  ForceClose();
  lineSeen.hungUp = true;
  ShowInfo("The serial device was disconnected", path);
}

// Line settings the device refused: a device that went away meanwhile (a
// pulled adapter, a closed pseudo-terminal) is said as such, not as a
// setting refused.
void SayLineNotSetUp(const std::string& path, bool gone) {
  if (gone) {
    lineSeen.hungUp = true;
    ShowInfo("The serial device was disconnected", path);
    return;
  }
  lineSeen.openFailure = "Can't set serial port parameters on " + path;
  ShowInfo("Can't set serial port parameters", "");
}

std::string Com1Path() {
  const char* env = std::getenv("ORVINELLE_SERIAL");
  if (env && *env) return env;
  if (!SettingsPortPaths.scope.empty()) return SettingsPortPaths.scope;
  return "/dev/ttyUSB0";
}

std::string Canonical(const std::string& path) {
  std::error_code ec;
  const fs::path c = fs::canonical(path, ec);
  return ec ? path : c.string();
}

// Device files under a folder whose names start with a prefix, sorted.
std::vector<std::string> Devices(const std::string& folder, const std::string& prefix) {
  std::vector<std::string> found;
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.rfind(prefix, 0) == 0) found.push_back(it->path().string());
  }
  std::sort(found.begin(), found.end());
  return found;
}

int RowOfPath(const std::string& path) {
  if (path.empty()) return 0;
  for (size_t i = 1; i < portNameList.size(); ++i)
    if (portNameList[i].path == path) return static_cast<int>(i);
  return -1;
}

int32_t* PortWords[3] = {&Preferences.ScopePort, &Preferences.GpsPort, &Preferences.CameraPort};

void MakeRows() {
  portNameList.clear();
  portNameList.push_back({"None", ""});
  const std::string com1 = Com1Path();
  portNameList.push_back({"COM1: " + com1, com1});
  std::vector<std::string> seen{Canonical(com1)};
  auto add = [&](const std::string& path) {
    const std::string real = Canonical(path);
    if (std::find(seen.begin(), seen.end(), real) != seen.end()) return;
    seen.push_back(real);
    portNameList.push_back({path, path});
  };
  for (const std::string& p : Devices(scanRoot + "/serial/by-id", "")) add(p);
  for (const char* prefix : {"ttyUSB", "ttyACM", "rfcomm"})
    for (const std::string& p : Devices(scanRoot, prefix)) add(p);
  // A remembered device that is not plugged in keeps its row.
  for (const std::string* p : {&SettingsPortPaths.scope, &SettingsPortPaths.gps, &SettingsPortPaths.camera})
    if (!p->empty() && RowOfPath(*p) < 0) portNameList.push_back({*p, *p});
}

}  // namespace

int OpenSerialPort(int portIndex, uint32_t baud) {
  if (portNameList.size() < 2) BuildPortList();
  const int count = static_cast<int>(portNameList.size());
  lineSeen = SerialLinkRecord{};
  if (portIndex > count || portIndex < 0) {
    lineSeen.openFailure = "No such port row";
    return 0;
  }
  if (portIndex == 0) {
    lineSeen.openFailure = "No communication port is selected. Please select one using Preference 1/6.";
    ShowInfo("No communication port is selected.\n", "Please select one using Preference 1/6.");
    return 0;
  }
  const std::string path = portIndex < count ? portNameList[static_cast<size_t>(portIndex)].path : "";
  lineSeen.path = path;
  if (port.open) {
    if (path == port.path) {
      // The same device keeps its handle; only the line settings follow the
      // caller (a GPS at 4800 baud after a mount at 9600).
      const plat::SerialLine wanted{.baud = baud};
      if (port.device->Line() == wanted) return 1;
      if (port.device->Configure(wanted)) {
        // As at an open: the lines a handshake or SetSerialFlags raised go down.
        port.device->SetModemLines(false, false);
        return 1;
      }
      const bool gone = port.device->Fault() == plat::SerialFault::HungUp;
      ForceClose();
      SayLineNotSetUp(path, gone);
      return 0;
    }
    ForceClose();
  }
  plat::SerialOpenResult opened = plat::OpenSerialDevice(path);
  if (!opened.device) {
    std::string why = path + ": " + opened.reason;
    switch (opened.fault) {
      case plat::SerialFault::Permission: why += "; add your user to the dialout group, then log in again"; break;
      case plat::SerialFault::NoDevice: why += "; is the adapter plugged in?"; break;
      case plat::SerialFault::Locked: why += "; in use by another program"; break;
      default: break;
    }
    lineSeen.openFailure = "Can't open serial port " + why;
    ShowInfo("Can't open serial port", why);
    return 0;
  }
  if (!opened.device->Configure(plat::SerialLine{.baud = baud})) {
    SayLineNotSetUp(path, opened.device->Fault() == plat::SerialFault::HungUp);
    return 0;
  }
  port.modemLines = opened.device->SetModemLines(false, false) ? 1 : 0;
  // The device settles (a camera cable is already active meanwhile); the
  // program at the other end of a pseudo-terminal has nothing to settle.
  if (!opened.device->PseudoTerminal()) plat::GetClock().Sleep(kSettleMs);
  port.device = std::move(opened.device);
  port.open = 1;
  port.row = portIndex;
  port.path = path;
  return 1;
}

const SerialLinkRecord& SerialLinkSinceOpen() { return lineSeen; }

void CloseSerialPort() {
  if (port.persistent) return;
  ForceClose();
}

void CloseSerialPortNow() {
  if (port.device) port.device->SetModemLines(false, false);
  ForceClose();
}

int SerialHasModemLines() { return port.open && port.modemLines; }

int ReadSerial(void* buffer, int n) {
  if (!port.open || !buffer || n <= 0) return 0;
  const size_t got = port.device->Read(static_cast<uint8_t*>(buffer), static_cast<size_t>(n));
  lineSeen.received += got;
  CheckGone();
  return static_cast<int>(got);
}

int ReadSerialSiderealTech(void* buffer, int n) { return ReadSerial(buffer, n); }

int WriteSerial(const void* buffer, int n) {
  if (!port.open || !buffer || n < 0) return 0;
  const bool ok = port.device->Write(static_cast<const uint8_t*>(buffer), static_cast<size_t>(n));
  if (ok) lineSeen.written += static_cast<size_t>(n);
  CheckGone();
  return ok ? 1 : 0;
}

void DropSerialInput() {
  if (port.open) port.device->DropInput();
}

int SetSerialFlags(int bits) {
  if (!port.open) return 0;
  plat::SerialLine line = port.device->Line();
  if (bits & 0x02) line.parityCheck = true;
  if (bits & 0x04) line.parity = plat::SerialParity::Even;
  line.handshake = (bits & 0x10) != 0;
  switch (bits & 0xC0) {
    case 0x40: line.dataBits = 6; break;
    case 0x80: line.dataBits = 7; break;
    case 0xC0: line.dataBits = 8; break;
    default: break;
  }
  if (!port.device->Configure(line)) {
    const bool gone = port.device->Fault() == plat::SerialFault::HungUp;
    const std::string path = port.path;
    ForceClose();
    SayLineNotSetUp(path, gone);
    return 0;
  }
  // Without handshake both lines are simply raised; with it DTR stays up and
  // the driver moves RTS. A device without modem lines (a pty) ignores this.
  port.modemLines = port.device->SetModemLines(true, true) ? 1 : 0;
  return 1;
}

void SetPersistentConnection(int on) { port.persistent = (on && !port.trace) ? 1 : 0; }
int PersistentConnection() { return port.persistent; }
int IsSerialTrace() { return port.trace; }
int ToggleSerialTrace() {
  port.trace = !port.trace;
  return port.trace;
}
void ResetSerialState() {}
int IsSerialPortOpen() { return port.open; }
int OpenSerialPortRow() { return port.open ? port.row : 0; }

int SerialPortCount() { return static_cast<int>(portNameList.size()); }

void GetSerialPortName(int index, char* dest, size_t destSize) {
  if (!dest || destSize == 0) return;
  const char* text = index >= 0 && index < SerialPortCount() ? portNameList[static_cast<size_t>(index)].text.c_str() : "";
  std::snprintf(dest, destSize, "%s", text);
}

std::string SerialPortPath(int index) {
  return index > 0 && index < SerialPortCount() ? portNameList[static_cast<size_t>(index)].path : "";
}

int BuildPortList() {
  // The chosen rows follow their devices through the new list.
  std::string chosen[3];
  for (int i = 0; i < 3; ++i) chosen[i] = SerialPortPath(*PortWords[i]);
  const bool remap = !portNameList.empty();
  MakeRows();
  if (remap)
    for (int i = 0; i < 3; ++i)
      if (!chosen[i].empty()) *PortWords[i] = std::max(0, RowOfPath(chosen[i]));
  if (port.open) port.row = std::max(0, RowOfPath(port.path));
  return SerialPortCount();
}

void RestorePortRows() {
  portNameList.clear();
  MakeRows();
  const std::string* paths[3] = {&SettingsPortPaths.scope, &SettingsPortPaths.gps, &SettingsPortPaths.camera};
  for (int i = 0; i < 3; ++i) {
    if (!paths[i]->empty()) {
      *PortWords[i] = std::max(0, RowOfPath(*paths[i]));
    } else if (*PortWords[i] < 0 || *PortWords[i] >= SerialPortCount()) {
      *PortWords[i] = 0;
    }
  }
  // A device named in the environment is the mount's port of this run,
  // whatever port an earlier run kept.
  const char* env = std::getenv("ORVINELLE_SERIAL");
  if (env && *env) Preferences.ScopePort = 1;
}

void StorePortPaths() {
  if (portNameList.empty()) return;
  const char* env = std::getenv("ORVINELLE_SERIAL");
  std::string* paths[3] = {&SettingsPortPaths.scope, &SettingsPortPaths.gps, &SettingsPortPaths.camera};
  for (int i = 0; i < 3; ++i) {
    // A device named for one run in the environment is not remembered.
    if (*PortWords[i] == 1 && env && *env) continue;
    *paths[i] = SerialPortPath(*PortWords[i]);
  }
}

void SetSerialScanRoot(const std::string& root) { scanRoot = root.empty() ? "/dev" : root; }

plat::SerialDevice* OpenSerialDeviceForTest() { return port.open ? port.device.get() : nullptr; }
