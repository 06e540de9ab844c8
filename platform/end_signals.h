// The signals that ask a program to end (SIGINT, SIGTERM, SIGHUP, SIGQUIT)
// end this one as closing its window does. The handler only notes the
// signal; the message loop turns it into the close of the main window, so
// the program exits, and saves, as on Quit. A second signal of the same kind
// before then ends the program at once.
#pragma once

namespace plat {

void CatchEndSignals();
// The default actions again.
void ReleaseEndSignals();
// The signal noted since the last call, or 0.
int TakeEndSignal();

}  // namespace plat
