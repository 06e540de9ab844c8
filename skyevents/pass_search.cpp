#include "skyevents/pass_search.h"

#include <algorithm>
#include <cstdio>

#include "compute/calendar.h"
#include "compute/golden_section.h"
#include "shell/compat.h"
#include "shell/device_utils.h"
#include "shell/fonts.h"

namespace {

constexpr double kElevationToleranceDeg = 0.03;
constexpr double kOneSecond = 1.1574074074074073e-5;  // days
constexpr double kLongSearchDays = 1.0;
constexpr int kAbortTestInterval = 5;  // trials between key checks in a long search

// One search: the trials with their idle reset, progress text and abort test.
class Search {
 public:
  Search(TLEElements* el, const SatelliteObserver& observer, int x, int y, bool longSearch,
         const PassSearchHooks* hooks)
      : el_(el), observer_(observer), x_(x), y_(y), long_(longSearch) {
    if (hooks) hooks_ = *hooks;
    if (!hooks_.drawText) {
      hooks_.drawText = [](const char* t, int n, int tx, int ty) { DrawChars(t, n, tx, ty); };
    }
    if (!hooks_.keyDown) hooks_.keyDown = [] { return ArrowKeyDown(); };
    if (!hooks_.showWait) hooks_.showWait = [](int flag) { ShowWaitCursor(flag); };
    if (!hooks_.resetIdle) hooks_.resetIdle = [] { ResetIdleTimer(); };
  }

  // Look angles at jd without the trial's side effects.
  void Look(double jd) {
    altitudeKm_ = SatelliteLookAnglesAt(jd, el_, observer_)
                      ? SatelliteLastPosition.w - kEarthRadiusKm
                      : 0.0;
  }

  // A trial at jd; false when a held key stops the search.
  bool Trial(double jd) {
    hooks_.resetIdle();
    Look(jd);
    if (long_) {
      int year, month, day, hour, minute, second;
      JDToDate(jd, &year, &month, &day, &hour, &minute, &second);
      char text[32];
      const int n = snprintf(text, sizeof text, "%d %02d:%02d", day, hour, minute);
      hooks_.drawText(text, std::clamp(n, 0, static_cast<int>(sizeof text) - 1), x_ + 40, y_);
    }
    ++trials_;
    if (!long_ || trials_ % kAbortTestInterval == 0) {
      if (hooks_.keyDown()) return false;
      hooks_.showWait(1);
    }
    return true;
  }

  double elevation() const { return el_->elevationDeg; }
  // Geocentric distance less the equatorial radius; 0 without a position.
  double altitudeKm() const { return altitudeKm_; }

  // Halves [lo, hi] around a horizon crossing (rising: below at lo, above at
  // hi; setting the other way) until a trial lies within the elevation
  // tolerance; a bracket of one second gives its middle. False when stopped.
  bool Bisect(double lo, double hi, bool rising, double* crossing) {
    while (hi - lo > kOneSecond) {
      const double mid = (lo + hi) / 2;
      if (!Trial(mid)) return false;
      if (elevation() < -kElevationToleranceDeg) {
        (rising ? lo : hi) = mid;
      } else if (elevation() > kElevationToleranceDeg) {
        (rising ? hi : lo) = mid;
      } else {
        *crossing = mid;
        return true;
      }
    }
    *crossing = (lo + hi) / 2;
    return true;
  }

 private:
  TLEElements* el_;
  SatelliteObserver observer_;
  int x_, y_;
  bool long_;
  PassSearchHooks hooks_;
  int trials_ = 0;
  double altitudeKm_ = 0;
};

// The step of a walk while the satellite is up: short enough that a gap below
// the horizon between two passes is not stepped over (a minute for each 4
// degrees of elevation, at least 30 s), at most a sixth of the period.
double UpStep(double elevationDeg, double maxStep) {
  return std::clamp(elevationDeg / 4.0 / 1440.0, 30 * kOneSecond, maxStep);
}

int End(PassSearchEnd* why, PassSearchEnd reason) {
  if (why) *why = reason;
  return reason == PassSearchEnd::kFound ? 1 : 0;
}

}  // namespace

PassCulmination FindPassCulmination(double aosJD, double losJD, const std::function<double(double jdUT)>& elevationDeg) {
  constexpr int kSamples = 48;
  PassCulmination best{aosJD, elevationDeg(aosJD)};
  if (!(losJD > aosJD)) return best;
  const double step = (losJD - aosJD) / kSamples;
  int at = 0;
  for (int i = 1; i <= kSamples; ++i) {
    const double jd = aosJD + i * step;
    const double e = elevationDeg(jd);
    if (e > best.elevationDeg) best = {jd, e}, at = i;
  }
  // The highest sample's neighbours bracket the top of a pass that rises
  // and sets once.
  double lo = aosJD + std::max(at - 1, 0) * step, hi = aosJD + std::min(at + 1, kSamples) * step;
  const double jd = GoldenSectionLeast([&](double t) { return -elevationDeg(t); }, lo, hi, kOneSecond / 2);
  const double e = elevationDeg(jd);
  if (e > best.elevationDeg) best = {jd, e};
  return best;
}

int FindAosLos(double startJD, double endJD, double* aosJD, double* losJD, TLEElements* el,
               const SatelliteObserver& observer, int x, int y, PassSearchEnd* why,
               const PassSearchHooks* hooks) {
  *aosJD = *losJD = 0;
  if (!PassPossible(*el, observer) || StaysOnOneSide(startJD, el, observer)) {
    return End(why, PassSearchEnd::kNoPassPossible);
  }
  const double period = el->periodMin / 1440.0;  // days
  const double bracket = period / 6;  // the longest step while up
  Search search(el, observer, x, y, endJD - startJD > kLongSearchDays, hooks);

  // Walk forward, in steps that shrink near the horizon, to the first trial
  // at or above it.
  double t = startJD;
  search.Look(t);
  while (search.elevation() < 0) {
    t += 0.00035 * (2 - (search.altitudeKm() / 8400 + 0.46) * search.elevation());
    if (t > endJD) return End(why, PassSearchEnd::kNoPassInWindow);
    if (!search.Trial(t)) return End(why, PassSearchEnd::kStoppedByKey);
  }

  // AOS: back from t while the satellite is up, at most one period before
  // the start; LOS: on from t while it is up, until the window's end.
  double lo = t, hi = t;
  while (search.elevation() >= 0) {
    if (lo <= startJD - period) return End(why, PassSearchEnd::kNoPassInWindow);
    hi = lo;
    lo = std::max(lo - UpStep(search.elevation(), bracket), startJD - period);
    if (!search.Trial(lo)) return End(why, PassSearchEnd::kStoppedByKey);
  }
  if (!search.Bisect(lo, hi, true, aosJD)) return End(why, PassSearchEnd::kStoppedByKey);

  lo = hi = t;
  search.Look(t);
  while (search.elevation() >= 0) {
    if (hi >= endJD) return End(why, PassSearchEnd::kNoPassInWindow);
    lo = hi;
    hi += UpStep(search.elevation(), bracket);
    if (!search.Trial(hi)) return End(why, PassSearchEnd::kStoppedByKey);
  }
  if (!search.Bisect(lo, hi, false, losJD)) return End(why, PassSearchEnd::kStoppedByKey);
  return End(why, PassSearchEnd::kFound);
}
