// Serial devices: the one seam between the telescope code and a serial line.
// Two implementations: termios for real devices and pseudo-terminals, and a
// fake that records what is written and the line settings, and answers from a
// script (tests). The time-outs: a read of n bytes ends
// after n bytes, 400 ms after the last byte received, or after 400 + 2n ms in
// all; a write of n bytes gets 400 + 2n ms.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

inline constexpr uint32_t kSerialIntervalMs = 400;
inline constexpr uint32_t kSerialTotalMs = 400;
inline constexpr uint32_t kSerialPerByteMs = 2;

// The least wait in all of a read or write on a termios line, ms; 0 (the
// device's own time-outs) unless ORVINELLE_SERIAL_PATIENCE_MS says more or a
// test sets it. Tests on a busy machine set it: a simulator at a
// pseudo-terminal's other end may wait seconds for a CPU, which no device
// does. The interval between bytes stays the device's, so that a reply that
// ends before the count asked for still ends 400 ms after its last byte.
uint32_t SerialPatienceMs();
// Sets it; returns the one before.
uint32_t SetSerialPatienceMs(uint32_t ms);

enum class SerialParity { None, Even, Odd };

struct SerialLine {
  uint32_t baud = 9600;
  int dataBits = 8;
  SerialParity parity = SerialParity::None;
  bool parityCheck = false;
  bool handshake = false;  // RTS/CTS flow control
  friend bool operator==(const SerialLine&, const SerialLine&) = default;
};

// Why a device could not be opened or went away.
enum class SerialFault { None, Permission, NoDevice, Locked, HungUp, Other };

class SerialDevice {
 public:
  virtual ~SerialDevice() = default;
  // Applies the line settings; false when the device refuses them.
  virtual bool Configure(const SerialLine& line) = 0;
  virtual SerialLine Line() const = 0;
  // Up to n bytes under the read time-outs; the count received.
  virtual size_t Read(uint8_t* buffer, size_t n) = 0;
  // All n bytes within the write time-out; false otherwise.
  virtual bool Write(const uint8_t* buffer, size_t n) = 0;
  // Drops input that arrived and was not read.
  virtual void DropInput() = 0;
  // Raises or lowers DTR and RTS; false when the device has no modem lines.
  virtual bool SetModemLines(bool dtr, bool rts) = 0;
  // Set once the device hung up or was unplugged; reads and writes then fail.
  virtual SerialFault Fault() const = 0;
  // A pseudo-terminal: a program answers at its other end (a simulator, a
  // network bridge); no device behind it settles after an open.
  virtual bool PseudoTerminal() const { return false; }
};

struct SerialOpenResult {
  std::unique_ptr<SerialDevice> device;  // null on failure
  SerialFault fault = SerialFault::None;
  std::string reason;  // the system's words for the failure
};

// Opens a device for exclusive use (flock and TIOCEXCL), raw, 8N1 at 9600 baud
// with no flow control, through the installed opener (the termios one unless
// a test installed another).
SerialOpenResult OpenSerialDevice(const std::string& path);
using SerialOpener = std::function<SerialOpenResult(const std::string& path)>;
// Installs an opener (empty: termios again); returns the previous one.
SerialOpener SetSerialOpener(SerialOpener opener);
SerialOpenResult OpenTermiosDevice(const std::string& path);

// The fake device. Time passes on the program clock (plat::GetClock()): each
// wait of a read or write sleeps on it, so a fake clock costs no wall time.
class FakeSerialDevice final : public SerialDevice {
 public:
  struct Written {
    uint64_t tick;
    std::string bytes;
  };
  struct ModemEvent {
    uint64_t tick;
    bool dtr, rts;
  };
  // What the device does after a write: the reply to queue (may be empty).
  using Responder = std::function<std::string(std::string_view written)>;

  struct Knobs {
    bool silent = false;          // no reply at all
    uint32_t delayMs = 0;         // before the first byte of a reply
    uint32_t perByteMs = 0;       // between the bytes of a reply
    size_t truncateTo = SIZE_MAX; // a reply cut to this many bytes
    std::string garbage;          // bytes before every reply
    std::string tail;             // bytes after every reply
    bool hangUpOnWrite = false;   // the next write hangs the device up
    bool ctsNeverRises = false;   // with handshake on, writes never leave
    bool noModemLines = false;
    bool refuseConfigure = false;
  };

  FakeSerialDevice() = default;
  explicit FakeSerialDevice(Responder responder) : responder_(std::move(responder)) {}

  bool Configure(const SerialLine& line) override;
  SerialLine Line() const override { return line_; }
  size_t Read(uint8_t* buffer, size_t n) override;
  bool Write(const uint8_t* buffer, size_t n) override;
  void DropInput() override;
  bool SetModemLines(bool dtr, bool rts) override;
  SerialFault Fault() const override { return fault_; }

  // Bytes the device sends now (before or between writes).
  void Inject(std::string_view bytes);
  void HangUp() { fault_ = SerialFault::HungUp; }
  void SetResponder(Responder responder) { responder_ = std::move(responder); }
  Knobs& knobs() { return knobs_; }

  const std::vector<Written>& written() const { return written_; }
  std::string AllWritten() const;
  const std::vector<SerialLine>& lines() const { return lines_; }
  const std::vector<ModemEvent>& modemLines() const { return modem_; }
  size_t dropped() const { return dropped_; }

 private:
  struct Pending {
    uint64_t tick;
    uint8_t byte;
  };
  Responder responder_;
  Knobs knobs_;
  SerialLine line_;
  SerialFault fault_ = SerialFault::None;
  std::vector<Pending> input_;
  std::vector<Written> written_;
  std::vector<SerialLine> lines_;
  std::vector<ModemEvent> modem_;
  size_t dropped_ = 0;
};

}  // namespace plat
