#include "scope/alignment.h"

#include "compute/calendar.h"
#include "records/preferences.h"
#include "shell/device_utils.h"
#include "shell/messages.h"

void AskRestoreAlignment() {
  // No alignment is ever active yet: only a stored one can be offered.
  if (Preferences.SavedAlignJD <= 0) return;
  int year, month, day, hour, minute, second;
  GetLocalDateTime(&year, &month, &day, &hour, &minute, &second);
  const double now = DateTimeToJD(year, month, day, hour, minute, second, ObserverSite.GmtOffset);
  const double age = now - Preferences.SavedAlignJD;
  if (age < 0 || age >= 0.5) return;
  if (AskYesNo("Would you want to restore your last alignment?", "") != 0) Preferences.SavedAlignJD = 0;
}
