// Templates of the six preference pages and the date and time form.
#pragma once

#include "platform/dialog.h"

// Null for an id that is not one of them.
const plat::DialogTemplate* SettingsFormTemplate(int formId);
void RegisterSettingsTemplates();
