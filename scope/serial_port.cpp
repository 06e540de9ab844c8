#include "scope/serial_port.h"

#include <cstdio>

namespace {
const char* const kPortRows[] = {"None", "COM1: /dev/ttyUSB0"};
constexpr int kPortRowCount = 2;
}  // namespace

int SerialPortCount() { return kPortRowCount; }

void GetSerialPortName(int index, char* dest, size_t destSize) {
  if (!dest || destSize == 0) return;
  std::snprintf(dest, destSize, "%s", index >= 0 && index < kPortRowCount ? kPortRows[index] : "");
}

int BuildPortList() { return kPortRowCount; }
