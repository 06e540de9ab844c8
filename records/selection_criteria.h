// The criteria of tonight's list. Every writer of the program's observing date
// copies it into the date fields, so lists are built for that date.
#pragma once

#include <cstdint>

struct SelectionCriteriaRecord {
  int16_t VisibilityRow;     // 0 none, 1 Very Easy .. 4 Very Difficult
  int16_t EyepieceNumber;    // 0 none, n = eyepiece record n - 1
  int16_t EyepieceFocal;     // mm, truncated; 0 when none
  float EyepieceValue;       // second value of the chosen eyepiece
  int16_t MagnitudeRow;      // 0 none, 1 eyes, 2 scope, 3..8 <4 .. <14
  int16_t TypeIndex;         // ObjectTypeTable row, 0 none
  int16_t ClassCode;         // class byte, 0 none
  int16_t ConstellationRow;  // 0 none, k = constellation index k - 1
  int16_t ElevationRow;      // 0 none, 1 visible, 2..9 >15..>50 deg, 10 not visible
  int16_t Year, Month, Day, Hour, Minute;  // local civil time
  int16_t CatalogCode;       // CatalogCodeTable code, 0 none
  float ScopeLimit;          // telescope limiting magnitude
  float EyeLimit;            // naked-eye limiting magnitude, at most 7.0
  float SkyBrightness[2];    // left by SkyBrightness beside the limit
};

extern SelectionCriteriaRecord SelectionCriteria;
