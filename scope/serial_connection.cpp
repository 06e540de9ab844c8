#include "scope/serial_connection.h"

namespace {
int persistent = 0;
}  // namespace

void SetPersistentConnection(int on) { persistent = on ? 1 : 0; }
int PersistentConnection() { return persistent; }
void CloseSerialPort() {}
