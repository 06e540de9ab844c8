// Template and control ids of the comet and minor-planet form (2550).
#pragma once

#include "platform/dialog.h"

inline constexpr int kCtlOrbitTitle = 8020;
inline constexpr int kCtlOrbitPage = 2551;
inline constexpr int kCtlOrbitPageList = 2552;
inline constexpr int kCtlOrbitHelp = 2553;
inline constexpr int kCtlOrbitBack = 2554;
inline constexpr int kCtlOrbitZoomIn = 2555;   // "+"
inline constexpr int kCtlOrbitZoomOut = 2556;  // "-"
inline constexpr int kCtlOrbitDate = 2557;
inline constexpr int kCtlOrbitTime = 2558;
inline constexpr int kCtlOrbitNow = 2559;
inline constexpr int kCtlOrbitComet = 2561;
inline constexpr int kCtlOrbitCometList = 2562;
inline constexpr int kCtlOrbitName = 2565;
inline constexpr int kCtlOrbitYear = 2566;
inline constexpr int kCtlOrbitMonth = 2567;
inline constexpr int kCtlOrbitDay = 2568;
// The template labels this field "q", "Perihelion Distance" and "AU".
inline constexpr int kCtlOrbitDistance = 2569;  // q or a
inline constexpr int kCtlOrbitEccentricity = 2570;
inline constexpr int kCtlOrbitArgPerihelion = 2571;
inline constexpr int kCtlOrbitNode = 2572;
inline constexpr int kCtlOrbitInclination = 2573;
inline constexpr int kCtlOrbitMagnitude = 2574;
inline constexpr int kCtlOrbitSave = 2575;
inline constexpr int kCtlOrbitDelete = 2576;
inline constexpr int kCtlOrbitStep = 2577;
inline constexpr int kCtlOrbitStepList = 2578;
inline constexpr int kCtlOrbitNew = 2579;
inline constexpr int kCtlOrbitInfo = 2580;
// Has the same rectangle as kCtlOrbitIsAsteroid, and both start hidden; shown together they would
// cover each other.
inline constexpr int kCtlOrbitIsComet = 2581;
inline constexpr int kCtlOrbitIsAsteroid = 2582;
inline constexpr int kCtlOrbitMeanAnomaly = 2583;
// The two field-of-view ids lie just below the form's own number, 2550, not in the run above it.
inline constexpr int kCtlOrbitFov = 2548;
inline constexpr int kCtlOrbitFovList = 2549;
// The Data page's labels, 138 to 154.
inline constexpr int kCtlOrbitLabelFirst = 138;
// The template writes these 17 ids as bare numbers, units and symbols included. Keep them without
// a gap, and move this bound when a label is added, or a loop over the range misses it. The value
// fields are outside the range and need their own ids.
inline constexpr int kCtlOrbitLabelLast = 154;

const plat::DialogTemplate& OrbitFormTemplate();
void RegisterOrbitTemplate();
