/*
 * Speaks the serial protocols of the encoder drives and turns their raw counts into angles.
 * EncoderConnect opens the port and, the first time, prepares the box; a reading then checks the
 * status, queries the counts and converts them with the steps per turn and the sync offsets. All
 * of this shares EncoderState: Connected follows the link, while Initialised and the offsets
 * survive a disconnect, so that reconnecting keeps the sync. Under SimulationFlag the port is left
 * alone and the counts are made up.
 */
#include "scope/encoders.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/core/clock.h"
#include "platform/core/info.h"
#include "records/preferences.h"
#include "scope/connect_report.h"
#include "services/serial_port.h"
#include "shell/device_utils.h"

EncoderStateRecord EncoderState;
ScopeTargetRecord ScopeTarget;

namespace {

constexpr uint32_t kBaud = 9600;
// Six characters for each axis and one separator between them: 6 + 1 + 6.
constexpr int kTextReply = 13;

void Trace(const char* label, const char* text) {
  if (IsSerialTrace()) ShowInfo(label, text);
}

// Counts per turn; the most negative setting has no positive twin and is
// taken as the largest count.
int32_t StepsOf(int32_t steps) { return steps == INT32_MIN ? INT32_MAX : steps < 0 ? -steps : steps; }

// Reads a right-aligned number of n characters: spaces, an optional sign, then digits to the end,
// so "  -123" gives -123. A blank field or a lone sign fails, and value is then left untouched.
// The six-character fields used here cannot overflow 32 bits.
bool Field(const char* p, int n, int32_t* value) {
  int i = 0;
  while (i < n && p[i] == ' ') ++i;
  bool negative = false;
  if (i < n && (p[i] == '+' || p[i] == '-')) negative = p[i++] == '-';
  if (i == n) return false;
  int32_t v = 0;
  for (; i < n; ++i) {
    if (p[i] < '0' || p[i] > '9') return false;
    v = v * 10 + (p[i] - '0');
  }
  *value = negative ? -v : v;
  return true;
}

// The query failed to go out: the link is down, as after a failed open.
int WriteFailed() {
  // Clearing Connected together with closing the port makes the next EncoderConnect open it again
  // instead of returning early. Initialised stays, so the offsets are kept.
  EncoderState.Connected = 0;
  CloseSerialPort();
  return 0;
}

bool IsTailByte(char c) { return c == '\r' || c == '\n'; }

// Reads n bytes of a reply. Whatever a box adds after its reply (a CR, CR LF,
// nothing) is left unread, so no read ever waits for a tail that a box does
// not send: the input dropped before the next query takes it, and a tail
// that came too late for that (a slow box) is dropped here from the front.
int ReadReply(char* reply, int n) {
  int got = ReadSerial(reply, n);
  // Each dropped byte is replaced by reading further. If 13 bytes arrive as a late CR and 12
  // characters of the reply, the CR goes and one more byte is read. Two rounds cover a CR LF pair.
  for (int dropped = 0; dropped < 2 && got > 0 && IsTailByte(reply[0]); ++dropped) {
    std::memmove(reply, reply + 1, static_cast<size_t>(got - 1));
    --got;
    // A negative result from the read must not shrink the count of bytes already held.
    if (got < n) got += std::max(0, ReadSerial(reply + got, n - got));
  }
  return got;
}

// Sends one query and parses the reply in the drive's format. A failed write closes the link; a
// short or unreadable reply just returns 0 and leaves it open.
int ReadCounts(int32_t* azCount, int32_t* altCount) {
  const int drive = Preferences.ScopeDrive;
  // Leftovers of an earlier reply would otherwise be taken for the start of this one.
  DropSerialInput();
  if (drive == 4) {
    if (!WriteSerial("y", 1)) return WriteFailed();
    uint8_t reply[4] = {};
    // Read raw, not through ReadReply: these are binary counts, in which a byte of 13 or 10 is
    // data and not a line end.
    if (ReadSerial(reply, 4) != 4) return 0;
    return ParseDaveEkReply(reply, 4, azCount, altCount) ? 1 : 0;
  }
  Trace("Query Position", "Q");
  if (!WriteSerial("Q", 1)) return WriteFailed();
  if (drive == 16) {
    // This drive sends one byte ahead of the usual text; it is read and discarded so that the
    // fields start at index 0.
    char lead = 0;
    if (ReadReply(&lead, 1) != 1) return 0;
  }
  char reply[kTextReply + 1] = {};
  const int got = ReadReply(reply, kTextReply);
  if (got <= 0) return 0;
  reply[got] = '\0';
  Trace("Receive :", reply);
  return ParseEncoderText(reply, static_cast<size_t>(got), azCount, altCount) ? 1 : 0;
}

// Advances each axis by 1/300 of a turn per reading, so 3600 steps move by 12 counts, or 1.2°.
// Fewer than 300 steps give no movement. Taking off a whole turn keeps the counts bounded without
// changing the angle they stand for.
void SimulatedCounts(int32_t* azCount, int32_t* altCount) {
  const int32_t az = StepsOf(Preferences.EncoderAzSteps);
  const int32_t alt = StepsOf(Preferences.EncoderAltSteps);
  EncoderState.SimAzCount += az / 300;
  if (EncoderState.SimAzCount > az / 2) EncoderState.SimAzCount -= az;
  EncoderState.SimAltCount += alt / 300;
  if (EncoderState.SimAltCount > alt / 4) EncoderState.SimAltCount -= alt;
  *azCount = EncoderState.SimAzCount;
  *altCount = EncoderState.SimAltCount;
}

// k = count (or R - count when reversed) less the offset, into [0, R).
int64_t TurnCount(int32_t count, int32_t steps, int32_t offset) {
  // Steps must not be 0, as r divides below; EncoderGetAzAlt refuses that setting before
  // converting. With steps -4000, count 1000 and offset 500, k is 4000 - 1000 - 500 = 2500. The
  // 64-bit type keeps the subtractions from overflowing.
  const int64_t r = StepsOf(steps);
  int64_t k = steps < 0 ? r - count : count;
  k -= offset;
  k %= r;
  if (k < 0) k += r;
  return k;
}

// The offset of a sync: (read - target) counts, truncated. The read angle
// came from whole counts; undo the rounding of its division first.
int32_t SyncOffset(double read, double target, int32_t steps) {
  // With 4000 steps, a reading of 90° and a target of 45° give 500 counts; TurnCount then takes
  // 500 off count 1000, which reads 45°. Without the rounding step, a result such as 499.9999999
  // would be cut to 499.
  double v = (read - target) * StepsOf(steps) / 360;
  const double whole = std::round(v);
  if (std::fabs(v - whole) < 1e-6) v = whole;
  return static_cast<int32_t>(std::trunc(v));
}

}  // namespace

// Expects two six-character fields, azimuth first, around a separator whose value is not checked:
// "+01234", a tab and "-00567" give 1234 and -567. The outputs are written only when both fields
// parse.
bool ParseEncoderText(const char* reply, size_t size, int32_t* azCount, int32_t* altCount) {
  if (!reply || size < static_cast<size_t>(kTextReply)) return false;
  int32_t az = 0, alt = 0;
  if (!Field(reply, 6, &az) || !Field(reply + 7, 6, &alt)) return false;
  *azCount = az;
  *altCount = alt;
  return true;
}

// Two unsigned 16-bit counts, low byte first, with altitude ahead of azimuth, the reverse of the
// text reply. Bytes 0x10 0x27 make 10000.
bool ParseDaveEkReply(const uint8_t* reply, size_t size, int32_t* azCount, int32_t* altCount) {
  if (!reply || size != 4) return false;
  *altCount = reply[0] | (reply[1] << 8);
  *azCount = reply[2] | (reply[3] << 8);
  return true;
}

// Folds the upper half of the turn to negative angles, giving values above -180° and up to 180°.
// With 4000 steps, count 3000 becomes -1000 and so -90°.
double EncoderAltitude(int32_t count, int32_t steps, int32_t offset) {
  const int64_t r = StepsOf(steps);
  int64_t k = TurnCount(count, steps, offset);
  if (k > r / 2) k -= r;
  return static_cast<double>(k) * 360 / static_cast<double>(r);
}

// Unlike the altitude it is not folded, so the result lies in [0, 360).
double EncoderAzimuth(int32_t count, int32_t steps, int32_t offset) {
  const int64_t r = StepsOf(steps);
  return static_cast<double>(TurnCount(count, steps, offset)) * 360 / static_cast<double>(r);
}

// A drive added here also needs its case in EncoderStatusOk and its branch in EncoderConnect, and
// one in ReadCounts if its reply differs.
int IsEncoderDrive(int drive) {
  switch (drive) {
    case 1: case 3: case 4: case 11: case 12: case 16: case 21: return 1;
    default: return 0;
  }
}
int IsEncoderDrive() { return IsEncoderDrive(Preferences.ScopeDrive); }

// Only drive 4 is really asked, and must answer Y; the other encoder drives pass without any
// traffic. It runs before each reading, so drive 4 makes two exchanges per reading.
int EncoderStatusOk() {
  if (SimulationFlag) return 1;
  switch (Preferences.ScopeDrive) {
    case 1: case 3: case 11: case 12: case 16: case 21: return 1;
    case 4: {
      Trace("Send Query DaveEk encoder status", "a");
      DropSerialInput();
      if (!WriteSerial("a", 1)) return WriteFailed();
      char c = 0;
      return ReadSerial(&c, 1) == 1 && c == 'Y' ? 1 : 0;
    }
    default: return 0;
  }
}

// Opens the port and, unless Initialised is already set, runs the drive's own setup and zeroes the
// offsets. Returns 1 when connected; on failure the port is closed again.
int EncoderConnect() {
  if (EncoderState.Connected) return 1;
  if (SimulationFlag) {
    EncoderState.Connected = 1;
    return 1;
  }
  ShowWaitCursor(1);
  if (!OpenSerialPort(Preferences.ScopePort, kBaud)) {
    HideWaitCursor(0);
    ShowInfo("Fail to open serial connection", "");
    return 0;
  }
  const int drive = Preferences.ScopeDrive;
  const int32_t az = StepsOf(Preferences.EncoderAzSteps);
  const int32_t alt = StepsOf(Preferences.EncoderAltSteps);
  char text[64];
  // These drives are sent no setup, so an open port is enough to count as connected.
  if (drive == 1 || drive == 11 || drive == 16) {
    if (!EncoderState.Initialised) {
      EncoderState.AltOffset = EncoderState.AzOffset = 0;
      EncoderState.Initialised = 1;
    }
    EncoderState.Connected = 1;
  } else if (!EncoderState.Initialised && (drive == 3 || drive == 21)) {
    if (drive == 3) {
      std::snprintf(text, sizeof text, "Z%05d\t%05d\n", static_cast<int>(az), static_cast<int>(alt));
      Trace("Initialize BBox send:", text);
    } else {
      std::snprintf(text, sizeof text, "Z\t+%05ld\t+%05ld\n", static_cast<long>(az), static_cast<long>(alt));
      Trace("Initialize skywizard send:", text);
    }
    DropSerialInput();
    char answer[16];
    // One byte of answer is enough and its value is not examined; silence leaves Connected at 0
    // and leads to the failure message below.
    if (WriteSerial(text, static_cast<int>(std::strlen(text))) && ReadSerial(answer, 1) >= 1) {
      EncoderState.Connected = 1;
      EncoderState.Initialised = EncoderStatusOk();
      EncoderState.AltOffset = EncoderState.AzOffset = 0;
    }
  } else if (!EncoderState.Initialised && drive == 12) {
    // This box is given a fixed 32767 for both axes instead of the steps in Preferences, and no
    // answer is awaited.
    std::snprintf(text, sizeof text, "I%05d\t%05d\r", 32767, 32767);
    Trace("Initialize Ouranos send:", text);
    if (WriteSerial(text, static_cast<int>(std::strlen(text)))) {
      EncoderState.Connected = EncoderState.Initialised = 1;
      EncoderState.AltOffset = EncoderState.AzOffset = 0;
    }
  } else if (!EncoderState.Initialised && drive == 4) {
    // Altitude goes first, low byte first, in the same order as the reply: 8192 is sent as 0 then
    // 32. Only the low 16 bits of each count are sent.
    const uint8_t bytes[5] = {'z', static_cast<uint8_t>(alt & 0xFF), static_cast<uint8_t>((alt >> 8) & 0xFF),
                              static_cast<uint8_t>(az & 0xFF), static_cast<uint8_t>((az >> 8) & 0xFF)};
    Trace("Send resolution", "z");
    DropSerialInput();
    char answer = 0;
    if (WriteSerial(bytes, 5) && ReadSerial(&answer, 1) == 1) {
      EncoderState.Connected = EncoderState.Initialised = 1;
      plat::GetClock().Sleep(30);
      Trace("Send ack", "A");
      WriteSerial("A", 1);
      EncoderState.AltOffset = EncoderState.AzOffset = 0;
    }
  }
  // Also the way back in after a disconnect: the box was prepared earlier, so the open port
  // suffices and the offsets stay as they were.
  if (EncoderState.Initialised) {
    EncoderState.Connected = 1;
    HideWaitCursor(0);
    return 1;
  }
  if (!EncoderState.Connected) {
    ShowInfo("Fail to open encoder connection", "");
    CloseSerialPort();
  }
  HideWaitCursor(0);
  return EncoderState.Connected;
}

// Leaves Initialised and the offsets alone, so a later connect resumes the same sync. The result
// is 0 under simulation, where there is no port to close.
int EncoderDisconnect() {
  EncoderState.Connected = 0;
  if (SimulationFlag) return 0;
  CloseSerialPort();
  return 1;
}

// Needs an open connection and does not make one. The outputs are to be used only when it returns
// 1. A bad status ends the connection.
int EncoderGetAzAlt(double* az, double* alt, int32_t* azCount, int32_t* altCount) {
  *az = *alt = 0;
  *azCount = *altCount = 0;
  if (!EncoderState.Connected) {
    ShowInfo("Connection not open!", "");
    return 0;
  }
  if (!EncoderStatusOk()) {
    ShowInfo("Bad encoder status", "");
    EncoderDisconnect();
    return 0;
  }
  int32_t azc = 0, altc = 0;
  if (SimulationFlag) {
    SimulatedCounts(&azc, &altc);
  } else if (!ReadCounts(&azc, &altc)) {
    return 0;
  }
  if (Preferences.EncoderAltSteps == 0) {
    ShowInfo("Bad Alt encoder resolution", "Please check.");
    return 0;
  }
  *alt = EncoderAltitude(altc, Preferences.EncoderAltSteps, EncoderState.AltOffset);
  if (Preferences.EncoderAzSteps == 0) {
    ShowInfo("Bad Azt encoder resolution", "Please check.");
    return 0;
  }
  *az = EncoderAzimuth(azc, Preferences.EncoderAzSteps, EncoderState.AzOffset);
  *azCount = azc;
  *altCount = altc;
  return 1;
}

int EncoderGetAzAlt(double* az, double* alt) {
  int32_t a, b;
  return EncoderGetAzAlt(az, alt, &a, &b);
}

// The mount's axes stand in directly for the sky: azimuth divided by 15 becomes hours, so 90°
// reads as 6 h, and altitude passes as declination. No alignment is applied.
int EncoderGetRaDec(double* ra, double* dec, int32_t* azCount, int32_t* altCount) {
  const int read = EncoderGetAzAlt(ra, dec, azCount, altCount);
  if (read) *ra /= 15;
  return read;
}

int EncoderGetRaDec(double* ra, double* dec) {
  int32_t a, b;
  return EncoderGetRaDec(ra, dec, &a, &b);
}

// The box is prepared anew only by a connect that follows a disconnect, since EncoderConnect
// returns at once while Connected is set.
void ResetEncoderSync() {
  EncoderState.Initialised = 0;
  EncoderState.AltOffset = EncoderState.AzOffset = 0;
}

int RestoreEncoderSync(int32_t altOffset, int32_t azOffset) {
  // Connected stays as it is: the port is not open, and the next reading
  // connects without initialising the box again.
  EncoderState.Initialised = 1;
  EncoderState.AltOffset = altOffset;
  EncoderState.AzOffset = azOffset;
  return 1;
}

// Acts only while both offsets are 0, so the angles read are free of an earlier sync and the
// difference to the target is the whole offset. The result is copied to Preferences, and the link
// is closed whether or not the reading succeeded.
int SyncEncoders(double* targetAz, double* targetAlt) {
  if (EncoderState.AltOffset != 0 || EncoderState.AzOffset != 0) return 1;
  ConnectSayingWhy(EncoderConnect, "encoder", "encoder box");
  double az = 0, alt = 0;
  if (EncoderGetAzAlt(&az, &alt)) {
    EncoderState.AltOffset = SyncOffset(alt, *targetAlt, Preferences.EncoderAltSteps);
    EncoderState.AzOffset = SyncOffset(az, *targetAz, Preferences.EncoderAzSteps);
    Preferences.EncoderAltOffset = EncoderState.AltOffset;
    Preferences.EncoderAzOffset = EncoderState.AzOffset;
  }
  EncoderDisconnect();
  return 1;
}

// Takes hours and degrees; the encoder panel multiplies the first by 15 and treats a declination
// of kNoTargetDec as no target.
void SetScopeTarget(double ra, double dec) {
  ScopeTarget.TargetRa = ra;
  ScopeTarget.TargetDec = dec;
}
