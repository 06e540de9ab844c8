/*
 * Provides the do-nothing telescope table, the live table that callers go through, and the
 * conversion of a mount's reading to J2000.
 */
#include "services/scope_seam.h"

#include "catalog/object_place.h"
#include "catalog/selection_list.h"
#include "compute/calendar.h"
#include "records/preferences.h"
#include "shell/device_utils.h"

// Each entry is set, so callers need no null check; a field added to the record needs one here
// too, or it stays null. The position entries return 0 and leave their outputs unwritten.
constexpr ScopeSeamRecord NoTelescope{
    .ScopeGoto = [](double, double, int) {},
    .ScopeConnect = [] { return 0; },
    .ScopeDisconnect = [] { return 0; },
    .ScopeGetPosition = [](ScopeReading*) { return 0; },
    .ScopeGetRaDec = [](double*, double*) { return 0; },
    .ScopeSync = [](double, double, int) { return 0; },
    .ScopeSetSlewRate = [](int) {},
    .SetScopeMoveByKey = [] {},
    .ScopeMoveNorthWhileHeld = [](ScopeMoveView) {},
    .ScopeMoveSouthWhileHeld = [](ScopeMoveView) {},
    .ScopeMoveEastWhileHeld = [](ScopeMoveView) {},
    .ScopeMoveWestWhileHeld = [](ScopeMoveView) {},
    .SetScopeTarget = [](double, double) {},
    .IsEncoderDrive = [] { return 0; },
    .IsAlignDone = [] { return 0; },
    .EquatorialToTelescope = [](AlignStarRecord*) { return 0; },
    .NStarAddChosenStar = [](AlignStarRecord*, double, double) { return 0; },
    .ComputeNStarCorrection = [](int) { return 0; },
    .ResetSerialState = [] {},
    .ScopeDriveId = [] { return 0; },
    .OpenScopeControl = [](int) { return 0; },
    .ReportScopePollFailure = [] {},
};

// Starts as a copy, so replacing entries here leaves NoTelescope intact.
ScopeSeamRecord ScopeSeam = NoTelescope;

void ScopeReadingJ2000(const ScopeReading& reading, double* ra2000, double* dec2000) {
  *ra2000 = reading.ra;
  *dec2000 = reading.dec;
  // Readings in another frame keep the values copied above.
  if (reading.frame != kFrameOfDate) return;
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
  GetLocalDateTime(&year, &month, &day, &hour, &minute, &second);
  // The clock gives local time, so the site's GMT offset is needed to reach UT.
  const double jdUT = DateTimeToJD(year, month, day, hour, minute, second, ObserverSite.GmtOffset);
  J2000OfGotoPlace(reading.ra, reading.dec, jdUT, ra2000, dec2000);
}
