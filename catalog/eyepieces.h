// The user's eyepieces: the optional file orvinelle_eyepiece.ppc, opened at
// its first use and read from the open file until the catalogue files are
// closed or opened again (CloseEyepieces).
#pragma once

#include <cstdint>

// Results: 1 = success, 0 = failure.

inline constexpr char kEyepieceFile[] = "orvinelle_eyepiece.ppc";
// 72 bytes: 28 unread, first label char[4], second label char[32], focal
// length in mm (f32), apparent field in degrees (f32).
inline constexpr int kEyepieceRecordSize = 72;

// Records in the file; 0 when it is missing or its records are too small.
int32_t EyepieceCount();
// Writes "None" into name (when size is at least 1), then reads record index
// (taken as 16 bits): its name "first-second" cut to size - 1 characters,
// focal length (mm) and apparent field (degrees). A missing file, a failed
// read, or a focal length (up to 10000 mm) or field (up to 360°) that is not
// a positive finite number in range, gives 0 with name "None" and the outputs
// untouched.
int GetEyepiece(int32_t index, float* apparentField, float* focalLength, char* name, int32_t size);
void CloseEyepieces();
