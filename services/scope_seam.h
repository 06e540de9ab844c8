// The telescope services the sky chart uses, as one table: the chart calls
// only these, so that a test can put a fake mount behind them and the drive
// code can change without touching the chart. The table starts as
// NoTelescope; the program's start fills it with the drive dispatcher and the
// alignment code (ResetScopeSeam, scope/scope_services.h) unless a test put
// its own in, which the test takes out again when done.
// Right ascension in hours, declination in degrees.
#pragma once

#include <cstdint>

#include "services/scope_move_view.h"

struct AlignStarRecord;

struct ScopeSeamRecord {
  // Reduction mode 3: topocentric place with refraction; -1: the place as given.
  void (*ScopeGoto)(double ra, double dec, int mode);
  int (*ScopeConnect)();        // nonzero when the link is open
  int (*ScopeDisconnect)();
  int (*ScopeGetPosition)(ScopeReading* reading);    // on the open link
  int (*ScopeGetRaDec)(double* ra, double* dec);     // connects, reads, disconnects
  // Synchronises an LX200 to the place a ScopeGoto of the same arguments
  // would send it to (on the open link); nonzero when sent.
  int (*ScopeSync)(double ra, double dec, int mode);
  void (*ScopeSetSlewRate)(int rate);  // 0 (fastest) .. 3
  void (*SetScopeMoveByKey)();
  // Each moves the mount while the key (after SetScopeMoveByKey) is held
  // and returns once it is up and the move stopped; show (if any) draws each
  // position read meanwhile. A failed poll or move ends the following; the
  // caller says it (ReportScopePollFailure) once its drawing is over.
  void (*ScopeMoveNorthWhileHeld)(ScopeMoveView show);
  void (*ScopeMoveSouthWhileHeld)(ScopeMoveView show);
  void (*ScopeMoveEastWhileHeld)(ScopeMoveView show);
  void (*ScopeMoveWestWhileHeld)(ScopeMoveView show);
  void (*SetScopeTarget)(double ra, double dec);  // dec -100: none
  int (*IsEncoderDrive)();
  int (*IsAlignDone)();
  int (*EquatorialToTelescope)(AlignStarRecord* star);
  int (*NStarAddChosenStar)(AlignStarRecord* star, double measuredHor, double measuredElv);
  int (*ComputeNStarCorrection)(int fromChart);
  void (*ResetSerialState)();
  int (*ScopeDriveId)();  // 0 none, 5 LX200
  // Connects first when asked (0 when that fails), then opens form 2400.
  int (*OpenScopeControl)(int connect);
  // Says a failed position poll once (the port and the reason).
  void (*ReportScopePollFailure)();

  bool operator==(const ScopeSeamRecord&) const = default;
};
// No telescope: no drive, no link, no position, nothing aligned; a goto, a
// move or a sync does nothing.
extern const ScopeSeamRecord NoTelescope;
extern ScopeSeamRecord ScopeSeam;

// A reading as a J2000.0 place (hours, degrees), the frame of catalogue
// places: one of date is taken back through the goto's reduction at the
// device clock's moment, when it was read.
void ScopeReadingJ2000(const ScopeReading& reading, double* ra2000, double* dec2000);
