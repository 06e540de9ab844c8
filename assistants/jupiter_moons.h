// Jupiter's four large satellites for one instant as the program shows them
// (ephemeris/galilean_satellites.h: E5 as Meeus gives it, light time and
// Delta T taken into account), the picture frame of the rotating Jupiter,
// and the drawing of the satellites view.
#pragma once

#include <cstdint>

// 0 nothing; 1 in front and on the disc (transit); 2 as 1 with its shadow
// also on the disc; 3 the shadow on the disc without the satellite; 4 in
// Jupiter's shadow (eclipse); 5 behind the disc (occultation).
enum GalileanPhenomenonCode : int32_t {
  kPhenomenonNone = 0,
  kPhenomenonTransit = 1,
  kPhenomenonTransitShadow = 2,
  kPhenomenonShadow = 3,
  kPhenomenonEclipse = 4,
  kPhenomenonOccultation = 5,
};

struct GalileanPositions {
  // Radii of Jupiter, X toward the west, Y1 toward the north and stretched so
  // that the flattened disc is the unit circle; Z away from the Earth.
  double X[4] = {}, Y1[4] = {}, Z[4] = {};
  // From the satellite to its shadow on the disc, likewise (when shadow is set).
  double Sx[4] = {}, Sy[4] = {};
  int32_t code[4] = {};  // GalileanPhenomenonCode
  // i+1 in front of Jupiter, -(i+1) behind its picture, 0 not drawn
  // (eclipsed or occulted).
  int visibility[4] = {};
  int shadow[4] = {};  // i+1 when the satellite's shadow falls on the disc
};

// The satellites at a UT Julian date, with the program's Delta T for its date.
void GalileanPositionsAt(double jdUT, GalileanPositions* out);

double ReduceDegrees(double x);  // [0, 360)
double ReduceRadians(double x);  // [0, 2 pi)

// Frame 0..28 of the rotating Jupiter, `hours` after a Red Spot transit:
// 0..23 the half turn with the spot on the visible disc (11 at the transit),
// 23..28 the hidden half; flipX < 0 takes the mirrored strip's 28 - n.
int JupiterPictureFrame(double hours, int flipX);

// Working storage of the last DrawGalileanMoons.
extern int32_t GalileanVisibility[4];
extern int32_t GalileanShadowFlags[4];
struct OffscreenWindow;
// Bitmap 1897 as a 16-bit surface, mirrored to the orientation it was loaded
// for; null until the first drawing and after FreeMoonViewBuffers.
extern OffscreenWindow* JupiterPictureStrip;

// Draws the satellites view, `width` wide and trunc(86 * DisplayScaleY) high,
// at (0, top) of the draw target, for a local civil date and time.
void DrawGalileanMoons(int width, int top, int year, int month, int day, int hour, int minute, int flipX,
                       int flipY);
// Copies the disc of frame 0..28 (its 27 x 25 box about frame pixel (13, 12))
// to (x, y), so that the disc's centre lands on (x + 13, y + 12) in every
// orientation.
int DrawJupiterSprite(int frame, int x, int y, int flipX, int flipY);

// The satellites view's saved strip-cursor band (set by the Satellites page).
struct MoonViewSavedBand {
  OffscreenWindow* bits = nullptr;
  int x = 0, y = 0;
};
extern MoonViewSavedBand MoonViewCursorBand;
// Deletes the Jupiter strip and puts back the saved cursor band; called when
// the planet form closes or changes orientation, and at exit. Also frees the
// Moon assistant's feature index, terminator list and map picture.
void FreeMoonViewBuffers();
