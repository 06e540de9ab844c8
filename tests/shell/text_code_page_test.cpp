// Every text the program writes reaches the screen in the encoding its road
// takes: narrow texts are Windows-1252 (one byte a sign, the degree sign is
// 0xB0), the dialog templates hand UTF-8 to the window system. A UTF-8
// sequence in a narrow text shows as two signs ("180Â°"); a lone 0xB0 in a
// template shows as a replacement mark. The sources' string literals are read
// as the compiler reads them and each is held to its file's encoding.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/joined.h"

namespace {

namespace fs = std::filesystem;

struct Literal {
  int line = 0;
  std::string bytes;  // escapes decoded
  bool rawHighByte = false;
};

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The string literals of a C++ source, comments and character literals
// skipped; a raw string is taken as it stands.
std::vector<Literal> StringLiterals(const std::string& s) {
  std::vector<Literal> out;
  int line = 1;
  size_t i = 0;
  const size_t n = s.size();
  while (i < n) {
    const char c = s[i];
    if (c == '\n') {
      ++line;
      ++i;
    } else if (c == '/' && i + 1 < n && s[i + 1] == '/') {
      while (i < n && s[i] != '\n') ++i;
    } else if (c == '/' && i + 1 < n && s[i + 1] == '*') {
      i += 2;
      while (i + 1 < n && !(s[i] == '*' && s[i + 1] == '/')) line += s[i++] == '\n';
      i += 2;
    } else if (c == '\'') {
      // A digit separator (1'000) or a character literal.
      if (i > 0 && std::isalnum(static_cast<unsigned char>(s[i - 1])) &&
          std::isxdigit(static_cast<unsigned char>(s[i + 1]))) {
        ++i;
        continue;
      }
      ++i;
      while (i < n && s[i] != '\'') i += s[i] == '\\' ? 2 : 1;
      ++i;
    } else if (c == 'R' && i + 1 < n && s[i + 1] == '"' &&
               (i == 0 || !std::isalnum(static_cast<unsigned char>(s[i - 1])))) {
      const size_t open = s.find('(', i);
      const std::string close = Joined(")", s.substr(i + 2, open - i - 2), "\"");
      const size_t end = s.find(close, open);
      Literal lit;
      lit.line = line;
      lit.bytes = s.substr(open + 1, end - open - 1);
      for (char b : lit.bytes) lit.rawHighByte |= static_cast<unsigned char>(b) >= 0x80;
      for (size_t k = i; k < end; ++k) line += s[k] == '\n';
      out.push_back(lit);
      i = end + close.size();
    } else if (c == '"') {
      Literal lit;
      lit.line = line;
      ++i;
      while (i < n && s[i] != '"') {
        const unsigned char b = static_cast<unsigned char>(s[i]);
        if (b != '\\') {
          lit.rawHighByte |= b >= 0x80;
          lit.bytes.push_back(static_cast<char>(b));
          ++i;
          continue;
        }
        const char e = s[i + 1];
        i += 2;
        if (e == 'x') {
          int v = 0;
          while (i < n && HexValue(s[i]) >= 0) v = v * 16 + HexValue(s[i++]);
          lit.bytes.push_back(static_cast<char>(v & 0xFF));
        } else if (e >= '0' && e <= '7') {
          int v = e - '0';
          for (int k = 0; k < 2 && i < n && s[i] >= '0' && s[i] <= '7'; ++k) v = v * 8 + (s[i++] - '0');
          lit.bytes.push_back(static_cast<char>(v & 0xFF));
        } else if (e == '\n') {
          ++line;
        } else {
          lit.bytes.push_back(e == 'n' ? '\n' : e == 't' ? '\t' : e == 'r' ? '\r' : e);
        }
      }
      ++i;
      out.push_back(lit);
    } else {
      ++i;
    }
  }
  return out;
}

// Length of the UTF-8 sequence at bytes[i] (0 when none starts there).
size_t Utf8SequenceAt(const std::string& bytes, size_t i) {
  const unsigned char b = static_cast<unsigned char>(bytes[i]);
  const size_t len = b >= 0xC2 && b <= 0xDF ? 2 : b >= 0xE0 && b <= 0xEF ? 3 : b >= 0xF0 && b <= 0xF4 ? 4 : 0;
  if (len == 0 || i + len > bytes.size()) return 0;
  for (size_t k = 1; k < len; ++k)
    if ((static_cast<unsigned char>(bytes[i + k]) & 0xC0) != 0x80) return 0;
  return len;
}

// Why a literal does not suit its road ("" when it does).
std::string Fault(const Literal& lit, bool utf8Road) {
  if (lit.rawHighByte) return "a sign typed in the source (write it as a \\x escape)";
  const std::string& b = lit.bytes;
  for (size_t i = 0; i < b.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(b[i]);
    if (c < 0x80) continue;
    const size_t len = Utf8SequenceAt(b, i);
    if (!utf8Road) return len ? "a UTF-8 sequence in a Windows-1252 text" : "";
    if (!len) return "a byte that is no UTF-8 in a window text";
    // Ã or Â before a Latin-1 sign: a text encoded twice.
    if ((c == 0xC3 && (static_cast<unsigned char>(b[i + 1]) == 0x82 || static_cast<unsigned char>(b[i + 1]) == 0x83)))
      return "a UTF-8 text encoded twice";
    i += len - 1;
  }
  return "";
}

// Dialog templates and the window system take UTF-8; every other text of the
// program is narrow.
bool Utf8Road(const fs::path& relative) {
  const std::string folder = relative.begin()->string();
  const std::string name = relative.filename().string();
  if (folder == "platform") return true;
  if (folder != "resources") return false;
  return name == "preference_pages.cpp" || name.find("_template") != std::string::npos;
}

TEST(TextCodePage, LiteralsAreJudgedByTheirRoad) {
  struct Case {
    const char* source;
    bool utf8Road, faulty;
  } const cases[] = {
      {R"("180\xB0")", false, false},        // the degree sign of the code page
      {R"("180\xC2\xB0")", false, true},     // UTF-8 in a narrow text: "180Â°"
      {"\"180\xC2\xB0\"", false, true},      // typed in the source
      {R"("Pixel \xB5m")", false, false},
      {R"("\x95 Help")", false, false},      // the bullet
      {R"("Touz\xE9")", false, false},
      {R"("in \xC2\xB5m")", true, false},    // a template's UTF-8
      {R"("180\xB0")", true, true},          // a lone code-page byte in a template
      {R"("\xC3\x82\xC2\xB0")", true, true}, // encoded twice
      {R"(/* "180\xC2\xB0" */ "ok")", false, false},
      {R"(// "\xC2\xB0")", false, false},
      {R"('"' "a\"\xC2\xB0")", false, true}, // a quote in a character literal
  };
  for (const Case& c : cases) {
    bool faulty = false;
    for (const Literal& lit : StringLiterals(c.source)) faulty |= !Fault(lit, c.utf8Road).empty();
    EXPECT_EQ(faulty, c.faulty) << c.source;
  }
}

TEST(TextCodePage, EveryLiteralOfTheProgramSuitsItsRoad) {
  const fs::path root = ORV_SOURCE_DIR;
  const char* folders[] = {"platform", "records",  "resources", "compute", "ephemeris", "shell",    "catalog",
                           "chart",    "scope",    "settings",  "assistants", "eclipse", "skyevents", "app"};
  int files = 0;
  std::ostringstream faults;
  for (const char* folder : folders) {
    for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
      const std::string ext = entry.path().extension().string();
      if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
      ++files;
      std::ifstream in(entry.path(), std::ios::binary);
      const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      const fs::path relative = fs::relative(entry.path(), root);
      const bool utf8 = Utf8Road(relative);
      for (const Literal& lit : StringLiterals(text)) {
        const std::string why = Fault(lit, utf8);
        if (!why.empty()) faults << relative.string() << ":" << lit.line << ": " << why << "\n";
      }
    }
  }
  EXPECT_GT(files, 100);
  EXPECT_EQ(faults.str(), "");
}

}  // namespace
