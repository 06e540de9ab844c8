#include <array>

#include "assistants/moon_forms.h"
#include "assistants/planet_forms.h"
#include "catalog/catalog_forms.h"
#include "catalog/catalog_set.h"
#include "chart/chart_forms.h"
#include "eclipse/eclipse_forms.h"
#include "platform/core/info.h"
#include "scope/scope_forms.h"
#include "records/preferences.h"
#include "settings/date_time_dialog.h"
#include "settings/settings_forms.h"
#include "app/app.h"
#include "shell/forms.h"
#include "skyevents/skyevents_forms.h"

namespace {

using FormProc = intptr_t (*)(plat::WindowId, uint32_t, uintptr_t, intptr_t);

struct FormEntry {
  uint32_t id;
  FormProc proc;
};

constexpr std::array<FormEntry, 34> kForms{{
    {112, ObjectInfoFormProc},
    {1050, ListManagerFormProc},
    {1200, LocationFormProc},
    {1300, TwoStarFormProc},
    {1337, Preference6FormProc},
    {1400, Preference1FormProc},
    {1430, Preference2FormProc},
    {1450, Preference3FormProc},
    {1476, Preference5FormProc},
    {1550, CCDAssistantFormProc},
    {1600, LocationListFormProc},
    {1620, Preference4FormProc},
    {1700, SelectionCriteriaFormProc},
    {1800, NightTripperFormProc},
    {1900, SkyChartFormProc},
    {1940, ImageViewerFormProc},
    {1950, HomeFormProc},
    {2100, NStarFormProc},
    {2350, FinderAssistantFormProc},
    {2400, ScopeControlFormProc},
    {2410, TwilightFormProc},
    {2423, DayNightFormProc},
    {2450, PlanetAssistantFormProc},
    {2460, PlanetFormProc},
    {2470, PolarAssistantFormProc},
    {2550, OrbitAssistantFormProc},
    {2600, ObserverLogFormProc},
    {2700, EclipseAssistantFormProc},
    {2800, SatellitesAssistantFormProc},
    {2830, CompassChartFormProc},
    {5200, DateTimeFormProc},
    {5300, CameraControlFormProc},
    {6000, MoonAssistantFormProc},
    {6020, MoonMapFormProc},
}};

constexpr uint32_t kScopeControlForm = 2400;

}  // namespace

plat::WindowId OpenForm(uint32_t formId) {
  formId &= 0xFFFF;
  EnsureCatalogsOpen(1);
  for (const FormEntry& form : kForms) {
    if (form.id != formId) continue;
    if (formId == kScopeControlForm && Preferences.ScopeDrive == 0) {
      ShowInfo("No Scope Drive Selected", "");
      return 0;
    }
    return CreateFormDialog(static_cast<int>(formId), form.proc);
  }
  ShowInfo("Unkown form call", "");
  return 0;
}
