#include "scope/siderealtech.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "compute/altaz.h"
#include "compute/sidereal.h"
#include "platform/core/clock.h"
#include "platform/core/info.h"
#include "platform/serial.h"
#include "records/preferences.h"
#include "services/serial_port.h"
#include "shell/device_utils.h"
#include "shell/text_buffer.h"

int32_t SiderealTechAltResolution = 0;
int32_t SiderealTechAzResolution = 0;

namespace {

constexpr uint32_t kSiderealtechBaud = 19200;
constexpr int kReplyMax = 132;
// One deadline for a whole reply line: the time-out of one read of the
// longest integer line, "X-2147483648" and its CR.
constexpr uint64_t kLineMs = plat::kSerialTotalMs + plat::kSerialPerByteMs * 13;
// The goto speed, 3° per second, as a fraction of the counts per turn.
constexpr double kGotoSpeed = 0.27963816350913123;
// Degrees per second to the controller's speed unit, per count of a turn.
constexpr double kRateUnit = 10.7281494140625;

bool Known() { return SiderealTechAltResolution >= 1 && SiderealTechAzResolution >= 1; }

int SiderealtechSend(const char* text) {
  DropSerialInput();
  return WriteSerial(text, static_cast<int>(std::strlen(text)));
}

// A reply line: bytes up to the controller's carriage return (kept), or the
// most a reply holds; the count. A byte missing for the serial interval ends
// the line, and so does one that comes after the line's deadline (the line
// is then cut): a controller dribbling bytes just inside the interval cannot
// stretch it.
int ReadLine() {
  plat::Clock& clock = plat::GetClock();
  const uint64_t deadline = clock.Ticks() + kLineMs;
  int got = 0;
  while (got < kReplyMax) {
    if (ReadSerialSiderealTech(txtBuffer + got, 1) != 1 || clock.Ticks() > deadline) break;
    if (txtBuffer[got++] == '\r') break;
  }
  txtBuffer[got] = '\0';
  return got;
}

// A whole reply line carrying an integer: a line cut before its carriage
// return may have lost digits.
bool LineInteger(int got, int32_t* value) {
  return got > 1 && txtBuffer[got - 1] == '\r' && ParseSiderealTechInteger(txtBuffer, got - 1, value);
}

// Asks for an integer; false when the write failed or no whole reply came.
bool Query(const char* command, int32_t* value) {
  *value = 0;
  if (!SiderealtechSend(command)) return false;
  return LineInteger(ReadLine(), value);
}

// One resolution query: -1 when the write failed, 0 when no whole reply
// with an integer came, else 1 with the value (below 1 shown).
int AskResolution(const char* command, int32_t* value, const char* complaint) {
  *value = 0;
  if (!SiderealtechSend(command)) return -1;
  if (!LineInteger(ReadLine(), value)) return 0;
  if (*value < 1) {
    char text[32];
    std::snprintf(text, sizeof text, "%ld", static_cast<long>(*value));
    ShowInfo(complaint, text);
  }
  return 1;
}

int SiderealtechFailOpen() {
  ShowInfo("Fail to open SiderealTech connection", "");
  CloseSerialPort();
  return 0;
}

}  // namespace

bool ParseSiderealTechInteger(const char* reply, int length, int32_t* value) {
  if (!reply || length < 2) return false;
  int i = 1;
  const bool negative = reply[i] == '-';
  if (negative || reply[i] == '+') ++i;
  int64_t v = 0;
  int digits = 0;
  for (; i < length && reply[i] >= '0' && reply[i] <= '9'; ++i, ++digits) {
    v = v * 10 + (reply[i] - '0');
    if (v > 2147483648LL) return false;
  }
  if (digits == 0) return false;
  if (negative) v = -v;
  if (v > INT32_MAX) return false;
  *value = static_cast<int32_t>(v);
  return true;
}

double SiderealTechAzimuth(int32_t counts, int32_t resolution) {
  if (resolution == 0) return 0;
  const double y = static_cast<double>(counts) / resolution * 360.0;
  // Whole turns off: above 360 into (0, 360], below 0 into [0, 360).
  if (y > 360) {
    const double r = std::fmod(y, 360.0);
    return r == 0 ? 360.0 : r;
  }
  if (y < 0) {
    const double r = std::fmod(y, 360.0);
    return r < 0 ? r + 360.0 : 0.0;
  }
  return y;
}

int SiderealTechOpen() {
  if (!OpenSerialPort(Preferences.ScopePort, kSiderealtechBaud)) {
    ShowInfo("Fail to open serial connection", "");
    return 0;
  }
  if (Known()) return 1;
  if (!SiderealtechSend("Q\r")) return 0;
  ReadSerialSiderealTech(txtBuffer, kReplyMax);
  // A controller that does not answer a query is not asked the next: the
  // open ends within the time-outs of one reading.
  int32_t alt = 0, az = 0;
  const int altAnswer =
      AskResolution("XXU<E>\r", &alt, "Wrong Al resolution.\nPlease check the SiderealTech configuration.");
  if (altAnswer < 0) return 0;
  if (altAnswer == 0) return SiderealtechFailOpen();
  const int azAnswer =
      AskResolution("XXV<E>\r", &az, "Wrong Az resolution.\nPlease check the SiderealTech configuration.");
  if (azAnswer < 0) return 0;
  if (azAnswer == 0 || alt < 1 || az < 1) return SiderealtechFailOpen();
  SiderealTechAltResolution = alt;
  SiderealTechAzResolution = az;
  return 1;
}

int SiderealTechClose() {
  CloseSerialPort();
  return 1;
}

int SiderealTechGetAxes(double* az, double* alt) {
  *az = 0;
  *alt = 0;
  if (!Known()) return 0;
  int32_t x = 0, y = 0;
  if (!Query("X\r", &x)) return 0;
  if (!Query("Y\r", &y)) return 0;
  *alt = static_cast<double>(x) / SiderealTechAltResolution * 360.0;
  *az = SiderealTechAzimuth(y, SiderealTechAzResolution);
  return 1;
}

int SiderealTechGetRaDec(double* ra, double* dec) {
  if (!SiderealTechGetAxes(ra, dec)) return 0;
  // A whole turn is 0 h; an altitude axis past the zenith or the nadir is
  // no place in the sky.
  *ra = *ra >= 360 ? 0 : *ra / 15;
  return *dec >= -90 && *dec <= 90 ? 1 : 0;
}

int SiderealTechGotoRaDec(double ra, double dec) {
  if (!Known()) return 0;
  const long xSpeed = static_cast<long>(SiderealTechAltResolution * kGotoSpeed);
  const long ySpeed = static_cast<long>(SiderealTechAzResolution * kGotoSpeed);
  double y = ra * 15, x = dec;
  if (Preferences.MountType == 1 && Preferences.AlignMethod == 1) {
    int yr, mo, d, h, mi, s;
    GetLocalDateTime(&yr, &mo, &d, &h, &mi, &s);
    const double lst = LocalSiderealTime(yr, mo, d, h, mi, 0, ObserverSite.Longitude, ObserverSite.GmtOffset);
    y = AzimuthDeg(lst, ra, dec, ObserverSite.Latitude);
    x = AltitudeDeg(lst, ra, dec, ObserverSite.Latitude);
  }
  char command[64];
  std::snprintf(command, sizeof command, "Y%ldS%ld\r", static_cast<long>(y / 360 * SiderealTechAzResolution), ySpeed);
  if (!SiderealtechSend(command)) return 0;
  std::snprintf(command, sizeof command, "X%ldS%ld\r", static_cast<long>(SiderealTechAltResolution * x / 360), xSpeed);
  return SiderealtechSend(command);
}

int SiderealTechSetSlewRate(int rate) {
  if (!Known()) return 0;
  static const double degreesPerSecond[] = {3.0, 0.5, 1.0 / 60, 1.0 / 120};
  const double v = rate >= 0 && rate < 4 ? degreesPerSecond[rate] : 1.0;
  const double y = v / kRateUnit;
  char command[32];
  std::snprintf(command, sizeof command, "XS%ld\r", static_cast<long>(SiderealTechAltResolution * y));
  if (!SiderealtechSend(command)) return 0;
  std::snprintf(command, sizeof command, "YS%ld\r", static_cast<long>(SiderealTechAzResolution * y));
  return SiderealtechSend(command);
}

int SiderealTechMove(int direction) {
  if (!Known()) return 0;
  static const char* const commands[] = {"X1073741824\r", "X-1073741824\r", "Y1073741824\r", "Y-1073741824\r"};
  if (direction < 0 || direction > 3) return 0;
  return SiderealtechSend(commands[direction]);
}

int SiderealTechStop(int) {
  if (!SiderealtechSend("XN\r")) return 0;
  return SiderealtechSend("YN\r");
}
