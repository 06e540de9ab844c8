// Bitmaps and pictures. Bitmap resources are exact-colour PNG files
// resources/bitmaps/<id>.png (with <id>@2x.png, the same design at exactly
// twice the size, for larger scales); pictures are JPEG or PNG files in the
// program's folders. Both load into 16-bit surfaces, through the night filter
// when a night level is set, and draw on the draw target. A bitmap's file is
// read when it is first drawn, and only the design the drawing needs.
#pragma once

#include <cstdint>
#include <string>

#include "shell/draw_target.h"

// Where bitmap resources are looked up; empty: resources/bitmaps/ and
// bitmaps/ (the pictures the data step makes) beside the program, then the
// source tree, each that exists, an earlier folder's bitmap hiding a later
// one of the same number. Setting it forgets the bitmaps loaded so far.
void SetBitmapFolder(std::string folder);
// Folder that picture names are relative to; empty: the program's folder.
void SetPictureFolder(std::string folder);

// The object symbols of the chart (bitmap 4109 for a white chart, else 4110),
// three rows of 21 x 21 cells; null until loaded.
extern OffscreenWindow* ChartIconStrip;
extern int32_t chartIconRowOffset;  // 21 (middle row) at display scale 1, else 0
// The solar-system body icons: bitmap 3999 (18 x 18 cells) at scale 1, else
// 4111 (29 x 29); cells 0 Sun, 1 Moon, 2 Mercury .. 9 Pluto.
extern OffscreenWindow* BodyIconStrip;
extern int32_t bodyIconSize, bodyIconOffset;

// A surface holding the bitmap (night-filtered at a night level), or null when
// no such bitmap exists.
OffscreenWindow* LoadBitmapOffscreen(int id, int depth);
OffscreenWindow* LoadBitmapOffscreen16(int id);
// The bitmap in its own colours at every night level, for a drawing that
// works on the picture first and filters its result once.
OffscreenWindow* LoadBitmapOffscreenUnfiltered(int id);
// The bitmap's own size (its drawing size at scale 1); false when it does not
// exist. Reads only the design the screen's density draws.
[[nodiscard]] bool BitmapSize(int bitmapId, plat::Size* size);
// `name` is "file" or "folder\file" relative to the picture folder; a name
// reaching elsewhere (absolute, "..", more folders) is refused like a missing
// file: "Can't find" with the path, and null.
OffscreenWindow* LoadImageFileOffscreen(const char* name, int depth);
// Draws the picture shrunk to fit w x h (never enlarged), centred; 0 when it
// cannot be loaded.
int DrawImageFileFit(const char* name, int x, int y, int w, int h);
// The same for a picture already read.
void DrawOffscreenFit(const OffscreenWindow* picture, int x, int y, int w, int h);

// Drawn at the display scale; a missing bitmap draws nothing. Keys are colours
// of the bitmap as stored: at a night level they are filtered as its pixels are.
int DrawBitmap(int id, int x, int y);
int DrawBitmapTransparent(int id, int x, int y, uint32_t transparentColor);
int DrawBitmapZoomed(int id, int x, int y, uint32_t transparentColor, double zoom);
// At its own size and in its own colours, whatever the night level; returns 0.
int DrawBitmapTransparentUnscaled(int id, int x, int y, uint32_t transparentColor);

// A mirrored copy (left-right for flipX > 0, top-bottom for flipY > 0); the
// given surface is deleted. Null or an uncopyable surface is returned as given.
OffscreenWindow* MirrorOffscreen(OffscreenWindow* surface, int flipX, int flipY);
// Exchanges the red and blue fields of every pixel.
void SwapRedBlue16(OffscreenWindow* surface);

// style 2: the strip for a white chart.
int LoadChartIconStrip(int style);
// Cell `cell` of the chart strip centred at (x, y).
int DrawChartIcon(int cell, int x, int y);
// Cell `cell` of the body strip centred at (x, y).
int DrawIconStrip(int cell, int spare, int x, int y);
void FreeIconStrips();

// Column bounds of the lit part of rows 0 .. r-1 of a disc of radius r, from
// the left edge of its 2r-wide box: phase 0.5 spans the disc, 0.25 the right half.
void MoonPhaseRowBounds(double phase, int* left, int* right, int r);
// Draws picture id1 at width x height, taking the lit span of each row from
// id2; the output's top row is the bitmap's bottom line.
void DrawMoonPhaseImage(int id1, int id2, int width, int height, int x, int y, double phase);
