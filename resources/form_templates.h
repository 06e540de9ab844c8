// Templates of the forms that carry controls of their own. A form without a
// template is a bare full-screen dialog.
#pragma once

#include "platform/dialog.h"

// The main menu form's (kFormMainMenu): its title tab and the board.
const plat::DialogTemplate& MainMenuFormTemplate();
// Registers the form templates by id (again after each start of the window
// system is harmless).
void RegisterFormTemplates();
