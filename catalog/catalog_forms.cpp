/*
 * Defines the dialog procedures of two plain forms through a shared macro.
 */
#include "catalog/catalog_forms.h"

#include "shell/forms.h"
#include "shell/plain_form.h"

ORV_PLAIN_FORM(ListManagerFormProc, 1050, "ListManager")
ORV_PLAIN_FORM(SelectionCriteriaFormProc, 1700, "Choose Selection Criteria")
