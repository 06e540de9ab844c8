// The one road to the telescope: every operation looks at the selected drive
// (Preferences.ScopeDrive) and calls the operation of that drive's family,
// with the connection bracket of a single reading, the failure messages and,
// on the goto road, the reduction to the apparent place and the alignment
// correction. Right ascension in hours, declination in degrees.
#pragma once

#include <cstdint>

#include "catalog/selection_list.h"

// A protocol family: one row per family, so that a protocol fills in its row
// and changes no code. A null operation does nothing for that family.
struct DriveFamily {
  const char* name;
  int (*connect)();
  int (*disconnect)();
  int (*getRaDec)(double* ra, double* dec);
  // Horizontal readings (azimuth, altitude degrees) for an alt-azimuth mount;
  // null when the family reads equatorial coordinates only.
  int (*getAxes)(double* az, double* alt);
  int (*gotoRaDec)(double ra, double dec);
  int (*setSlewRate)(int rate);
  int (*move)(int direction);
  int (*stopMove)(int direction);
  int (*stopAll)();
  // Called with the local sidereal time (hours) before a connect or a goto.
  void (*setLst)(double lstHours);
  const char* readFailed;      // ScopeGetRaDec's message for a failed read
  const char* readAxesFailed;  // the same for the horizontal reading
  // How a family's result reads and what a goto leaves behind.
  bool gotoZeroIsSuccess;  // the LX200 family: 0 accepted
  bool keepsLinkAfterRead;  // connect failure closes; a read leaves the link open
  bool gotoOpensControl;   // a good goto opens the scope-control form
  bool closeAfterGoto;     // the link is closed after a goto, good or not
  bool encoderGoto;        // the goto stores a push-to target
  // The stop of a closing form or program: written, no reply read. Null
  // when stopAll itself reads nothing.
  int (*stopWithoutReply)();
  // The frame of the places read (EntryFrame): the place of date every
  // family's goto is sent (topocentric, refracted) and reads back; an
  // alt-azimuth mount's axes turned to the sky at the reading's moment
  // give the same.
  uint8_t readingFrame = kFrameOfDate;
};

enum DriveFamilyId {
  kFamilyEncoder,
  kFamilyLx200,
  kFamilyMagellan,
  kFamilyNexstar8,
  kFamilyNexstar,
  kFamilyServoCat,
  kFamilyTakahashi,
  kFamilySiderealTech,
  kFamilySkyCommander,
  kFamilyCount
};
// The rows, in DriveFamilyId order. Tests put recording families in them.
extern DriveFamily DriveFamilies[kFamilyCount];
// The family of a drive id; -1 for 0, the refused ids and ids that are no drive.
int DriveFamilyOf(int driveId);

// The apparent place (RA hours, Dec degrees) of the goto a mount accepted
// when the scope-control form opens to follow it, for the form to show beside
// the position; pending until the form's follow loop has taken it.
struct GotoTargetRecord {
  double ra = 0;
  double dec = 0;
  bool pending = false;
  // Said under the target while the program shows a time other than the
  // clock's (set by hand): the goto is to the place now. Empty otherwise.
  char note[48] = "";
};

// "Its place now, not at 12/15/26 02:00" with the program's date and time
// while it does not follow the device clock and shows another minute than
// it; empty otherwise.
void GotoMomentNote(char* out, size_t outSize);
extern GotoTargetRecord LastGotoTarget;

int ScopeConnect();
int ScopeDisconnect();
// The frame of the selected drive's places (DriveFamily::readingFrame);
// kFrameOfDate without a drive.
uint8_t ScopeReadingFrame();
// A reading with its own connection; nonzero when a position was read.
int ScopeGetRaDec(double* ra, double* dec);
// A reading on the open link (timers, loops); 1 when the protocol read 1.
// As ScopePollPosition, with 0 for a poll that was not made.
int ScopeGetPosition(double* ra, double* dec);
// The polls of loops and timers: on the open link, connecting only when it
// is down; a poll raises no box itself. 1 read; 0 failed (kept to be said by
// ReportScopePollFailure); -1 not polled: another poll or the box of a
// failed one is under way, or a failure was said and the user has not acted
// since. A place outside the sky is a failed reading.
int ScopePollPosition(double* ra, double* dec);
// After a failed poll: true when the loop or timer should say so and stop
// (the link is gone, or kScopePollTries polls in a row failed).
inline constexpr int kScopePollTries = 3;
bool ScopePollGivesUp();
// Says the failed poll once, naming the port and the reason, closes the link
// and stops the polls until the user acts; nothing when no failure waits.
void ReportScopePollFailure();
// The user acted (a key, Stop, a rate, an opening, a connect): polls start again.
void ResumeScopePolling();
int ScopePollingStopped();
// The place a reading gives is in the sky: RA in [0, 24) h, Dec in [-90, 90]°.
bool ScopePlaceInSky(double ra, double dec);
// mode: -1 the place is already apparent (solar-system bodies), else a
// CorrectionMode 0 to 3 for a J2000 catalogue place.
void ScopeGoto(double ra, double dec, int mode);
// Synchronises an LX200 (on the open link) to the place ScopeGoto would send
// for the same arguments: the same moment, reduction and alignment; 1 when
// sent.
int ScopeSync(double ra, double dec, int mode);
void ScopeSetSlewRate(int rate);
// A held key's move and its stop: 1 when the mount took the command. What
// the driver says of a failure is held back and kept as a failed poll, for
// ReportScopePollFailure to say once.
int ScopeStartMove(int direction);
int ScopeStopMove(int direction);
void ScopeStopAll();
// The stop of a form or program that closes: the stop is written on an open
// link without waiting for a reply, nothing is said and no port is opened.
void ScopeStopWithoutWaiting();
// Connects first when asked (0 when that fails), then opens form 2400.
int OpenScopeControl(int connect);
// The encoder boxes' goto: stores the push-to target and opens the
// scope-control form connected.
int EncoderGoto(double ra, double dec);
