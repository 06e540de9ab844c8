// Preloaded into the program by the tests: with ORVINELLE_START_STOP set to
// "libraries", the process stops itself while the libraries' initialisers
// run, before the program's main, so that a test sends its signal there.
#include <signal.h>
#include <stdlib.h>
#include <string.h>

__attribute__((constructor)) static void StopWhileLibrariesStart(void) {
  const char* stop = getenv("ORVINELLE_START_STOP");
  if (stop && strcmp(stop, "libraries") == 0) raise(SIGSTOP);
}
