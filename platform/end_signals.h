// The signals that ask a program to end (SIGINT, SIGTERM, SIGHUP, SIGQUIT,
// and SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM and SIGPWR, whose default action
// ends a program) end this one as closing its window does. The handler only
// notes the signal; the message loop turns it into the close of the main
// window, so the program exits, and saves, as on Quit. More of them after
// the first are noted the same way and never end the program before its
// save: a closing terminal sends two SIGHUPs, and a user may press Ctrl+C
// twice. A second SIGQUIT (Ctrl+\) ends the program at once: the user's way
// out of a copy that no longer answers. A signal ignored when the program
// started (SIGHUP under nohup) stays ignored. Each one also ends a wait on
// a peer that is under way (platform/core/end_waits.h): a picture written
// into a named pipe whose reader reads no more.
#pragma once

namespace plat {

void CatchEndSignals();
// The default actions again (those ignored at the start stay ignored).
void ReleaseEndSignals();
// The signal noted since the last call, or 0.
int TakeEndSignal();
// Whether an end signal came since CatchEndSignals, taken or not: the run
// was asked to end from outside, where no one may be left to answer a box.
bool EndSignalCame();

}  // namespace plat
