/*
 * Has empty drawing bodies that leave the surface untouched, and a nominal field of 0 for every
 * zoom.
 */
#include "chart/star_field_labels.h"

int NominalFovTenths(int) { return 0; }
void DrawFovLabel(int, int, int) {}
void DrawAltAzIndicator(int, int, FixAngle, FixAngle) {}
void DrawStarFieldInfo(const Rect&, const SelectionEntry*, FixAngle, FixAngle, FixAngle, FixAngle) {}
void DrawListObjectPicture(OffscreenWindow*, int, int, int, int) {}
