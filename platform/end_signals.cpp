#include "platform/end_signals.h"

#include <csignal>
#include <cstddef>

namespace plat {

namespace {

constexpr int kEndSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
// Noted as often as they come: none ends the program before its exit save.
constexpr int kRepeatedSignals[] = {SIGINT, SIGTERM, SIGHUP};
// Noted once: the next one takes the default action.
constexpr int kOnceSignals[] = {SIGQUIT};

volatile std::sig_atomic_t pending = 0;

// Async-signal-safe: a store, nothing else.
void Note(int signal) { pending = signal; }

template <size_t N>
void SetAction(const int (&signals)[N], void (*handler)(int), int flags) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  // Reads and writes go on where they were; a wait for input (poll) still
  // returns, so a waiting loop wakes to the noted signal.
  action.sa_flags = flags;
  for (int signal : signals) sigaction(signal, &action, nullptr);
}

}  // namespace

void CatchEndSignals() {
  pending = 0;
  SetAction(kRepeatedSignals, Note, SA_RESTART);
  SetAction(kOnceSignals, Note, SA_RESTART | SA_RESETHAND);
}

void ReleaseEndSignals() {
  SetAction(kEndSignals, SIG_DFL, 0);
  pending = 0;
}

int TakeEndSignal() {
  const int signal = pending;
  if (signal) pending = 0;
  return signal;
}

}  // namespace plat
