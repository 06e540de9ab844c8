// A form's angle or time field read back as a number.
#pragma once

#include <cctype>
#include <string>

// Three whole numbers of a field ("09h58m06", "+13\xB019'08", "-05\xB040'12")
// as hours or degrees; a '-' anywhere makes the value negative.
inline double SexagesimalFieldValue(const std::string& text) {
  double value = 0, unit = 1;
  size_t i = 0;
  for (int part = 0; part < 3; ++part) {
    while (i < text.size() && !std::isdigit(static_cast<unsigned char>(text[i]))) ++i;
    int n = 0;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) n = n * 10 + (text[i++] - '0');
    value += n / unit;
    unit *= 60;
  }
  return text.find('-') != std::string::npos ? -value : value;
}
