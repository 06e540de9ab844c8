#include "scope/scope_services.h"

#include "compute/calendar.h"
#include "records/preferences.h"
#include "shell/device_utils.h"
#include "shell/forms.h"
#include "shell/messages.h"
#include "shell/plain_form.h"

namespace {
int persistent = 0;
bool scopeFormOpen = false;
}  // namespace

void SetPersistentConnection(int on) { persistent = on ? 1 : 0; }
int PersistentConnection() { return persistent; }
void CloseSerialPort() {}

int OpenScopeControl(int) {
  scopeFormOpen = true;
  GotoForm(2400);
  return 1;
}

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

ORV_PLAIN_FORM(TwoStarFormProc, 1300, "2-StarAligment")
ORV_PLAIN_FORM(CCDAssistantFormProc, 1550, "CCD Assistant")
ORV_PLAIN_FORM(NStarFormProc, 2100, "   N-Star   ")
ORV_PLAIN_FORM(ScopeControlFormProc, 2400, "ScopeControl")
ORV_PLAIN_FORM(PolarAssistantFormProc, 2470, "PolarAssistant")
ORV_PLAIN_FORM(CameraControlFormProc, 5300, "CameraControl")
