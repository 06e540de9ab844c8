// The Info view of a solar eclipse, the summary under the eclipse list and
// the place fields of the Info view.
#pragma once

#include <cstddef>

#include "eclipse/eclipse_list.h"

void EclipseInfoView();
// An observer's time (hours of the eclipse's UT date) as the Info view shows
// it: the time of day in the RA format, with "MM/DD " before it when it falls
// on another UT day (then true) or when `dated`; "--:--:--" when absent.
bool EclipseContactText(char* out, size_t size, const EclipseRecord& r, double hours, bool dated = false);
// The summary of `row` under the list; for a lunar eclipse it writes the
// point under the Moon into latitude and longitude (degrees, positive west).
void DrawSolarEclipseInfo(const EclipseList* list, int row, double* latitude, double* longitude, int W, int H);
// Writes a place into the longitude and latitude fields (tenths of a minute).
void SetEclipseLocationFields(double longitude, double latitude);

// The summary's duration: "%02dm%02ds" below an hour, else "%02dh%02dm".
void SummaryDurationText(char* out, size_t size, int seconds);
// The longitude (positive west, in (-180, 180]) under the Moon at Greenwich
// hour angle `gha` degrees.
double SubLunarLongitude(double gha);
// Delta T (TT - UT, seconds) as the eclipse views head it: "(ET-UT=69.137s)",
// to the millisecond, with its sign.
void DeltaTText(char* out, size_t size, double deltaT);
// The Info view's altitude or azimuth: degrees and tenths ("12.3").
void DegreesAndTenths(char* out, size_t size, double degrees);
