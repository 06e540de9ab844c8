// The program's one serial port, shared by the mount, the encoder boxes, the
// camera cable and the GPS receiver, and the list of ports the preference
// popups offer. Row 0 of the list is no port; row 1 is "COM1:", the device in
// ORVINELLE_SERIAL, else the scope device kept in the settings, else
// /dev/ttyUSB0; further rows are the serial devices present at start (stable
// /dev/serial/by-id names first) and the remembered devices that are absent.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace plat {
class SerialDevice;
}

// Opens the port of that row at that baud rate, 8N1, no flow control, DTR and
// RTS off, then lets the device settle 3.5 s (not a pseudo-terminal, where a
// program answers). 1 when the port is open. On an
// open port: the same device gets the baud rate and 8N1 again when they
// differ (no settle); another row closes the open port first.
int OpenSerialPort(int portIndex, uint32_t baud);
// What the line saw since the last OpenSerialPort: a connect that failed
// says from it why, naming the port.
struct SerialLinkRecord {
  std::string path;         // the device asked for ("" for no port)
  std::string openFailure;  // why it could not be opened or set up ("" when it was)
  bool hungUp = false;      // the device went away
  size_t written = 0;       // bytes written
  size_t received = 0;      // bytes read
};
const SerialLinkRecord& SerialLinkSinceOpen();

// Closes the port unless the connection is persistent.
void CloseSerialPort();
// Drops DTR and RTS and closes the port even while the connection is
// persistent (the camera cable: the lines are the shutter release).
void CloseSerialPortNow();
// 0 when the open port's device has no modem lines (a pty, some adapters):
// SetSerialFlags could not raise DTR and RTS.
int SerialHasModemLines();
// One read of up to n bytes under the time-outs; the count received.
int ReadSerial(void* buffer, int n);
// The SiderealTech protocol's name for the same read.
int ReadSerialSiderealTech(void* buffer, int n);
// 1 when all n bytes were written.
int WriteSerial(const void* buffer, int n);
// Drops input the port received and nobody read (before an exchange).
void DropSerialInput();
// Line settings of the open port: 0x01 binary (always on here), 0x02 parity
// checking, 0x04 even parity, 0x10 RTS/CTS handshake, 0xC0 data bits
// (0x40 six, 0x80 seven, 0xC0 eight, 0 unchanged). 1 on success.
int SetSerialFlags(int bits);
// Keeps the port open across CloseSerialPort; always 0 while tracing.
void SetPersistentConnection(int on);
int PersistentConnection();
int IsSerialTrace();
int ToggleSerialTrace();
void ResetSerialState();
int IsSerialPortOpen();
// The row of the open port (0 when closed).
int OpenSerialPortRow();

// The port list.
int SerialPortCount();
// The row text ("None", "COM1: /dev/ttyUSB0", a device path); an index
// outside the list gives an empty text. Null dest or size 0 does nothing.
void GetSerialPortName(int index, char* dest, size_t destSize);
// The device path of a row ("" for row 0 and rows outside the list).
std::string SerialPortPath(int index);
// Finds the ports again; the new count.
int BuildPortList();
// Start: rebuilds the list and turns the device paths kept in the settings
// into the rows of ScopePort, GpsPort and CameraPort; with ORVINELLE_SERIAL
// set, ScopePort is its row ("COM1:").
void RestorePortRows();
// Before the settings are saved: the device path of each chosen row.
void StorePortPaths();

// Tests: where the device scan looks instead of /dev (empty: /dev).
void SetSerialScanRoot(const std::string& root);
// The open device (null when closed), for tests and diagnostics.
plat::SerialDevice* OpenSerialDeviceForTest();
