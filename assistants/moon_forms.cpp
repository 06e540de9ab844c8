#include "assistants/moon_forms.h"

#include "shell/plain_form.h"

ORV_PLAIN_FORM(MoonAssistantFormProc, 6000, "MoonAssistant")
ORV_PLAIN_FORM(MoonMapFormProc, 6020, "MoonMap")
