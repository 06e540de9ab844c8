// Mounts that speak the LX200 command set: AutoStar (drive 2), LX200 (5) and
// Losmandy Gemini (17) with goto, sync and manual moves; Magellan I and II
// (6, 7), which only report their position. Right ascension in hours,
// declination in degrees. While SimulationFlag is on nothing is sent and a
// simulated mount in memory answers.
#pragma once

#include <cstddef>
#include <cstdint>

// 1 once a connect saw the 10-byte (high-precision) answer to ":GD#"; kept
// for the rest of the run. It sets the precision of the commands sent; the
// position replies are read in either precision.
extern int32_t MeadeHighPrecision;

// The simulated mount moves with the clock, as a real one does: a goto slews
// its axes towards the target at SlewSpeed, the right ascension the short way
// round, in the order of SlewOrder; a manual move at Speed; each operation
// and each query first brings the position up to the present.
struct SimulatedMountRecord {
  double TargetRa = 0;   // hours
  double TargetDec = 0;  // degrees
  double RaRate = 0;     // hours per second (manual move)
  double DecRate = 0;    // degrees per second; positive is north
  double Speed = 8.0;    // degrees per second, from the slew rate
  double Ra = 0;         // hours
  double Dec = 0;        // degrees
  double SlewSpeed = 8.0;  // degrees per second of each axis during a goto
  uint64_t Ticks = 0;    // the clock's milliseconds the position was last brought to
  bool Clocked = false;  // Ticks holds a time
  // How a goto moves the axes: both at once, the declination first or the
  // right ascension first; the goto chooses the first that keeps the mount
  // above the horizon (or no lower than where it starts or ends).
  enum Order { kTogether, kDecFirst, kRaFirst };
  Order SlewOrder = kTogether;
};
extern SimulatedMountRecord SimulatedMount;

// 1 connected: the answer had its format (a declination of either precision
// for the LX200 drives, "MM/DD/YY#" for the Magellan ones); 0 failed.
int MeadeConnect();
int MeadeDisconnect();
// 1 read, 0 failed (no answer, or an answer of neither precision's format).
int MeadeGetRaDec(double* ra, double* dec);
// 0 accepted, 1 below the horizon, 2 above the upper limit, -1 any other
// failure (a command not written, no answer, another answer).
int MeadeGotoRaDec(double ra, double dec);
// 1 done, 0 failed.
int MeadeSyncRaDec(double ra, double dec);
// SlewRate 0 Fast, 1 Find, 2 Center, 3 Guide.
int MeadeSetSlewRate(int rate);
// MoveDirection 0 north, 1 south, 2 east, 3 west.
int MeadeMove(int direction);
int MeadeStopMove(int direction);
int MeadeStopAll();

// The commands that set the target (no terminator added; the buffer gets a
// zero byte after them). The hours wrap to 00 past 23:59:59.5.
void FormatMeadeRa(char* out, size_t outSize, double raHours, int highPrecision);
void FormatMeadeDec(char* out, size_t outSize, double decDeg, int highPrecision);
// The mount's position replies: "HH:MM:SS#" or "HH:MM.T#" (hours),
// "sDD*MM:SS#" or "sDD*MM#" (degrees; any byte as the degree sign). False
// for a reply of another length or shape.
bool ParseMeadeRa(const char* reply, size_t size, int highPrecision, double* hours);
bool ParseMeadeDec(const char* reply, size_t size, int highPrecision, double* degrees);
