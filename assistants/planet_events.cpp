#include "assistants/planet_events.h"

#include <algorithm>
#include <cmath>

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
constexpr double kRadPerDeg = 0.0174532925199433;
constexpr double kMergeDays = 10.0;
constexpr float kAlignmentDeg = 1.0f;    // heliocentric angle of an opposition candidate
constexpr float kPairDeg = 2.0f;         // geocentric separation of a pair candidate
constexpr double kPairKeptDeg = 3.0;     // refined separation kept

double EventJD(const PlanetEvent& e) {
  return DateToJD(e.year, e.month, e.day) + (e.hour + e.minute / 60.0) / 24.0;
}

// Full (phase 0.5) or new (0) moons whose instant (JD, UT) falls within
// [startJd, endJd), with their eclipses; year/month/day: the span's first date.
void AddMoonPhases(double phase, double startJd, double endJd, int year, int month, int day) {
  int y = year, mo = month, d = day, h = 0, mi = 0, s = 0;
  const int eventType = phase > 0 ? kPlanetEventLunarEclipse : kPlanetEventSolarEclipse;
  // The lunation nearest the first date may lie before it: start one earlier.
  int k = 0;
  double kind = kEclipseNone, greatest = -1;
  if (MoonPhaseAndEclipse(phase, 0, nullptr, nullptr, &k, &d, &mo, &y, 0, 0, nullptr) <= 0) return;
  --k;
  const int most = static_cast<int>((endJd - startJd) / 29.5) + 3;
  for (int i = 0; i < most; ++i, ++k) {
    // A k of 0 is derived again from the date: give the date of lunation 0.
    if (k == 0) y = 2000, mo = 1, d = 6;
    int lunation = k;
    kind = kEclipseNone;
    greatest = -1;
    const double jd = MoonPhaseAndEclipse(phase, 1, &kind, &greatest, &lunation, &d, &mo, &y, 0, 0, nullptr);
    if (jd <= 0) break;
    JDToDate(jd, &y, &mo, &d, &h, &mi, &s);
    if (jd >= endJd) break;
    if (jd < startJd) continue;
    AddPlanetEvent(0, 0, kPlanetEventMoonPhase, phase > 0 ? 100.0f : 0.0f, y, mo, d, h, mi);
    if (kind != kEclipseNone && greatest > 0) {
      int ey, emo, ed, eh, emi, es;
      JDToDate(greatest, &ey, &emo, &ed, &eh, &emi, &es);
      AddPlanetEvent(0, 0, eventType, static_cast<float>(kind), ey, emo, ed, eh, emi);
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

// The UT of the local midnight that begins a local date, as event fields.
void SetLocalMidnight(PlanetEvent* e, int year, int month, int day) {
  SetEventInstant(e, DateToJD(year, month, day) - ObserverSite.GmtOffset / 1440.0);
}

// The pair's separation at a UT Julian date, degrees.
double PairSeparation(const PlanetEvent& e, double jdUt) {
  const BodyPosition p1 = PlaceAtUt(e.body1, jdUt), p2 = PlaceAtUt(e.body2, jdUt);
  return AngularDistanceDeg(p1.ra, p1.dec, p2.ra, p2.dec);
}

// Least separation of a pair and its instant; false when it is kPairKeptDeg
// or more (the event is then dropped). A slow pair's approach may lie weeks
// from the sample, and near a station its path bends so that places a day
// apart point nowhere near it: the separation itself is followed downhill a
// day at a time (60 days at most) to the least of the days, and its least
// between the days each side found by golden section to about 20 s.
bool RefineConjunction(PlanetEvent* e) {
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
  if (!(e->value < kPairKeptDeg)) return false;
  SetEventInstant(e, jd);
  return true;
}

// The body's geocentric ecliptic longitude less the Sun's, less `target`,
// degrees in [-180, 180).
double LongitudeFromSun(int body, double jdUt, double target) {
  const BodyPosition p = PlaceAtUt(body, jdUt), sun = PlaceAtUt(kBodySun, jdUt);
  return std::remainder(p.eclipticLongitude - sun.eclipticLongitude - target, 360.0);
}

// An opposition or inferior conjunction found on the daily samples, moved to
// its instant: the body's longitude seen from the Earth 180 degrees from the
// Sun's (an opposition) or equal to it (an inferior conjunction), which is
// the heliocentric alignment with the Earth. The instant is looked for
// within two days of the sample; without a change of side there the sample
// stands.
void RefineAlignment(PlanetEvent* e) {
  const double target = e->body1 >= kBodyMars ? 180.0 : 0.0;
  const double sample = EventJD(*e);
  double lo = sample - 2.0, hi = sample + 2.0;
  const double flo = LongitudeFromSun(e->body1, lo, target), fhi = LongitudeFromSun(e->body1, hi, target);
  if ((flo < 0) == (fhi < 0) || std::fabs(flo) > 90.0 || std::fabs(fhi) > 90.0) return;
  while (hi - lo > 5.0 / 86400.0) {  // to a few seconds
    const double mid = 0.5 * (lo + hi);
    if ((LongitudeFromSun(e->body1, mid, target) < 0) == (flo < 0)) lo = mid;
    else hi = mid;
  }
  SetEventInstant(e, 0.5 * (lo + hi));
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
  if (PlanetEventCount >= kPlanetEventCapacity) {
    PlanetEventsTruncated = true;
    return;
  }
  PlanetEvents[PlanetEventCount++] = added;
}

void SearchPlanetEvents(int year, int month, int day, int spanDays) {
  // The span from local midnight of the date, in UT as the phases are.
  const double startJd = DateToJD(year, month, day) - ObserverSite.GmtOffset / 1440.0;
  AddMoonPhases(0.5, startJd, startJd + spanDays, year, month, day);
  AddMoonPhases(0.0, startJd, startJd + spanDays, year, month, day);

  float xyz[3 * kFastBodySlots];
  float radec[2 * kFastBodySlots];
  // Yesterday's angle to the Earth's direction, signed by the side (the z of
  // the cross product), and whether it was on the near side (cosine > 0).
  float lastAngle[kFastBodySlots] = {};
  bool lastNear[kFastBodySlots] = {};
  for (int d = 0; d < spanDays; ++d) {
    FastPlanetPositions(year, month, day + d, 0, 0, xyz, radec, 2, kFastFirstBody, kFastEarthSlot);
    float dir[kFastBodySlots][2];
    for (int b = kFastFirstBody; b <= kFastEarthSlot; ++b) {
      const float x = xyz[3 * b], y = xyz[3 * b + 1];
      const float len = std::sqrt(x * x + y * y);
      dir[b][0] = len > 0 ? x / len : 0;
      dir[b][1] = len > 0 ? y / len : 0;
    }
    // Each candidate at its sample's instant, local midnight in UT; the
    // refinement below moves it to the event's own.
    int sy = year, smo = month, sd = day;
    AddDays(&sy, &smo, &sd, d);
    PlanetEvent at{};
    SetLocalMidnight(&at, sy, smo, sd);
    const auto add = [](int body1, int body2, int type, float value, const PlanetEvent& when) {
      AddPlanetEvent(body1, body2, type, value, when.year, when.month, when.day, when.hour, when.minute);
    };
    for (int b = kBodyMercury; b <= kBodyPluto; ++b) {
      const float* e = dir[kFastEarthSlot];
      const float dot = dir[b][0] * e[0] + dir[b][1] * e[1];
      const float cross = e[0] * dir[b][1] - e[1] * dir[b][0];
      const float angle = static_cast<float>(std::acos(std::clamp(dot, -1.0f, 1.0f)) * kDegPerRad);
      const float signedAngle = cross < 0 ? -angle : angle;
      if (angle < kAlignmentDeg) {
        add(b, 0, kPlanetEventOpposition, angle, at);
        if (b <= kBodyVenus) add(b, 0, kPlanetEventConjunction, angle, at);
      } else if (d > 0 && dot > 0 && lastNear[b] && std::fabs(lastAngle[b]) >= kAlignmentDeg &&
                 (signedAngle > 0) != (lastAngle[b] > 0)) {
        // Mercury gains up to 5 degrees a day on the Earth, so both samples
        // can miss the window around the alignment that lies between them:
        // the event goes on yesterday's sample, and the refinement finds it.
        PlanetEvent before{};
        SetEventInstant(&before, EventJD(at) - 1.0);
        const float least = std::min(angle, std::fabs(lastAngle[b]));
        add(b, 0, kPlanetEventOpposition, least, before);
        if (b <= kBodyVenus) add(b, 0, kPlanetEventConjunction, least, before);
      }
      lastAngle[b] = signedAngle;
      lastNear[b] = dot > 0;
    }
    for (int i = kBodyMercury; i <= kBodyPluto; ++i) {
      for (int j = i + 1; j <= kBodyPluto; ++j) {
        const double di = radec[2 * i + 1] * kRadPerDeg, dj = radec[2 * j + 1] * kRadPerDeg;
        const double dra = (radec[2 * i] - radec[2 * j]) * 15.0 * kRadPerDeg;
        const double c = std::sin(di) * std::sin(dj) + std::cos(di) * std::cos(dj) * std::cos(dra);
        const float s = static_cast<float>(std::acos(std::clamp(c, -1.0, 1.0)) * kDegPerRad);
        if (s < kPairDeg) add(i, j, kPlanetEventConjunction, s, at);
      }
    }
  }

  for (int i = 0; i < PlanetEventCount; ++i) {
    if (PlanetEvents[i].type == kPlanetEventOpposition) RefineAlignment(&PlanetEvents[i]);
  }
  // A refined instant outside the span is another span's event: a slow
  // pair's approach may lie weeks from the samples that found it.
  const auto inSpan = [&](const PlanetEvent& e) {
    const double jd = EventJD(e);
    return jd >= startJd - 0.5 / 1440.0 && jd < startJd + spanDays;  // instants kept to the minute
  };
  for (int i = 0; i < PlanetEventCount;) {
    PlanetEvent& e = PlanetEvents[i];
    const bool refined = e.type == kPlanetEventConjunction || e.type == kPlanetEventOpposition;
    if (!refined || ((e.type != kPlanetEventConjunction || RefineConjunction(&e)) && inSpan(e))) {
      ++i;
      continue;
    }
    std::copy(PlanetEvents + i + 1, PlanetEvents + PlanetEventCount, PlanetEvents + i);
    --PlanetEventCount;
  }
  // A slow pair stays under 2 degrees for weeks: the days more than 10 days
  // from the first candidate add more, and the refinement brings them all to
  // the one closest approach. They merge as the daily candidates do.
  for (int i = 0; i < PlanetEventCount; ++i) {
    PlanetEvent& e = PlanetEvents[i];
    if (e.type != kPlanetEventConjunction) continue;
    for (int j = i + 1; j < PlanetEventCount;) {
      const PlanetEvent& f = PlanetEvents[j];
      if (f.type != e.type || f.body1 != e.body1 || f.body2 != e.body2 ||
          std::fabs(EventJD(f) - EventJD(e)) > kMergeDays) {
        ++j;
        continue;
      }
      if (f.value < e.value) e = f;
      std::copy(PlanetEvents + j + 1, PlanetEvents + PlanetEventCount, PlanetEvents + j);
      --PlanetEventCount;
    }
  }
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
}
