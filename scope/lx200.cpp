#include "scope/lx200.h"

#include <algorithm>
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

int32_t MeadeHighPrecision = 0;
SimulatedMountRecord SimulatedMount;

namespace {

constexpr uint32_t kLx200Baud = 9600;
// The longest text tail a mount adds after an answer ("1Object below
// horizon#", the object description after a sync).
constexpr int kMaxTail = 64;

void Lx200Trace(const char* label, const char* text) {
  if (IsSerialTrace()) ShowInfo(label, text);
}

void TraceReply(const char* label, int got) {
  if (!IsSerialTrace()) return;
  txtBuffer[got < 0 ? 0 : got] = '\0';
  ShowInfo(label, txtBuffer);
}

// Writes the command in txtBuffer with its exact length.
int SendBuffer(const char* label) {
  if (label) Lx200Trace(label, txtBuffer);
  return WriteSerial(txtBuffer, static_cast<int>(std::strlen(txtBuffer)));
}

int Send(const char* command, const char* label) {
  std::snprintf(txtBuffer, kTxtBufferSize, "%s", command);
  return SendBuffer(label);
}

// Reads into txtBuffer (not terminated) and returns the count.
int Receive(int n, const char* label) {
  const int got = ReadSerial(txtBuffer, n);
  if (label) TraceReply(label, got);
  return got;
}

bool Digits(const char* p, int n) {
  for (int i = 0; i < n; ++i)
    if (p[i] < '0' || p[i] > '9') return false;
  return true;
}
int Two(const char* p) { return (p[0] - '0') * 10 + (p[1] - '0'); }
bool Separator(char c) { return c < '0' || c > '9'; }

// A position reply in either precision: the low-precision length first, and
// the rest of the high-precision one when that did not end the reply. The
// count received.
int ReceiveReply(int lowLength, int highLength, const char* label) {
  int got = ReadSerial(txtBuffer, lowLength);
  if (got == lowLength && txtBuffer[got - 1] != '#') got += ReadSerial(txtBuffer + got, highLength - lowLength);
  if (label) TraceReply(label, got);
  return got;
}

// The date answer of a Magellan: "MM/DD/YY#".
bool DateAnswer(const char* p, int got) {
  return got == 9 && p[8] == '#' && Digits(p, 2) && Digits(p + 3, 2) && Digits(p + 6, 2);
}

// Reads and drops the rest of an answer up to its '#', so that it cannot
// shift the next fixed-length read. One time-out for the whole tail: a mount
// dribbling bytes just inside the interval time-out cannot hold it longer.
void DropThroughHash() {
  plat::Clock& clock = plat::GetClock();
  const uint64_t deadline = clock.Ticks() + plat::kSerialTotalMs + plat::kSerialPerByteMs * kMaxTail;
  char c = 0;
  for (int i = 0; i < kMaxTail && ReadSerial(&c, 1) == 1 && clock.Ticks() <= deadline; ++i)
    if (c == '#') return;
}

// Writes the command in txtBuffer; when that fails, says so with the command.
bool SendFailed(const char* label) {
  if (SendBuffer(label)) return false;
  ShowInfo("Fail to send string", txtBuffer);
  return true;
}

// The right ascension and declination commands of a goto or sync, with their
// acknowledgements. False when a command could not be written (the message
// is shown).
bool SetTarget(double ra, double dec, const char* raLabel, const char* decLabel, bool geminiObject) {
  DropSerialInput();
  FormatMeadeRa(txtBuffer, kTxtBufferSize, ra, MeadeHighPrecision);
  if (SendFailed(raLabel)) return false;
  if (Receive(1, nullptr) == 1 && txtBuffer[0] != '1') ShowInfo("Fail to get Meade ack for ra set", "");
  if (geminiObject) {
    std::snprintf(txtBuffer, kTxtBufferSize, ":ON#");
    if (SendFailed("Gemini :ON#:Set object")) return false;
  }
  FormatMeadeDec(txtBuffer, kTxtBufferSize, dec, MeadeHighPrecision);
  if (SendFailed(decLabel)) return false;
  if (Receive(1, nullptr) == 1 && txtBuffer[0] != '1') ShowInfo("Fail to get Meade ack for dec set", "");
  return true;
}

double Toward(double from, double to, double step) {
  if (std::fabs(to - from) <= step) return to;
  return from + (to > from ? step : -step);
}

// Hours of right ascension towards a target the short way round, across 0 h
// when that is shorter; in [0, 24).
double RaToward(double from, double to, double stepHours) {
  const double left = std::remainder(to - from, 24.0);
  if (std::fabs(left) <= stepHours) return to;
  const double ra = from + (left > 0 ? stepHours : -stepHours);
  return ra - 24.0 * std::floor(ra / 24.0);
}

// The degrees of a goto's slew over `seconds`: the first axis of the order
// runs alone until it is there, then both run.
void Slew(SimulatedMountRecord& m, double seconds) {
  double degrees = m.SlewSpeed * seconds;
  if (m.SlewOrder == SimulatedMountRecord::kDecFirst && m.Dec != m.TargetDec) {
    const double used = std::min(degrees, std::fabs(m.TargetDec - m.Dec));
    m.Dec = Toward(m.Dec, m.TargetDec, used);
    degrees -= used;
  } else if (m.SlewOrder == SimulatedMountRecord::kRaFirst && m.Ra != m.TargetRa) {
    const double used = std::min(degrees, std::fabs(std::remainder(m.TargetRa - m.Ra, 24.0)) * 15.0);
    m.Ra = RaToward(m.Ra, m.TargetRa, used / 15.0);
    degrees -= used;
  }
  m.Ra = RaToward(m.Ra, m.TargetRa, degrees / 15.0);
  m.Dec = Toward(m.Dec, m.TargetDec, degrees);
}

// The lowest altitude (degrees) of a goto's path in that order, the site's
// sidereal time held (the mount tracks meanwhile), sampled every 1/4 s.
double LowestAltitudeOnTheWay(SimulatedMountRecord m, SimulatedMountRecord::Order order, double lstHours,
                              double latDeg) {
  m.SlewOrder = order;
  double lowest = AltitudeDeg(lstHours, m.Ra, m.Dec, latDeg);
  // At most 1000 s of slew: more than any goto takes at the mount's speeds.
  for (int i = 0; i < 4000 && (m.Ra != m.TargetRa || m.Dec != m.TargetDec); ++i) {
    Slew(m, 0.25);
    lowest = std::min(lowest, AltitudeDeg(lstHours, m.Ra, m.Dec, latDeg));
  }
  return lowest;
}

// The order of the goto's axes: the first that stays above the horizon, or
// at least no lower than the ends of the path; else the one that keeps
// highest.
SimulatedMountRecord::Order ChooseSlewOrder(const SimulatedMountRecord& m) {
  int y, mo, d, h, mi, s;
  GetLocalDateTime(&y, &mo, &d, &h, &mi, &s);
  const double lst = LocalSiderealTime(y, mo, d, h, mi, s, ObserverSite.Longitude, ObserverSite.GmtOffset);
  const double lat = ObserverSite.Latitude;
  const double ends =
      std::min({0.0, AltitudeDeg(lst, m.Ra, m.Dec, lat), AltitudeDeg(lst, m.TargetRa, m.TargetDec, lat)});
  SimulatedMountRecord::Order best = SimulatedMountRecord::kTogether;
  double bestLowest = -1000;
  for (SimulatedMountRecord::Order order :
       {SimulatedMountRecord::kTogether, SimulatedMountRecord::kDecFirst, SimulatedMountRecord::kRaFirst}) {
    const double lowest = LowestAltitudeOnTheWay(m, order, lst, lat);
    if (lowest >= ends - 1e-9) return order;
    if (lowest > bestLowest) best = order, bestLowest = lowest;
  }
  return best;
}

// Brings the simulated mount up to the clock: a manual move drives its axis
// at its rate, the other axis approaches the goto target at the slew speed;
// without a manual move the goto slews (Slew). The declination stops at a
// pole and its move ends there.
void SimulatedAdvance() {
  SimulatedMountRecord& m = SimulatedMount;
  const uint64_t now = plat::GetClock().Ticks();
  const double seconds = m.Clocked && now > m.Ticks ? static_cast<double>(now - m.Ticks) / 1000.0 : 0.0;
  m.Ticks = now;
  m.Clocked = true;
  if (seconds <= 0) return;
  if (m.RaRate == 0 && m.DecRate == 0) {
    Slew(m, seconds);
    return;
  }
  const double step = m.SlewSpeed * seconds;
  if (m.RaRate != 0) {
    m.Ra += m.RaRate * seconds;
    m.Ra -= 24.0 * std::floor(m.Ra / 24.0);
  } else {
    m.Ra = RaToward(m.Ra, m.TargetRa, step / 15.0);
  }
  if (m.DecRate != 0) {
    m.Dec += m.DecRate * seconds;
    if (m.Dec >= 90 || m.Dec <= -90) {
      m.Dec = m.Dec >= 90 ? 90.0 : -90.0;
      m.TargetDec = m.Dec;
      m.DecRate = 0;
    }
  } else {
    m.Dec = Toward(m.Dec, m.TargetDec, step);
  }
}

int SimulatedQuery(double* ra, double* dec) {
  SimulatedAdvance();
  *ra = SimulatedMount.Ra;
  *dec = SimulatedMount.Dec;
  return 1;
}

void SimulatedStop() {
  SimulatedAdvance();
  SimulatedMount.TargetRa = SimulatedMount.Ra;
  SimulatedMount.TargetDec = SimulatedMount.Dec;
  SimulatedMount.RaRate = SimulatedMount.DecRate = 0;
}

}  // namespace

void FormatMeadeRa(char* out, size_t outSize, double raHours, int highPrecision) {
  double r = std::fmod(raHours + 1.0 / 7200.0, 24.0);  // half a second of time rounds
  if (r < 0) r += 24.0;
  int h = static_cast<int>(r);
  const int m = static_cast<int>((r - h) * 60);
  const double rest = (r - h) * 60 - m;
  if (h >= 24) h -= 24;
  if (highPrecision)
    std::snprintf(out, outSize, "#:Sr %02d:%02d:%02d#", h, m, static_cast<int>(rest * 60));
  else
    std::snprintf(out, outSize, "#:Sr %02d:%02d.%d#", h, m, static_cast<int>(rest * 10));
}

void FormatMeadeDec(char* out, size_t outSize, double decDeg, int highPrecision) {
  const double d = std::fabs(decDeg) + 1.0 / 7200.0;
  const int g = static_cast<int>(d);
  const int m = static_cast<int>((d - g) * 60);
  const int s = static_cast<int>(((d - g) * 60 - m) * 60);
  const char sign = decDeg < 0 ? '-' : '+';
  const char degreeSign = static_cast<char>(223);  // the mount's degree sign
  if (highPrecision)
    std::snprintf(out, outSize, ":Sd %c%02d%c%02d:%02d#", sign, g, degreeSign, m, s);
  else
    std::snprintf(out, outSize, ":Sd %c%02d%c%02d#", sign, g, degreeSign, m);
}

bool ParseMeadeRa(const char* p, size_t size, int highPrecision, double* hours) {
  if (!p) return false;
  if (highPrecision) {
    // HH:MM:SS#
    if (size != 9 || p[8] != '#' || !Digits(p, 2) || !Digits(p + 3, 2) || !Digits(p + 6, 2)) return false;
    if (!Separator(p[2]) || !Separator(p[5])) return false;
    const int h = Two(p), m = Two(p + 3), s = Two(p + 6);
    if (h > 23 || m > 59 || s > 59) return false;
    *hours = h + m / 60.0 + s / 3600.0;
    return true;
  }
  // HH:MM.T#
  if (size != 8 || p[7] != '#' || !Digits(p, 2) || !Digits(p + 3, 2) || !Digits(p + 6, 1)) return false;
  if (!Separator(p[2]) || !Separator(p[5])) return false;
  const int h = Two(p), m = Two(p + 3), t = p[6] - '0';
  if (h > 23 || m > 59) return false;
  *hours = h + (m + t / 10.0) / 60.0;
  return true;
}

bool ParseMeadeDec(const char* p, size_t size, int highPrecision, double* degrees) {
  if (!p) return false;
  const size_t want = highPrecision ? 10 : 7;
  if (size != want || p[want - 1] != '#' || (p[0] != '+' && p[0] != '-')) return false;
  if (!Digits(p + 1, 2) || !Separator(p[3]) || !Digits(p + 4, 2)) return false;
  const int g = Two(p + 1), m = Two(p + 4);
  int s = 0;
  if (highPrecision) {
    if (!Separator(p[6]) || !Digits(p + 7, 2)) return false;
    s = Two(p + 7);
  }
  if (g > 90 || m > 59 || s > 59 || (g == 90 && (m || s))) return false;
  const double value = g + m / 60.0 + s / 3600.0;
  *degrees = p[0] == '-' ? -value : value;
  return true;
}

int MeadeConnect() {
  if (SimulationFlag) return 1;
  if (!OpenSerialPort(Preferences.ScopePort, kLx200Baud)) {
    ShowInfo("Fail to open serial connection", "");
    return 0;
  }
  const int drive = Preferences.ScopeDrive;
  DropSerialInput();
  if (drive == 2 || drive == 5 || drive == 17) {
    if (Send(":GD#", "Connect:Send")) {
      // The answer is a declination of either precision, nothing else.
      const int got = Receive(10, "Connect:Receive");
      double dec = 0;
      const bool high = got == 10 && ParseMeadeDec(txtBuffer, 10, 1, &dec);
      if (high || (got == 7 && ParseMeadeDec(txtBuffer, 7, 0, &dec))) {
        if (high) MeadeHighPrecision = 1;
        HideWaitCursor(0);
        return 1;
      }
    }
  } else if (drive == 6 || drive == 7) {
    if (Send("#:GC#", nullptr)) {
      ShowWaitCursor(1);
      if (DateAnswer(txtBuffer, Receive(9, nullptr))) {
        HideWaitCursor(0);
        return 1;
      }
    }
  } else {
    ShowInfo("Seems scope is not Meade !", "");
  }
  ShowInfo("Fail to open Meade connection", "");
  CloseSerialPort();
  HideWaitCursor(0);
  return 0;
}

int MeadeDisconnect() {
  if (!SimulationFlag) CloseSerialPort();
  return 1;
}

int MeadeGetRaDec(double* ra, double* dec) {
  if (SimulationFlag) return SimulatedQuery(ra, dec);
  DropSerialInput();
  // Each reply is read in the precision it came in: a controller (a Magellan
  // above all) may answer in either, whatever the connect saw.
  if (!Send("#:GR#", "QueryEQ:Send")) return 0;
  int got = ReceiveReply(8, 9, "QueryEQ:Receive");
  double value = 0;
  if (!ParseMeadeRa(txtBuffer, static_cast<size_t>(got), got == 9, &value)) return 0;
  *ra = value;
  if (!Send(":GD#", "QueryEQ:Send")) return 0;
  got = ReceiveReply(7, 10, "QueryEQ:Receive");
  if (!ParseMeadeDec(txtBuffer, static_cast<size_t>(got), got == 10, &value)) return 0;
  *dec = value;
  return 1;
}

int MeadeGotoRaDec(double ra, double dec) {
  if (SimulationFlag) {
    SimulatedAdvance();
    SimulatedMount.TargetRa = ra;
    SimulatedMount.TargetDec = dec;
    SimulatedMount.RaRate = SimulatedMount.DecRate = 0;
    SimulatedMount.SlewOrder = ChooseSlewOrder(SimulatedMount);
    return 0;
  }
  if (!SetTarget(ra, dec, "GotoEQ:Set ra", "GotoEQ:Set dec", Preferences.ScopeDrive == 17)) return -1;
  std::snprintf(txtBuffer, kTxtBufferSize, ":MS#");
  if (SendFailed("GotoEQ:Ask goto")) return -1;
  if (Receive(1, nullptr) != 1) {
    ShowInfo("No answer from the mount to #:MS#", "");
    return -1;
  }
  switch (txtBuffer[0]) {
    case '0': return 0;
    case '1':
      DropThroughHash();
      ShowInfo("Object is below horizon in Goto.", "");
      return 1;
    case '2':
      DropThroughHash();
      ShowInfo("Declination is above upper limit.\n", "");
      return 2;
    default:
      ShowInfo("Unexpected return from command #:MS#\n", "");
      return -1;
  }
}

int MeadeSyncRaDec(double ra, double dec) {
  if (SimulationFlag) {
    SimulatedAdvance();
    SimulatedMount.TargetRa = SimulatedMount.Ra = ra;
    SimulatedMount.TargetDec = SimulatedMount.Dec = dec;
    SimulatedMount.RaRate = SimulatedMount.DecRate = 0;
    return 1;
  }
  if (!SetTarget(ra, dec, "SyncEQ:Set ra", "SyncEQ:Set dec", false)) return 0;
  if (!Send("#:CM#", nullptr)) return 0;
  // The mount answers with a text (the object it synced on); it goes unread
  // by the caller but must not shift the next reply.
  DropThroughHash();
  return 1;
}

int MeadeSetSlewRate(int rate) {
  // Degrees per second, as an LX200's slew, find, centre and guide rates.
  static const double speeds[4] = {8.0, 2.0, 0.5, 0.1};
  static const char* const commands[4] = {"#:RS#", "#:RM#", "#:RC#", "#:RG#"};
  if (rate < 0 || rate > 3) return 0;
  if (SimulationFlag) {
    SimulatedAdvance();
    SimulatedMount.Speed = speeds[rate];
    return 1;
  }
  return Send(commands[rate], nullptr);
}

int MeadeMove(int direction) {
  static const char* const commands[4] = {"#:Mn#", "#:Ms#", "#:Me#", "#:Mw#"};
  if (direction < 0 || direction > 3) return 0;
  if (SimulationFlag) {
    SimulatedAdvance();
    // North raises the declination, as a real mount's :Mn# does; at a pole
    // the move has nowhere to go.
    switch (direction) {
      case 0: SimulatedMount.DecRate = SimulatedMount.Dec < 90 ? SimulatedMount.Speed : 0; break;
      case 1: SimulatedMount.DecRate = SimulatedMount.Dec > -90 ? -SimulatedMount.Speed : 0; break;
      case 2: SimulatedMount.RaRate = -SimulatedMount.Speed / 15; break;
      default: SimulatedMount.RaRate = SimulatedMount.Speed / 15; break;
    }
    return 1;
  }
  return Send(commands[direction], nullptr);
}

int MeadeStopMove(int direction) {
  static const char* const commands[4] = {"#:Qn#", "#:Qs#", "#:Qe#", "#:Qw#"};
  if (direction < 0 || direction > 3) return 0;
  if (SimulationFlag) {
    SimulatedStop();
    return 1;
  }
  return Send(commands[direction], nullptr);
}

int MeadeStopAll() {
  if (SimulationFlag) {
    SimulatedStop();
    return 1;
  }
  return Send("#:Q#", nullptr);
}
