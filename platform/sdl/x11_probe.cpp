/*
 * Speaks just enough of the X11 opening exchange to learn whether a server refuses a client that
 * offers no authorization. The display name is split into host and number, a local or TCP socket
 * is connected, twelve bytes are sent and the answer is read. One end time, set after the name is
 * parsed, is handed to the connection and read steps, so each wait uses up what the earlier ones
 * left. Every outcome other than a readable refusal gives nullopt.
 */
#include "platform/sdl/x11_probe.h"

#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace plat {

namespace {

constexpr int kProbeMs = 3000;  // the whole exchange, connection included
constexpr int kX11TcpBase = 6000;

struct ProbeSocket {
  int fd = -1;
  ~ProbeSocket() {
    if (fd >= 0) ::close(fd);
  }
};

// Zero once the end has passed, which makes poll look once and return; a negative value would make
// it wait for ever.
int MsLeft(std::chrono::steady_clock::time_point end) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
  return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

// Waits until fd is ready for `events`; false past the end.
bool AwaitSocket(int fd, short events, std::chrono::steady_clock::time_point end) {
  for (;;) {
    pollfd p{fd, events, 0};
    const int n = ::poll(&p, 1, MsLeft(end));
    if (n > 0) return true;
    // A signal only restarts the wait, and MsLeft then gives the shorter time that remains.
    if (n == 0 || errno != EINTR) return false;
  }
}

// A non-blocking connection to the address, made within the time left.
bool ConnectWithin(ProbeSocket& s, int family, const sockaddr* address, socklen_t size,
                   std::chrono::steady_clock::time_point end) {
  s.fd = ::socket(family, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (s.fd < 0) return false;
  if (::connect(s.fd, address, size) == 0) return true;
  // In both cases the connection goes on being made in the background, so it is waited for and not
  // started again.
  if (errno != EINPROGRESS && errno != EINTR) return false;
  if (!AwaitSocket(s.fd, POLLOUT, end)) return false;
  int err = 0;
  socklen_t len = sizeof err;
  // The socket turns writable when the attempt ends, well or badly; SO_ERROR tells which.
  return ::getsockopt(s.fd, SOL_SOCKET, SO_ERROR, &err, &len) == 0 && err == 0;
}

// The local server's socket: the abstract name first, as Xlib tries it,
// then the file.
bool ConnectLocal(ProbeSocket& s, const std::string& number, std::chrono::steady_clock::time_point end) {
  const std::string path = "/tmp/.X11-unix/X" + number;
  for (const bool abstract : {true, false}) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const size_t at = abstract ? 1 : 0;
    if (path.size() + at >= sizeof address.sun_path) return false;
    std::memcpy(address.sun_path + at, path.data(), path.size());
    // An abstract name starts with a zero byte and is measured by its exact length; a file path
    // counts its closing zero. For display 0 the path has 17 characters, so both forms add 18 to
    // the offset of sun_path.
    const auto size = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + at + path.size() + (abstract ? 0 : 1));
    if (s.fd >= 0) ::close(s.fd);
    s.fd = -1;
    if (ConnectWithin(s, AF_UNIX, reinterpret_cast<const sockaddr*>(&address), size, end)) return true;
  }
  return false;
}

bool ConnectTcp(ProbeSocket& s, const std::string& host, int number, std::chrono::steady_clock::time_point end) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  if (::getaddrinfo(host.c_str(), std::to_string(kX11TcpBase + number).c_str(), &hints, &found) != 0) return false;
  bool connected = false;
  // A host may have several addresses, IPv6 and IPv4; the first that connects is kept in s.
  for (addrinfo* a = found; a && !connected; a = a->ai_next) {
    if (s.fd >= 0) ::close(s.fd);
    s.fd = -1;
    connected = ConnectWithin(s, a->ai_family, a->ai_addr, a->ai_addrlen, end);
  }
  ::freeaddrinfo(found);
  return connected;
}

bool ReadAll(int fd, uint8_t* into, size_t size, std::chrono::steady_clock::time_point end) {
  size_t got = 0;
  while (got < size) {
    if (!AwaitSocket(fd, POLLIN, end)) return false;
    const ssize_t n = ::read(fd, into + got, size - got);
    if (n > 0) got += static_cast<size_t>(n);
    else if (n == 0 || (errno != EINTR && errno != EAGAIN)) return false;
  }
  return true;
}

}  // namespace

std::optional<std::string> X11ServerRefusal(const std::string& display) {
  // [HOST]:NUMBER[.SCREEN]; a "unix" host, or none, is this machine's socket.
  const size_t colon = display.rfind(':');
  if (colon == std::string::npos || display.find('/') != std::string::npos) return std::nullopt;
  const std::string host = display.substr(0, colon);
  std::string number = display.substr(colon + 1);
  number = number.substr(0, number.find('.'));
  // At most five digits, so std::stoi below cannot overflow or throw.
  if (number.empty() || number.size() > 5 || number.find_first_not_of("0123456789") != std::string::npos)
    return std::nullopt;
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(kProbeMs);
  ProbeSocket s;
  const bool connected = host.empty() || host == "unix" ? ConnectLocal(s, number, end)
                                                        : ConnectTcp(s, host, std::stoi(number), end);
  if (!connected) return std::nullopt;
  // The connection's opening (X11, protocol 11.0), least significant byte
  // first, with no authorization at all.
  const uint8_t opening[12] = {'l', 0, 11, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  if (::send(s.fd, opening, sizeof opening, MSG_NOSIGNAL) != static_cast<ssize_t>(sizeof opening))
    return std::nullopt;
  // The answer: its status (0 failed, 1 success, 2 authenticate), the
  // reason's length (when failed), the protocol's version and the length of
  // what follows in 4-byte units.
  uint8_t head[8];
  if (!ReadAll(s.fd, head, sizeof head, end)) return std::nullopt;
  if (head[0] != 0 && head[0] != 2) return std::nullopt;
  // The two length bytes come low byte first: 10 and 0 mean 10 units, 40 bytes. The most is 65535
  // units, 262140 bytes, which bounds the buffer.
  const size_t following = 4u * (head[6] | (head[7] << 8));
  std::vector<uint8_t> rest(following);
  if (following > 0 && !ReadAll(s.fd, rest.data(), rest.size(), end)) return std::nullopt;
  // A failed status gives the reason's length in head[1], and the rest is padding: 10 of 12 bytes,
  // say. Status 2 has no such length, so the whole remainder is taken and its padding trimmed
  // below.
  size_t length = head[0] == 0 ? std::min<size_t>(head[1], rest.size()) : rest.size();
  std::string reason(rest.begin(), rest.begin() + static_cast<std::ptrdiff_t>(length));
  while (!reason.empty() && (reason.back() == '\n' || reason.back() == '\0' || reason.back() == ' '))
    reason.pop_back();
  // Control characters become spaces, so the server's text stays on one line inside the program's
  // message.
  for (char& c : reason)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = ' ';
  return reason.empty() ? std::string("no reason given") : reason;
}

}  // namespace plat
