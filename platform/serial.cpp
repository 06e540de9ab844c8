/*
 * Opens a serial port through termios, with reads and writes bounded in time, and provides a fake
 * device that plays the same part from memory. OpenSerialDevice hands the path to an installed
 * opener if there is one, else to OpenTermiosDevice, which locks the port, configures it and
 * returns the device that owns the descriptor. The real device measures time on the steady clock
 * and the fake on the program's Clock. In both, a hang-up is kept as a fault that makes later
 * reads and writes fail at once.
 */
#include "platform/serial.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "platform/core/clock.h"

namespace plat {

namespace {

// Counts from an arbitrary start and is not moved by changes of the system's date, so only
// differences between two values mean anything.
uint64_t WallMs() {
  using namespace std::chrono;
  return static_cast<uint64_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

// A rate outside the list is not refused: it becomes 9600.
speed_t BaudConstant(uint32_t baud) {
  switch (baud) {
    case 1200: return B1200;
    case 2400: return B2400;
    case 4800: return B4800;
    case 19200: return B19200;
    case 38400: return B38400;
    case 57600: return B57600;
    case 115200: return B115200;
    default: return B9600;
  }
}

// The environment is read once, at the first use. An unset, malformed or over-long value (above
// 600000 ms, ten minutes) counts as 0, which adds no patience.
std::atomic<uint32_t>& Patience() {
  static std::atomic<uint32_t> patience{[] {
    const char* env = std::getenv("ORVINELLE_SERIAL_PATIENCE_MS");
    if (!env || !*env) return uint32_t{0};
    char* end = nullptr;
    const unsigned long ms = std::strtoul(env, &end, 10);
    return *end == '\0' && ms <= 600'000 ? static_cast<uint32_t>(ms) : uint32_t{0};
  }()};
  return patience;
}

// The wall-clock end of a transfer of n bytes that starts at `start`.
uint64_t TransferDeadline(uint64_t start, size_t n) {
  const uint64_t own = kSerialTotalMs + kSerialPerByteMs * static_cast<uint64_t>(n);
  // Patience can only lengthen a transfer: if its own time is 700 ms, a patience of 5000 makes it
  // 5000, and one of 200 leaves it at 700.
  return start + std::max<uint64_t>(own, Patience().load());
}

bool GoneErrno(int e) { return e == EIO || e == ENXIO || e == ENODEV; }

// A lock held elsewhere shows as EWOULDBLOCK from flock or EBUSY from an exclusive line; both mean
// Locked.
SerialFault FaultOfErrno(int e) {
  switch (e) {
    case EACCES:
    case EPERM: return SerialFault::Permission;
    case ENOENT:
    case ENODEV:
    case ENXIO: return SerialFault::NoDevice;
    case EWOULDBLOCK:
    case EBUSY: return SerialFault::Locked;
    default: return SerialFault::Other;
  }
}

// The slave side of a Unix 98 pseudo-terminal: character devices of majors
// 136 to 143 (Documentation/admin-guide/devices.txt).
bool IsPseudoTerminalSlave(int fd) {
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISCHR(st.st_mode)) return false;
  const unsigned int m = major(st.st_rdev);
  return m >= 136 && m <= 143;
}

class TermiosDevice final : public SerialDevice {
 public:
  explicit TermiosDevice(int fd) : fd_(fd), pty_(IsPseudoTerminalSlave(fd)) {}
  ~TermiosDevice() override {
    if (fd_ >= 0) {
      // The exclusive mode outlives this descriptor while another holds the
      // line open (mountsim keeps its pty's side open): give it up first, or
      // the next open of the port is refused to all but root.
      ::ioctl(fd_, TIOCNXCL);
      ::flock(fd_, LOCK_UN);
      ::close(fd_);
    }
  }

  bool Configure(const SerialLine& line) override {
    termios t{};
    if (::tcgetattr(fd_, &t) != 0) return NoteErrno(false);
    ::cfmakeraw(&t);
    // CLOCAL ignores the carrier line, so a cable without it still works; CREAD turns the receiver
    // on.
    t.c_cflag |= CLOCAL | CREAD;
    // The old size, parity, stop bit and handshake bits are cleared first, since the settings
    // below are only OR-ed in.
    t.c_cflag &= ~(CSIZE | PARENB | PARODD | CSTOPB | CRTSCTS);
    switch (line.dataBits) {
      case 5: t.c_cflag |= CS5; break;
      case 6: t.c_cflag |= CS6; break;
      case 7: t.c_cflag |= CS7; break;
      default: t.c_cflag |= CS8; break;
    }
    if (line.parity != SerialParity::None) t.c_cflag |= PARENB;
    if (line.parity == SerialParity::Odd) t.c_cflag |= PARODD;
    t.c_iflag &= ~(INPCK | IGNPAR);
    if (line.parityCheck && line.parity != SerialParity::None) t.c_iflag |= INPCK;
    if (line.handshake) t.c_cflag |= CRTSCTS;
    // With both at 0 a read returns at once with whatever is there; the waiting is done by poll in
    // Read.
    t.c_cc[VMIN] = 0;
    t.c_cc[VTIME] = 0;
    ::cfsetispeed(&t, BaudConstant(line.baud));
    ::cfsetospeed(&t, BaudConstant(line.baud));
    if (::tcsetattr(fd_, TCSANOW, &t) != 0) return NoteErrno(false);
    // Kept only after the driver took the settings, so Line and the handshake test in Write go by
    // the last accepted ones.
    line_ = line;
    return true;
  }
  SerialLine Line() const override { return line_; }

  // Returns when n bytes are in, when the total time is over, or when the gap after a byte exceeds
  // kSerialIntervalMs. A short count is therefore a time-out or a fault, and Fault tells them
  // apart for a hang-up.
  size_t Read(uint8_t* buffer, size_t n) override {
    if (fault_ != SerialFault::None) return 0;
    const uint64_t start = WallMs();
    const uint64_t deadline = TransferDeadline(start, n);
    uint64_t last = start;
    size_t got = 0;
    while (got < n) {
      const uint64_t now = WallMs();
      // The interval counts from the first byte on,, as a serial driver's interval time-out does.
      const uint64_t limit = got == 0 ? deadline : std::min(deadline, last + kSerialIntervalMs);
      if (now >= limit) {
        // A reader held up past its limit (a busy machine) still takes what
        // the line brought meanwhile: those bytes came in time.
        const ssize_t k = ::read(fd_, buffer + got, n - got);
        if (k > 0) got += static_cast<size_t>(k);
        break;
      }
      pollfd p{fd_, POLLIN, 0};
      const int r = ::poll(&p, 1, static_cast<int>(limit - now));
      if (r < 0) {
        if (errno == EINTR) continue;
        NoteErrno(false);
        break;
      }
      if (r == 0) break;
      const ssize_t k = ::read(fd_, buffer + got, n - got);
      if (k > 0) {
        got += static_cast<size_t>(k);
        last = WallMs();
      } else if (k == 0 || (errno != EAGAIN && errno != EINTR)) {
        // A readable descriptor that gives nothing has lost its other end.
        if (k == 0) errno = EIO;
        NoteErrno(false);
        break;
      }
    }
    return got;
  }

  // False does not mean that nothing went out: part of the buffer may already have been sent when
  // time runs out or an error comes.
  bool Write(const uint8_t* buffer, size_t n) override {
    if (fault_ != SerialFault::None) return false;
    const uint64_t deadline = TransferDeadline(WallMs(), n);
    size_t sent = 0;
    while (sent < n) {
      const ssize_t k = ::write(fd_, buffer + sent, n - sent);
      if (k > 0) {
        sent += static_cast<size_t>(k);
        continue;
      }
      if (k < 0 && errno != EAGAIN && errno != EINTR) return NoteErrno(false);
      // Reached when the driver's buffer is full or a signal cut in. The time is checked only
      // after a write that made no progress, so even a late start gets one attempt.
      const uint64_t now = WallMs();
      if (now >= deadline) return false;
      pollfd p{fd_, POLLOUT, 0};
      if (::poll(&p, 1, static_cast<int>(deadline - now)) < 0 && errno != EINTR) return NoteErrno(false);
    }
    // With hardware handshake the bytes may sit in the driver until CTS rises:
    // wait for them to leave within the same time.
    if (line_.handshake) {
      for (;;) {
        int queued = 0;
        if (::ioctl(fd_, TIOCOUTQ, &queued) != 0 || queued <= 0) break;
        // Bytes still queued at the end are thrown away; otherwise they would go out later, when
        // CTS rises, after the caller was told the write failed.
        if (WallMs() >= deadline) {
          ::tcflush(fd_, TCOFLUSH);
          return false;
        }
        ::usleep(1000);
      }
    }
    return true;
  }

  void DropInput() override {
    if (fault_ == SerialFault::None) ::tcflush(fd_, TCIFLUSH);
  }

  // Each line goes into exactly one of two masks: dtr true and rts false sets DTR and clears RTS.
  // An empty mask skips its call, and the second call is made even if the first failed.
  bool SetModemLines(bool dtr, bool rts) override {
    int set = (dtr ? TIOCM_DTR : 0) | (rts ? TIOCM_RTS : 0);
    int clear = (dtr ? 0 : TIOCM_DTR) | (rts ? 0 : TIOCM_RTS);
    bool ok = true;
    if (set && ::ioctl(fd_, TIOCMBIS, &set) != 0) ok = false;
    if (clear && ::ioctl(fd_, TIOCMBIC, &clear) != 0) ok = false;
    return ok;
  }
  SerialFault Fault() const override { return fault_; }
  bool PseudoTerminal() const override { return pty_; }

 private:
  // Reads errno, so it must come before any other call that could change it. Only errors of a
  // vanished device leave a fault, and nothing resets it: a new device must be opened.
  bool NoteErrno(bool result) {
    if (GoneErrno(errno)) fault_ = SerialFault::HungUp;
    return result;
  }
  int fd_;
  bool pty_;
  SerialLine line_;
  SerialFault fault_ = SerialFault::None;
};

SerialOpener& Opener() {
  static SerialOpener opener;
  return opener;
}

}  // namespace

SerialOpenResult OpenTermiosDevice(const std::string& path) {
  SerialOpenResult result;
  // O_NONBLOCK keeps the open from waiting for a carrier and lets Read and Write bound their own
  // waits; O_NOCTTY keeps the port from becoming the program's controlling terminal.
  const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  auto fail = [&](int e) {
    result.fault = FaultOfErrno(e);
    result.reason = std::strerror(e);
    return std::move(result);
  };
  if (fd < 0) return fail(errno);
  // Two guards: the lock stops programs that also use flock, and the exclusive mode refuses
  // further opens of the port by ordinary users.
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0 || ::ioctl(fd, TIOCEXCL) != 0) {
    // Saved first, because close may change errno.
    const int e = errno;
    ::close(fd);
    // As EBUSY the reason reads as a busy device, not as a resource to try again.
    return fail(e == EWOULDBLOCK ? EBUSY : e);
  }
  auto device = std::make_unique<TermiosDevice>(fd);
  // From here the device owns the descriptor, so a failure returns without closing it: the
  // destructor does.
  if (!device->Configure(SerialLine{})) {
    const int e = errno;
    return fail(e ? e : EIO);
  }
  // Both lines start low. The result is not looked at, so a port without modem lines still opens.
  device->SetModemLines(false, false);
  result.device = std::move(device);
  return result;
}

uint32_t SerialPatienceMs() { return Patience().load(); }

// Gives back the former value, so a caller can restore it afterwards.
uint32_t SetSerialPatienceMs(uint32_t ms) { return Patience().exchange(ms); }

SerialOpenResult OpenSerialDevice(const std::string& path) {
  if (Opener()) return Opener()(path);
  return OpenTermiosDevice(path);
}

SerialOpener SetSerialOpener(SerialOpener opener) { return std::exchange(Opener(), std::move(opener)); }

// The fake device.

bool FakeSerialDevice::Configure(const SerialLine& line) {
  // A device that went away takes no settings, as a real one does.
  if (knobs_.refuseConfigure || fault_ != SerialFault::None) return false;
  line_ = line;
  lines_.push_back(line);
  return true;
}

// Follows the real device's limits, without the patience. Each queued byte has the tick at which
// it arrives, and the clock sleeps up to it.
size_t FakeSerialDevice::Read(uint8_t* buffer, size_t n) {
  Clock& clock = GetClock();
  if (fault_ != SerialFault::None) return 0;
  const uint64_t start = clock.Ticks();
  const uint64_t deadline = start + kSerialTotalMs + kSerialPerByteMs * n;
  uint64_t last = start;
  size_t got = 0;
  while (got < n) {
    // The interval counts from the first byte on,, as a serial driver's interval time-out does.
    const uint64_t limit = got == 0 ? deadline : std::min(deadline, last + kSerialIntervalMs);
    // A byte due after the limit stays queued for a later read: with the limit at 100 and the byte
    // at 130, this sleeps until 100 and returns what it has.
    if (input_.empty() || input_.front().tick > limit) {
      const uint64_t now = clock.Ticks();
      if (limit > now) clock.Sleep(static_cast<uint32_t>(limit - now));
      break;
    }
    const uint64_t now = clock.Ticks();
    if (input_.front().tick > now) clock.Sleep(static_cast<uint32_t>(input_.front().tick - now));
    buffer[got++] = input_.front().byte;
    input_.erase(input_.begin());
    last = clock.Ticks();
  }
  return got;
}

bool FakeSerialDevice::Write(const uint8_t* buffer, size_t n) {
  Clock& clock = GetClock();
  if (fault_ != SerialFault::None) return false;
  if (knobs_.hangUpOnWrite) {
    fault_ = SerialFault::HungUp;
    return false;
  }
  if (knobs_.ctsNeverRises && line_.handshake) {
    // Takes the time a real blocked transfer would before it fails.
    clock.Sleep(kSerialTotalMs + kSerialPerByteMs * static_cast<uint32_t>(n));
    return false;
  }
  const std::string bytes(reinterpret_cast<const char*>(buffer), n);
  written_.push_back({clock.Ticks(), bytes});
  if (!responder_ || knobs_.silent) return true;
  std::string reply = responder_(bytes);
  if (reply.empty()) return true;
  // Only the reply itself is cut; garbage and tail are added whole. With truncateTo 2, "ABC"
  // between "?" and "!" becomes "?AB!".
  if (reply.size() > knobs_.truncateTo) reply.resize(knobs_.truncateTo);
  reply = knobs_.garbage + reply + knobs_.tail;
  uint64_t t = clock.Ticks() + knobs_.delayMs;
  // A reply does not start before the last byte queued, since Read and DropInput look only at the
  // front.
  if (!input_.empty()) t = std::max(t, input_.back().tick);
  for (size_t i = 0; i < reply.size(); ++i) {
    // The gap falls between bytes, not before the first: at tick 1000 with delayMs 20 and
    // perByteMs 2, three bytes arrive at 1020, 1022 and 1024.
    if (i > 0) t += knobs_.perByteMs;
    input_.push_back({t, static_cast<uint8_t>(reply[i])});
  }
  return true;
}

void FakeSerialDevice::DropInput() {
  const uint64_t now = GetClock().Ticks();
  // Only bytes that have arrived are dropped and counted; a reply still on its way stays.
  while (!input_.empty() && input_.front().tick <= now) {
    input_.erase(input_.begin());
    ++dropped_;
  }
}

bool FakeSerialDevice::SetModemLines(bool dtr, bool rts) {
  if (knobs_.noModemLines) return false;
  modem_.push_back({GetClock().Ticks(), dtr, rts});
  return true;
}

// The bytes are due at the current tick, so a read can take them without sleeping.
void FakeSerialDevice::Inject(std::string_view bytes) {
  const uint64_t now = GetClock().Ticks();
  for (char c : bytes) input_.push_back({now, static_cast<uint8_t>(c)});
}

std::string FakeSerialDevice::AllWritten() const {
  std::string all;
  for (const Written& w : written_) all += w.bytes;
  return all;
}

}  // namespace plat
