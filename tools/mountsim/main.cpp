// mountsim: a simulated telescope mount on a pseudo-terminal. It prints the
// device path and serves until stopped (Ctrl+C):
//   mountsim lx200 [--low] [--magellan] [--goto-answer C]
//   mountsim nexstar [--binary] [--upper-echo] [--no-ack]
//   mountsim takahashi [--goto-code C] [--side E|W] [--stuck-turning]
//   mountsim servocat | skycommander
//   mountsim siderealtech [--alt-res N] [--az-res N]
//   mountsim encoder DRIVE [--no-cr]   (an encoder box: drive 1, 3, 4, 11, 12, 16 or 21)
// and, for every protocol, the line faults:
//   [--silent] [--delay MS] [--dribble MS] [--short N] [--garble] [--tail TEXT] [--hang-up N]
// Then: ORVINELLE_SERIAL=<path> orvinelle --no-simulation
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <utility>

#include <unistd.h>

#include "tools/mountsim/encoder_box.h"
#include "tools/mountsim/mountsim.h"
#include "tools/tool_usage.h"

namespace {
// A signal handler may write little more than a volatile sig_atomic_t, so OnSignal just sets this
// flag and the serving loops look at it every 100 ms.
volatile std::sig_atomic_t stopRequested = 0;
void OnSignal(int) { stopRequested = 1; }

int Usage(bool asked = false) {
  return PrintUsage("usage: mountsim lx200 [--low] [--magellan] [--goto-answer 0|1|2|C]\n"
                    "       mountsim nexstar [--binary] [--upper-echo] [--no-ack]\n"
                    "       mountsim takahashi [--goto-code C] [--side E|W] [--stuck-turning]\n"
                    "       mountsim servocat | skycommander\n"
                    "       mountsim siderealtech [--alt-res N] [--az-res N]\n"
                    "       mountsim encoder DRIVE [--no-cr]\n"
                    "  faults: [--silent] [--delay MS] [--dribble MS] [--short N] [--garble] [--tail TEXT]"
                    " [--hang-up N]\n",
                    asked);
}

// The line faults common to every protocol; false for another argument.
bool KnobArgument(int argc, char** argv, int* i, mountsim::Knobs* knobs) {
  // On a match i is left on the last word used, so the caller's ++i goes on to the next option. An
  // option that needs a value but stands last matches nothing here and ends in the usage text.
  const std::string a = argv[*i];
  // An empty value counts as one here, so --tail "" is accepted.
  const bool value = *i + 1 < argc;
  if (a == "--silent") {
    knobs->silent = true;
  } else if (a == "--garble") {
    knobs->garble = true;
  } else if (a == "--delay" && value) {
    knobs->delayMs = std::atoi(argv[++*i]);
  } else if (a == "--dribble" && value) {
    knobs->dribbleMs = std::atoi(argv[++*i]);
  } else if (a == "--short" && value) {
    knobs->shortBy = static_cast<size_t>(std::atoi(argv[++*i]));
  } else if (a == "--tail" && value) {
    knobs->tail = argv[++*i];
  } else if (a == "--hang-up" && value) {
    knobs->hangUpAfter = std::atoi(argv[++*i]);
  } else {
    return false;
  }
  return true;
}
}  // namespace

// An encoder box whose shafts turn slowly on their own.
static int ServeEncoderBox(int argc, char** argv) {
  if (argc < 3) return Usage();
  mountsim::EncoderBox box(std::atoi(argv[2]));
  // Both axes gain three counts with every position query, so that a client sees successive
  // readings change.
  box.SetDrift(3);
  mountsim::Knobs knobs;
  // Options start at index 3, behind the word "encoder" and the drive number.
  for (int i = 3; i < argc; ++i) {
    if (KnobArgument(argc, argv, &i, &knobs)) continue;
    if (std::strcmp(argv[i], "--no-cr") != 0) return Usage();
    box.SetTail("");
  }
  // The empty braces make a default LX200 mount. It stays unused for replies, since the responder
  // set below answers in its place.
  mountsim::PtyServer server({}, knobs);
  if (!server.ok()) {
    std::fprintf(stderr, "mountsim: no pseudo-terminal could be made\n");
    return 1;
  }
  // The server's thread calls this with a reference to box, so box must outlive that thread: it is
  // declared before server, and Stop joins the thread.
  server.SetResponder([&box](std::string_view bytes) { return box.Feed(bytes); });
  // The handlers are in place before the path is printed, so a script that reads the path and soon
  // sends a signal still gets the orderly stop.
  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);
  std::printf("%s\n", server.device().c_str());
  // Output to a pipe is held in a buffer, and the loop below does not end by itself; without the
  // flush a script would wait for the path in vain.
  std::fflush(stdout);
  while (!stopRequested) ::usleep(100000);
  server.Stop();
  return 0;
}

int main(int argc, char** argv) {
  if (AskedForHelp(argc, argv)) return Usage(true);
  // The encoder box goes its own way before the options are read, because its second word is a
  // drive number and not an option.
  if (argc >= 2 && std::strcmp(argv[1], "encoder") == 0) return ServeEncoderBox(argc, argv);
  if (argc < 2) return Usage();
  const std::string protocol = argv[1];
  mountsim::Knobs knobs;
  mountsim::Lx200Mount::Options lx200;
  mountsim::NexstarMount::Options nexstar;
  mountsim::TakahashiMount::Options takahashi;
  mountsim::SiderealTechMount::Options siderealTech;
  for (int i = 2; i < argc; ++i) {
    const std::string a = argv[i];
    // Stricter than in KnobArgument: the options below take the value's first character, which an
    // empty word does not have.
    const bool value = i + 1 < argc && argv[i + 1][0] != '\0';
    // The line faults come first and so work with every protocol. The options after them are tied
    // to their protocol: "nexstar --low" ends in the usage text.
    if (KnobArgument(argc, argv, &i, &knobs)) continue;
    if (protocol == "lx200" && a == "--low") {
      lx200.highPrecision = false;
    } else if (protocol == "lx200" && a == "--magellan") {
      lx200.magellan = true;
    } else if (protocol == "lx200" && a == "--goto-answer" && value) {
      // One character is kept: "--goto-answer 1" stores '1', which makes the mount refuse gotos as
      // below the horizon.
      lx200.gotoAnswer = argv[++i][0];
    } else if (protocol == "nexstar" && a == "--binary") {
      nexstar.binary = true;
    } else if (protocol == "nexstar" && a == "--upper-echo") {
      nexstar.upperEcho = true;
    } else if (protocol == "nexstar" && a == "--no-ack") {
      nexstar.acknowledge = false;
    } else if (protocol == "takahashi" && a == "--goto-code" && value) {
      takahashi.gotoCode = argv[++i][0];
    } else if (protocol == "takahashi" && a == "--side" && value) {
      takahashi.side = argv[++i][0];
    } else if (protocol == "takahashi" && a == "--stuck-turning") {
      takahashi.stuckTurning = true;
    } else if (protocol == "siderealtech" && a == "--alt-res" && value) {
      siderealTech.altResolution = std::atoi(argv[++i]);
    } else if (protocol == "siderealtech" && a == "--az-res" && value) {
      siderealTech.azResolution = std::atoi(argv[++i]);
    } else {
      return Usage();
    }
  }
  std::unique_ptr<mountsim::SerialMount> mount;
  // A borrowed pointer for the report at the end. The mount itself moves into the server, so this
  // one is valid as long as server lives.
  mountsim::NexstarMount* nexstarMount = nullptr;
  if (protocol == "lx200") {
    mount = std::make_unique<mountsim::Lx200Mount>(lx200);
  } else if (protocol == "nexstar") {
    auto engine = std::make_unique<mountsim::NexstarMount>(nexstar);
    nexstarMount = engine.get();
    mount = std::move(engine);
  } else if (protocol == "takahashi") {
    mount = std::make_unique<mountsim::TakahashiMount>(takahashi);
  } else if (protocol == "servocat") {
    mount = std::make_unique<mountsim::ServoCatMount>();
  } else if (protocol == "siderealtech") {
    mount = std::make_unique<mountsim::SiderealTechMount>(siderealTech);
  } else if (protocol == "skycommander") {
    mount = std::make_unique<mountsim::SkyCommanderMount>();
  } else {
    // Reached by an unknown protocol with no options or just line faults, which the loop above
    // lets through.
    return Usage();
  }
  auto server = mountsim::PtyServer::For(std::move(mount), knobs);
  if (!server->ok()) {
    std::fprintf(stderr, "mountsim: no pseudo-terminal could be made\n");
    return 1;
  }
  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);
  std::printf("%s\n", server->device().c_str());
  std::fflush(stdout);
  while (!stopRequested) ::usleep(100000);
  // Stop joins the server's thread, so the unknown commands can be read below without the mutex.
  server->Stop();
  // What a client asked that no hand controller knows, said at the end.
  if (nexstarMount && !nexstarMount->unknown().empty()) {
    std::string bytes;
    // Taken as unsigned, a byte such as 0xF0 prints as 0xF0 and not as a negative number widened
    // to eight digits.
    for (unsigned char c : nexstarMount->unknown()) {
      char text[8];
      // The range starts above the blank, so a blank shows as 0x20 instead of vanishing among the
      // separators; 'B' shows as itself.
      if (c >= 0x21 && c < 0x7F)
        std::snprintf(text, sizeof text, "%c ", c);
      else
        std::snprintf(text, sizeof text, "0x%02X ", c);
      bytes += text;
    }
    std::fprintf(stderr, "mountsim: commands left unanswered: %s\n", bytes.c_str());
  }
  return 0;
}
