// The drawings of the Mars pages: the View page (orientation diagram,
// satellites box, globe and two lines of numbers), the satellites box on its
// own, the rotating-planet sprite, the scrolling surface map with the names of
// the large regions, and the picked feature's leader and information strip.
// Each draws on the current draw target inside the rectangle it is given; the
// form keeps the scroll offsets and the picked feature.
#pragma once

#include <cstdint>

#include "services/mars_features.h"
#include "shell/rect.h"

inline constexpr int kMarsMapBitmap = 6012;     // and 6013: 320 x 320 halves of the 640 x 320 map
inline constexpr int kMarsSpriteBitmap = 6014;  // 24 frames of 22 x 20
inline constexpr int kMarsSmallMapBitmap = 6040;
inline constexpr int kMarsPictureButton = 2408;

// The View page for a local date and time; colours[0] Phobos, [1] Deimos
// (0x00BBGGRR); flipMode as GlobeState's, for this drawing only. Returns 0.
int DrawMarsOverview(int x, int y, int w, int h, int year, int month, int day, int hour, int minute,
                     const uint32_t colours[2], int flipMode);

// Computes the moons' offsets and flags into the caller's arrays; draws the
// box only when drawFlag is not 0.
void DrawMarsSatellites(int year, int month, int day, int hour, int minute, int boxX, int boxY, int boxW, int boxH,
                        double xOffsets[2], double yOffsets[2], int32_t flags[2], int drawFlag,
                        const uint32_t colours[2], double xFactor, double yFactor);

// Frame angle / 15 of the sprite (angle in whole degrees, any value) at
// (x, y); 0 when the sprite bitmap is missing.
int DrawMarsRotationSprite(int x, int y, int angle);
void ReleaseMarsRotationSprite();
// The frame drawn for a central meridian in whole degrees.
int MarsSpriteFrame(int angle);

// The map pair (id, id + 1) repeated around the scroll, the scroll clamped so
// the rectangle stays covered; the clamped scroll is written back.
void DrawMarsMap(int bitmapId, const Rect* rect, int* scrollX, int* scrollY);

// Where a region's name goes on the scrolled map (top-left of its text).
struct MarsLabelPlace {
  int x, y;
};
MarsLabelPlace MarsLabelPosition(const MarsFeature& f, int textWidth, const Rect& rect, int scrollX, int scrollY);
// Planitia and Planum from 1000 km, Terra from 500 km; never point features.
bool MarsFeatureLabelled(const MarsFeature& f);
void DrawMarsFeatureLabels(const Rect* rect, int scrollX, int scrollY);

// The picked feature's point, leader line and name, and for a known type the
// information strip (with the picture button when its picture exists).
struct MarsInfoLayout {
  int px, py;            // the feature's point
  int lineX, lineY;      // far end of the leader line
  int textX, textY;      // top-left of " name"
  Rect strip;            // the information strip
};
MarsInfoLayout MarsFeatureInfoLayout(const MarsFeature& f, int textWidth, int scrollX, int scrollY, const Rect& rect);
void DrawMarsFeatureInfo(const MarsFeature* feature, int scrollX, int scrollY, const Rect* rect);

// Shows the feature's picture from the mars/ folder, 160 x 160; 0 for no record.
int ShowMarsFeatureImage(const MarsFeature* feature);
