/*
 * Converts text between UTF-8, Windows-1252 and UTF-32. Decoding never fails: bad UTF-8 bytes turn
 * into U+FFFD, and IsUtf8 relies on that by decoding, encoding again and comparing with its input.
 */
#include "platform/text.h"

#include "platform/core/cp1252.h"

namespace plat {

std::u32string Utf8ToU32(std::string_view s) {
  static constexpr char32_t kMin[] = {0, 0x80, 0x800, 0x10000};
  std::u32string out;
  out.reserve(s.size());
  size_t i = 0;
  while (i < s.size()) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    // n is the number of continuation bytes the lead byte announces, or -1 for a byte that cannot
    // lead. 0xE2 gives 2, because 0xE2 >> 4 is 14.
    int n = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
    bool ok = n >= 0 && i + static_cast<size_t>(n) < s.size();
    char32_t cp = ok ? (n == 0 ? c : c & (0x3F >> n)) : 0;
    for (int k = 1; ok && k <= n; ++k) {
      unsigned char d = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
      ok = (d & 0xC0) == 0x80;
      cp = (cp << 6) | (d & 0x3F);
    }
    // ok is tested first because n may be -1 and must not index kMin. After an error only one byte
    // is skipped, so the bytes C3 41 give U+FFFD and then 'A'.
    if (!ok || cp < kMin[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp < 0xE000)) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    out.push_back(cp);
    i += static_cast<size_t>(n) + 1;
  }
  return out;
}

bool IsUtf8(std::string_view text) {
  // A malformed byte decodes to U+FFFD, which encodes as three other bytes.
  return U32ToUtf8(Utf8ToU32(text)) == text;
}

std::string U32ToUtf8(std::u32string_view text) {
  std::string out;
  for (char32_t c : text) {
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (c >> 6)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | (c >> 12)));
      out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (c >> 18)));
      out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
  }
  return out;
}

std::u32string Cp1252ToU32(std::string_view text) {
  std::u32string out;
  out.reserve(text.size());
  for (char ch : text) out.push_back(Cp1252CodePoint(static_cast<unsigned char>(ch)));
  return out;
}

}  // namespace plat
