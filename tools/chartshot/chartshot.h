// One sky chart drawn as the chart form would, without the form, onto a
// surface of the screen's size. A headless window system (plat::Harness of
// the same size and dpi) must be running.
#pragma once

#include <cmath>
#include <string>

struct OffscreenWindow;

struct ChartShotOptions {
  int mode = 2;  // 0 Sky Map, 1 Horizon View, 2 Whole Sky, 3 Visible Sky, 4 Equatorial Sky
  int zoom = 2;  // 0..12
  int width = 240, height = 320, dpi = 96;
  int year = 2024, month = 1, day = 15, hour = 21, minute = 0;  // the site's time
  float latitude = 48.1f, longitudeWest = 1.8f;  // the program's default site
  int gmtOffset = 0;                             // minutes
  int night = 0;                                 // night-mode level 0..3
  int background = 0;                            // 0 Black, 1 Dark Blue, 2 White
  int starFile = 4;                              // "Card Catalog" row (4: Hipparcos 110k)
  std::string folder;                            // holds data/
  std::string list;                              // "", "messier" or "planets"
  std::string target;                            // "M31", "C14", "HR2061", "HIP27989"
  double centreRa = NAN, centreDec = NAN;        // hours, degrees
  double azimuth = NAN, altitude = NAN;          // degrees; used when no RA/Dec is given
  std::string on, off;                           // comma-separated chart options
};

// Chart options by name for --on / --off: grid (off = "Hide Grid"),
// altazgrid, ecliptic, telrad, legend, ccd, eyepiece, names, lines, infobar,
// compass, drilldown, stars0 / stars1 / stars2 ("Stars" row, with --on).
bool SwitchChartOption(const std::string& name, int on);

// Sets the program up for the options and draws the chart. Returns the
// surface (the caller deletes it with DeleteOffscreen) or null with a reason.
OffscreenWindow* DrawChartShot(const ChartShotOptions& options, std::string* error);
