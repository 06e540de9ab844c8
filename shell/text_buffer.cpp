/*
 * Defines the shared scratch buffer, zero-filled before any code runs.
 */
#include "shell/text_buffer.h"

char txtBuffer[kTxtBufferSize];
