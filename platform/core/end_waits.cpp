#include "platform/core/end_waits.h"

#include <cerrno>
#include <csignal>

namespace plat {

namespace {

// Set when the program is loaded: end signals may come before any
// constructor runs.
constinit volatile std::sig_atomic_t endSignalsCounted = 0;

}  // namespace

void CountEndSignal() { endSignalsCounted = endSignalsCounted + 1; }

unsigned EndSignalCount() { return static_cast<unsigned>(endSignalsCounted); }

int PollUntilEndSignal(struct pollfd* fds, nfds_t count, unsigned since) {
  // Every signal is held back from the count's look until ppoll lets them
  // in again: one that comes between the two ends the ppoll.
  sigset_t all, before;
  sigfillset(&all);
  for (;;) {
    ::sigprocmask(SIG_BLOCK, &all, &before);
    if (EndSignalCount() != since) {
      ::sigprocmask(SIG_SETMASK, &before, nullptr);
      errno = EINTR;
      return -1;
    }
    const int ready = ::ppoll(fds, count, nullptr, &before);
    const int err = errno;
    ::sigprocmask(SIG_SETMASK, &before, nullptr);
    if (ready >= 0 || err != EINTR) {
      errno = err;
      return ready;
    }
  }
}

}  // namespace plat
