// The N-star list as a text file, "nstar_stars.txt" in the user folder: a
// first line "orvinelle-nstar 1", then one star a line, ';'-separated:
// catalogue number; catalogue code; name (at most 9 characters, no ';');
// Time (degrees of time); Ra; Dec; MHor; MElv (degrees); Lst (hours).
// Numbers use '.' decimals whatever the locale.
#pragma once

#include <string>
#include <string_view>

#include "scope/alignment.h"

inline constexpr char kNStarFileName[] = "nstar_stars.txt";
inline constexpr char kNStarFileHeader[] = "orvinelle-nstar 1";
inline constexpr int kNStarCapacity = 20;

// The whole file for the first n stars.
std::string FormatNStarFile(const AlignStarRecord* stars, int n);
// Checks the whole text before taking anything: the header, at most 20
// stars, every field present and every number finite and in range, and
// the last line ended (a file cut short is refused). On
// success out holds *count records (only the stored fields set, the others
// zero) and the result is 0; otherwise the number of the first bad line
// (1 for the header) and out is untouched.
int ParseNStarFile(std::string_view text, AlignStarRecord out[kNStarCapacity], int* count);
