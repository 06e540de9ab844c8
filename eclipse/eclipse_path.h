// The Path view of a solar eclipse (the central path on a small world map,
// with its table) and the path's curves on the Diagram view's globe.
#pragma once

#include <vector>

#include "eclipse/besselian.h"

struct FlatPathPoint {
  int longitude = 0;  // whole degrees, positive west (may run below -180)
  int x = 0;          // map column, 0..W-1
  int southPartial = 0, southCentral = 0, northPartial = 0;  // map rows
  bool joined = false;  // joined to the point before (not across the map's edge)
};

// The flat map's path: every 4 degrees of longitude from the start of the
// central line to its end, on a W x H plate carree map from 180 W. A path
// crossing 180 degrees continues past -180 (two pieces on the map); one whose
// greatest eclipse lies south of -60 degrees runs over all longitudes. Empty
// when the shadow axis never meets the Earth.
std::vector<FlatPathPoint> EclipseFlatPath(const BesselianFit& fit, double deltaT, double greatestLatitude, int W,
                                           int H);

// The column of a longitude (positive west) on a W-wide map, wrapped.
int FlatPathColumn(double longitude, int W);

void EclipsePathView();
void DrawEclipsePathMap(const BesselianFit& fit, int centreX, int centreY, int flag, double globeLongitude,
                        double roll, double globeTilt, double radius, double deltaT);
