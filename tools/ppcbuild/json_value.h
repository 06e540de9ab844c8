// A small JSON reader for the builder's sources (the comet and minor-planet
// element lists): a whole document into a tree of values.
#pragma once

#include <string>
#include <vector>

namespace ppc {

struct JsonValue {
  enum class Kind { kNull, kBool, kNumber, kString, kArray, kObject };
  Kind kind = Kind::kNull;
  bool boolean = false;
  double number = 0;
  std::string text;  // a string, UTF-8
  std::vector<JsonValue> items;  // an array's; an object's member values
  std::vector<std::string> keys;  // an object's member names, one per item

  // The member of an object, nullptr when there is none.
  const JsonValue* Find(const std::string& key) const;
};

// Parses a whole document; false with the reason and its byte offset. Arrays
// and objects nest at most 64 deep.
[[nodiscard]] bool ParseJson(const std::string& text, JsonValue& out, std::string& error);

}  // namespace ppc
