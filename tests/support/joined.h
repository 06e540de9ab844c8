// Text made by appending its parts in order: Joined("M", std::to_string(31)).
// GCC 12 at -O3 reports false overflows in `"literal" + std::string`, the
// insert at the front that operator+ makes of it; appends draw none.
#pragma once

#include <string>
#include <string_view>

template <typename... Parts>
std::string Joined(const Parts&... parts) {
  std::string text;
  (text.append(std::string_view(parts)), ...);
  return text;
}
