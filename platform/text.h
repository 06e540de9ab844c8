// Text encodings. Drawing takes UTF-32; the program composes texts as 8-bit
// Windows-1252 strings (the bullet is 0x95) or as UTF-8.
#pragma once

#include <string>
#include <string_view>

namespace plat {

// Decodes UTF-8; a malformed byte becomes U+FFFD.
std::u32string Utf8ToU32(std::string_view text);
std::string U32ToUtf8(std::u32string_view text);
// True when every byte belongs to a well-formed UTF-8 sequence (no
// overlong forms, surrogates or code points past U+10FFFF).
bool IsUtf8(std::string_view text);
// Decodes Windows-1252; its five unassigned bytes map to themselves.
std::u32string Cp1252ToU32(std::string_view text);

}  // namespace plat
