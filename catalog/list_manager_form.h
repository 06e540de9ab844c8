// The list manager form 1050: saved object lists (mode 0) and user
// catalogues (mode 1).
#pragma once

#include <cstdint>

#include "platform/messages.h"

// 0 lists, 1 user catalogues; kept between visits. Callers set it, then open
// form 1050.
extern int32_t ListManagerMode;
void SetListManagerMode(int mode);
