// Template of the eclipse form 2700.
#pragma once

#include "platform/dialog.h"

const plat::DialogTemplate& EclipseFormTemplate();
void RegisterEclipseTemplates();
