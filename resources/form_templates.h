// Templates of the forms that carry controls of their own. A form without a
// template is a bare full-screen dialog.
#pragma once

#include "platform/dialog.h"

inline constexpr int kMainMenuFormTemplateId = 1950;

const plat::DialogTemplate& MainMenuFormTemplate();
// Registers the form templates by id (again after each start of the window
// system is harmless).
void RegisterFormTemplates();
