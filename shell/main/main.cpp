/*
 * Prints one line to standard output and exits with success.
 */
#include <cstdio>

int main(int, char**) {
  std::puts("orvinelle: not yet runnable");
  return 0;
}
