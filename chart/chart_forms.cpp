/*
 * Defines the sky chart's form procedure through the shared plain-form macro.
 */
#include "chart/chart_forms.h"

#include "shell/plain_form.h"

ORV_PLAIN_FORM(SkyChartFormProc, 1900, "SkyChart")
