// Template of the picture viewer (form 1940): a full-screen dialog without
// title or controls; the picture covers it.
#pragma once

#include "platform/dialog.h"

const plat::DialogTemplate& PictureViewerTemplate();
void RegisterPictureViewerTemplate();
