// The object information's services bound to the chart, the telescope, the
// assistants and the date form at the program's start.
#pragma once

#include "catalog/object_info_services.h"

// The sky view: a Whole Sky field for the program's date and time, centred
// on the entry and marking it, without the info bar and the compass; the
// chart settings it changes are restored. False while the default-star
// catalogue is not open.
bool DrawInfoStarField(const InfoStarFieldRequest& request);
void BindObjectInfoServices();
