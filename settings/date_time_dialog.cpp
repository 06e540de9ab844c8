/*
 * Returns 1 with all six values unchanged; a macro supplies the form procedure.
 */
#include "settings/date_time_dialog.h"

#include "shell/plain_form.h"

int SelectDateTime(int*, int*, int*, int*, int*, int*) { return 1; }

ORV_PLAIN_FORM(DateTimeFormProc, 5200, "DateTime")
