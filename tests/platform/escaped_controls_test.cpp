// What reaches the terminal of a text others may write (a link's target, a
// file name): every byte a terminal takes for a control is escaped, whether
// it comes as C0, DEL, a C1 control in UTF-8 or a bare C1 byte (0x9b is CSI
// to a terminal that takes 8-bit controls); valid text is kept.
#include <gtest/gtest.h>

#include <string>

#include "platform/core/diagnostics.h"

namespace {

TEST(EscapedControls, EscapesEveryControlByteAndKeepsValidText) {
  const struct {
    const char* what;
    std::string text, shown;
  } cases[] = {
      {"plain", "abc", "abc"},
      {"NUL", std::string("a\0b", 3), "a\\x00b"},
      {"ESC", "\x1b[2J", "\\x1b[2J"},
      {"BEL", "\x07", "\\x07"},
      {"unit separator", "\x1f", "\\x1f"},
      {"DEL", "\x7f", "\\x7f"},
      {"line break", "a\nb", "a\n  b"},
      {"bare CSI", "\x9b" "2J", "\\x9b2J"},
      {"bare 0x80", "\x80", "\\x80"},
      {"bare 0x9f", "a\x9f", "a\\x9f"},
      {"bare C1 after ASCII", "x\x85y", "x\\x85y"},
      {"UTF-8 CSI", "\xc2\x9b" "2J", "\\u009b2J"},
      {"UTF-8 U+0080", "\xc2\x80", "\\u0080"},
      {"UTF-8 U+009F", "\xc2\x9f", "\\u009f"},
      {"UTF-8 U+00A0 kept", "\xc2\xa0", "\xc2\xa0"},
      {"two-byte text", "caf\xc3\xa9", "caf\xc3\xa9"},
      {"three-byte text, its second byte 0x80", "\xe2\x80\x94", "\xe2\x80\x94"},
      {"three-byte text, its last byte 0x9b", "\xe2\x82\x9b", "\xe2\x82\x9b"},
      {"four-byte text", "\xf0\x9f\x94\xad", "\xf0\x9f\x94\xad"},
      {"Greek", "\xce\xb1 Lyr", "\xce\xb1 Lyr"},
      {"a sequence cut at the end", "a\xe2\x80", "a\xe2\\x80"},
      {"a four-byte sequence cut", "\xf0\x9f\x94", "\xf0\\x9f\\x94"},
      {"a sequence cut by ASCII", "\xe2\x9b" "x", "\xe2\\x9bx"},
      {"a lead alone at the end", "a\xc2", "a\xc2"},
      {"a C1 lead cut by a control", "\xc2\x1b", "\xc2\\x1b"},
      {"overlong form of CSI", "\xc1\x9b", "\xc1\\x9b"},
      {"overlong three-byte form", "\xe0\x80\x9b", "\xe0\\x80\\x9b"},
      {"surrogate", "\xed\xa0\x80", "\xed\xa0\\x80"},
      {"past U+10FFFF", "\xf4\x90\x80\x80", "\xf4\\x90\\x80\\x80"},
      {"a continuation too many", "\xc3\xa9\x9b", "\xc3\xa9\\x9b"},
      {"Latin-1 bytes", "\xe9t\xe9", "\xe9t\xe9"},
  };
  for (const auto& c : cases) EXPECT_EQ(EscapedControls(c.text), c.shown) << c.what;
}

}  // namespace
