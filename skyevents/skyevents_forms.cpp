/*
 * Defines the procedure of form 2550 through the plain-form macro.
 */
#include "skyevents/skyevents_forms.h"

#include "shell/plain_form.h"

ORV_PLAIN_FORM(OrbitAssistantFormProc, 2550, "OrbitAssistant")
