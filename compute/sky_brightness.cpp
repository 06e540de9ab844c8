/*
 * Estimates how bright the sky is at one point and how faint a star the naked eye can see there.
 * SkyBrightness gathers the global site and settings, SkyBrightnessAt fills the inputs of a
 * record, and EvaluateSkyBrightness computes the outputs into that same record. The evaluation
 * runs in a fixed order: Sun and Moon places, extinction, airmasses, the separate light sources,
 * their sum, and last the eye's threshold against that sum. Light is carried in nanolamberts and
 * converted to magnitudes only for output.
 */
#include "compute/sky_brightness.h"

#include <algorithm>
#include <cmath>

#include "compute/almanac_sun_moon.h"
#include "compute/altaz.h"
#include "compute/angles.h"
#include "compute/calendar.h"
#include "compute/sidereal.h"
#include "records/preferences.h"

namespace {

constexpr double kLn10 = 2.302585092994046;

double Log10(double x) { return std::log(x) / kLn10; }
double Pow10(double x) { return std::pow(10.0, x); }
double Sq(double x) { return x * x; }

// To 0.01, the whole part taken toward zero: -12.346 gives -12.34.
double Round2(double x) { return std::trunc(x * 100.0 + 0.5) / 100.0; }
// Radians to degrees, to a tenth.
double TenthsOfDegree(double radians) { return std::trunc(radians * kRadToDeg * 10.0 + 0.5) / 10.0; }

// Relative airmass of the sky-brightness terms for a zenith distance (radians).
double Airmass(double z) { return 1.0 / (std::cos(z) + 0.025 * std::exp(-11.0 * std::cos(z))); }

// Below about 0.2 arcsecond the inverse-square glare terms are held at their
// value there instead of dividing by zero.
constexpr double kMinAngleRad = 1e-6;

// Scattering function of an angle from the light source (radians).
double Scattering(double rho) {
  const double deg = std::max(rho, kMinAngleRad) * kRadToDeg;
  return (Sq(std::cos(rho)) + 1.06) * Pow10(5.36) + 6.2e7 * std::pow(deg, -2.0) +
         Pow10(6.15 - deg / 40.0);
}

// Sky brightness in nanolamberts to magnitudes per square arcsecond.
double SurfaceMagnitude(double b) { return Round2(27.78151 - std::log(b / 0.263) / 0.921034); }

}  // namespace

// A comparison with NaN is false, so in both functions a NaN in either argument returns b.
double MaxDouble(double a, double b) { return a >= b ? a : b; }
double MinDouble(double a, double b) { return a <= b ? a : b; }

// Rows outside the popup are held to its ends: row 2 gives 35, row -1 gives 15 and row 12 gives
// 95.
int ObserverAgeYears(int ageRow) { return 15 + 10 * std::clamp(ageRow, 0, 8); }

// Vision row 8 gives an acuity of 1.0, and Experience rows 0, 1 and 2 give 0, 5 and 10.
SkyObserver SkyObserverOf(const PreferencesRecord& preferences) {
  // The popups store rows; the model wants what the rows show.
  return {(preferences.Vision + 2) / 10.0, static_cast<double>(ObserverAgeYears(preferences.Age)),
          preferences.Experience * 5.0};
}

SkyBrightnessRecord SkyBrightnessAt(const Site& site, int skyQuality, const SkyObserver& observer,
                                    int year, int month, int day, int hour, int minute) {
  SkyBrightnessRecord r{};
  r.objectAltitude = 89.0;
  r.objectAzimuth = 180.0;
  r.humidity = site.humidityPercent;
  r.temperature = site.temperatureC;
  r.latitude = site.latitudeDeg;
  r.longitude = site.longitudeWestDeg;
  // Integer division drops the part hour (330 minutes gives 5), so the evaluation does not read
  // this field and gets the offset in minutes as an argument.
  r.gmtHours = site.gmtOffsetMinutes / 60;  // whole hours
  r.elevation = site.elevationM;
  r.acuity = observer.acuity;
  r.year = year;
  r.month = month;
  r.day = day;
  r.hour = hour;
  r.minute = minute;
  r.second = 0;
  r.age = observer.ageYears;
  r.experience = observer.experience;
  EvaluateSkyBrightness(&r, site.gmtOffsetMinutes, skyQuality);
  return r;
}

void SkyBrightness(SkyBrightnessRecord* record, int year, int month, int day, int hour, int minute) {
  if (record == nullptr) return;
  *record = SkyBrightnessAt(SiteOf(ObserverSite), GetSkyQuality(), SkyObserverOf(Preferences), year,
                            month, day, hour, minute);
}

// Reads the input fields and overwrites the outputs; a null record is ignored. Seconds are taken
// as 0 whatever the record holds. Acuity is a divisor and must not be zero, and skyQuality must
// stay below 31 for the logarithm at the end.
void EvaluateSkyBrightness(SkyBrightnessRecord* record, int gmtOffsetMinutes, int skyQuality) {
  if (record == nullptr) return;
  SkyBrightnessRecord& r = *record;

  // Time, Sun and Moon.
  const double jd = DateTimeToJD(r.year, r.month, r.day, r.hour, r.minute, 0, gmtOffsetMinutes);
  // Needed before the Moon is placed, since LowPrecisionMoon takes the sidereal time and latitude
  // as well as the date.
  const double lst = LocalSiderealTime(r.year, r.month, r.day, r.hour, r.minute, 0, r.longitude,
                                       gmtOffsetMinutes);
  double sunRa, sunDec, moonRa, moonDec, moonDist;
  LowPrecisionSun(jd, &sunRa, &sunDec);
  const double hs = AltitudeDeg(lst, sunRa, sunDec, r.latitude);
  const double As = AzimuthDeg(lst, sunRa, sunDec, r.latitude);
  LowPrecisionMoon(jd, lst, r.latitude, &moonRa, &moonDec, &moonDist);
  const double hm = AltitudeDeg(lst, moonRa, moonDec, r.latitude);
  const double Am = AzimuthDeg(lst, moonRa, moonDec, r.latitude);

  // Moon phase: AM is the phase angle in degrees.
  const double elong = AngularSeparation(moonRa, moonDec, sunRa, sunDec);
  const double k = (1.0 - std::cos(elong)) * 0.5;
  r.moonIllumination = k;
  // Equals 180 degrees less the elongation: an elongation of 120 gives k = 0.75 and a phase angle
  // of 60. Full Moon is 0, new Moon 180.
  const double AM = std::acos(2.0 * k - 1.0) * kRadToDeg;

  // Horizon angles (azimuth / 15 stands in for a right ascension), radians.
  const double Zm = AngularSeparation(0.0, 90.0, Am / 15.0, hm);
  const double RM = AngularSeparation(r.objectAzimuth / 15.0, r.objectAltitude, Am / 15.0, hm);
  const double Zs = AngularSeparation(0.0, 90.0, As / 15.0, hs);
  const double RS = AngularSeparation(r.objectAzimuth / 15.0, r.objectAltitude, As / 15.0, hs);
  r.moonDistance = TenthsOfDegree(RM);
  r.sunDistance = TenthsOfDegree(RS);

  // Extinction coefficient (V band): Rayleigh, aerosol, ozone and water.
  // The aerosol term needs ln(RH / 100) < 0: humidity is held to 0..99.
  const double H = r.elevation, T = r.temperature;
  // At 100 the logarithm would be 0 and a divisor. At 0 it is minus infinity, which makes the
  // humidity factor of the aerosol term 1 and the water term 0.
  const double RH = std::clamp(r.humidity, 0.0, 99.0);
  const double phi = r.latitude * kDegToRad;
  // The Sun's right ascension serves as the angle of the year: at 6h the sine is 1 and the aerosol
  // term is a third larger.
  const double season = sunRa * kHoursToRad;
  // Gas and aerosol thin out with height at different rates: at 1500 m this term keeps 83% of its
  // sea-level value, the aerosol term 37%.
  const double KR = 0.1066 * std::exp(-H / 8200.0);
  const double KA = 0.12 * std::exp(-H / 1500.0) *
                    std::pow(1.0 - 0.32 / std::log(RH / 100.0), 1.3333333333333333) *
                    (1.0 + 0.33 * std::sin(season));
  const double KO = 0.031 * (3.0 + 0.4 * (phi * std::cos(season) - std::cos(3.0 * phi))) / 3.0;
  const double KW = 0.02914 * (RH / 100.0) * std::exp(-H / 8200.0) * std::exp(T / 15.0);
  const double K = KW + KO + KA + KR;
  r.extinctionCoefficient = Round2(K);

  // Airmasses.
  const double Z = (90.0 - r.objectAltitude) * kDegToRad;
  const double cz = std::cos(Z);
  // Gas, aerosol and ozone each get an airmass of their own because they lie at different heights.
  // All stay finite at the horizon: about 35, 81 and 12.7.
  const double XG = 1.0 / (cz + 0.0286 * std::exp(-10.5 * cz));
  const double XA = 1.0 / (cz + 0.0123 * std::exp(-24.5 * cz));
  const double XO = 1.0 / std::sqrt(1.0 - Sq(std::sin(Z) / 1.0031357792411415));
  r.extinction = Round2((KW + KR) * XG + KO * XO + KA * XA);
  const double X = Airmass(Z);
  // Airmass gives exactly 1 / 0.025 = 40 at the horizon, so holding 40 below it joins without a
  // jump and keeps the formula away from negative cosines.
  const double XM = Zm > kHalfPi ? 40.0 : Airmass(Zm);
  const double XS = Zs > kHalfPi ? 40.0 : Airmass(Zs);

  // Moon.
  const double MM = 0.026 * std::fabs(AM) + 4e-9 * std::pow(AM, 4) - 12.73;
  const double L = Pow10(-0.4 * (MM + 16.57)) / Sq(moonDist / 60.27) *
                   MaxDouble(1.0, 1.35 - 0.05 * std::fabs(AM));
  // L is the Moon outside the atmosphere, M the same light after extinction along its own path.
  const double M = Pow10(-0.4 * K * XM) * L;
  r.moonMagnitude = hm > 0 ? Round2(-2.5 * Log10(M) - 16.57) : 50.0;

  // Moonlight, with the glare term close to the Moon.
  double BMg = 0.0, BM;
  // The share of light removed along the line of sight, used as the share scattered into it: K =
  // 0.3 and X = 1 give 0.24.
  const double glow = 1.0 - Pow10(-0.4 * K * X);
  // The phase angle is a divisor in this branch, so a Moon within 1 degree of full takes the
  // general formula even when close to the sky point.
  if (RM * kRadToDeg <= 5.0 && AM > 1.0) {
    const double inverseSquare = std::pow(std::max(RM, kMinAngleRad), -2.0);
    BMg = 4.63e7 * inverseSquare * M +
          6.25e7 * (Pow10(-0.4 * K * XM) - Pow10(-0.8 * K * XM)) * inverseSquare * L;
    BM = M * 5.67e10 / AM;
  } else {
    BM = glow * M * Scattering(RM);
  }

  // Sun: twilight and daylight.
  r.sunMagnitude = hs > 0 ? Round2(-2.5 * Log10(Pow10(-0.4 * K * XS) * 11700.0) - 16.57) : 50.0;
  // Twilight grows tenfold for every 2.5 degrees the Sun climbs; the last factor adds light only
  // beyond 99 degrees from the Sun.
  const double BT = glow * Pow10(0.4 * hs + 8.45) * MaxDouble(1.0, Pow10(RS * kRadToDeg / 90.0 - 1.1));
  const double BD = glow * Pow10(-0.4 * K * XS) * Scattering(RS) * 11700.0;

  // Night sky, with the solar cycle.
  const double BN = (1.0 + 0.3 * std::cos(kTwoPi * (r.year - 1992) / 11.0)) * (0.4 + 0.6 * X) *
                    Pow10(-0.4 * K * X) * 200.0;

  // The twilight formula keeps growing as the Sun rises, so the smaller of twilight and daylight
  // is taken; the other sources simply add.
  const double B = MinDouble(BT, BD) + BMg + BN + BM;
  r.skyMagnitude = SurfaceMagnitude(B);
  r.skyBrightness = B > 1000 ? B : Round2(B);
  if (hm >= 0) {
    r.moonSkyMagnitude = SurfaceMagnitude(BM);
    r.moonSkyBrightness = BM > 1000 ? BM : Round2(BM);
  } else {
    r.moonSkyMagnitude = -500.0;
    r.moonSkyBrightness = -500.0;
  }

  // Vision: rods at night, cones by day.
  const bool night = B < 1479;
  const double C1 = night ? Pow10(-9.8) : Pow10(-8.35);
  const double C2 = night ? Pow10(-1.9) : Pow10(-5.9);
  const double FC = night ? Pow10(-0.30000000000000004) : 1.0;
  const double FT = night ? Pow10(-0.26) : 1.0;
  const double FE = night ? Pow10(0.48 * K * X) : Pow10(0.4 * K * X);
  // The night value is capped at 900 before acuity is applied; sharper eyes make the angle
  // smaller.
  const double theta = night ? MinDouble(900.0, 380.0 * Pow10(0.3 * std::pow(B, -0.29))) / r.acuity
                             : 42.0 * Pow10(8.28 * std::pow(B, -0.29)) / r.acuity;
  const double sigmaFC = night ? 0.23 : 0.0;
  const double sigmaFT = night ? 0.046000000000000006 : 0.0;
  const double e = night ? 1.105 : 0.92;

  // Observer: pupil against that of a 25-year-old, seeing and acuity.
  const double DE = 7.0 * std::exp(-0.5 * Sq(r.age / 100.0));
  const double DS = 7.0 * std::exp(-0.5 * Sq(0.25));
  // Ratio of pupil areas, hence squared: 1 at age 25, about 1.06 at 35, so an older eye needs more
  // light.
  const double FP = Sq(DS / DE);
  const double FR = (1.0 + 0.03 * Sq(std::sqrt(X * 2.25 * 2.888) / theta)) / Sq(r.acuity);

  // Threshold and limiting magnitude, less the light pollution of the site.
  const double Bp = B / (FP * FT);
  const double s = std::sqrt(C2 * Bp);
  // The faintest light seen against the background: C1 in full darkness, rising with the
  // brightness the eye receives.
  const double I = C1 * Sq(1.0 + s);
  const double F = FR * FP * FC * FE * I;
  // An experience of 6 is neutral: 10 adds 0.64 magnitude, 0 takes off 0.96.
  const double m = Round2(0.16 * (r.experience - 6.0) - 16.57 - 2.5 * Log10(F));
  // The loss rises steeply as skyQuality falls: almost nothing at 29, 0.63 at 22 and about 8
  // magnitudes at 14.
  r.limitingMagnitude = m - std::pow(Log10(31.0 - skyQuality), 10.0);

  // Uncertainty.
  const double sigmaA = r.age * 5.0 / 5000.0;
  const double extinctionTerm =
      e * X *
      std::sqrt(Sq(0.4 * KW + 0.01) + Sq(0.4 * KO + 0.01) + Sq(0.4 * KA + 0.01) + Sq(0.4 * KR + 0.01));
  const double delta2 = Sq(sigmaFC) + Sq(0.2 / r.acuity) + Sq(sigmaA) + Sq(extinctionTerm) +
                        Sq(s * std::sqrt(Sq(sigmaFT) + Sq(sigmaA) + Sq(0.2)) / (1.0 + s));
  // The factor 2.5 / ln 10 turns a relative error into magnitudes; the fixed 0.16 is the least the
  // result can be.
  r.limitingMagnitudeError = Round2(std::sqrt(Sq(0.16) + Sq(2.5 * std::sqrt(delta2) / kLn10)));
}
