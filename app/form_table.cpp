/*
 * Turns a form id into an open form window. A constant table pairs ids with the procedures that
 * run the forms, and OpenForm searches it from the top, handing the matching procedure to
 * CreateFormDialog. Catalogs are opened before the search, and a refused or unknown id gives 0
 * instead of a window.
 */
#include <array>

#include "assistants/moon_forms.h"
#include "assistants/planet_forms.h"
#include "catalog/catalog_forms.h"
#include "catalog/catalog_set.h"
#include "chart/chart_forms.h"
#include "eclipse/eclipse_form.h"
#include "platform/core/info.h"
#include "scope/scope_forms.h"
#include "records/preferences.h"
#include "services/datetime_form.h"
#include "settings/settings_forms.h"
#include "resources/ids.h"
#include "app/app.h"
#include "shell/forms.h"
#include "shell/program_slips.h"
#include "skyevents/satellites_form.h"
#include "skyevents/skyevents_forms.h"

namespace {

using FormProc = intptr_t (*)(plat::WindowId, uint32_t, uintptr_t, intptr_t);

struct FormEntry {
  uint32_t id;
  FormProc proc;
};

// The size must equal the number of rows: an extra row does not compile, while a missing one
// leaves a zeroed entry, so id 0 would match with a null procedure.
constexpr std::array<FormEntry, 34> kForms{{
    {kFormObjectInfo, ObjectInfoFormProc},
    {kFormListManager, ListManagerFormProc},
    {kFormLocation, LocationFormProc},
    {kFormTwoStar, TwoStarFormProc},
    {kFormPreference6, Preference6FormProc},
    {kFormPreference1, Preference1FormProc},
    {kFormPreference2, Preference2FormProc},
    {kFormPreference3, Preference3FormProc},
    {kFormPreference5, Preference5FormProc},
    {kFormCcdAssistant, CCDAssistantFormProc},
    {kFormLocationList, LocationListFormProc},
    {kFormPreference4, Preference4FormProc},
    {kFormSelectionCriteria, SelectionCriteriaFormProc},
    {kFormNightTripper, NightTripperFormProc},
    {kFormSkyChart, SkyChartFormProc},
    {kFormImageViewer, ImageViewerFormProc},
    {kFormMainMenu, HomeFormProc},
    {kFormNStar, NStarFormProc},
    {kFormFinder, FinderAssistantFormProc},
    {kFormScopeControl, ScopeControlFormProc},
    {kFormTwilight, TwilightFormProc},
    {kFormDayNight, DayNightFormProc},
    {kFormPlanetAssistant, PlanetAssistantFormProc},
    {kFormPlanet, PlanetFormProc},
    {kFormPolarAssistant, PolarAssistantFormProc},
    {kFormOrbitAssistant, OrbitAssistantFormProc},
    {kFormObserverLog, ObserverLogFormProc},
    {kFormEclipseAssistant, EclipseAssistantFormProc},
    {kFormSatellitesAssistant, SatellitesAssistantFormProc},
    {kFormCompassChart, CompassChartFormProc},
    {kFormDateTime, DateTimeFormProc},
    {kFormCameraControl, CameraControlFormProc},
    {kFormMoonAssistant, MoonAssistantFormProc},
    {kFormMoonMap, MoonMapFormProc},
}};

}  // namespace

plat::WindowId OpenForm(uint32_t formId) {
  // Only the low 16 bits select a form, so 0x10005 looks up 5; a table id above 0xFFFF could never
  // match.
  formId &= 0xFFFF;
  EnsureCatalogsOpen(1);
  for (const FormEntry& form : kForms) {
    if (form.id != formId) continue;
    // Checked before any window is made, so the caller gets 0 as for an unknown id, but the user
    // is told why.
    if (formId == kFormScopeControl && Preferences.ScopeDrive == 0) {
      ShowInfo("No Scope Drive Selected", "");
      return 0;
    }
    return CreateFormDialog(static_cast<int>(formId), form.proc);
  }
  // Reached only when no row matched, since a matching row returns from inside the loop.
  ReportProgramSlip("no form of the id", static_cast<int>(formId));
  return 0;
}
