// mountsim: a simulated telescope mount on a pseudo-terminal. It prints the
// device path and serves until stopped (Ctrl+C):
//   mountsim lx200 [--low] [--magellan] [--silent] [--delay MS] [--goto-answer C]
//   mountsim encoder DRIVE [--no-cr]   (an encoder box: drive 1, 3, 4, 11, 12, 16 or 21)
//   ORVINELLE_SERIAL=<path> orvinelle --no-simulation
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <unistd.h>

#include "tools/mountsim/encoder_box.h"
#include "tools/mountsim/mountsim.h"

namespace {
volatile std::sig_atomic_t stopRequested = 0;
void OnSignal(int) { stopRequested = 1; }

int Usage() {
  std::fprintf(stderr,
               "usage: mountsim lx200 [--low] [--magellan] [--silent] [--delay MS] [--goto-answer 0|1|2|C]\n"
               "       mountsim encoder DRIVE [--no-cr]\n");
  return 2;
}
}  // namespace

// An encoder box whose shafts turn slowly on their own.
static int ServeEncoderBox(int argc, char** argv) {
  if (argc < 3) return Usage();
  mountsim::EncoderBox box(std::atoi(argv[2]));
  box.SetDrift(3);
  for (int i = 3; i < argc; ++i) {
    if (std::strcmp(argv[i], "--no-cr") != 0) return Usage();
    box.SetTail("");
  }
  mountsim::PtyServer server;
  if (!server.ok()) {
    std::fprintf(stderr, "mountsim: no pseudo-terminal could be made\n");
    return 1;
  }
  server.SetResponder([&box](std::string_view bytes) { return box.Feed(bytes); });
  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);
  std::printf("%s\n", server.path().c_str());
  std::fflush(stdout);
  while (!stopRequested) ::usleep(100000);
  server.Stop();
  return 0;
}

int main(int argc, char** argv) {
  if (argc >= 2 && std::strcmp(argv[1], "encoder") == 0) return ServeEncoderBox(argc, argv);
  if (argc < 2 || std::strcmp(argv[1], "lx200") != 0) return Usage();
  mountsim::Lx200Mount::Options options;
  mountsim::Knobs knobs;
  for (int i = 2; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--low") {
      options.highPrecision = false;
    } else if (a == "--magellan") {
      options.magellan = true;
    } else if (a == "--silent") {
      knobs.silent = true;
    } else if (a == "--delay" && i + 1 < argc) {
      knobs.delayMs = std::atoi(argv[++i]);
    } else if (a == "--goto-answer" && i + 1 < argc && argv[i + 1][0] != '\0') {
      options.gotoAnswer = argv[++i][0];
    } else {
      return Usage();
    }
  }
  mountsim::PtyServer server(options, knobs);
  if (!server.ok()) {
    std::fprintf(stderr, "mountsim: no pseudo-terminal could be made\n");
    return 1;
  }
  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);
  std::printf("%s\n", server.path().c_str());
  std::fflush(stdout);
  while (!stopRequested) ::usleep(100000);
  server.Stop();
  return 0;
}
