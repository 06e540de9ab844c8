#include "platform/core/diagnostics.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>

#include "platform/core/files.h"

namespace {

ProgramErrorHandler& Handler() {
  static ProgramErrorHandler handler;
  return handler;
}

bool StrictRun() {
  const char* strict = std::getenv("ORVINELLE_STRICT");
  return strict && *strict && std::string_view(strict) != "0";
}

// text with every control character written as an escape: C0 and DEL as
// "\xHH", the C1 controls of UTF-8 (U+0080 to U+009F) as "\uHHHH". Names
// and records others may write (file names, a link's target) reach the
// terminal so, and no sequence in them sets its title, clears it or hides
// text. A line break (a box's second line) stays one, the line after it
// indented: only the program's own lines start with its name.
std::string EscapedControls(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  char hex[8];
  for (size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c == '\n') {
      out += "\n  ";
    } else if (c < 0x20 || c == 0x7f) {
      std::snprintf(hex, sizeof hex, "\\x%02x", c);
      out += hex;
    } else if (c == 0xc2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
               static_cast<unsigned char>(text[i + 1]) <= 0x9f) {
      std::snprintf(hex, sizeof hex, "\\u%04x", static_cast<unsigned char>(text[++i]));
      out += hex;
    } else {
      out.push_back(static_cast<char>(c));
    }
  }
  return out;
}

}  // namespace

void WriteDiagnostic(std::string_view text1, std::string_view text2) {
  std::string line = "orvinelle: ";
  line.append(text1);
  if (!text2.empty()) line.append(" ").append(text2);
  line = EscapedControls(plat::ShownPaths(std::move(line)));
  line.push_back('\n');
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fflush(stderr);
}

void OpenClosedStandardStreams() {
  for (int fd = 0; fd <= 2; ++fd) {
    if (::fcntl(fd, F_GETFD) != -1) continue;
    // The lowest free number: this one, as the lower ones are open.
    const int opened = ::open("/dev/null", O_RDWR);
    if (opened >= 0 && opened != fd) ::close(opened);
  }
}

void ProgramError(std::string_view what) {
  if (Handler()) {
    Handler()(what);
    return;
  }
  WriteDiagnostic("program error:", what);
  if (StrictRun()) std::abort();
}

ProgramErrorHandler SetProgramErrorHandler(ProgramErrorHandler handler) {
  return std::exchange(Handler(), std::move(handler));
}
