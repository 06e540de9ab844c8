/*
 * Remembers which planet form 2460 shows and on which page, and passes the matching title to the
 * dialog procedure.
 */
#include "assistants/planet_forms.h"

#include "shell/plain_form.h"

namespace {
int planet = 0;
int page = 0;

// The early return keeps the current page; a change to Mars starts at page 1.
void SelectPlanet(int p) {
  if (p == planet) return;
  planet = p;
  page = p == 2 ? 1 : 0;
}

const char* PlanetTitle() {
  static const char* const titles[] = {"JupiterAssistant", "SaturnAssistant", "MarsAssistant"};
  return titles[planet];
}
}  // namespace

void SelectJupiterForm() { SelectPlanet(0); }
void SelectSaturnForm() { SelectPlanet(1); }
void SelectMarsForm() { SelectPlanet(2); }
int PlanetFormPlanet() { return planet; }
int PlanetFormPage() { return page; }

ORV_PLAIN_FORM(PlanetFormProc, 2460, PlanetTitle())
