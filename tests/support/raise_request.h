// A request to bring a windowed copy of the program to the front, as a
// second start sends it on the copy's socket. The copy answers it from a
// timer of its message loop: an answer says the copy's start is over.
#pragma once

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string>

// The socket address of path (in the abstract namespace when abstract); its
// length. A path takes the whole address but its closing NUL, as the
// program's own socket may (107 bytes); an abstract name, after its leading
// NUL, the same.
inline socklen_t SocketAddress(const std::string& path, sockaddr_un& addr, bool abstract = false) {
  std::memset(&addr, 0, sizeof addr);
  addr.sun_family = AF_UNIX;
  const size_t at = abstract ? 1 : 0, n = std::min(path.size(), sizeof addr.sun_path - 1);
  std::memcpy(addr.sun_path + at, path.data(), n);
  return static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + at + n + (abstract ? 0 : 1));
}

// Asks the copy listening at addr to raise its window and reads its answer,
// waited for at most waitMs, into answer: the answer's length, 0 for none,
// -1 when the socket cannot be reached. System calls only: it runs in a
// child process too.
inline ssize_t RequestRaise(const sockaddr_un& addr, socklen_t len, char* answer, size_t size, int waitMs) {
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0 || ::connect(fd, reinterpret_cast<const sockaddr*>(&addr), len) != 0) {
    if (fd >= 0) ::close(fd);
    return -1;
  }
  ssize_t n = ::send(fd, "raise\n", 6, MSG_NOSIGNAL) == 6 ? 0 : -1;
  pollfd p{fd, POLLIN, 0};
  if (n == 0 && ::poll(&p, 1, waitMs) == 1) n = ::read(fd, answer, size);
  ::close(fd);
  return n < 0 ? 0 : n;
}

// True once the copy listening at socket has answered a raise request: its
// message loop runs, so its start (settings and tonight's list read, the
// folder's steps done) is over. The bound of a few minutes only keeps a
// broken run from hanging the test.
inline bool AnswersRaise(const std::string& socket) {
  sockaddr_un addr;
  const socklen_t len = SocketAddress(socket, addr);
  char answer[16] = {};
  return RequestRaise(addr, len, answer, sizeof answer - 1, 180000) == 7 && std::string(answer) == "raised\n";
}
