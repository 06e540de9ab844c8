// Templates of the forms that carry controls of their own. A form without a
// template is a bare full-screen window.
#pragma once

#include "platform/dialog.h"

inline constexpr int kMainMenuFormTemplateId = 1950;

const plat::DialogTemplate& MainMenuFormTemplate();
// The template of a form, or null when the form has none.
const plat::DialogTemplate* FindFormTemplate(int formId);
