/*
 * Turns typed text into numbers, dates and angle parts, and numbers back into text, keeping no
 * state between calls. The lenient readers walk the text and stop at the first character that does
 * not fit, while ReadTypedNumber refuses the whole text instead. StrToDate goes through
 * ParseSexagesimal, which takes its numbers with StrToInt and then steps over the digits itself,
 * because StrToInt does not report where it stopped. The text writers format into the caller's
 * buffer and do nothing when it is null or has size zero.
 */
#include "compute/number_text.h"

#include <cinttypes>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Truncates toward zero into the int range; NaN gives 0.
int TruncToInt(double x) {
  // Only NaN differs from itself. This test and the two range tests must precede the cast, which
  // is undefined for values an int cannot hold.
  if (!(x == x)) return 0;
  if (x >= 2147483647.0) return INT32_MAX;
  if (x <= -2147483648.0) return INT32_MIN;
  return static_cast<int>(x);
}

const char* SkipDigits(const char* p) {
  while (IsDigit(*p)) ++p;
  return p;
}

}  // namespace

int StrToInt(const char* text) {
  if (text == nullptr) return 0;
  const char* p = text;
  bool negative = false;
  if (*p == '-') {
    negative = true;
    ++p;
  }
  // Tested after the minus, not instead of it: "-+5" gives -5, while "+-5" stops at the minus and
  // gives 0.
  if (*p == '+') ++p;
  uint32_t value = 0;  // wraps like the 32-bit accumulator it stands for
  for (; IsDigit(*p); ++p) value = value * 10u + static_cast<uint32_t>(*p - '0');
  // Unsigned negation is defined for every value, so "-2147483648" comes out right; "4294967297"
  // has already wrapped to 1.
  if (negative) value = 0u - value;
  return static_cast<int32_t>(value);
}

double StrToDouble(const char* text) {
  if (text == nullptr) return 0.0;
  const char* p = text;
  while (*p == ' ') ++p;
  bool negative = false;
  if (*p == '-') {
    negative = true;
    ++p;
  } else if (*p == '+') {
    ++p;
  }
  // The whole part is exact up to 2^53; longer digit runs lose precision
  // rather than wrap.
  double whole = 0.0;
  for (; IsDigit(*p); ++p) whole = whole * 10.0 + (*p - '0');
  double value = whole;
  if (*p == '.' || *p == ',') {
    ++p;
    uint32_t fraction = 0, divisor = 1;
    for (int k = 0; IsDigit(*p); ++p, ++k) {
      // Nine digits keep both fraction (at most 999999999) and divisor (10^9) inside 32 bits; a
      // tenth would overflow them. The loop still walks over the rest.
      if (k < 9) {  // further digits are below the double's use here
        fraction = fraction * 10u + static_cast<uint32_t>(*p - '0');
        divisor *= 10u;
      }
    }
    value += static_cast<double>(fraction) / divisor;
  }
  return negative ? -value : value;
}

bool ReadTypedNumber(const char* text, double low, double high, bool whole, double* value) {
  if (text == nullptr || value == nullptr) return false;
  const char* p = text;
  while (*p == ' ' || *p == '\t') ++p;
  const bool negative = *p == '-';
  if (*p == '-' || *p == '+') ++p;
  double v = 0;
  int digits = 0;
  // Leading zeros count towards the nine digits too, so "0000000001" is refused.
  for (; IsDigit(*p); ++p)
    if (++digits > 9) return false;
    else v = v * 10 + (*p - '0');
  if (*p == '.' || *p == ',') {
    // The separator alone is enough to refuse a whole number, so "5." fails as well as "5.2".
    if (whole) return false;
    double scale = 0.1;
    // Fraction digits also raise the digit count, which is why ".5" passes the check below and a
    // lone "." does not.
    for (++p; IsDigit(*p); ++p, ++digits, scale /= 10)
      if (scale > 1e-10) v += (*p - '0') * scale;
  }
  while (*p == ' ' || *p == '\t') ++p;
  if (digits == 0 || *p != '\0') return false;
  if (negative) v = -v;
  // The sign is applied before the range check, and value is written only after every test has
  // passed.
  if (!(v >= low && v <= high)) return false;
  *value = v;
  return true;
}

int NearestWhole(double value) {
  const double r = std::round(value);
  // NaN and infinities fail these comparisons and give 0, so the cast only sees values an int can
  // hold.
  return r > -2147483648.0 && r < 2147483647.0 ? static_cast<int>(r) : 0;
}

void DoubleToStr(char* out, double value, int decimals, size_t outSize) {
  if (out == nullptr || outSize == 0) return;
  static const double kPow10[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11};
  // Digits end up as 0 to 6 or 8, so the index d + 1 used below stays inside kPow10.
  const int d = decimals < 0 ? 6 : (decimals > 6 ? 8 : decimals);
  const double magnitude = std::fabs(value);
  // Integer parts beyond 32 bits (and NaN) fall back to the C library.
  if (!(magnitude < 2147483648.0)) {
    std::snprintf(out, outSize, "%.*f", d, value);
    return;
  }
  const char* sign = value < 0 ? "-" : "";
  uint64_t whole = static_cast<uint64_t>(magnitude);
  if (d == 0) {
    std::snprintf(out, outSize, "%s%" PRIu64, sign, whole);
    return;
  }
  // One digit more than needed, truncated, then rounded half up.
  const double scale = kPow10[d + 1];
  // Holds the fraction with one spare digit: 2.75 with one decimal gives 75, then (75 + 5) / 10 =
  // 8 and the text "2.8".
  const uint64_t scaled =
      static_cast<uint64_t>(magnitude * scale - static_cast<double>(whole) * scale);
  uint64_t rounded = (scaled + 5) / 10;
  // Rounding can fill the fraction: 1.96875 with one decimal gives 96, then 10, which must carry
  // into the whole part to print "2.0".
  if (rounded >= static_cast<uint64_t>(kPow10[d])) {
    rounded = 0;
    ++whole;
  }
  // The zero padding keeps the fraction's leading zeros: 3.0625 with two decimals has rounded = 6
  // and prints "3.06".
  std::snprintf(out, outSize, "%s%" PRIu64 ".%0*" PRIu64, sign, whole, d, rounded);
}

namespace {
// snprintf returns the length the full text would need, so for a cut text the length is measured
// in the buffer; a formatting error counts as 0.
int WrittenLength(char* out, size_t outSize, int wanted) {
  if (wanted < 0) return 0;
  return static_cast<size_t>(wanted) < outSize ? wanted : static_cast<int>(std::strlen(out));
}
}  // namespace

int DateToStr(char* out, int a, int b, int year, size_t outSize) {
  if (out == nullptr || outSize == 0) return 0;
  return WrittenLength(out, outSize, std::snprintf(out, outSize, "%02d/%02d/%04d", b, a, year));
}

int DateToStrShort(char* out, int a, int b, int year, size_t outSize) {
  if (out == nullptr || outSize == 0) return 0;
  return WrittenLength(out, outSize,
                       std::snprintf(out, outSize, "%02d/%02d/%02d", b, a, year % 100));
}

int StrToDate(const char* text, int* a, int* b, int* year) {
  // b is passed first because the text starts with it: "12/25/2024" gives b = 12, a = 25.
  return ParseSexagesimal(text, '/', b, a, year);
}

int ParseSexagesimal(const char* text, char /*separator*/, int* first, int* second, int* third) {
  int scratch[3];
  // Null outputs are redirected to scratch, so callers may leave out parts and the code below
  // needs no further null checks.
  if (first == nullptr) first = &scratch[0];
  if (second == nullptr) second = &scratch[1];
  if (third == nullptr) third = &scratch[2];
  *first = *second = *third = 0;
  if (text == nullptr || *text == '\0') return 0;

  *first = StrToInt(text);
  const char* p = text;
  if (*p == '+' || *p == '-') ++p;
  p = SkipDigits(p);
  if (*p == '.') return 0;  // a decimal number
  if (*p == '\0') return 1;

  ++p;  // whatever character ends the first number separates it
  *second = StrToInt(p);
  p = SkipDigits(p);
  if (*p == '.') {
    // Tenths of a minute ("30.5" is 30 seconds); two digits are hundredths.
    const char* f = p + 1;
    // Integer arithmetic: ".5" gives 5 * 60 / 10 = 30 and ".25" gives 25 * 60 / 100 = 15. Digits
    // after the second are ignored.
    if (IsDigit(f[0]) && IsDigit(f[1])) {
      *third = ((f[0] - '0') * 10 + (f[1] - '0')) * 60 / 100;
    } else if (IsDigit(f[0])) {
      *third = (f[0] - '0') * 60 / 10;
    }
    return 1;
  }
  *third = *p == '\0' ? 0 : StrToInt(p + 1);
  return 1;
}

void DegToDMS(double degrees, int* d, int* m, int* s) {
  // Rounding comes before the split so that it carries through all parts: 12.9999 becomes 13, 0, 0
  // rather than 12, 59, 60.
  const double y = degrees + 1.0 / 7200.0;  // half a second of arc
  const int whole = TruncToInt(y);
  const double minutes = (y - whole) * 60.0;
  const int wholeMinutes = TruncToInt(minutes);
  if (d) *d = whole;
  if (m) *m = wholeMinutes;
  if (s) *s = TruncToInt((minutes - wholeMinutes) * 60.0);
}
