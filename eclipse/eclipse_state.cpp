/*
 * Holds the eclipse form's state for the run and answers questions about the selected eclipse,
 * whose remembered row is checked against the list's count on each lookup.
 */
#include "eclipse/eclipse_state.h"

#include "eclipse/eclipse_engine.h"
#include "shell/form_state.h"

EclipseFormStateRecord EclipseFormState;
EclipseList EclipseFormList;
bool EclipseFormListHeld = false;
EclipseCircumstances EclipseFormCircumstances;
BesselianFit EclipseFormFit;
plat::WindowId EclipseFormWindow = 0;
bool EclipseSelectedCentral = false;

const char EclipseTypeNames[5][10] = {"", "Penumbral", "Partial", "Annular", "Total"};

const char* EclipseTypeName(double type) {
  const int i = EclipseTruncToInt(type);
  return i >= 0 && i < 5 ? EclipseTypeNames[i] : "";
}

plat::WindowId EclipseFormDialog() { return EclipseFormWindow ? EclipseFormWindow : GetActiveForm(); }

const EclipseRecord* EclipseSelectedRecord() {
  const int row = EclipseFormState.rememberedRow;
  if (row < 0 || row >= EclipseFormList.count) return nullptr;
  return &EclipseFormList.records[row];
}

bool EclipseSelectedHasNoCentralLine() {
  const EclipseRecord* r = EclipseSelectedRecord();
  return r && r->kind != 0 && !EclipseSelectedCentral;
}

// The % operator keeps the sign of a negative sum, so 360 is added back: 10 turned by -30 gives
// -20, then 340.
int TurnGlobeAngle(int angle, int delta) {
  int a = (angle + delta) % 360;
  if (a < 0) a += 360;
  return a;
}
