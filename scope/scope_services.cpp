/*
 * Connects the sky chart's seam to the program's own drive and alignment functions. ResetScopeSeam
 * copies a freshly built table over ScopeSeam, replacing every entry at once. Small local
 * functions adapt the preference, the encoder test and the position read to the table's form.
 */
#include "scope/scope_services.h"

#include "records/preferences.h"
#include "scope/alignment.h"
#include "scope/dispatcher.h"
#include "scope/encoders.h"
#include "scope/lx200.h"
#include "scope/nstar_form.h"
#include "scope/scope_control_form.h"
#include "services/scope_seam.h"
#include "services/serial_port.h"

namespace {

int SelectedDrive() { return Preferences.ScopeDrive; }

// A position on the open link, with the frame the drive reads in.
int ReadPosition(ScopeReading* reading) {
  // The frame is filled in even when the read then fails; the return value tells whether ra and
  // dec count.
  reading->frame = ScopeReadingFrame();
  return ScopeGetPosition(&reading->ra, &reading->dec);
}
int EncoderDriveSelected() { return IsEncoderDrive(); }

ScopeSeamRecord ProgramServices() {
  // Entries are matched by position, so their order must follow ScopeSeamRecord's fields; swapping
  // two of the same type, such as north and south, would still compile.
  return {ScopeGoto,
          ScopeConnect,
          ScopeDisconnect,
          ReadPosition,
          ScopeGetRaDec,
          ScopeSync,
          ScopeSetSlewRate,
          SetScopeMoveByKey,
          ScopeMoveNorthWhileHeld,
          ScopeMoveSouthWhileHeld,
          ScopeMoveEastWhileHeld,
          ScopeMoveWestWhileHeld,
          SetScopeTarget,
          EncoderDriveSelected,
          IsAlignDone,
          EquatorialToTelescope,
          NStarAddChosenStar,
          ComputeNStarCorrection,
          ResetSerialState,
          SelectedDrive,
          OpenScopeControl,
          ReportScopePollFailure};
}

}  // namespace

void ResetScopeSeam() { ScopeSeam = ProgramServices(); }
