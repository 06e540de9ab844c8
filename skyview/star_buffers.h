// The two buffers of what the star layers drew on the chart: star-file stars
// and index objects with their pixels, which the taps and hit tests search.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "catalog/catalog_set.h"  // kStarBufferEnd
#include "shell/shared_buffers.h"

inline constexpr int kStarBufferSize = 1500;
inline constexpr int kObjectBufferSize = 300;
inline constexpr int16_t kObjectBufferEnd = 30000;  // record word of the end mark

// The entries of the shared StarBuffer and ObjectBuffer (shell/shared_buffers.h,
// made at start with room for the end mark after the last entry). The layers
// write them, the taps read them through these.
struct StarBufferEntry {
  int32_t index;  // block x stars per block + slot
  int16_t x, y;
};
struct ObjectBufferEntry {
  int16_t record, type;
  int32_t ra, dec;  // FixAngle
  int16_t x, y;
};
StarBufferEntry GetStarBufferEntry(int i);
ObjectBufferEntry GetObjectBufferEntry(int i);
void MarkStarBufferEmpty();
void MarkObjectBufferEmpty();
// Entries before the end mark; 0 without a buffer.
int StarBufferCount();
int ObjectBufferCount();

// Entries are packed into the shared buffers as the taps read them: a star
// is two words (index, then x and y as 16-bit halves), an object eight shorts.
inline void PutStar(int i, int32_t index, int x, int y) {
  if (!StarBuffer || i < 0 || i > kStarBufferSize) return;
  const int16_t xy[2] = {static_cast<int16_t>(x), static_cast<int16_t>(y)};
  StarBuffer[static_cast<size_t>(2 * i)] = index;
  std::memcpy(&StarBuffer[static_cast<size_t>(2 * i + 1)], xy, sizeof xy);
}

inline void PutObject(int i, const ObjectBufferEntry& e) {
  if (!ObjectBuffer || i < 0 || i > kObjectBufferSize) return;
  int16_t* p = &ObjectBuffer[static_cast<size_t>(8 * i)];
  p[0] = e.record;
  p[1] = e.type;
  std::memcpy(p + 2, &e.ra, 4);
  std::memcpy(p + 4, &e.dec, 4);
  p[6] = e.x;
  p[7] = e.y;
}
