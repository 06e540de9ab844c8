/*
 * Converts angles and hours between numbers and text, with readers for sexagesimal or decimal
 * strings and writers for floating-point and fixed-point values. A writer returns its buffer
 * pointer, and leaves the buffer untouched when it is null or has size zero. The layout follows a
 * format code, which the short wrappers at the end take from Preferences. Rounding is done before
 * the fields are printed, with carries into minutes and whole units, so that 60 does not show up
 * as a field.
 */
#include "compute/angle_format.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "compute/angles.h"
#include "platform/core/diagnostics.h"
#include "records/preferences.h"

namespace {

// A macro rather than a constant, so that it joins the neighbouring format strings at compile
// time.
#define DEG "\xB0"  // degree sign in Windows-1252

constexpr int64_t kFixUnit = kFixUnitsPerDegree;  // per degree, or per hour for hours

bool Writable(const char* out, size_t outSize) { return out != nullptr && outSize > 0; }

// Whole units, minutes and seconds of a fixed-point value of 0 or more, with
// about 0.6 second added first so that nothing carries afterwards.
struct FixParts {
  // rest is the remainder below one whole unit, still in fixed-point units, for the decimal
  // formats; m and s stay within 0..59.
  int64_t whole, rest, m, s;
};
FixParts SplitFix(int64_t value) {
  FixParts p;
  const int64_t v = value + 50;
  p.whole = v / kFixUnit;
  p.rest = v - p.whole * kFixUnit;
  p.m = p.rest * 60 / kFixUnit;
  // The remainder of the minutes is already scaled by 60, so one more factor of 60 gives seconds
  // in pure integer arithmetic.
  p.s = (p.rest * 60 - p.m * kFixUnit) * 60 / kFixUnit;
  return p;
}

// Adds minutes and seconds upward, so it suits a first field of 0 or more: -5, 30, 0 would give
// -4.5, which is why DMSStrToDeg treats a leading minus itself.
double SexagesimalValue(int first, int second, int third) {
  return first + (second + third / 60.0) / 60.0;
}

}  // namespace

double DMSStrToDeg(const char* text) {
  int first, second, third;
  // A result of 0 means the text did not parse as sexagesimal, and it is then read as a plain
  // number of degrees.
  if (ParseSexagesimal(text, ':', &first, &second, &third) == 0) return StrToDouble(text);
  // The sign comes from the text: "-00:30" has a first number of 0.
  if (text[0] == '-') return -(std::fabs(double(first)) + (second + third / 60.0) / 60.0);
  return SexagesimalValue(first, second, third);
}

double DecStrToDeg(const char* text) { return DMSStrToDeg(text); }

namespace {

bool IsDigitByte(unsigned char c) { return c >= '0' && c <= '9'; }
bool IsBlankByte(unsigned char c) { return c == ' ' || c == '\t'; }
// Unit marks after a number; 0xB0 is the degree sign, 0xC2 the first byte of
// its UTF-8 form.
bool IsMarkByte(unsigned char c) {
  // The terminator must be ruled out first: strchr also finds the closing zero of its string, and
  // the loop that skips marks would then run past the end of the text.
  return c != '\0' && (std::strchr(":hmsdHMSD'\"*", c) != nullptr || c == 0xB0 || c == 0xC2);
}

}  // namespace

// Strict reader for one to three fields parted by blanks or unit marks. The marks only separate;
// their kind is not checked against the field. *value is written on success alone, so a refused
// text leaves the caller's value as it was. For example, "12 34.5" gives 12 + 34.5 / 60 = 12.575.
bool ReadTypedAngle(const char* text, double low, double high, double* value) {
  if (text == nullptr || value == nullptr) return false;
  const auto* p = reinterpret_cast<const unsigned char*>(text);
  while (IsBlankByte(*p)) ++p;
  const bool negative = *p == '-';
  if (*p == '-' || *p == '+') ++p;
  double parts[3] = {0, 0, 0};
  int count = 0;
  for (;;) {
    // Every field must open with a digit, which refuses an empty text, a lone sign and ".5".
    if (!IsDigitByte(*p)) return false;
    double v = 0;
    // Nine digits hold every value a field means; more are refused, not wrapped.
    for (int digits = 0; IsDigitByte(*p); ++p)
      if (++digits > 9) return false;
      else v = v * 10 + (*p - '0');
    bool fraction = false;
    if (*p == '.' || *p == ',') {
      fraction = true;
      // Digits beyond about the tenth decimal are stepped over but not added.
      double scale = 0.1;
      for (++p; IsDigitByte(*p); ++p, scale /= 10)
        if (scale > 1e-10) v += (*p - '0') * scale;
    }
    parts[count++] = v;
    // Several marks may follow one number because a UTF-8 degree sign takes two bytes, and seconds
    // may be typed as two apostrophes.
    for (int marks = 0; IsMarkByte(*p); ++p)
      if (++marks > 3) return false;
    while (IsBlankByte(*p)) ++p;
    // The end is tested after the marks, so a closing mark as in "12:30:" is accepted.
    if (*p == '\0') break;
    // Only the last field may have a fraction, so "12.5 30" is refused, as is a fourth field.
    if (fraction || count == 3) return false;
  }
  // The first field has no limit of its own; the low and high test below bounds the whole value.
  if (parts[1] >= 60 || parts[2] >= 60) return false;
  double v = parts[0] + parts[1] / 60 + parts[2] / 3600;
  // The sign is applied to the joined value, so "-0 30" gives -0.5.
  if (negative) v = -v;
  if (!(v >= low && v <= high)) return false;
  *value = v;
  return true;
}

double HMSStrToDeg(const char* text) {
  int first, second, third;
  if (ParseSexagesimal(text, ':', &first, &second, &third) == 0) return StrToDouble(text) * 15.0;
  // One hour is 15 degrees: "6:30:00" gives 6.5 * 15 = 97.5.
  return SexagesimalValue(first, second, third) * 15.0;
}

char* HoursText(char* out, double hours, int format, size_t outSize) {
  if (!Writable(out, outSize)) return out;
  hours = WrapToPeriod(hours, 24.0);
  if (format == kAngleTextDecimal) {
    DoubleToStr(out, hours, 4, outSize);
    // 24 h itself, or hours that round up to it, read as 0 h.
    if (std::strncmp(out, "24.", 3) == 0) DoubleToStr(out, 0.0, 4, outSize);
    return out;
  }
  int h = static_cast<int>(std::floor(hours));
  const double minutes = (hours - h) * 60.0;
  int m = static_cast<int>(std::floor(minutes));
  // Rounding can give 60 here, hence the carries below: 23:59:59.7 becomes 60 s, then 60 min, then
  // 24 h, and prints as 00:00:00.
  int s = static_cast<int>((minutes - m) * 60.0 + 0.5);
  // Must precede the carry: 57 s becomes 62, which carries a minute and leaves 2 s, printed as .0.
  if (format == kAngleTextTenthsOfMinute) s += 5;  // so that cutting to tenths of a minute rounds
  if (s >= 60) {
    s -= 60;
    ++m;
  }
  if (m >= 60) {
    m -= 60;
    ++h;
  }
  if (h >= 24) h -= 24;
  switch (format) {
    case kAngleTextColons:
      std::snprintf(out, outSize, "%02d:%02d:%02d", h, m, s);
      break;
    case kAngleTextUnitLetters:
      std::snprintf(out, outSize, "%02dh%02dm%02d", h, m, s);
      break;
    case kAngleTextTenthsOfMinute:
      std::snprintf(out, outSize, "%02dh%02d.%d", h, m, s * 10 / 60);
      break;
    default:
      std::snprintf(out, outSize, "%02dh%02dm%02d", h, m, s);
      WriteDiagnostic("no hour format " + std::to_string(format) + "; hours shown as 00h00m00");
      break;
  }
  return out;
}

char* DegreesText(char* out, double degrees, int format, size_t outSize) {
  if (!Writable(out, outSize)) return out;
  if (!std::isfinite(degrees)) degrees = 0.0;
  if (format == kAngleTextDecimal) {
    // The decimal layout returns before the reduction below, so it keeps values of 360 and more.
    DoubleToStr(out, degrees, 4, outSize);
    return out;
  }
  // The sign is kept apart from the whole degrees, since -0.5 has 0 of them and an integer zero
  // could not show the minus.
  const bool negative = degrees < 0;
  double x = std::fabs(degrees);
  if (x >= 1e9) x = std::fmod(x, 360.0);  // keeps the whole degrees inside int
  int d = static_cast<int>(std::floor(x));
  const double minutes = (x - d) * 60.0;
  int m = static_cast<int>(std::floor(minutes));
  int s = static_cast<int>((minutes - m) * 60.0 + 0.5);
  if (s >= 60) {
    s -= 60;
    ++m;
  }
  if (m >= 60) {
    m -= 60;
    ++d;
  }
  // Catches a carry as well as large input: 359.9999 rounds up to 360:00:00 and shows as 00:00:00.
  if (d >= 360) d %= 360;
  const char* sign = negative ? "-" : "";
  switch (format) {
    case kAngleTextUnitLetters:
      std::snprintf(out, outSize, "%s%02d" DEG "%02d'%02d", sign, d, m, s);
      break;
    case kAngleTextTenthsOfMinute:
      std::snprintf(out, outSize, "%s%02d" DEG "%02d.%d", sign, d, m, s * 10 / 60);
      break;
    default:  // 1, and the fallback for unknown formats
      std::snprintf(out, outSize, "%s%02d:%02d:%02d", sign, d, m, s);
      break;
  }
  return out;
}

// Returns 0..1439 and puts the day offset in *days when asked. Flooring keeps times before
// midnight positive: -0.25 h is -15 minutes, so day -1 and minute 1425, or 23:45.
int MinuteOfDay(double hours, int* days) {
  // Half a minute goes up, before midnight as after it.
  const double minutes = std::isfinite(hours) ? std::floor(hours * 60.0 + 0.5) : 0.0;
  const double day = std::floor(minutes / 1440.0);
  // The clamp keeps the conversion to int within range.
  if (days) *days = static_cast<int>(std::fmax(std::fmin(day, 1e6), -1e6));
  return static_cast<int>(minutes - day * 1440.0);
}

char* HoursToMinuteText(char* out, double hours, int format, size_t outSize) {
  if (!Writable(out, outSize)) return out;
  // Rounding to whole minutes comes before the split, so no carry is needed: 23.995 h becomes
  // minute 0 and reads 00:00.
  const int minutes = MinuteOfDay(hours);
  switch (format) {
    case kAngleTextDecimal: DoubleToStr(out, minutes / 60.0, 2, outSize); break;
    case kAngleTextColons: std::snprintf(out, outSize, "%02d:%02d", minutes / 60, minutes % 60); break;
    default: std::snprintf(out, outSize, "%02dh%02d", minutes / 60, minutes % 60); break;
  }
  return out;
}

char* DegreesToMinuteText(char* out, double degrees, int format, size_t outSize) {
  if (!Writable(out, outSize)) return out;
  if (!std::isfinite(degrees)) degrees = 0.0;
  double x = std::fabs(degrees);
  if (x >= 1e9) x = std::fmod(x, 360.0);  // keeps the whole degrees inside int
  const long minutes = std::lround(x * 60.0);
  // A negative angle that rounds to zero minutes loses its sign: -0.005 degrees is 0.3 minutes and
  // prints as 00:00.
  const char* sign = degrees < 0 && minutes > 0 ? "-" : "";
  const long d = minutes / 60 % 360, m = minutes % 60;
  switch (format) {
    case kAngleTextDecimal:
      DoubleToStr(out, (degrees < 0 ? -1 : 1) * (d + m / 60.0), 2, outSize);
      // Multiplying zero by -1 gives a negative zero, which can print with a minus. The move takes
      // strlen bytes from the second character, so the terminator comes along.
      if (!*sign && out[0] == '-') std::memmove(out, out + 1, std::strlen(out));
      break;
    case kAngleTextColons: std::snprintf(out, outSize, "%s%02ld:%02ld", sign, d, m); break;
    default: std::snprintf(out, outSize, "%s%02ld" DEG "%02ld", sign, d, m); break;
  }
  return out;
}

char* DegToHMSStr(char* out, double degrees, size_t outSize) {
  if (!Writable(out, outSize)) return out;
  const double hours = WrapToPeriod(degrees, 360.0) * 0.06666666666666667;
  int h = static_cast<int>(std::floor(hours));
  if (h >= 24) h -= 24;  // 360 degrees, kept by the wrap, is 0 h
  const double minutes = std::fmod(hours, 1.0) * 60.0;
  const int m = static_cast<int>(std::floor(minutes));
  // Seconds are cut, not rounded, so they cannot reach 60 and no carry is needed: 10.01 degrees
  // gives 00:40:02.
  const int s = static_cast<int>(std::floor(std::fmod(minutes, 1.0) * 60.0));
  std::snprintf(out, outSize, "%02d:%02d:%02d", h, m, s);
  return out;
}

char* FixHoursText(char* out, int32_t fixHours, int format, size_t outSize) {
  if (!Writable(out, outSize)) return out;
  // SplitFix expects a value of 0 or more, so fixHours must not be negative.
  const FixParts p = SplitFix(fixHours);
  // The rounding can take the last 0.6 s before 24 h up to 24 h: read 0 h.
  const int h = static_cast<int>(p.whole % 24), m = static_cast<int>(p.m), s = static_cast<int>(p.s);
  switch (format) {
    case kAngleTextDecimal:
      std::snprintf(out, outSize, "%02d.%03d", h, static_cast<int>(p.rest * 1000 / kFixUnit));
      break;
    case kAngleTextColons:
      std::snprintf(out, outSize, "%02d:%02d:%02d", h, m, s);
      break;
    case kAngleTextUnitLetters:
      std::snprintf(out, outSize, "%02dh%02dm%02d", h, m, s);
      break;
    case kAngleTextTenthsOfMinute:
      // Prints hundredths of a minute, where HoursText prints tenths: 30 s shows as .50.
      std::snprintf(out, outSize, "%02dh%02d.%02d", h, m, s * 100 / 60);
      break;
    default:
      std::snprintf(out, outSize, "%02dh%02dm%02d", h, m, s);
      WriteDiagnostic("no hour format " + std::to_string(format) + "; hours shown as 00h00m00");
      break;
  }
  return out;
}

char* FixDegreesText(char* out, FixAngle angle, int format, size_t outSize) {
  if (!Writable(out, outSize)) return out;
  const bool negative = angle < 0;
  // Widened before the negation, because the lowest value of a signed type has no positive
  // counterpart of the same width.
  const int64_t magnitude = negative ? -int64_t{angle} : int64_t{angle};
  const FixParts p = SplitFix(magnitude);
  int64_t d = p.whole, m = p.m, s = p.s;
  // SplitFix leaves at most 59 s, so only this addition can set off the carries below.
  if (format == kAngleTextTenthsOfMinute) s += 5;
  if (s >= 60) {
    m += s / 60;
    s %= 60;
  }
  if (m >= 60) {
    d += m / 60;
    m %= 60;
  }
  if (d >= 360) d %= 360;
  const char* sign = negative ? "-" : "";
  const int di = static_cast<int>(d), mi = static_cast<int>(m), si = static_cast<int>(s);
  switch (format) {
    case kAngleTextDecimal:
      std::snprintf(out, outSize, "%s%02d.%03d", sign, di, static_cast<int>(p.rest * 1000 / kFixUnit));
      break;
    case kAngleTextUnitLetters:
      std::snprintf(out, outSize, "%s%02d" DEG "%02d'%02d", sign, di, mi, si);
      break;
    case kAngleTextTenthsOfMinute:
      std::snprintf(out, outSize, "%s%02d" DEG "%02d.%d", sign, di, mi, si * 10 / 60);
      break;
    default:
      std::snprintf(out, outSize, "%s%02d:%02d:%02d", sign, di, mi, si);
      break;
  }
  return out;
}
#undef DEG  // a file's macro ends with it (the unity build)

char* AngleWithHemisphereToStr(char* out, double angle, char posLetter, char negLetter,
                               size_t outSize) {
  if (!Writable(out, outSize)) return out;
  // The absolute value keeps a minus out of the text, as the letter stands for the sign: -33.5
  // with N and S ends in 30.0S, and zero takes posLetter.
  DegreesText(out, std::fabs(angle), kAngleTextTenthsOfMinute, outSize);
  const size_t length = std::strlen(out);
  // The letter is added only if it and the terminator both fit; otherwise the text stays without
  // it.
  if (length + 1 < outSize) {
    out[length] = angle < 0 ? negLetter : posLetter;
    out[length + 1] = '\0';
  }
  return out;
}

// The preference is read at each call, so a changed format shows in the next text written.
char* HMSToStr(char* out, double hours, size_t outSize) {
  return HoursText(out, hours, Preferences.RaFormat, outSize);
}

char* DMSToStr(char* out, double degrees, size_t outSize) {
  return DegreesText(out, degrees, Preferences.DecFormat, outSize);
}

// Format codes other than decimal and colons all give the 00h00 layout here.
char* HMToStr(char* out, double hours, size_t outSize) {
  return HoursToMinuteText(out, hours, Preferences.RaFormat, outSize);
}

char* DMToStr(char* out, double degrees, size_t outSize) {
  return DegreesToMinuteText(out, degrees, Preferences.DecFormat, outSize);
}

char* HmsFixToStr(char* out, int32_t fixHours, size_t outSize) {
  return FixHoursText(out, fixHours, Preferences.RaFormat, outSize);
}

// An unknown DecFormat falls back to colons without the diagnostic that the hour writer gives.
char* DmsFixToStr(char* out, FixAngle angle, size_t outSize) {
  return FixDegreesText(out, angle, Preferences.DecFormat, outSize);
}
