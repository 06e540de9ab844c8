/*
 * Defines the shared buffers, which start null as unique pointers do.
 */
#include "shell/shared_buffers.h"

std::unique_ptr<int32_t[]> StarBuffer;
std::unique_ptr<int16_t[]> ObjectBuffer;
std::unique_ptr<uint8_t[]> AlignStarBuffer;
std::array<std::unique_ptr<char[]>, kEventTextSlots> objListNamePtr;
