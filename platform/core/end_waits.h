// Waits that a signal asking the program to end cuts short. The handler of
// those signals (platform/end_signals.h) counts each one here; a wait begun
// before a signal of the count returns at once, so a signal that comes
// while the program waits on a peer (a named pipe's reader that reads no
// more) is never lost in a restarted system call.
#pragma once

#include <poll.h>

namespace plat {

// Async-signal-safe: called by the end signals' handler.
void CountEndSignal();
// The end signals counted so far.
unsigned EndSignalCount();
// poll(fds, count) without a time limit, until one is ready or an end
// signal beyond the count `since` comes (also one that came before the
// call): then -1 with errno EINTR. Other signals the program catches do not
// end it.
int PollUntilEndSignal(struct pollfd* fds, nfds_t count, unsigned since);

}  // namespace plat
