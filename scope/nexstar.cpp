/*
 * Drives the Nexstar family of mounts over the serial port, with Preferences.ScopeDrive choosing
 * the dialect: binary replies for drive 8, hex text for 9, 10 and 15. NexstarOpen opens the port
 * and accepts the mount only on the expected answer. Queries and gotos carry angles as 16-bit
 * fractions of a turn and drop old input first, so that a fixed-length read starts at the fresh
 * answer. Setting the slew rate sends nothing; the stored value goes out with the next
 * NexstarMove.
 */
#include "scope/nexstar.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "platform/core/info.h"
#include "records/preferences.h"
#include "services/serial_port.h"
#include "shell/text_buffer.h"

// NexstarMove sends this unchanged to drive 10 and scales it for drive 9.
int32_t NexstarRateValue = 9;

namespace {

constexpr uint32_t kNexstarBaud = 9600;
// Ultima: 8 data bits with RTS/CTS handshake.
constexpr int kUltimaFlags = 0xD0;

void NexstarTrace(const char* label, const char* text) {
  if (IsSerialTrace()) ShowInfo(label, text);
}

bool IsHexDrive(int drive) { return drive == 9 || drive == 10 || drive == 15; }

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Reads one byte; true when it arrived and is '#'.
bool Acknowledged() {
  char c = 0;
  return ReadSerial(&c, 1) == 1 && c == '#';
}

// Closes the port so that a failed open does not leave it held; the 0 is NexstarOpen's own result.
int FailOpen() {
  ShowInfo("Fail to open Nexstar connection", "");
  CloseSerialPort();
  return 0;
}

// The pass-through command of drive 10: the motor, its message and rate.
int PassThrough(int direction, int message, int rate) {
  // Directions 0 and 1 share one motor, 2 and 3 the other, so callers can pass 0 or 2 just to pick
  // a motor.
  const uint8_t motor = direction < 2 ? 0x11 : 0x10;
  const uint8_t command[8] = {'P', 0x02, motor, static_cast<uint8_t>(message), static_cast<uint8_t>(rate), 0, 0, 0};
  DropSerialInput();
  return WriteSerial(command, 8);
}

}  // namespace

// A character that is not a hex digit counts as 0, so a caller that must reject bad text checks it
// first.
int HexPairToInt(const char* pair) {
  const int high = HexValue(pair[0]);
  const int low = HexValue(pair[1]);
  return (high < 0 ? 0 : high) * 16 + (low < 0 ? 0 : low);
}

// Truncates towards zero, then wraps into one turn: 90 gives 0x4000, and -90 gives -16384 + 65536
// = 0xC000. NaN and infinity become 0, since converting them to an integer is undefined.
uint16_t NexstarEncodeAngle(double degrees) {
  if (!std::isfinite(degrees)) return 0;
  double v = std::trunc(degrees * 65536.0 / 360.0);
  v = std::fmod(v, 65536.0);
  if (v < 0) v += 65536.0;
  return static_cast<uint16_t>(v);
}

double NexstarDecodeRa(uint16_t value) { return value * 360.0 / 65536.0 / 15.0; }

// Folds a full circle into -90 to 90: 100 becomes 80, 0xC000 (270) becomes -90 and 350 becomes
// -10.
double NexstarDecodeDec(uint16_t value) {
  const double d = value * 360.0 / 65536.0;
  if (d <= 90) return d;
  if (d <= 270) return 180 - d;
  return d - 360;
}

// "4000,C000#" gives 6 hours and -90 degrees. On false the outputs keep their old values.
bool ParseNexstarHexReply(const char* reply, int length, double* ra, double* dec) {
  if (!reply || length < 10 || reply[4] != ',' || reply[9] != '#') return false;
  // Checked here because HexPairToInt would quietly read a bad digit as 0.
  for (int i : {0, 1, 2, 3, 5, 6, 7, 8})
    if (HexValue(reply[i]) < 0) return false;
  const int raValue = HexPairToInt(reply) * 256 + HexPairToInt(reply + 2);
  const int decValue = HexPairToInt(reply + 5) * 256 + HexPairToInt(reply + 7);
  *ra = NexstarDecodeRa(static_cast<uint16_t>(raValue));
  *dec = NexstarDecodeDec(static_cast<uint16_t>(decValue));
  return true;
}

// Each angle comes high byte first; a short or failed read is rejected by its length.
bool ParseNexstarBinaryReply(const uint8_t* reply, int length, double* ra, double* dec) {
  if (!reply || length < 4) return false;
  *ra = NexstarDecodeRa(static_cast<uint16_t>(reply[0] << 8 | reply[1]));
  *dec = NexstarDecodeDec(static_cast<uint16_t>(reply[2] << 8 | reply[3]));
  return true;
}

namespace {

// Makes a negative declination positive before the encoder truncates: -10 goes as 350 and gives
// 63715, where -10 itself would give 63716.
double GotoDecDegrees(double dec) { return dec >= -90 && dec < 0 ? dec + 360 : dec; }

}  // namespace

// 6 hours and -90 degrees give "R4000,C000", the 10 characters that NexstarGotoRaDec writes.
void FormatNexstarGoto(char* out, int outSize, double ra, double dec) {
  std::snprintf(out, static_cast<size_t>(outSize), "R%04X,%04X", NexstarEncodeAngle(ra * 15),
                NexstarEncodeAngle(GotoDecDegrees(dec)));
}

int NexstarOpen() {
  const int drive = Preferences.ScopeDrive;
  // The zero byte only ends the text for the trace; two bytes are sent.
  const char command[3] = {'K', drive == 8 ? '?' : 'x', '\0'};
  if (!OpenSerialPort(Preferences.ScopePort, kNexstarBaud)) {
    ShowInfo("Fail to open serial connection", "");
    return 0;
  }
  if (drive == 15) {
    SetSerialFlags(kUltimaFlags);
  } else if (drive != 8 && !IsHexDrive(drive)) {
    ShowInfo("Seems scope is not a Nexstar !", "");
    return FailOpen();
  }
  DropSerialInput();
  NexstarTrace("Send", command);
  if (!WriteSerial(command, 2)) return FailOpen();
  if (drive == 15) {
    NexstarTrace("Send Ultima validation", "");
    if (!WriteSerial("\r", 1)) return FailOpen();
  }
  if (drive == 8) {
    NexstarTrace("Wait initialization answer", "");
    if (!Acknowledged()) return FailOpen();
  } else {
    const int got = ReadSerial(txtBuffer, 2);
    // A negative count from a failed read must not become an index.
    txtBuffer[got < 0 ? 0 : got] = '\0';
    NexstarTrace("Receive", txtBuffer);
    if (got != 2) return FailOpen();
    // The second byte received is not compared; drives 9 and 10 may echo in either case.
    const bool echoed = drive == 15 ? txtBuffer[0] == 'x' : (txtBuffer[0] == 'x' || txtBuffer[0] == 'X');
    if (!echoed) return FailOpen();
  }
  NexstarTrace("Nexstar open", "");
  return 1;
}

int NexstarClose() {
  CloseSerialPort();
  return 1;
}

int NexstarGetRaDec(double* ra, double* dec) {
  const int drive = Preferences.ScopeDrive;
  DropSerialInput();
  if (drive == 8) {
    char c = 0;
    // Drive 8 must answer "?" with a byte, whatever its value, before the real command is sent.
    if (!WriteSerial("?", 1) || ReadSerial(&c, 1) != 1) return 0;
    uint8_t reply[4] = {};
    if (!WriteSerial("E", 1)) return 0;
    const int got = ReadSerial(reply, 4);
    return ParseNexstarBinaryReply(reply, got, ra, dec) ? 1 : 0;
  }
  if (!IsHexDrive(drive)) return 0;
  if (!WriteSerial("E", 1)) return 0;
  if (drive == 15 && !WriteSerial("\r", 1)) return 0;
  const int got = ReadSerial(txtBuffer, 10);
  txtBuffer[got < 0 ? 0 : got] = '\0';
  NexstarTrace("receive", txtBuffer);
  if (got <= 0) return 0;
  return ParseNexstarHexReply(txtBuffer, got, ra, dec) ? 1 : 0;
}

int NexstarGotoRaDec(double ra, double dec) {
  const int drive = Preferences.ScopeDrive;
  DropSerialInput();
  if (drive == 8) {
    char c = 0;
    if (!WriteSerial("?", 1) || ReadSerial(&c, 1) != 1) return 0;
    const uint16_t r = NexstarEncodeAngle(ra * 15);
    const uint16_t d = NexstarEncodeAngle(GotoDecDegrees(dec));
    const uint8_t command[5] = {'R', static_cast<uint8_t>(r >> 8), static_cast<uint8_t>(r & 0xFF),
                                static_cast<uint8_t>(d >> 8), static_cast<uint8_t>(d & 0xFF)};
    // Drive 8 reports success once the command is written, without waiting for an answer.
    return WriteSerial(command, 5);
  }
  FormatNexstarGoto(txtBuffer, kTxtBufferSize, ra, dec);
  if (!WriteSerial(txtBuffer, 10)) return 0;
  if (drive == 15 && !WriteSerial("\r", 1)) return 0;
  char c = 0;
  // One byte of any value counts as acceptance; it does not mean that the slew has ended.
  return ReadSerial(&c, 1) == 1 ? 1 : 0;
}

// A rate outside 0 to 3 keeps the stored value and still returns 1.
int NexstarSetSlewRate(int rate) {
  static const int32_t values[] = {9, 7, 4, 2};
  if (rate >= 0 && rate < 4) NexstarRateValue = values[rate];
  return 1;
}

namespace {

// Drive 9: the azimuth axis command, then the altitude one, each a code and
// a 24-bit speed.
int MotorBlock(uint8_t azCode, int32_t azSpeed, uint8_t altCode, int32_t altSpeed) {
  // The speed goes high byte first: 100000 is sent as 01 86 A0.
  const uint8_t block[8] = {azCode,
                            static_cast<uint8_t>(azSpeed >> 16),
                            static_cast<uint8_t>(azSpeed >> 8),
                            static_cast<uint8_t>(azSpeed),
                            altCode,
                            static_cast<uint8_t>(altSpeed >> 16),
                            static_cast<uint8_t>(altSpeed >> 8),
                            static_cast<uint8_t>(altSpeed)};
  DropSerialInput();
  return WriteSerial(block, 8);
}

}  // namespace

int NexstarMove(int direction) {
  const int drive = Preferences.ScopeDrive;
  if (direction < 0 || direction > 3) return 0;
  if (drive == 10) {
    // The two directions of a motor use opposite messages, and the pairs run in reverse order: 0
    // and 3 share 0x24, 1 and 2 share 0x25.
    static const int messages[] = {0x24, 0x25, 0x25, 0x24};
    if (!PassThrough(direction, messages[direction], NexstarRateValue)) return 0;
    if (Acknowledged()) return 1;
    ShowInfo("No acknowledgement from telescope in Move.", "");
    return 0;
  }
  if (drive == 9) {
    // Rate 9 gives 100000, rate 7 gives 77777.
    const int32_t speed = static_cast<int32_t>(NexstarRateValue * 100000LL / 9);
    switch (direction) {
      // The block carries both axes, so a move on one sets the other's speed to 0. The code byte,
      // not the speed, carries the direction.
      case 0: return MotorBlock(0x06, 0, 0x1A, speed);
      case 1: return MotorBlock(0x06, 0, 0x1B, speed);
      case 2: return MotorBlock(0x07, speed, 0x1A, 0);
      default: return MotorBlock(0x06, speed, 0x1A, 0);
    }
  }
  return 1;
}

int StopSlew(int direction) {
  const int drive = Preferences.ScopeDrive;
  if (drive == 10) {
    // Rate 0 stops only the motor of the given direction, while drive 9 below stops both axes.
    if (!PassThrough(direction == 0 || direction == 1 ? 0 : 2, 0x24, 0)) return 0;
    if (Acknowledged()) return 1;
    ShowInfo("No acknowledgement from telescope in StopSlew.", "");
    return 0;
  }
  if (drive == 9) return MotorBlock(0x06, 0, 0x1A, 0);
  return 1;
}

int NexstarStopGoto() {
  const int drive = Preferences.ScopeDrive;
  DropSerialInput();
  if (drive == 9) {
    const uint8_t stop[2] = {0x05, 0x19};
    return WriteSerial(stop, 2);
  }
  if (!WriteSerial("M", 1)) return 0;
  // A missing '#' is only reported; the result stays 1 because the command was written.
  if (!Acknowledged()) ShowInfo("No acknowledgement from telescope in Stop Goto.", "");
  return 1;
}

// Unlike NexstarStopGoto, this never waits for an acknowledgement.
int NexstarSendStop() {
  const int drive = Preferences.ScopeDrive;
  if (drive == 9) {
    const uint8_t stop[2] = {0x05, 0x19};
    return WriteSerial(stop, 2);
  }
  if (drive == 10) {
    // A held key's move too: both motors stop, then any goto.
    if (!PassThrough(0, 0x24, 0) || !PassThrough(2, 0x24, 0)) return 0;
  }
  DropSerialInput();
  return WriteSerial("M", 1);
}
