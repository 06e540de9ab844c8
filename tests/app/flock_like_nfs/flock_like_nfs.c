// flock() as on an NFS mount, preloaded into the program by the tests: Linux
// emulates flock there with POSIX locks, and an exclusive one is had only on
// a descriptor open for writing; any other (a folder's) fails with EBADF.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <sys/file.h>

int flock(int fd, int operation) {
  static int (*real)(int, int);
  if (!real) real = (int (*)(int, int))dlsym(RTLD_NEXT, "flock");
  const int flags = fcntl(fd, F_GETFL);
  if ((operation & LOCK_EX) && flags >= 0 && (flags & O_ACCMODE) == O_RDONLY) {
    errno = EBADF;
    return -1;
  }
  return real(fd, operation);
}
