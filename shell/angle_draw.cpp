/*
 * Formats an angle into the shared txtBuffer and draws it from there, overwriting the buffer's
 * earlier text.
 */
#include "shell/angle_draw.h"

#include <cstring>

#include "compute/angle_format.h"
#include "shell/fonts.h"
#include "shell/text_buffer.h"

void DrawAngleWithHemisphere(double angle, char posLetter, char negLetter, int x, int y) {
  AngleWithHemisphereToStr(txtBuffer, angle, posLetter, negLetter);
  DrawTextAt(txtBuffer, static_cast<int>(std::strlen(txtBuffer)), x, y);
}
