// Number, date and angle-part text conversions: pure, shared by every layer.
// Texts are 8-bit (Windows-1252). Every writer takes the caller's buffer and
// its size; the size defaults to kTxtBufferSize, that of the form layer's
// shared scratch buffer, and the text is cut to fit, always terminated.
// Status: the readers that report one return 1 = success (the text had
// separated parts), 0 otherwise.
#pragma once

#include <cstddef>


inline constexpr size_t kTxtBufferSize = 256;

// Decimal text to a 32-bit value: no blanks skipped, an optional "-" then an
// optional "+", digits up to the first other character, wrapping on overflow.
// Null or digitless text gives 0.
int StrToInt(const char* text);

// Decimal text to a double: leading spaces skipped, optional sign, "." or ","
// as the decimal separator. Fraction digits past the ninth are ignored. Null
// text gives 0.
double StrToDouble(const char* text);

// A form field's typed number, checked: blanks, an optional sign, digits
// (at most nine before the decimal separator, "." or ","; none after it when
// `whole`), blanks. True with the value when it lies in [low, high]; false
// for anything else (empty text included), leaving value as it was.
bool ReadTypedNumber(const char* text, double low, double high, bool whole, double* value);

// Fixed-point text of value with `decimals` digits (below 0 means 6, above 6
// means 8), the fraction rounded half up, the integer part truncated; with 0
// decimals the value is truncated, not rounded.
void DoubleToStr(char* out, double value, int decimals, size_t outSize = kTxtBufferSize);

// The whole number nearest value, halves away from zero (0 for a value that
// is not finite or lies beyond int): the rule for every whole number shown,
// a percentage or whole degrees, never a cut.
int NearestWhole(double value);

// "%02d/%02d/%04d" of (b, a, year): callers pass (day, month, year) and get
// month/day/year. Return the length written.
int DateToStr(char* out, int a, int b, int year, size_t outSize = kTxtBufferSize);
// As DateToStr with the year modulo 100 in two digits.
int DateToStrShort(char* out, int a, int b, int year, size_t outSize = kTxtBufferSize);

// Reads "b/a/year" (the order DateToStr writes). Returns 1 when the text has
// separated parts, 0 for empty or plain decimal text.
int StrToDate(const char* text, int* a, int* b, int* year);

// Splits text into up to three integers: "12:30:15", "12:30.5" (tenths of a
// minute become seconds; two digits are hundredths of a minute), "12". Any
// non-digit separates the numbers; `separator` only documents the caller's.
// Returns 1 for sexagesimal text, 0 for empty text or decimal text such as
// "12.5" (first then holds its whole part).
int ParseSexagesimal(const char* text, char separator, int* first, int* second, int* third);

// Degrees, minutes, seconds of the value rounded to the nearest second; the
// parts truncate toward zero, so negative values give negative parts.
void DegToDMS(double degrees, int* d, int* m, int* s);
