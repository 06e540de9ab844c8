// Globes in 16-bit fixed point: an equirectangular map picture wrapped onto a
// turned and tilted disc, points projected onto the globe last drawn, the
// pick of a Mars region on it, and the wire-frame orientation diagram.
//
// Conventions:
//  1. Q11: 1.0 = 2048; angles in Q11 radians, 2pi = 12868. A product of two
//     Q11 values is shifted right by 11; a row times a vector is the sum of
//     three such products cut to 16 bits.
//  2. A surface point at longitude lambda, latitude phi is
//     p = (sin lambda cos phi, cos lambda cos phi, -sin phi);
//     depth = D.p (> 0 on the far side), screen u = X.p, v = Y.p.
//  3. The globe's rotation: first the central longitude, then the tilt about
//     the screen's horizontal axis (positive tilt brings the north pole
//     nearer), then the position angle P in the screen plane: the north pole
//     lies at P from the top, counted towards the left (north through east on
//     a north-up view). The near pole thus depends on the tilt alone.
//  4. Map pictures come in pairs: bitmap id holds longitudes -180..0 and
//     id + 1 holds 0..+180, left to right; the bottom row is latitude -90.
#pragma once

#include <cstdint>

#include "services/mars_features.h"

// The one record shared by the globe operations.
struct GlobeStateRecord {
  int16_t xScale, yScale;  // the radius, negated on a mirrored axis
  int16_t D1, D2, D3;      // depth row (Q11)
  int16_t X1, X2, X3;      // screen-x row
  int16_t Y1, Y2, Y3;      // screen-y row
  int16_t radius;          // of the last textured globe, pixels
  int16_t flipMode;        // 0 normal, 1 y mirrored, 2 both, 3 x mirrored
};
extern GlobeStateRecord GlobeState;

// Degrees to a Q11 angle: trunc(deg x kFixPerDegree) >> 13, after the
// degrees are cut to within a turn (a non-finite value gives 0).
int16_t DegToQ11(double degrees);
int16_t MulQ11(int32_t a, int32_t b);

// Rows and scales for the textured globe (graticule 0) or the orientation
// diagram (graticule 1, whose z and screen-y axes point the other way), from
// Q11 angles; radius and GlobeState.flipMode give the scales.
void SetGlobeRotation(int16_t centralLongitude, int16_t positionAngle, int16_t tilt, int radius, bool graticule);
// depth, u, v of the surface point at Q11 longitude and latitude.
void GlobeProject(int16_t lambda, int16_t phi, int16_t* depth, int16_t* u, int16_t* v);

// Draws the map pair (textureId, textureId + 1) as a globe centred on
// (centreX, centreY) of the draw target. secondId is not used. Angles in
// degrees. The radius is (8h/32 - 4) for a size flag, else (7h/32 - 4), for
// a map of height h, unless keyColor >= 0: then trunc(radius), and texels of
// the key's 16-bit value are left out. diskColor (0x00BBGGRR) shows where no
// texel lands. 1 drawn; 0 after "Can't alloc DrawMapOnSphere" (or, for a
// radius below 1, silently), nothing drawn.
int DrawMapOnSphere(int textureId, int secondId, int centreX, int centreY, int sizeFlag, float centralLongitude,
                    float positionAngle, float tilt, float radius, int keyColor, uint32_t diskColor);

// The screen point of (longitude, latitude) in degrees on the globe last
// drawn, longitudes counted against the map's sense (west positive for an
// east-right map): SpherePoint(central longitude, tilt) is the centre. 1 when
// on the near side (depth 0 included), else 0 with nothing written.
int SpherePoint(int* x, int* y, int centreX, int centreY, float longitude, float latitude);

// The first Planitia, Planum or Terra on the near side within 15 scaled pixels
// of the pen: its name drawn at its point, its record in *out; 1, else 0.
int PickGlobeFeature(MarsFeature* out, int centreX, int centreY, int penX, int penY);

// Wire-frame globe in the rectangle: the outline, parallels every 30 degrees
// from 15, six meridians; labels for style 1. size > 0 is the apparent
// diameter in arcminutes (radius 90 px per arcminute, three text lines);
// size <= 0 is minus the radius in pixels, without texts.
// diskScale enlarges the disc of a positive size (arcminutes) without
// changing the diameter the text gives: the screen's scale on dense screens.
void DrawPlanetOrientation(int x, int y, int w, int h, float rotation, float P, float De, float size, int style,
                           float diskScale = 1.0f);
