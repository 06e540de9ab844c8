// Building tonight's list: the criteria test against one object record, the
// altitude test at the criteria time, the build over every candidate group,
// the removal of matching entries and the refresh of moving entries.
#pragma once

#include <cstdint>

#include "records/selection_criteria.h"

struct ObjectRecord;

// Values derived from the criteria, kept beside them.
extern float CriteriaSiderealTime;     // local sidereal time, hours
extern int32_t MinAltitudeSine;        // Q24 sine of the minimum altitude
extern int32_t CriteriaSinLatitude;    // Q24, copied from the site
extern int32_t CriteriaCosLatitude;

// Limit by magnitude row: rows 1 and 2 are the criteria's eye and telescope
// limits (filled by UpdateLimitingMagnitudes), 3..8 are 4, 6 ... 14.
extern float MagnitudeLimitTable[9];
// Visibility row v passes ratings between entry v and entry v - 1.
inline constexpr double VisibilityBoundTable[5] = {10.0, 2.0, 1.5, 1.0, 0.5};
// 1 when a rating lies in visibility row 1..4, both bounds included (a rating
// on a shared bound is in both rows); other rows pass everything.
int RatingInVisibilityRow(int row, double rating);
// Minimum altitude in degrees by elevation row; rows 1 and 10 take the
// horizon altitude of the settings (row 10 inverts the test).
int MinimumAltitudeForRow(int elevationRow);
// The Q24 sine of an altitude in degrees, truncated.
int32_t AltitudeSine(double degrees);

// The telescope's limiting magnitude for an aperture: whole centimetres,
// 5 log10 D + 7.5 to one decimal.
float TelescopeLimitingMagnitude(int apertureMm);

// 1 when the object passes every criterion. A magnitude of exactly 0 is
// turned into 99 in rec.
int ObjectPassesCriteria(const SelectionCriteriaRecord& c, ObjectRecord& rec);
// 1 when sin(altitude) at the sidereal time is at least minSine, in Q24
// fixed point with the criteria's latitude copies.
int IsAboveMinimumAltitude(float siderealHours, float raHours, float decDegrees, int32_t minSine);
// Removes the entries that pass the criteria; returns the count left.
int RemoveMatchingEntries();
// New place, magnitude and constellation of the bodies, comets and minor
// planets of the list for a local date and time, and the place of its
// bright stars carried there by their proper motion.
void UpdateMovingSelectionEntries(int year, int month, int day, int hour, int minute);

// The record a user-object line (a user catalogue's or a memo's) is listed
// as, and its list code and record index: the program's object, where
// ProgramObjectOfLine takes the line for it, as the program's own rows of
// that list hold it (a constellation's or shower's as the build makes them,
// any other as ProgramRecordOfLine reads it); any other line as it is, its
// own object under kListMemo.
int ListRecordOfLine(ObjectRecord* rec, int32_t* index);
// Whether an entry of that list code takes the record's name rather than
// the one the list code makes: a user's own line's, a constellation's
// genitive. An unnamed line takes the entry's own name (its prefix and
// number), the one every road gives it.
bool ListNameOfLine(int listCode, const char* name);
