// Drawing of an angle with its hemisphere letter: the one drawing call of the
// angle formats, kept apart so that the formats themselves stay pure.
#pragma once

// Draws |angle| (degrees) as degrees, minutes and tenths of a minute followed
// by posLetter (angle >= 0) or negLetter, at (x, y) with DrawTextAt:
// -33.5 with 'N', 'S' draws "33°30.0S", whatever the Dec format setting.
void DrawAngleWithHemisphere(double angle, char posLetter, char negLetter, int x, int y);
