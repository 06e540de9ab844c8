/*
 * Defines the LocationList form procedure, number 1600, through the plain-form macro.
 */
#include "settings/settings_forms.h"

#include "shell/plain_form.h"

ORV_PLAIN_FORM(LocationListFormProc, 1600, "LocationList")
