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

}  // namespace

void WriteDiagnostic(std::string_view text1, std::string_view text2) {
  std::string line = "orvinelle: ";
  line.append(text1);
  if (!text2.empty()) line.append(" ").append(text2);
  line = plat::ShownPaths(std::move(line));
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
