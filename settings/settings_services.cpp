#include "settings/settings_services.h"

#include "shell/plain_form.h"

// Room for the largest list the "Max Selected items" rows offer, and the
// planets and bright stars ahead of it.
int SelectDateTime(int*, int*, int*, int*, int*, int*) { return 1; }

ORV_PLAIN_FORM(LocationFormProc, 1200, "Location")
ORV_PLAIN_FORM(Preference6FormProc, 1337, "Preference 6/6")
ORV_PLAIN_FORM(Preference1FormProc, 1400, "Preference 1/6")
ORV_PLAIN_FORM(Preference2FormProc, 1430, "Preference 2/6")
ORV_PLAIN_FORM(Preference3FormProc, 1450, "Preference 3/6")
ORV_PLAIN_FORM(Preference5FormProc, 1476, "Preference 5/6")
ORV_PLAIN_FORM(LocationListFormProc, 1600, "LocationList")
ORV_PLAIN_FORM(Preference4FormProc, 1620, "Preference 4/6")
ORV_PLAIN_FORM(DateTimeFormProc, 5200, "DateTime")
