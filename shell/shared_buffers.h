// Buffers that several subsystems share, made by the application start and
// released at exit. A buffer that could not be made stays null; code that
// uses one checks it first.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

inline constexpr int kStarBufferWords = 12000 / 4;   // first word 20000000
inline constexpr int kObjectBufferShorts = 4800 / 2;  // first short 30000
inline constexpr int kButtonListBytes = 80;
inline constexpr int kCatalogList1Bytes = 272;
inline constexpr int kCatalogList2Bytes = 172;
inline constexpr int kAlignStarRecordBytes = 128;
inline constexpr int kAlignStarCount = 20;
inline constexpr int kDreyerLongBytes = 200;
inline constexpr int kEventTextSlots = 100;

extern std::unique_ptr<int32_t[]> StarBuffer;
extern std::unique_ptr<int16_t[]> ObjectBuffer;
extern std::array<std::unique_ptr<uint8_t[]>, 2> buttonList;  // reserved
extern std::unique_ptr<uint8_t[]> buttonListSave;
extern std::unique_ptr<uint8_t[]> buttonListTypeSave;
extern std::array<std::unique_ptr<uint8_t[]>, 2> catalogList;  // 272 and 172 bytes
extern std::unique_ptr<uint8_t[]> AlignStarBuffer;             // 20 records of 128 bytes
extern std::unique_ptr<char[]> dreyerLong;
// Event texts of the planet assistant; its own release empties its slots.
extern std::array<std::unique_ptr<char[]>, kEventTextSlots> objListNamePtr;
