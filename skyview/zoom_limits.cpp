/*
 * Turns the row chosen for a zoom level into its text, and that text into a magnitude limit.
 */
#include "skyview/zoom_limits.h"

#include <cstdlib>
#include <cstring>

#include "records/preferences.h"
#include "records/selection_criteria.h"

namespace {
// A row outside the table moves to its nearest end, so a stray preference can't index past it.
float RowLimit(RowTexts rows, int row) {
  if (rows.empty()) return 100.0f;
  if (row < 0) row = 0;
  if (row >= static_cast<int>(rows.size())) row = static_cast<int>(rows.size()) - 1;
  return ZoomRowLimit(rows[static_cast<size_t>(row)]);
}
}  // namespace

float ZoomRowLimit(const char* rowText) {
  if (!rowText) return 100.0f;
  if (rowText[0] == '<') return std::strtof(rowText + 1, nullptr);
  if (std::strcmp(rowText, "Scope") == 0) return SelectionCriteria.ScopeLimit;
  if (std::strcmp(rowText, "Eyes") == 0) return SelectionCriteria.EyeLimit;
  return 100.0f;  // "All"
}

void GetZoomMagLimits(int zoom, float* starLimit, float* objectLimit) {
  float stars = 13.0f, objects = 100.0f;
  if (zoom >= 0) {
    if (zoom > 9) zoom = 9;
    // Star rows begin at zoom 5: zoom 7 uses index 2, and a zoom of 12, clamped to 9, uses 4.
    stars = zoom < 5 ? 5.0f : RowLimit(kZoomStarRows[static_cast<size_t>(zoom - 5)], Preferences.StarLimit[zoom - 5]);
    objects = RowLimit(kZoomObjectRows[static_cast<size_t>(zoom)], Preferences.ObjectLimit[zoom]);
  }
  if (starLimit) *starLimit = stars;
  if (objectLimit) *objectLimit = objects;
}
