// Buffers that several subsystems share, made by the application start and
// released at exit. A buffer that could not be made stays null; code that
// uses one checks it first.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

// The chart's star and object buffers: 1500 entries of 8 bytes and 300 of 16
// bytes, each with one entry more for the end mark (first word 20000000,
// first short 30000).
inline constexpr int kStarBufferWords = (1500 + 1) * 2;
inline constexpr int kObjectBufferShorts = (300 + 1) * 8;
inline constexpr int kAlignStarRecordBytes = 128;
inline constexpr int kAlignStarCount = 20;
inline constexpr int kEventTextSlots = 100;

extern std::unique_ptr<int32_t[]> StarBuffer;
extern std::unique_ptr<int16_t[]> ObjectBuffer;
extern std::unique_ptr<uint8_t[]> AlignStarBuffer;  // 20 records of 128 bytes
// Event texts of the planet assistant; its own release empties its slots.
extern std::array<std::unique_ptr<char[]>, kEventTextSlots> objListNamePtr;
