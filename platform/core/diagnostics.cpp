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

// The length of the well-formed UTF-8 sequence at text[i] (RFC 3629: no
// overlong form, no surrogate, nothing past U+10FFFF), 0 when none starts
// there.
size_t Utf8SequenceAt(std::string_view text, size_t i) {
  const auto at = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char lead = at(i);
  size_t length = 0;
  unsigned char low = 0x80, high = 0xbf;  // the second byte's range
  if (lead >= 0xc2 && lead <= 0xdf) {
    length = 2;
  } else if (lead >= 0xe0 && lead <= 0xef) {
    length = 3;
    if (lead == 0xe0) low = 0xa0;
    if (lead == 0xed) high = 0x9f;
  } else if (lead >= 0xf0 && lead <= 0xf4) {
    length = 4;
    if (lead == 0xf0) low = 0x90;
    if (lead == 0xf4) high = 0x8f;
  } else {
    return 0;
  }
  if (i + length > text.size() || at(i + 1) < low || at(i + 1) > high) return 0;
  for (size_t k = 2; k < length; ++k)
    if (at(i + k) < 0x80 || at(i + k) > 0xbf) return 0;
  return length;
}

}  // namespace

std::string EscapedControls(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  char hex[8];
  for (size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    const size_t sequence = c >= 0x80 ? Utf8SequenceAt(text, i) : 0;
    if (c == '\n') {
      out += "\n  ";
    } else if (c < 0x20 || c == 0x7f || (c >= 0x80 && c <= 0x9f)) {
      // C0, DEL, and a byte of the C1 range that no valid sequence holds:
      // an 8-bit terminal takes 0x9b for CSI.
      std::snprintf(hex, sizeof hex, "\\x%02x", c);
      out += hex;
    } else if (sequence == 2 && c == 0xc2 && static_cast<unsigned char>(text[i + 1]) <= 0x9f) {
      std::snprintf(hex, sizeof hex, "\\u%04x", static_cast<unsigned char>(text[++i]));
      out += hex;
    } else if (sequence > 0) {
      out.append(text.substr(i, sequence));
      i += sequence - 1;
    } else {
      // Any other byte of no valid sequence is no control: kept as it is.
      out.push_back(static_cast<char>(c));
    }
  }
  return out;
}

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
