/*
 * Unpacks and counts the entries of the two shared drawing buffers. Both lists end at an end mark,
 * so writing the mark into entry 0 empties a list without clearing the rest.
 */
#include "skyview/star_buffers.h"

StarBufferEntry GetStarBufferEntry(int i) {
  StarBufferEntry e{kStarBufferEnd, 0, 0};
  // An index equal to the size is valid: it is the slot for the end mark after a full list. Other
  // bad indexes, or no buffer, read as the end mark.
  if (!StarBuffer || i < 0 || i > kStarBufferSize) return e;
  e.index = StarBuffer[static_cast<size_t>(2 * i)];
  int16_t xy[2];
  std::memcpy(xy, &StarBuffer[static_cast<size_t>(2 * i + 1)], sizeof xy);
  e.x = xy[0];
  e.y = xy[1];
  return e;
}

ObjectBufferEntry GetObjectBufferEntry(int i) {
  ObjectBufferEntry e{kObjectBufferEnd, 0, 0, 0, 0, 0};
  if (!ObjectBuffer || i < 0 || i > kObjectBufferSize) return e;
  const int16_t* p = &ObjectBuffer[static_cast<size_t>(8 * i)];
  e.record = p[0];
  e.type = p[1];
  std::memcpy(&e.ra, p + 2, 4);
  std::memcpy(&e.dec, p + 4, 4);
  e.x = p[6];
  e.y = p[7];
  return e;
}

void MarkStarBufferEmpty() { PutStar(0, kStarBufferEnd, 0, 0); }
void MarkObjectBufferEmpty() { PutObject(0, ObjectBufferEntry{kObjectBufferEnd, 0, 0, 0, 0, 0}); }

int StarBufferCount() {
  if (!StarBuffer) return 0;
  int n = 0;
  while (n < kStarBufferSize && GetStarBufferEntry(n).index != kStarBufferEnd) ++n;
  return n;
}
int ObjectBufferCount() {
  if (!ObjectBuffer) return 0;
  int n = 0;
  while (n < kObjectBufferSize && GetObjectBufferEntry(n).record != kObjectBufferEnd) ++n;
  return n;
}
