#include "skyevents/skyevents_forms.h"

#include "shell/plain_form.h"

ORV_PLAIN_FORM(TwilightFormProc, 2410, "Twilight")
ORV_PLAIN_FORM(DayNightFormProc, 2423, "Day&&Night")
ORV_PLAIN_FORM(OrbitAssistantFormProc, 2550, "OrbitAssistant")
