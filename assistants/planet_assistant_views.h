// The planet assistant's views of the bodies for its date and time: the
// ecliptic strip, the Sun View from above the ecliptic, the Sky View, and the
// Position, Info and Rise&Set tables. Each draws on the current draw target
// and sets GraphView.viewRect to what changes while the date steps.
#pragma once

#include <cstdint>

struct SelectionEntry;

// Pluto first, the Moon last (on top).
inline constexpr int EclipticDrawOrder[10] = {9, 8, 7, 6, 5, 4, 0, 2, 3, 1};

void PlanetEclipticView();
void PlanetSunView();
// Fills the markers and paths and draws them over the star field.
void PlanetSkyView();
// Draws the star field of the Sky View again with the entries as they are,
// at the view's centre and field: detail 0 while panning, 1 for the whole
// picture with the paths. The renderer's result (-1 without entries).
int DrawPlanetSkyField(int detail);
// Views 2 (Position), 4 (Info) and 5 (Rise&Set), by PlanetAssistant.view.
void PlanetInfoView();

// Pieces of the views, exposed for tests.
namespace planet_views {
// x of a right ascension on a strip W pixels wide: 24 h at the left edge,
// 0 h at the right.
int StripX(int width, double raHours);
// A Moon rise or set brought into 0..24 hours.
double WrapDayHours(double hours);
// Texts of the Info columns for body 0..9 (Sun, Moon, planets): "-" where
// the quantity means nothing for the body.
void DiameterText(char* out, int size, int body, double arcminutes);
void DistanceText(char* out, int size, int body, double au);
void PhaseText(char* out, int size, int body, double illumination);
void ElongationText(char* out, int size, int body, double degrees);
// The Sky View's path group of a period row: first and last body.
void SkyPathGroup(int periodRow, int* first, int* last);
// The Sky View's entries for a local date and a period row: the start
// markers of Mercury to Neptune (entries 0..6) at 00:00 of the date, then
// ten points of each body of the row's group, one period apart, from entry
// 7 on. Returns the count the renderer draws (17 + 10 x (last - first)).
int FillSkyEntries(SelectionEntry* entries, int year, int month, int day, int periodRow);
// Frame longitude (from atan2(x, y), into 0..360) and altitude, degrees, of a
// Q24 vector of the horizon projection: the centre the star field takes.
void VectorToCentre(int32_t x, int32_t y, int32_t z, float* longitudeDeg, float* altitudeDeg);
}  // namespace planet_views
