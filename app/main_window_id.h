// The program's main window: made by the start (InitInstance), 0 before it
// and after it is destroyed. Kept apart from app.h so that the forms the
// start opens can address it without including the start.
#pragma once

#include "platform/messages.h"

extern plat::WindowId MainWindow;
