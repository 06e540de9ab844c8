// The observer log's current record.
#pragma once

// Frees the record; safe when none is held. Nothing holds one yet.
void FreeObsLogRecord();

#include <cstddef>
#include <cstdint>

// One observing note, 456 bytes, stored byte for byte (little-endian) as the
// whole content of its ".log" file. Texts are 8-bit and zero-terminated
// within their fields.
struct ObsLogRecord {
  uint32_t CheckWord;  // kObsLogCheckWord
  int32_t ListIndex;   // low 16 bits: index in the log-name list
  char Name[20];
  int32_t Year, Month, Day, Hour, Minute;  // local time of the observation
  float Ra;                   // hours
  float Dec;                  // degrees
  int32_t MoonPercent;        // illuminated fraction, 0..100
  int32_t SunAltitude;        // whole degrees
  int32_t VisualLimit10;      // limiting magnitude x 10
  int32_t Type;               // ObjectTypeTable index
  int32_t Magnitude;          // whole magnitudes
  int32_t Reserved76;
  int32_t Transparency;       // 0 Excellent, 1 Good, 2 Poor
  int32_t Seeing;             // same rows
  char Scope[20];
  char Location[30];
  char Filter[15];
  char Comments[288];
  uint8_t Reserved441[3];
  int32_t Eyepiece;           // 0 none, else the eyepiece number
  int32_t Difficulty;         // 0 Evident, 1 Easy, 2 Difficult
  int32_t Brightness;         // 0 Bright, 1 Faint
};
inline constexpr uint32_t kObsLogCheckWord = 123456789;
static_assert(sizeof(ObsLogRecord) == 456);
static_assert(offsetof(ObsLogRecord, Ra) == 48 && offsetof(ObsLogRecord, Transparency) == 80);
static_assert(offsetof(ObsLogRecord, Scope) == 88 && offsetof(ObsLogRecord, Comments) == 153);
static_assert(offsetof(ObsLogRecord, Eyepiece) == 444 && offsetof(ObsLogRecord, Brightness) == 452);
