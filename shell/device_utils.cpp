/*
 * Serves the forms the site's local time, a wait cursor flag and key state, taking time and keys
 * from the platform layer.
 */
#include "shell/device_utils.h"

#include "platform/core/clock.h"
#include "platform/system.h"
#include "records/preferences.h"

namespace {
bool waitCursor = false;
}

void GetLocalDateTime(int* year, int* month, int* day, int* hour, int* minute, int* second) {
  const plat::DateTime t = plat::GetClock().SiteTime(ObserverSite.GmtOffset);
  *year = t.year;
  *month = t.month;
  *day = t.day;
  *hour = t.hour;
  *minute = t.minute;
  *second = t.second;
}

void ShowWaitCursor(int flag) {
  if (flag) waitCursor = true;
}

// Calls are not counted: one hide clears the flag however many shows came before.
void HideWaitCursor(int) { waitCursor = false; }

int IsKeyDown(uint16_t virtualKey) { return plat::IsKeyDown(virtualKey) ? 0x8000 : 0; }

void ResetIdleTimer() {}
