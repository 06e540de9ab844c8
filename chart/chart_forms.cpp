#include "chart/chart_forms.h"

#include "shell/plain_form.h"

ORV_PLAIN_FORM(CompassChartFormProc, 2830, "CompassChart")
