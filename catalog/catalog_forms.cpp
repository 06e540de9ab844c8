#include "catalog/catalog_forms.h"

#include "shell/forms.h"
#include "shell/plain_form.h"

ORV_PLAIN_FORM(NightTripperFormProc, 1800, "NightTripper")
