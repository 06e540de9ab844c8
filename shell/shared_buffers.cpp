#include "shell/shared_buffers.h"

std::unique_ptr<int32_t[]> StarBuffer;
std::unique_ptr<int16_t[]> ObjectBuffer;
std::array<std::unique_ptr<uint8_t[]>, 2> buttonList;
std::unique_ptr<uint8_t[]> buttonListSave;
std::unique_ptr<uint8_t[]> buttonListTypeSave;
std::array<std::unique_ptr<uint8_t[]>, 2> catalogList;
std::unique_ptr<uint8_t[]> AlignStarBuffer;
std::unique_ptr<char[]> dreyerLong;
std::array<std::unique_ptr<char[]>, kEventTextSlots> objListNamePtr;
