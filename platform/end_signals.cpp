#include "platform/end_signals.h"

#include <csignal>
#include <cstddef>

#include "platform/core/end_waits.h"

namespace plat {

namespace {

// Noted as often as they come: none ends the program before its exit save.
// Besides the three a terminal and a user send, those whose default action
// ends a program unsaved: a user's `kill -USR1`, a stray alarm, a power
// failure's SIGPWR.
constexpr int kRepeatedSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM, SIGPWR};
// Noted once: the next one takes the default action.
constexpr int kOnceSignals[] = {SIGQUIT};

// The program calls CatchEndSignals from .preinit_array (app/main), before
// any constructor runs: the state it uses is constinit, set when the
// program is loaded, never by a constructor that would run after it and
// undo what it noted.
constinit volatile std::sig_atomic_t pending = 0;
constinit volatile std::sig_atomic_t came = 0;
// The signals ignored when the program started (nohup's SIGHUP): they stay
// ignored. Empty until looked at (sigemptyset, then the look, below).
constinit sigset_t ignoredAtStart{};
constinit bool startLooked = false;

// Async-signal-safe: stores, nothing else. Counted for the waits that an
// end signal cuts short (a restarted system call would wait on).
void Note(int signal) {
  pending = signal;
  came = 1;
  CountEndSignal();
}

template <size_t N>
void SetAction(const int (&signals)[N], void (*handler)(int), int flags) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  // Reads and writes go on where they were; a wait for input (poll) still
  // returns, so a waiting loop wakes to the noted signal.
  action.sa_flags = flags;
  for (int signal : signals) {
    if (startLooked && sigismember(&ignoredAtStart, signal) == 1) continue;
    sigaction(signal, &action, nullptr);
  }
}

template <size_t N>
void LookAtStart(const int (&signals)[N]) {
  for (int signal : signals) {
    struct sigaction now {};
    if (sigaction(signal, nullptr, &now) == 0 && now.sa_handler == SIG_IGN) sigaddset(&ignoredAtStart, signal);
  }
}

}  // namespace

void CatchEndSignals() {
  pending = 0;
  came = 0;
  if (!startLooked) {
    sigemptyset(&ignoredAtStart);
    LookAtStart(kRepeatedSignals);
    LookAtStart(kOnceSignals);
    startLooked = true;
  }
  SetAction(kRepeatedSignals, Note, SA_RESTART);
  SetAction(kOnceSignals, Note, SA_RESTART | SA_RESETHAND);
}

void ReleaseEndSignals() {
  SetAction(kRepeatedSignals, SIG_DFL, 0);
  SetAction(kOnceSignals, SIG_DFL, 0);
  pending = 0;
}

bool EndSignalCame() { return came != 0; }

int TakeEndSignal() {
  const int signal = pending;
  if (signal) pending = 0;
  return signal;
}

}  // namespace plat
