/*
 * Parses JSON text by recursive descent into a tree of JsonValue nodes. ParseJson clears the
 * result and runs a Parser over the text; Document reads one value and insists that nothing but
 * white space follows. Value calls itself for each array item and object member, and the calls
 * share one read position. The first failure stores its reason and passes false up through the
 * calls, and Document adds the byte where reading stopped.
 */
#include "tools/ppcbuild/json_value.h"

#include <cstdlib>
#include <cstring>

namespace ppc {

// Searches in document order, so the first of two equal names wins. For a value that isn't an
// object keys is empty and the result nullptr. The pointer leads into items and lasts only until
// that vector changes.
const JsonValue* JsonValue::Find(const std::string& key) const {
  for (size_t i = 0; i < keys.size() && i < items.size(); ++i)
    if (keys[i] == key) return &items[i];
  return nullptr;
}

namespace {

// Bounds the recursion of Value. The outermost array or object has depth 0, so 64 levels pass and
// the 65th fails.
constexpr int kMaxDepth = 64;

class Parser {
 public:
  explicit Parser(const std::string& text) : s_(text) {}

  bool Document(JsonValue& out, std::string& error) {
    if (!Value(out, 0)) {
      error = why_ + " at byte " + std::to_string(pos_);
      return false;
    }
    Space();
    // "1 2" fails here at byte 2, after the first number and the space.
    if (pos_ != s_.size()) {
      error = "text after the document at byte " + std::to_string(pos_);
      return false;
    }
    return true;
  }

 private:
  bool Fail(const char* why) {
    why_ = why;
    return false;
  }
  void Space() {
    // strchr also finds the terminator of its list, so without the last test a zero byte in the
    // text would count as white space.
    while (pos_ < s_.size() && std::strchr(" \t\r\n", s_[pos_]) != nullptr && s_[pos_] != '\0')
      ++pos_;
  }
  bool Word(const char* w) {
    const size_t n = std::strlen(w);
    // Near the end of the text compare sees fewer characters and reports a difference, so no
    // length test is needed.
    if (s_.compare(pos_, n, w) != 0) return false;
    pos_ += n;
    return true;
  }

  static void PutUtf8(std::string& out, unsigned cp) {
    if (cp < 0x80) {
      out += char(cp);
    } else if (cp < 0x800) {
      out += char(0xC0 | (cp >> 6));
      out += char(0x80 | (cp & 0x3F));
    } else {
      out += char(0xE0 | (cp >> 12));
      out += char(0x80 | ((cp >> 6) & 0x3F));
      out += char(0x80 | (cp & 0x3F));
    }
  }

  // Expects pos_ on the opening quote and leaves it behind the closing one. Bytes outside escapes
  // are copied unchanged.
  bool String(std::string& out) {
    ++pos_;  // the opening quote
    while (pos_ < s_.size()) {
      const char c = s_[pos_++];
      if (c == '"') return true;
      if (c != '\\') {
        out += c;
        continue;
      }
      // A backslash at the very end leaves the loop and is reported as an unterminated string.
      if (pos_ >= s_.size()) break;
      const char e = s_[pos_++];
      switch (e) {
        case '"': out += '"'; break;
        case '\\': out += '\\'; break;
        case '/': out += '/'; break;
        case 'b': out += '\b'; break;
        case 'f': out += '\f'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 't': out += '\t'; break;
        case 'u': {
          // Checked once for the four digits, so the loop below can read them without a test of
          // its own.
          if (pos_ + 4 > s_.size()) return Fail("short \\u escape");
          unsigned cp = 0;
          for (int k = 0; k < 4; ++k) {
            const char h = s_[pos_++];
            cp <<= 4;
            if (h >= '0' && h <= '9')
              cp |= unsigned(h - '0');
            else if (h >= 'a' && h <= 'f')
              cp |= unsigned(h - 'a' + 10);
            else if (h >= 'A' && h <= 'F')
              cp |= unsigned(h - 'A' + 10);
            else
              return Fail("bad \\u escape");
          }
          PutUtf8(out, cp);
          break;
        }
        default: return Fail("bad escape");
      }
    }
    return Fail("unterminated string");
  }

  // Expects a fresh node in out: for null it sets nothing and relies on the default kind.
  bool Value(JsonValue& out, int depth) {
    Space();
    if (pos_ >= s_.size()) return Fail("missing value");
    const char c = s_[pos_];
    if (c == '"') {
      out.kind = JsonValue::Kind::kString;
      return String(out.text);
    }
    if (c == '[' || c == '{') {
      if (depth >= kMaxDepth) return Fail("nested too deep");
      const bool object = c == '{';
      out.kind = object ? JsonValue::Kind::kObject : JsonValue::Kind::kArray;
      ++pos_;
      Space();
      // Empty arrays and objects end here. The loop below always wants an item first, which is why
      // "[1,]" is refused.
      if (pos_ < s_.size() && s_[pos_] == (object ? '}' : ']')) {
        ++pos_;
        return true;
      }
      while (true) {
        if (object) {
          Space();
          if (pos_ >= s_.size() || s_[pos_] != '"') return Fail("missing member name");
          std::string key;
          if (!String(key)) return false;
          Space();
          if (pos_ >= s_.size() || s_[pos_] != ':') return Fail("missing ':'");
          ++pos_;
          // Name and item are added together so that both stay at the same index, as Find
          // requires.
          out.keys.push_back(std::move(key));
          out.items.emplace_back();
          if (!Value(out.items.back(), depth + 1)) return false;
        } else {
          out.items.emplace_back();
          if (!Value(out.items.back(), depth + 1)) return false;
        }
        Space();
        if (pos_ < s_.size() && s_[pos_] == ',') {
          ++pos_;
          continue;
        }
        if (pos_ < s_.size() && s_[pos_] == (object ? '}' : ']')) {
          ++pos_;
          return true;
        }
        return Fail("missing ',' or end");
      }
    }
    if (Word("null")) return true;
    if (Word("true") || Word("false")) {
      out.kind = JsonValue::Kind::kBool;
      // pos_ is already behind the word: "true" ends in "ue", "false" in "se".
      out.boolean = s_[pos_ - 1] == 'e' && s_[pos_ - 2] == 'u';
      return true;
    }
    // strtod stops at the first character no number holds; the text has a
    // terminator, so it never reads past the end.
    const char* start = s_.c_str() + pos_;
    char* end = nullptr;
    out.number = std::strtod(start, &end);
    // strtod would also take leading signs and words such as "+1" or "inf"; the test of the first
    // character turns these away.
    if (end == start || std::strchr("-0123456789", *start) == nullptr) return Fail("bad value");
    out.kind = JsonValue::Kind::kNumber;
    pos_ += size_t(end - start);
    return true;
  }

  const std::string& s_;
  size_t pos_ = 0;
  std::string why_;
};

}  // namespace

bool ParseJson(const std::string& text, JsonValue& out, std::string& error) {
  // Without the reset, a reused value would keep its old items and names.
  out = JsonValue{};
  return Parser(text).Document(out, error);
}

}  // namespace ppc
