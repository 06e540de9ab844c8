// Paths as text: the folder forms and whole-name replacement shared by the
// file and folder code.
#pragma once

#include <string>

namespace plat {

// folder with one closing slash ("" stays "").
inline std::string WithSlash(std::string folder) {
  if (!folder.empty() && folder.back() != '/') folder.push_back('/');
  return folder;
}

// text with each whole path from (from itself, or from/...) naming to
// instead: "/proc/self/fd/5" is no part of "/proc/self/fd/51".
inline std::string Renamed(std::string text, const std::string& from, const std::string& to) {
  if (from == to || from.empty()) return text;
  for (size_t at = text.find(from); at != std::string::npos;) {
    const size_t end = at + from.size();
    if (end < text.size() && text[end] != '/') {
      at = text.find(from, end);
      continue;
    }
    text.replace(at, from.size(), to);
    at = text.find(from, at + to.size());
  }
  return text;
}

}  // namespace plat
