/*
 * Defines two dialog procedures by macro, each from its number and title.
 */
#include "scope/scope_forms.h"

#include "shell/plain_form.h"

ORV_PLAIN_FORM(TwoStarFormProc, 1300, "2-StarAligment")
ORV_PLAIN_FORM(NStarFormProc, 2100, "   N-Star   ")
