/*
 * Defines the eclipse form's window procedure for form 2700 through ORV_PLAIN_FORM.
 */
#include "eclipse/eclipse_forms.h"

#include "shell/plain_form.h"

ORV_PLAIN_FORM(EclipseAssistantFormProc, 2700, "EclipseAssistant")
