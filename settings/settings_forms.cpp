#include "settings/settings_forms.h"

#include "shell/plain_form.h"

ORV_PLAIN_FORM(LocationFormProc, 1200, "Location")
ORV_PLAIN_FORM(Preference6FormProc, 1337, "Preference 6/6")
ORV_PLAIN_FORM(Preference1FormProc, 1400, "Preference 1/6")
ORV_PLAIN_FORM(Preference2FormProc, 1430, "Preference 2/6")
ORV_PLAIN_FORM(Preference3FormProc, 1450, "Preference 3/6")
ORV_PLAIN_FORM(Preference5FormProc, 1476, "Preference 5/6")
ORV_PLAIN_FORM(LocationListFormProc, 1600, "LocationList")
ORV_PLAIN_FORM(Preference4FormProc, 1620, "Preference 4/6")
