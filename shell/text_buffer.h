// The form layer's shared scratch buffer, in which texts are composed before
// they are shown, and the text conversions that write into it.
#pragma once

#include "compute/number_text.h"

extern char txtBuffer[kTxtBufferSize];
