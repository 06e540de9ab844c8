// Templates of the small modal dialogs that run over a form: the text entry
// of fields (135), the night-mode settings (1999) and the position input (2950).
#pragma once

#include "platform/dialog.h"

const plat::DialogTemplate& EditFieldDialogTemplate();
const plat::DialogTemplate& NightModeDialogTemplate();
const plat::DialogTemplate& PositionInputDialogTemplate();
// Registers the three templates by id (again after each start of the window system is harmless).
void RegisterModalDialogTemplates();
