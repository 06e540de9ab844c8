#include "assistants/planet_events.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "assistants/planet_assistant_state.h"
#include "compute/angles.h"
#include "compute/calendar.h"
#include "compute/golden_section.h"
#include "ephemeris/body_position.h"
#include "ephemeris/fast_planets.h"
#include "ephemeris/lunar_phases.h"
#include "ephemeris/rise_set.h"
#include "records/preferences.h"

const char* const EclipseKindNames[5] = {"", "Penumbral", "Partial", "Annular", "Total"};

PlanetEvent* PlanetEvents = nullptr;
int32_t PlanetEventCount = 0;
bool PlanetEventsTruncated = false;

namespace {
constexpr double kDegPerRad = 57.29577951308232;
constexpr double kPlanetEventsRadPerDeg = 0.0174532925199433;
constexpr double kMergeDays = 10.0;
constexpr double kPairDeg = 2.0;     // a pair is listed when its least separation is under it
constexpr double kSunPairDeg = 3.0;  // Mercury or Venus from the Sun at inferior conjunction
// The planets are sampled at the local midnights from kScanMarginDays before
// the span to as many after its end: an event just outside it is found and
// judged by its own instant, and one just inside is found whatever side of
// the span's end the samples put it.
constexpr int kScanMarginDays = 3;
// A least of the samples' separation under this may hide a least under
// kPairDeg: two planets gain at most 3 degrees a day on each other (Mercury
// against Venus), a least lies within a day of the sample, and the fast
// places stand within a few tenths of a degree of the precise ones.
constexpr double kPairCandidateDeg = kPairDeg + 3.5 + 0.5;
// Refined events of one kind and bodies this close are one event found
// twice; two meetings of a pair lie a week or more apart.
constexpr double kSameEventDays = 3.0;
// A least the samples step over lies within the step's own change of its
// ends (the separation is flat there): one of them under this may hide a
// least under kPairDeg, the fast places within a few tenths of a degree.
constexpr double kSteppedOverDeg = kPairDeg + 0.5;

// A candidate event at a sample's instant; steppedOver: a pair whose least
// the daily samples may have stepped over, looked for about the instant.
struct PlanetCandidate {
  PlanetEvent event;
  bool steppedOver;
};

double EventJD(const PlanetEvent& e) {
  return DateToJD(e.year, e.month, e.day) + (e.hour + e.minute / 60.0) / 24.0;
}

// Full (phase 0.5) or new (0) moons whose instant (JD, UT) falls within
// [startJd, endJd), with their eclipses.
void AddMoonPhases(double phase, double startJd, double endJd) {
  const int eventType = phase > 0 ? kPlanetEventLunarEclipse : kPlanetEventSolarEclipse;
  for (const LunarPhaseEvent& p : LunarPhasesBetween(phase, startJd, endJd, true)) {
    int y, mo, d, h, mi, s;
    JDToDate(p.jd, &y, &mo, &d, &h, &mi, &s);
    AddPlanetEvent(0, 0, kPlanetEventMoonPhase, phase > 0 ? 100.0f : 0.0f, y, mo, d, h, mi);
    if (p.type != kEclipseNone && p.greatest > 0) {
      JDToDate(p.greatest, &y, &mo, &d, &h, &mi, &s);
      AddPlanetEvent(0, 0, eventType, static_cast<float>(p.type), y, mo, d, h, mi);
    }
  }
}

// A body's place at a UT Julian date, from the site's clock.
BodyPosition PlaceAtUt(int body, double jdUt) {
  int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
  JDToDateTime(jdUt + ObserverSite.GmtOffset / 1440.0, &y, &mo, &d, &h, &mi, &s);
  BodyPosition p{};
  ComputeBodyPosition(&p, static_cast<BodyId>(body), y, mo, d, h, mi, s);
  return p;
}

// The event's fields: a UT Julian date to the nearest minute.
void SetEventInstant(PlanetEvent* e, double jdUt) {
  int s = 0;
  JDToDate(std::round(jdUt * 1440.0) / 1440.0 + 0.1 / 86400.0, &e->year, &e->month, &e->day, &e->hour, &e->minute,
           &s);
}

// The pair's separation at a UT Julian date, degrees: both places of the
// one instant, its Earth worked out once.
double PairSeparation(const PlanetEvent& e, double jdUt) {
  int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
  JDToDateTime(jdUt + ObserverSite.GmtOffset / 1440.0, &y, &mo, &d, &h, &mi, &s);
  BodyPosition p1{}, p2{};
  BodyPosition* const places[2] = {&p1, &p2};
  const BodyId bodies[2] = {static_cast<BodyId>(e.body1), static_cast<BodyId>(e.body2)};
  ComputeBodyPositions(places, bodies, 2, y, mo, d, h, mi, s);
  return AngularDistanceDeg(p1.ra, p1.dec, p2.ra, p2.dec);
}

// Least separation of a pair and its instant; false when it is `limit` or
// more (the event is then dropped). A slow pair's approach may lie weeks
// from the sample, and near a station its path bends so that places a day
// apart point nowhere near it: the separation itself is followed downhill a
// day at a time (60 days at most) to the least of the days, and its least
// between the days each side found by golden section to about 20 s.
bool RefineConjunction(PlanetEvent* e, double limit) {
  double center = EventJD(*e), least = PairSeparation(*e, center);
  const double before = PairSeparation(*e, center - 1.0), after = PairSeparation(*e, center + 1.0);
  const double way = after < before ? 1.0 : -1.0;
  double next = way > 0 ? after : before;
  for (int day = 0; day < 60 && next < least; ++day) {
    center += way;
    least = next;
    next = PairSeparation(*e, center + way);
  }
  const double jd =
      GoldenSectionLeast([e](double t) { return PairSeparation(*e, t); }, center - 1.0, center + 1.0, 20.0 / 86400.0);
  e->value = static_cast<float>(std::min(least, PairSeparation(*e, jd)));
  if (!(e->value < limit)) return false;
  SetEventInstant(e, jd);
  return true;
}

// The body's geocentric ecliptic longitude less the Sun's, less `target`,
// degrees in [-180, 180).
double LongitudeFromSun(int body, double jdUt, double target) {
  const BodyPosition p = PlaceAtUt(body, jdUt), sun = PlaceAtUt(kBodySun, jdUt);
  return std::remainder(p.eclipticLongitude - sun.eclipticLongitude - target, 360.0);
}

// An opposition or inferior conjunction found between two daily samples,
// moved to its instant: the body's longitude seen from the Earth 180
// degrees from the Sun's (an opposition) or equal to it (an inferior
// conjunction), which is the heliocentric alignment with the Earth. The
// instant is looked for within two days of the earlier sample; false
// without a change of side there.
bool RefineAlignment(PlanetEvent* e) {
  const double target = e->body1 >= kBodyMars ? 180.0 : 0.0;
  const double sample = EventJD(*e);
  double lo = sample - 2.0, hi = sample + 2.0;
  const double flo = LongitudeFromSun(e->body1, lo, target), fhi = LongitudeFromSun(e->body1, hi, target);
  if ((flo < 0) == (fhi < 0) || std::fabs(flo) > 90.0 || std::fabs(fhi) > 90.0) return false;
  while (hi - lo > 5.0 / 86400.0) {  // to a few seconds
    const double mid = 0.5 * (lo + hi);
    if ((LongitudeFromSun(e->body1, mid, target) < 0) == (flo < 0)) lo = mid;
    else hi = mid;
  }
  SetEventInstant(e, 0.5 * (lo + hi));
  return true;
}

// The least separations of a pair under `limit` within a day and a half of
// the event's instant, each to about 20 s: the separation sampled every 6 h
// and each least of the samples narrowed by golden section.
std::vector<PlanetEvent> LeastsNear(const PlanetEvent& e, double limit) {
  constexpr int kSamples = 13;
  constexpr double kStep = 0.25;  // days
  const double from = EventJD(e) - 0.5 * (kSamples - 1) * kStep;
  double v[kSamples];
  for (int i = 0; i < kSamples; ++i) v[i] = PairSeparation(e, from + i * kStep);
  std::vector<PlanetEvent> out;
  for (int i = 1; i + 1 < kSamples; ++i) {
    if (!(v[i] < v[i - 1] && v[i] <= v[i + 1])) continue;
    const double at = from + i * kStep;
    const double jd =
        GoldenSectionLeast([&e](double t) { return PairSeparation(e, t); }, at - kStep, at + kStep, 20.0 / 86400.0);
    PlanetEvent least = e;
    least.value = static_cast<float>(std::min(v[i], PairSeparation(e, jd)));
    if (!(least.value < limit)) continue;
    SetEventInstant(&least, jd);
    out.push_back(least);
  }
  return out;
}

// Appends one event, or flags the list as truncated when it is full.
void AppendPlanetEvent(const PlanetEvent& e) {
  if (PlanetEvents == nullptr) PlanetEvents = new PlanetEvent[kPlanetEventCapacity]();
  if (PlanetEventCount >= kPlanetEventCapacity) {
    PlanetEventsTruncated = true;
    return;
  }
  PlanetEvents[PlanetEventCount++] = e;
}

// The candidates of the planets' events from the fast places at the local
// midnights from kScanMarginDays before the span's first date to as many
// after its end, each at a sample's instant: an alignment between two
// samples where the body's direction from the Sun passes the Earth's on the
// near side (with Mercury's or Venus's Sun conjunction), and a pair at each
// least of its separation over the samples that may hide one under
// kPairDeg, or where it still falls at the first or the last sample.
std::vector<PlanetCandidate> PlanetCandidates(int year, int month, int day, int spanDays, double startJd) {
  std::vector<PlanetCandidate> out;
  const auto add = [&out](int body1, int body2, int type, float value, double jdUt, bool steppedOver = false) {
    PlanetEvent e{body1, body2, type, value, 0, 0, 0, 0, 0};
    SetEventInstant(&e, jdUt);
    out.push_back({e, steppedOver});
  };
  constexpr int kBodies = kBodyPluto - kBodyMercury + 1;
  float xyz[3 * kFastBodySlots];
  float radec[2 * kFastBodySlots];
  // The last sample's angle to the Earth's direction, signed by the side (the
  // z of the cross product), and whether it was on the near side.
  float lastAngle[kFastBodySlots] = {};
  bool lastNear[kFastBodySlots] = {};
  // Each pair's separation at the last four samples, the latest last.
  double separations[kBodies][kBodies][4] = {};
  const int first = -kScanMarginDays, last = spanDays + kScanMarginDays;
  for (int k = first; k <= last; ++k) {
    int sy = year, smo = month, sd = day;
    AddDays(&sy, &smo, &sd, k);
    FastPlanetPositions(sy, smo, sd, 0, 0, xyz, radec, 2, kFastFirstBody, kFastEarthSlot);
    const double jd = startJd + k;  // the sample's instant, UT
    float dir[kFastBodySlots][2];
    for (int b = kFastFirstBody; b <= kFastEarthSlot; ++b) {
      const float x = xyz[3 * b], y = xyz[3 * b + 1];
      const float len = std::sqrt(x * x + y * y);
      dir[b][0] = len > 0 ? x / len : 0;
      dir[b][1] = len > 0 ? y / len : 0;
    }
    for (int b = kBodyMercury; b <= kBodyPluto; ++b) {
      const float* e = dir[kFastEarthSlot];
      const float dot = dir[b][0] * e[0] + dir[b][1] * e[1];
      const float cross = e[0] * dir[b][1] - e[1] * dir[b][0];
      const float angle = static_cast<float>(std::acos(std::clamp(dot, -1.0f, 1.0f)) * kDegPerRad);
      const float signedAngle = cross < 0 ? -angle : angle;
      // Mercury gains up to 5 degrees a day on the Earth: the alignment goes
      // on the earlier sample, and the refinement finds it between the two.
      if (k > first && dot > 0 && lastNear[b] && (signedAngle < 0) != (lastAngle[b] < 0)) {
        const float least = std::min(angle, std::fabs(lastAngle[b]));
        add(b, 0, kPlanetEventOpposition, least, jd - 1.0);
        if (b <= kBodyVenus) add(b, 0, kPlanetEventConjunction, least, jd - 1.0);
      }
      lastAngle[b] = signedAngle;
      lastNear[b] = dot > 0;
    }
    for (int i = kBodyMercury; i <= kBodyPluto; ++i) {
      for (int j = i + 1; j <= kBodyPluto; ++j) {
        const double di = radec[2 * i + 1] * kPlanetEventsRadPerDeg, dj = radec[2 * j + 1] * kPlanetEventsRadPerDeg;
        const double dra = (radec[2 * i] - radec[2 * j]) * 15.0 * kPlanetEventsRadPerDeg;
        const double c = std::sin(di) * std::sin(dj) + std::cos(di) * std::cos(dj) * std::cos(dra);
        double* s = separations[i - kBodyMercury][j - kBodyMercury];
        s[0] = s[1];
        s[1] = s[2];
        s[2] = s[3];
        s[3] = std::acos(std::clamp(c, -1.0, 1.0)) * kDegPerRad;
        const auto pair = [&](double separation, double at) {
          if (separation < kPairCandidateDeg) add(i, j, kPlanetEventConjunction, static_cast<float>(separation), at);
        };
        if (k == first + 1 && s[2] <= s[3]) pair(s[2], jd - 1.0);  // rising from the first sample
        if (k >= first + 2 && s[2] < s[1] && s[2] <= s[3]) pair(s[2], jd - 1.0);
        if (k == last && s[3] < s[2]) pair(s[3], jd);  // still falling at the last
        // A step over which the separation moves less than over the steps
        // either side, all one way: a least and a bump the samples step over
        // (Mercury and Pluto of 2016-01-23: a least of 1.69 degrees, then 4"
        // up before the 0.51 degree meeting a week later) may lie in it.
        const double d1 = s[1] - s[0], d2 = s[2] - s[1], d3 = s[3] - s[2];
        if (k >= first + 3 && ((d1 < 0 && d2 < 0 && d3 < 0) || (d1 > 0 && d2 > 0 && d3 > 0)) &&
            std::fabs(d2) < std::fabs(d1) && std::fabs(d2) < std::fabs(d3) && std::min(s[1], s[2]) < kSteppedOverDeg) {
          add(i, j, kPlanetEventConjunction, static_cast<float>(std::min(s[1], s[2])), jd - 1.5, true);
        }
      }
    }
  }
  return out;
}
}  // namespace

void AddPlanetEvent(int body1, int body2, int type, float value, int year, int month, int day, int hour,
                    int minute) {
  if (PlanetEvents == nullptr) PlanetEvents = new PlanetEvent[kPlanetEventCapacity]();
  PlanetEvent added{body1, body2, type, value, year, month, day, hour, minute};
  if (body1 != 0) {
    const double jd = EventJD(added);
    for (int i = 0; i < PlanetEventCount; ++i) {
      PlanetEvent& e = PlanetEvents[i];
      if (e.body1 != body1 || e.body2 != body2 || e.type != type) continue;
      if (std::fabs(EventJD(e) - jd) > kMergeDays) continue;
      if (value < e.value) e = added;
      return;
    }
  }
  AppendPlanetEvent(added);
}

void PlanetEventLocalTime(const PlanetEvent& e, int gmtOffsetMinutes, int* year, int* month, int* day, int* hour,
                          int* minute) {
  const double jd = DateTimeToJD(e.year, e.month, e.day, e.hour, e.minute + gmtOffsetMinutes, 0, 0);
  int second = 0;
  JDToDateTime(jd, year, month, day, hour, minute, &second);
}

int EventSpanDays(int year, int month, int day, int span) {
  int y = year, mo = month, d = day;
  AddMonths(&y, &mo, &d, EventSpanMonths[span >= 0 && span < 4 ? span : 0]);
  return static_cast<int>(std::lround(DateToJD(y, mo, d) - DateToJD(year, month, day)));
}

void SearchPlanetEvents(int year, int month, int day, int spanDays) {
  // The span from local midnight of the date, in UT as the phases are.
  const double startJd = DateToJD(year, month, day) - ObserverSite.GmtOffset / 1440.0;
  AddMoonPhases(0.5, startJd, startJd + spanDays);
  AddMoonPhases(0.0, startJd, startJd + spanDays);

  // Each candidate moved to its event's instant, and kept when that lies in
  // the span: spans side by side list each event once.
  const auto inSpan = [&](const PlanetEvent& e) {
    const double jd = EventJD(e);
    return jd >= startJd - 0.5 / 1440.0 && jd < startJd + spanDays;  // instants kept to the minute
  };
  std::vector<PlanetEvent> found;
  for (const PlanetCandidate& c : PlanetCandidates(year, month, day, spanDays, startJd)) {
    PlanetEvent e = c.event;
    const double limit = e.body2 == kBodySun ? kSunPairDeg : kPairDeg;
    std::vector<PlanetEvent> refined;
    if (c.steppedOver) {
      refined = LeastsNear(e, limit);
    } else if (e.type == kPlanetEventOpposition ? RefineAlignment(&e) : RefineConjunction(&e, limit)) {
      refined.push_back(e);
      // Followed downhill to another least days away: a shallow least at the
      // sample (a bump of seconds of arc after it) is looked for too.
      if (e.type == kPlanetEventConjunction && c.event.value < kSteppedOverDeg &&
          std::fabs(EventJD(e) - EventJD(c.event)) > 1.5) {
        for (const PlanetEvent& least : LeastsNear(c.event, limit)) refined.push_back(least);
      }
    }
    for (const PlanetEvent& r : refined) {
      if (!inSpan(r)) continue;
      // A pair's least found from two samples: the closer stands.
      bool again = false;
      for (PlanetEvent& f : found) {
        if (f.type != r.type || f.body1 != r.body1 || f.body2 != r.body2) continue;
        if (std::fabs(EventJD(f) - EventJD(r)) > kSameEventDays) continue;
        if (r.value < f.value) f = r;
        again = true;
      }
      if (!again) found.push_back(r);
    }
  }
  // In time order, so that a full list drops the latest.
  std::stable_sort(found.begin(), found.end(),
                   [](const PlanetEvent& a, const PlanetEvent& b) { return ComparePlanetEvents(a, b, 0) < 0; });
  for (const PlanetEvent& e : found) AppendPlanetEvent(e);
}

bool PlanetEventPasses(const PlanetEvent& e, int filter) {
  switch (filter) {
    case 1: return e.type == kPlanetEventConjunction;
    case 2: return e.type == kPlanetEventMoonPhase;
    case 3: return e.type == kPlanetEventOpposition;
    case 4: return e.type == kPlanetEventLunarEclipse || e.type == kPlanetEventSolarEclipse;
    default: return true;
  }
}

int ComparePlanetEvents(const PlanetEvent& a, const PlanetEvent& b, int filter) {
  if (filter > 0 && a.type != b.type) return a.type < b.type ? -1 : 1;
  const int32_t ka[5] = {a.year, a.month, a.day, a.hour, a.minute};
  const int32_t kb[5] = {b.year, b.month, b.day, b.hour, b.minute};
  for (int i = 0; i < 5; ++i) {
    if (ka[i] != kb[i]) return ka[i] < kb[i] ? -1 : 1;
  }
  return 0;
}

int SortPlanetEventsFor(int filter) {
  if (PlanetEvents == nullptr) return 0;
  std::stable_sort(PlanetEvents, PlanetEvents + PlanetEventCount,
                   [filter](const PlanetEvent& a, const PlanetEvent& b) {
                     return ComparePlanetEvents(a, b, filter) < 0;
                   });
  int passing = 0;
  for (int i = 0; i < PlanetEventCount; ++i) passing += PlanetEventPasses(PlanetEvents[i], filter) ? 1 : 0;
  return passing;
}

int FirstPlanetEventOfFilter(int filter) {
  if (filter <= 0 || PlanetEventCount == 0) return 0;
  for (int i = 0; i < PlanetEventCount; ++i) {
    if (PlanetEventPasses(PlanetEvents[i], filter)) return i;
  }
  return PlanetEventCount;
}

void FreePlanetEvents() {
  delete[] PlanetEvents;
  PlanetEvents = nullptr;
  PlanetEventCount = 0;
  PlanetEventsTruncated = false;
  PlanetAssistant.eventFilter = 0;
  PlanetAssistant.listYear = -1;
  PlanetAssistant.chosenYear = -1;
}
