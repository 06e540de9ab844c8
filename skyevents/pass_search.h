// The next pass of a satellite over the observer: acquisition (AOS) and loss
// (LOS) of signal between two UT Julian dates.
#pragma once

#include <functional>

#include "skyevents/look_angles.h"
#include "skyevents/tle.h"

// Why FindAosLos ended.
enum class PassSearchEnd {
  kFound,           // AOS and LOS both found
  kNoPassInWindow,  // no rise before the end, or a crossing not found
  kStoppedByKey,    // a held arrow or page key
  kNoPassPossible,  // the orbit never brings it above this horizon, or it keeps station
};

// What the search does besides computing; every empty member falls back to
// the program's own (DrawChars, ArrowKeyDown, ShowWaitCursor, ResetIdleTimer),
// so tests run it headless with a scripted key.
struct PassSearchHooks {
  std::function<void(const char* text, int length, int x, int y)> drawText;
  std::function<int()> keyDown;          // 1 while an arrow or page key is held
  std::function<void(int)> showWait;     // the wait cursor
  std::function<void()> resetIdle;
};

// The highest point of a pass between aosJD and losJD (UT Julian dates):
// the best of 48 samples, then a golden-section search around it to half a
// second. On an eccentric orbit it may lie far from the middle of the pass.
struct PassCulmination {
  double jd = 0;            // UT Julian date
  double elevationDeg = 0;  // degrees
};
PassCulmination FindPassCulmination(double aosJD, double losJD, const std::function<double(double jdUT)>& elevationDeg);

// Searches forward from startJD to endJD (UT Julian dates) for the next pass
// of the decoded `el` over `observer`. Returns 1 with both times set (an AOS
// before the start when the satellite is already up), else 0 with `why`
// telling the reason; a time not found stays 0. A search over more than a
// day draws its progress ("%d %02d:%02d", day, hour and minute UT of each
// trial) at (x + 40, y). The look-angle fields of `el` hold the last trial.
int FindAosLos(double startJD, double endJD, double* aosJD, double* losJD, TLEElements* el,
               const SatelliteObserver& observer, int x, int y, PassSearchEnd* why = nullptr,
               const PassSearchHooks* hooks = nullptr);
