#include "catalog/catalog_forms.h"

#include "shell/forms.h"
#include "shell/plain_form.h"

namespace {
uint32_t finderCaller = 0;
}  // namespace

void OpenFinder(uint32_t callerFormId, int) {
  finderCaller = callerFormId;
  GotoForm(2350);
}

ORV_PLAIN_FORM(ObjectInfoFormProc, 112, "ObjectInfo")
ORV_PLAIN_FORM(ListManagerFormProc, 1050, "ListManager")
ORV_PLAIN_FORM(SelectionCriteriaFormProc, 1700, "Choose Selection Criteria")
ORV_PLAIN_FORM(NightTripperFormProc, 1800, "NightTripper")
ORV_PLAIN_FORM(ImageViewerFormProc, 1940, "Image")
ORV_PLAIN_FORM(FinderAssistantFormProc, 2350, "FinderAssistant")
ORV_PLAIN_FORM(ObserverLogFormProc, 2600, "ObserverLog")
