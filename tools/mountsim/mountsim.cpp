/*
 * Simulates an LX200 mount and serves a mount engine on a pseudo-terminal. The LX200 engine
 * collects bytes up to a '#', answers from its position and target, and moves when Advance tells
 * it how much time has passed. The server's thread polls the master end, advances and feeds the
 * engine under mutex_, then sends the reply with the mutex released, so that callers can change
 * the knobs or read the record during a slow reply. Stop ends and joins that thread before it
 * closes the master end.
 */
#include "tools/mountsim/mountsim.h"

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace mountsim {

namespace {

// Reads two digits at a position, such as 59 from "12:59" at 3. Past the end or on another
// character it returns false and leaves v alone.
bool Two(const std::string& s, size_t at, int* v) {
  if (at + 2 > s.size() || !isdigit(static_cast<unsigned char>(s[at])) ||
      !isdigit(static_cast<unsigned char>(s[at + 1])))
    return false;
  *v = (s[at] - '0') * 10 + (s[at + 1] - '0');
  return true;
}

std::string Trimmed(const std::string& s) {
  size_t a = 0;
  while (a < s.size() && s[a] == ' ') ++a;
  return s.substr(a);
}

// "HH:MM:SS" or "HH:MM.T".
bool ParseRa(const std::string& s, double* hours) {
  int h, m, sec = 0;
  if (!Two(s, 0, &h) || !Two(s, 3, &m) || h > 23 || m > 59) return false;
  if (s.size() == 8 && Two(s, 6, &sec) && sec < 60) {
    *hours = h + m / 60.0 + sec / 3600.0;
    return true;
  }
  // The low-precision form: "12:30.6" is 12 + 30.6 / 60 = 12.51 hours, the same place as
  // "12:30:36".
  if (s.size() == 7 && s[5] == '.' && isdigit(static_cast<unsigned char>(s[6]))) {
    *hours = h + (m + (s[6] - '0') / 10.0) / 60.0;
    return true;
  }
  return false;
}

// "sDD*MM:SS" or "sDD*MM", any byte as the degree sign.
bool ParseDec(const std::string& s, double* degrees) {
  int d, m, sec = 0;
  if (s.empty() || (s[0] != '+' && s[0] != '-') || !Two(s, 1, &d) || !Two(s, 4, &m) || d > 90 || m > 59)
    return false;
  if (s.size() == 9) {
    if (!Two(s, 7, &sec) || sec > 59) return false;
  } else if (s.size() != 6) {
    return false;
  }
  const double v = d + m / 60.0 + sec / 3600.0;
  // The check of the degrees alone lets 90*30 through, so the sum is checked too. The sign is
  // applied after the sum, which keeps "-00*30" at -0.5.
  if (v > 90) return false;
  *degrees = s[0] == '-' ? -v : v;
  return true;
}

// Returns the target itself once it is within a step, which the equality test that ends a slew
// relies on. From 10 to 30 by 8 gives 18, 26, then 30.
double Toward(double from, double to, double step) {
  if (std::fabs(to - from) <= step) return to;
  return from + (to > from ? step : -step);
}

}  // namespace

Lx200Mount::Lx200Mount(const Options& options) : options_(options) {}

void Lx200Mount::SetPosition(double ra, double dec) {
  // The target moves along with the position, so nothing is left for a later slew to return to.
  ra_ = targetRa_ = ra;
  dec_ = targetDec_ = dec;
  slewing_ = false;
}

std::string Lx200Mount::lastTarget() const {
  char text[64];
  std::snprintf(text, sizeof text, "%.6f %.6f", targetRa_, targetDec_);
  return text;
}

void Lx200Mount::Advance(double seconds) {
  if (seconds <= 0) return;
  if (slewing_) {
    const double step = options_.slewDegPerSec * seconds;
    // RA is in hours and the step in degrees, 15 to the hour: 8 degrees per second for one second
    // is 0.533 hours.
    ra_ = Toward(ra_, targetRa_, step / 15.0);
    dec_ = Toward(dec_, targetDec_, step);
    if (ra_ == targetRa_ && dec_ == targetDec_) slewing_ = false;
  }
  if (moveRa_ || moveDec_) {
    const double step = manualDegPerSec_ * seconds;
    // Adding 24 before the remainder keeps RA positive across midnight: 0.1 h moved back by 0.2 h
    // becomes 23.9 h.
    ra_ = std::fmod(ra_ + moveRa_ * step / 15.0 + 24.0, 24.0);
    dec_ = std::fmax(-90.0, std::fmin(90.0, dec_ + moveDec_ * step));
  }
}

std::string Lx200Mount::RaText() const {
  const double r = std::fmod(ra_ + 24.0, 24.0);
  char text[32];
  if (options_.highPrecision) {
    // Rounded to whole seconds before it is split, so no field can read 60; the remainder turns
    // 23:59:59.6 into 00:00:00 and not 24:00:00.
    const int total = static_cast<int>(std::lround(r * 3600)) % 86400;
    std::snprintf(text, sizeof text, "%02d:%02d:%02d#", total / 3600, total / 60 % 60, total % 60);
  } else {
    // Tenths of a minute, 600 to the hour: 12.51 h is 7506 tenths and reads 12:30.6.
    const int tenths = static_cast<int>(std::lround(r * 600)) % 14400;
    std::snprintf(text, sizeof text, "%02d:%02d.%d#", tenths / 600, tenths / 10 % 60, tenths % 10);
  }
  return text;
}

std::string Lx200Mount::DecText() const {
  // Taken from dec_ because the number below is made without a sign; -0.5 degrees would otherwise
  // lose its minus, its degrees being 00.
  const char sign = dec_ < 0 ? '-' : '+';
  const char degree = static_cast<char>(0xDF);
  char text[32];
  if (options_.highPrecision) {
    const int total = static_cast<int>(std::lround(std::fabs(dec_) * 3600));
    std::snprintf(text, sizeof text, "%c%02d%c%02d'%02d#", sign, total / 3600, degree, total / 60 % 60, total % 60);
  } else {
    const int total = static_cast<int>(std::lround(std::fabs(dec_) * 60));
    std::snprintf(text, sizeof text, "%c%02d%c%02d#", sign, total / 60, degree, total % 60);
  }
  return text;
}

std::string Lx200Mount::Answer(const std::string& command) {
  if (command == "GR") return RaText();
  if (command == "GD") return DecText();
  if (command == "GC") return "03/26/07#";
  // The order matters: the three questions above are answered in either mode, all that follows
  // just without the magellan option.
  if (options_.magellan) return "";
  if (command == "U") {
    options_.highPrecision = !options_.highPrecision;
    return "";
  }
  // The parsers write the target only when the whole text is good, so a refused one leaves the old
  // target in force.
  if (command.rfind("Sr", 0) == 0) return ParseRa(Trimmed(command.substr(2)), &targetRa_) ? "1" : "0";
  if (command.rfind("Sd", 0) == 0) return ParseDec(Trimmed(command.substr(2)), &targetDec_) ? "1" : "0";
  if (command == "MS") {
    // Only '0' starts the slew. Any byte without a text of its own is sent back alone.
    switch (options_.gotoAnswer) {
      case '0':
        slewing_ = true;
        return "0";
      case '1': return "1Object Below Horizon#";
      case '2': return "2Object Below Higher#";
      default: return std::string(1, options_.gotoAnswer);
    }
  }
  if (command == "CM") {
    ra_ = targetRa_;
    dec_ = targetDec_;
    slewing_ = false;
    ++syncs_;
    return " M31 EX GAL MAG 3.5 SZ178.0'#";
  }
  if (command == "ON") return "";
  static const char* const rates[] = {"RS", "RM", "RC", "RG"};
  static const double speeds[] = {8.0, 2.0, 0.5, 0.1};
  for (int i = 0; i < 4; ++i)
    if (command == rates[i]) manualDegPerSec_ = speeds[i];
  if (command == "Mn") moveDec_ = 1;
  if (command == "Ms") moveDec_ = -1;
  if (command == "Me") moveRa_ = -1;
  if (command == "Mw") moveRa_ = 1;
  if (command == "Qn" || command == "Qs") moveDec_ = 0;
  if (command == "Qe" || command == "Qw") moveRa_ = 0;
  if (command == "Q") {
    moveRa_ = moveDec_ = 0;
    slewing_ = false;
  }
  return "";
}

std::string Lx200Mount::Feed(std::string_view bytes) {
  std::string replies;
  for (char c : bytes) {
    if (c != '#') {
      pending_ += c;
      if (pending_.size() > 64) pending_.clear();  // no command is that long
      continue;
    }
    // A '#' with nothing before it is the prefix that clears the mount's input.
    const size_t colon = pending_.find(':');
    // The command starts after the first colon, so stray bytes ahead of it are dropped: "x:GR" is
    // answered as "GR".
    if (colon != std::string::npos) replies += Answer(pending_.substr(colon + 1));
    pending_.clear();
  }
  return replies;
}

PtyServer::PtyServer(const Lx200Mount::Options& options, const Knobs& knobs)
    : PtyServer(std::make_unique<Lx200Mount>(options), knobs, 0) {}

std::unique_ptr<PtyServer> PtyServer::For(std::unique_ptr<SerialMount> mount, const Knobs& knobs) {
  // The constructor is private, which keeps std::make_unique from calling it.
  return std::unique_ptr<PtyServer>(new PtyServer(std::move(mount), knobs, 0));
}

// The unnamed int carries nothing; it sets this overload apart, so that PtyServer({}, knobs) means
// the public constructor.
PtyServer::PtyServer(std::unique_ptr<SerialMount> mount, const Knobs& knobs, int)
    : mount_(std::move(mount)), knobs_(knobs) {
  master_ = ::posix_openpt(O_RDWR | O_NOCTTY);
  if (master_ < 0) return;
  const char* name = nullptr;
  if (::grantpt(master_) != 0 || ::unlockpt(master_) != 0 || (name = ::ptsname(master_)) == nullptr) {
    ::close(master_);
    master_ = -1;
    return;
  }
  device_ = name;
  link_ = std::make_unique<DeviceLink>(device_);
  slave_ = ::open(device_.c_str(), O_RDWR | O_NOCTTY);
  if (slave_ >= 0) {
    // Raw mode from the start: a terminal's default settings would echo the replies back to the
    // mount as input and turn a carriage return into a line feed.
    termios t{};
    if (::tcgetattr(slave_, &t) == 0) {
      ::cfmakeraw(&t);
      ::tcsetattr(slave_, TCSANOW, &t);
    }
  }
  ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);
  // Started last, because the thread uses the descriptors and the mount prepared above.
  thread_ = std::thread([this] { Serve(); });
}

PtyServer::~PtyServer() {
  Stop();
  if (slave_ >= 0) ::close(slave_);
}

void PtyServer::Stop() {
  // The name goes first: the program's next open finds no device.
  if (link_) link_->Remove();
  stop_ = true;
  // The join comes before the close, so the thread cannot poll a descriptor already given back. A
  // second Stop finds nothing left to do.
  if (thread_.joinable()) thread_.join();
  if (master_ >= 0) {
    ::close(master_);
    master_ = -1;
  }
}

void PtyServer::SetKnobs(const Knobs& knobs) {
  std::lock_guard<std::mutex> lock(mutex_);
  knobs_ = knobs;
}

void PtyServer::SetResponder(std::function<std::string(std::string_view)> responder) {
  std::lock_guard<std::mutex> lock(mutex_);
  responder_ = std::move(responder);
}

std::string PtyServer::received() {
  std::lock_guard<std::mutex> lock(mutex_);
  return received_;
}

void PtyServer::Reply(const std::string& reply, const Knobs& knobs) {
  std::string bytes = reply;
  // Shortened first, garbled next, and the tail added last, so the tail arrives whole. With
  // shortBy 2, "12:30:36#" becomes "12:30:3"; a reply no longer than shortBy becomes empty.
  if (knobs.shortBy) bytes.resize(bytes.size() > knobs.shortBy ? bytes.size() - knobs.shortBy : 0);
  if (knobs.garble && bytes.size() > 1) bytes[1] = '?';
  bytes += knobs.tail;
  if (knobs.delayMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(knobs.delayMs));
  for (size_t i = 0; i < bytes.size() && !stop_;) {
    const size_t n = knobs.dribbleMs > 0 ? 1 : bytes.size() - i;
    const ssize_t k = ::write(master_, bytes.data() + i, n);
    // The descriptor does not block, so a full line fails here; the byte is tried again until
    // there is room or the server stops.
    if (k <= 0) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      continue;
    }
    i += static_cast<size_t>(k);
    if (knobs.dribbleMs > 0 && i < bytes.size())
      std::this_thread::sleep_for(std::chrono::milliseconds(knobs.dribbleMs));
  }
}

void PtyServer::Serve() {
  using Clock = std::chrono::steady_clock;
  auto last = Clock::now();
  int answered = 0;
  while (!stop_) {
    pollfd p{master_, POLLIN, 0};
    // The 20 ms limit bounds how long an idle thread takes to notice stop_.
    if (::poll(&p, 1, 20) <= 0) continue;
    // Set before the read: WaitIdle sees either the bytes or the work.
    busy_ = true;
    Answer(last, answered);
    busy_ = false;
    if (master_ < 0) return;
  }
}

void PtyServer::Answer(std::chrono::steady_clock::time_point& last, int& answered) {
  using Clock = std::chrono::steady_clock;
  char buffer[256];
  const ssize_t k = ::read(master_, buffer, sizeof buffer);
  if (k <= 0) return;
  std::string reply;
  Knobs knobs;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    const auto now = Clock::now();
    // Time passes for the mount when bytes arrive. It catches up before they are answered, so a
    // query half a second after the last, at 8 degrees per second, sees the slew 4 degrees further
    // on.
    mount_->Advance(std::chrono::duration<double>(now - last).count());
    last = now;
    received_.append(buffer, static_cast<size_t>(k));
    const std::string_view bytes(buffer, static_cast<size_t>(k));
    reply = responder_ ? responder_(bytes) : mount_->Feed(bytes);
    // Copied under the mutex, so that Reply can sleep without holding it and a change of knobs
    // applies from the next reply.
    knobs = knobs_;
  }
  if (reply.empty() || knobs.silent) return;
  // With hangUpAfter 2, two replies go out and the third closes the line; 0 closes it at the
  // first. Empty replies are not counted.
  if (knobs.hangUpAfter >= 0 && answered >= knobs.hangUpAfter) {
    // The line drops: the program's end reads EIO and its next open finds
    // no device, as with a pulled adapter. The device's number stays taken
    // (slave_ is held until the end) for those who kept the device's path.
    const int fd = master_;
    master_ = -1;
    ::close(fd);
    return;
  }
  Reply(reply, knobs);
  ++answered;
}

bool PtyServer::WaitIdle() {
  for (int i = 0; i < 10000; ++i) {
    const int fd = master_;
    if (fd < 0) return true;  // hung up: nothing more comes
    pollfd p{fd, POLLIN, 0};
    // The line is looked at before busy_: bytes leave it only after busy_ is set, so an empty line
    // with busy_ clear means that their reply is out.
    if (::poll(&p, 1, 0) == 0 && !busy_) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return false;
}

}  // namespace mountsim
