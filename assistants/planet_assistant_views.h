// The planet assistant's views of the bodies for its date and time: the
// ecliptic strip, the Sun View from above the ecliptic, the Sky View, and the
// Position, Info and Rise&Set tables. Each draws on the current draw target
// and sets PlanetAssistant.viewRect to what changes while the date steps.
#pragma once

// Pluto first, the Moon last (on top).
inline constexpr int EclipticDrawOrder[10] = {9, 8, 7, 6, 5, 4, 0, 2, 3, 1};

void PlanetEclipticView();
void PlanetSunView();
void PlanetSkyView();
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
}  // namespace planet_views
