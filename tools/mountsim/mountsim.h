// A mount's side of the serial protocols, for tests and for people who want
// to try the program without a telescope: protocol engines that answer the
// bytes a mount receives as its firmware would (LX200, NexStar, Takahashi,
// ServoCat, SiderealTech, SkyCommander), and a server that runs one on the
// master end of a pseudo-terminal, with knobs for the faults of real lines
// (silence, slowness, short or garbled replies, tails, hang-ups).
#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

#include "tools/mountsim/device_link.h"

namespace mountsim {

// A protocol engine: the bytes received in, the replies out.
class SerialMount {
 public:
  virtual ~SerialMount() = default;
  // The bytes received; returns the replies of every command they complete.
  virtual std::string Feed(std::string_view bytes) = 0;
  // Lets time pass: a slew moves towards its target.
  virtual void Advance(double seconds) = 0;
};

// The LX200 firmware: RA in hours, Dec in degrees.
class Lx200Mount : public SerialMount {
 public:
  struct Options {
    bool highPrecision = true;
    bool magellan = false;          // answers only the position and the date
    double slewDegPerSec = 8.0;     // finite, so that a follow loop sees motion
    char gotoAnswer = '0';          // '0' accepted, '1' below horizon, '2' above limit, other bytes
  };
  Lx200Mount() : Lx200Mount(Options{}) {}
  explicit Lx200Mount(const Options& options);

  std::string Feed(std::string_view bytes) override;
  void Advance(double seconds) override;

  double ra() const { return ra_; }
  double dec() const { return dec_; }
  void SetPosition(double ra, double dec);
  bool slewing() const { return slewing_; }
  bool highPrecision() const { return options_.highPrecision; }
  Options& options() { return options_; }
  int syncs() const { return syncs_; }
  std::string lastTarget() const;

 private:
  std::string Answer(const std::string& command);
  std::string RaText() const;
  std::string DecText() const;

  Options options_;
  std::string pending_;
  double ra_ = 0, dec_ = 0;
  double targetRa_ = 0, targetDec_ = 0;
  bool slewing_ = false;
  int moveRa_ = 0, moveDec_ = 0;  // manual motion, -1, 0 or 1
  double manualDegPerSec_ = 1.0;
  int syncs_ = 0;
};

// Faults applied to every reply.
struct Knobs {
  bool silent = false;          // nothing is answered
  int delayMs = 0;              // before the first byte of a reply
  int dribbleMs = 0;            // between the bytes of a reply
  size_t shortBy = 0;           // the last bytes of a reply are left out
  bool garble = false;          // the reply's second byte becomes '?'
  std::string tail;             // bytes sent after every reply
  int hangUpAfter = -1;         // the line drops after this many commands answered
};

// Serves a mount on a pseudo-terminal from a thread of its own.
class PtyServer {
 public:
  explicit PtyServer(const Lx200Mount::Options& options = {}, const Knobs& knobs = {});
  // A server for any protocol engine.
  static std::unique_ptr<PtyServer> For(std::unique_ptr<SerialMount> mount, const Knobs& knobs = {});
  ~PtyServer();
  PtyServer(const PtyServer&) = delete;
  PtyServer& operator=(const PtyServer&) = delete;

  // False when no pseudo-terminal (or no link to it) could be made.
  bool ok() const { return master_ >= 0 && link_ && link_->ok(); }
  // The name a program opens: a link to the device that only this server
  // controls, removed when the server stops (see DeviceLink).
  const std::string& path() const { return link_ ? link_->path() : device_; }
  // The device itself, such as /dev/pts/3: its number is another terminal's
  // once the server has ended.
  const std::string& device() const { return device_; }
  // The server's own descriptor of the program's end (for tcgetattr).
  int slaveFd() const { return slave_; }
  void SetKnobs(const Knobs& knobs);
  // Another device's protocol (an encoder box) answers instead of the mount.
  void SetResponder(std::function<std::string(std::string_view)> responder);
  // Runs f with the mount (of type M) while the server thread waits.
  template <typename M = Lx200Mount, typename F>
  auto WithMount(F f) {
    std::lock_guard<std::mutex> lock(mutex_);
    return f(static_cast<M&>(*mount_));
  }
  // Every byte received so far.
  std::string received();
  // Waits until every byte the program wrote was read and answered (a slow
  // mount's late replies are out); false when that takes more than 10 s.
  bool WaitIdle();
  void Stop();

 private:
  PtyServer(std::unique_ptr<SerialMount> mount, const Knobs& knobs, int);
  void Serve();
  // Takes the bytes waiting and answers them.
  void Answer(std::chrono::steady_clock::time_point& last, int& answered);
  void Reply(const std::string& reply, const Knobs& knobs);

  std::unique_ptr<SerialMount> mount_;
  std::function<std::string(std::string_view)> responder_;
  Knobs knobs_;
  std::mutex mutex_;
  std::string received_;
  std::atomic<int> master_{-1};
  std::atomic<bool> busy_{false};  // between taking bytes and their reply's end
  int slave_ = -1;  // held open so the line stays up between the program's opens
  std::string device_;
  std::unique_ptr<DeviceLink> link_;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

}  // namespace mountsim

#include "tools/mountsim/protocol_mounts.h"
