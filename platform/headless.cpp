#include "platform/headless.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <fstream>
#include <optional>

#include "platform/core/end_waits.h"
#include "platform/core/files.h"
#include "platform/core/folders.h"
#include "platform/image.h"
#include "platform/messages.h"
#include "platform/system.h"
#include "platform/text.h"

namespace plat {

namespace {

InputEvent Mouse(InputEvent::Type type, int x, int y) {
  InputEvent e;
  e.type = type;
  e.point = {x, y};
  return e;
}

InputEvent KeyEvent(InputEvent::Type type, int code, uint32_t mods) {
  InputEvent e;
  e.type = type;
  e.key = code;
  e.modifiers = mods;
  return e;
}

// The key that types a character, or 0.
int KeyFor(char32_t c) {
  if (c >= U'a' && c <= U'z') return static_cast<int>(c - U'a' + U'A');
  if ((c >= U'A' && c <= U'Z') || (c >= U'0' && c <= U'9') || c == U' ') return static_cast<int>(c);
  return 0;
}

std::vector<std::string_view> Words(std::string_view line) {
  std::vector<std::string_view> out;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    size_t j = i;
    while (j < line.size() && line[j] != ' ' && line[j] != '\t') ++j;
    if (j > i) out.push_back(line.substr(i, j - i));
    i = j;
  }
  return out;
}

// The whole word as an int; a number too large for one is refused.
bool ToInt(std::string_view s, int& out) {
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return !s.empty() && ec == std::errc() && end == s.data() + s.size();
}

int NamedKey(std::string_view name) {
  struct Named {
    std::string_view name;
    int code;
  };
  static constexpr Named kNames[] = {
      {"up", key::kUp},         {"down", key::kDown},       {"left", key::kLeft},     {"right", key::kRight},
      {"pageup", key::kPageUp}, {"pagedown", key::kPageDown}, {"return", key::kReturn}, {"escape", key::kEscape},
      {"back", key::kBack},     {"tab", key::kTab},         {"space", key::kSpace},   {"power", key::kPower},
      {"home", key::kHome},     {"end", key::kEnd},         {"delete", key::kDelete}};
  for (const Named& n : kNames)
    if (n.name == name) return n.code;
  if (name.size() == 1) return KeyFor(static_cast<unsigned char>(name[0]));
  int code = 0;
  // f1 .. f12; f12 stands in for the power key.
  if (name.size() <= 3 && name[0] == 'f' && ToInt(name.substr(1), code) && name[1] != '0' && code >= 1 && code <= 12)
    return key::kF1 + code - 1;
  return ToInt(name, code) && code > 0 && code < key::kCount ? code : 0;
}

}  // namespace

void HeadlessBackend::Press(int x, int y) { steps_.push_back({Step::Input, Mouse(InputEvent::MouseDown, x, y)}); }
void HeadlessBackend::MoveTo(int x, int y) { steps_.push_back({Step::Input, Mouse(InputEvent::MouseMove, x, y)}); }
void HeadlessBackend::Release(int x, int y) { steps_.push_back({Step::Input, Mouse(InputEvent::MouseUp, x, y)}); }

void HeadlessBackend::Input(const InputEvent& event) { steps_.push_back({Step::Input, event}); }

void HeadlessBackend::Tap(int x, int y) {
  Press(x, y);
  Release(x, y);
}

void HeadlessBackend::Wheel(int x, int y, int notches) {
  InputEvent e;
  e.type = InputEvent::Wheel;
  e.point = {x, y};
  e.wheel = notches;
  steps_.push_back({Step::Input, e});
}

void HeadlessBackend::Drag(const std::vector<Point>& path) {
  if (path.empty()) return;
  Press(path.front().x, path.front().y);
  for (size_t i = 1; i < path.size(); ++i) MoveTo(path[i].x, path[i].y);
  Release(path.back().x, path.back().y);
}

void HeadlessBackend::Key(int code, uint32_t mods) {
  const std::pair<uint32_t, int> kModKeys[] = {{kModControl, key::kControl}, {kModShift, key::kShift}, {kModAlt, key::kAlt}};
  for (auto [flag, k] : kModKeys)
    if (mods & flag) steps_.push_back({Step::Input, KeyEvent(InputEvent::KeyDown, k, mods)});
  steps_.push_back({Step::Input, KeyEvent(InputEvent::KeyDown, code, mods)});
  steps_.push_back({Step::Input, KeyEvent(InputEvent::KeyUp, code, mods)});
  for (auto [flag, k] : kModKeys)
    if (mods & flag) steps_.push_back({Step::Input, KeyEvent(InputEvent::KeyUp, k, 0)});
}

void HeadlessBackend::Type(std::string_view text) {
  for (char32_t c : Utf8ToU32(text)) {
    int code = KeyFor(c);
    uint32_t mods = (c >= U'A' && c <= U'Z') ? kModShift : 0;
    if (code) steps_.push_back({Step::Input, KeyEvent(InputEvent::KeyDown, code, mods)});
    InputEvent t;
    t.type = InputEvent::Text;
    t.ch = c;
    steps_.push_back({Step::Input, t});
    if (code) steps_.push_back({Step::Input, KeyEvent(InputEvent::KeyUp, code, mods)});
  }
}

void HeadlessBackend::Hold(int code, int reads, int also, int alsoAt) {
  Step s;
  s.kind = Step::Hold;
  s.event = KeyEvent(InputEvent::KeyDown, code, 0);
  s.ms = static_cast<uint32_t>(reads < 0 ? 0 : reads);
  s.also = also;
  s.alsoAt = static_cast<uint32_t>(alsoAt < 0 ? 0 : alsoAt);
  steps_.push_back(s);
}

void HeadlessBackend::ReleaseHeld() {
  const int code = heldKey_;
  heldKey_ = 0;
  heldReads_ = 0;
  alsoKey_ = 0;
  heldReadSinceIdle_ = false;
  PushInput(KeyEvent(InputEvent::KeyUp, code, 0));
}

void HeadlessBackend::KeyStateRead(int code) {
  // A `key` step is a press and a release: a loop polling the pressed key
  // sees it up at its first read, as after a quick press of a real key.
  if (code != heldKey_) {
    if (!steps_.empty() && steps_.front().kind == Step::Input && steps_.front().event.type == InputEvent::KeyUp &&
        steps_.front().event.key == code) {
      PushInput(steps_.front().event);
      steps_.pop_front();
    }
    return;
  }
  heldReadSinceIdle_ = true;
  if (heldReads_ == 0) {
    ReleaseHeld();
    return;
  }
  --heldReads_;
  if (alsoKey_ != 0 && heldReads_ == alsoLeft_) {
    PushInput(KeyEvent(InputEvent::KeyDown, alsoKey_, 0));
    alsoKey_ = 0;
  }
}

void HeadlessBackend::Wait(uint32_t ms) {
  Step s;
  s.kind = Step::Wait;
  s.ms = ms;
  steps_.push_back(s);
}

void HeadlessBackend::Screenshot(std::string path) {
  Step s;
  s.kind = Step::Screenshot;
  s.path = std::move(path);
  steps_.push_back(std::move(s));
}

void HeadlessBackend::Quit() {
  InputEvent e;
  e.type = InputEvent::Quit;
  steps_.push_back({Step::Input, e});
}

void HeadlessBackend::FocusOut() {
  InputEvent e;
  e.type = InputEvent::FocusOut;
  steps_.push_back({Step::Input, e});
}

void HeadlessBackend::FocusIn() {
  InputEvent e;
  e.type = InputEvent::FocusIn;
  steps_.push_back({Step::Input, e});
}

bool HeadlessBackend::ParseScriptLine(std::string_view line, std::string* error) {
  auto words = Words(line);
  if (words.empty() || words[0].front() == '#') return true;
  const std::string_view cmd = words[0];
  auto fail = [&](const char* why) {
    if (error) *error = std::string(why) + ": " + std::string(line);
    return false;
  };
  int a = 0, b = 0, c = 0, d = 0;
  if (cmd == "tap" || cmd == "down" || cmd == "move" || cmd == "up") {
    if (words.size() != 3 || !ToInt(words[1], a) || !ToInt(words[2], b)) return fail("expected X Y");
    if (cmd == "tap") Tap(a, b);
    else if (cmd == "down") Press(a, b);
    else if (cmd == "move") MoveTo(a, b);
    else Release(a, b);
  } else if (cmd == "wheel") {
    // Notches away from the user are positive, as the wheel's "up".
    if (words.size() != 4 || !ToInt(words[1], a) || !ToInt(words[2], b) || !ToInt(words[3], c) || c == 0 ||
        c < -100 || c > 100)
      return fail("expected X Y NOTCHES (-100 to 100, not 0)");
    Wheel(a, b, c);
  } else if (cmd == "drag") {
    int steps = 4;
    if (words.size() < 5 || words.size() > 6 || !ToInt(words[1], a) || !ToInt(words[2], b) || !ToInt(words[3], c) ||
        !ToInt(words[4], d) || (words.size() == 6 && (!ToInt(words[5], steps) || steps < 1 || steps > 1000)))
      return fail("expected X1 Y1 X2 Y2 [STEPS]");
    std::vector<Point> path;
    // In 64 bits: the ends may be any int apart.
    auto along = [&](int from, int to, int i) {
      return static_cast<int>(from + (static_cast<int64_t>(to) - from) * i / steps);
    };
    for (int i = 0; i <= steps; ++i) path.push_back({along(a, c, i), along(b, d, i)});
    Drag(path);
  } else if (cmd == "key") {
    if (words.size() < 2) return fail("expected a key");
    int code = NamedKey(words[1]);
    if (!code) return fail("unknown key");
    uint32_t mods = 0;
    for (size_t i = 2; i < words.size(); ++i) {
      if (words[i] == "ctrl") mods |= kModControl;
      else if (words[i] == "shift") mods |= kModShift;
      else if (words[i] == "alt") mods |= kModAlt;
      else return fail("unknown modifier");
    }
    Key(code, mods);
  } else if (cmd == "keydown" || cmd == "keyup") {
    // A key that stays down across the steps between, as the power key held.
    const int code = words.size() == 2 ? NamedKey(words[1]) : 0;
    if (words.size() != 2) return fail("expected a key");
    if (!code) return fail("unknown key");
    Input(KeyEvent(cmd == "keydown" ? InputEvent::KeyDown : InputEvent::KeyUp, code, 0));
  } else if (cmd == "hold") {
    const bool also = words.size() == 5;
    const int code = words.size() == 3 || also ? NamedKey(words[1]) : 0;
    const int alsoCode = also ? NamedKey(words[3]) : 0;
    if ((words.size() != 3 && !also) || !ToInt(words[2], a) || a < 0 ||
        (also && (!ToInt(words[4], b) || b < 1 || b > a)))
      return fail("expected a key, a count of reads and maybe a key and the read it goes down at");
    if (!code || (also && !alsoCode)) return fail("unknown key");
    Hold(code, a, alsoCode, b);
  } else if (cmd == "type") {
    size_t at = line.find("type") + 4;
    if (at < line.size() && (line[at] == ' ' || line[at] == '\t')) ++at;
    Type(line.substr(std::min(at, line.size())));
  } else if (cmd == "wait") {
    if (words.size() != 2 || !ToInt(words[1], a) || a < 0) return fail("expected milliseconds");
    Wait(static_cast<uint32_t>(a));
  } else if (cmd == "screenshot") {
    if (words.size() != 2) return fail("expected a file name");
    Screenshot(std::string(words[1]));
  } else if (cmd == "quit") {
    Quit();
  } else if (cmd == "focus") {
    if (words.size() != 2 || (words[1] != "out" && words[1] != "in")) return fail("expected out or in");
    if (words[1] == "out")
      FocusOut();
    else
      FocusIn();
  } else {
    return fail("unknown step");
  }
  return true;
}

bool HeadlessBackend::LoadScript(const std::string& path, std::string* error) {
  return LoadScript(path, error, EndSignalCount());
}

bool HeadlessBackend::LoadScript(const std::string& path, std::string* error, unsigned endSignalsSince) {
  const auto unreadable = [&](int why) {
    if (error) *error = "the script " + path + " cannot be read: " + std::strerror(why ? why : EIO);
    return false;
  };
  // The script is what the walk of its way reached (see OpenFileWay): no
  // link of another user is followed, and run as root, it is opened as the
  // owner of the way, so a link of theirs never has root read a file of
  // root's, whose lines an error would show. Opened again through the
  // descriptor looked at (a pipe or a device too), never waiting: a named
  // pipe opens without a writer, a device without its line; the reads below
  // wait in poll, which an end signal ends.
  const OpenedFile look = OpenFileWay(path, false);
  if (!look.refused.empty()) {
    if (error) *error = "the script " + path + " cannot be read: " + look.refused;
    return false;
  }
  if (look.fd < 0) return unreadable(look.err ? look.err : ENOENT);
  int fd = -1;
  int err = 0;
  {
    const AsOwnerOf as(look.owner);
    if (as) fd = ::open(PathThroughDescriptor(look.fd).c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    err = errno;
  }
  ::close(look.fd);
  if (fd < 0) return unreadable(err);
  const struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{fd};
  std::string held;  // read, not yet taken as lines
  int n = 0;
  const auto take = [&](std::string_view line) {
    ++n;
    if (line.size() > kMaxScriptLine) {
      if (error) *error = path + ":" + std::to_string(n) + ": longer than " + std::to_string(kMaxScriptLine) + " bytes";
      return false;
    }
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    std::string why;
    if (!ParseScriptLine(line, &why)) {
      if (error) *error = path + ":" + std::to_string(n) + ": " + why;
      return false;
    }
    return true;
  };
  char buffer[16384];
  for (;;) {
    // Poll first: a named pipe without a writer reads as its end, while
    // poll waits for a writer's bytes or its close.
    struct pollfd ready {fd, POLLIN, 0};
    if (PollUntilEndSignal(&ready, 1, endSignalsSince) < 0) {
      if (errno == EINTR) {
        if (error) *error = "the script " + path + " was not read whole: the program was asked to end";
        return false;
      }
      return unreadable(errno);
    }
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0 && (errno == EAGAIN || errno == EINTR)) continue;
    // A failed read (a folder named, an I/O error) is no end of the script.
    if (got < 0) return unreadable(errno);
    held.append(buffer, size_t(got));
    size_t start = 0;
    for (size_t end; (end = held.find('\n', start)) != std::string::npos; start = end + 1)
      if (!take(std::string_view(held).substr(start, end - start))) return false;
    held.erase(0, start);
    // A file that is one endless line (/dev/zero) is refused, not held in
    // memory.
    if (held.size() > kMaxScriptLine) return take(held);  // refused: too long
    if (got == 0) return held.empty() || take(held);
  }
}

void HeadlessBackend::Deliver(std::optional<uint64_t> deadline) {
  Step& s = steps_.front();
  switch (s.kind) {
    case Step::Input:
      PushInput(s.event);
      steps_.pop_front();
      break;
    case Step::Hold:
      heldKey_ = s.event.key;
      heldReads_ = s.ms;
      alsoKey_ = s.also != 0 && s.alsoAt >= 1 && s.alsoAt <= s.ms ? s.also : 0;
      alsoLeft_ = s.ms - s.alsoAt;
      heldReadSinceIdle_ = false;
      PushInput(s.event);
      steps_.pop_front();
      break;
    case Step::Wait: {
      if (!waitUntil_) waitUntil_ = clock_.Ticks() + s.ms;
      // Stop at each timer on the way so it fires at its time.
      if (deadline && *deadline < *waitUntil_ && *deadline > clock_.Ticks()) {
        clock_.AdvanceTo(*deadline);
        return;
      }
      clock_.AdvanceTo(*waitUntil_);
      waitUntil_.reset();
      steps_.pop_front();
      break;
    }
    case Step::Screenshot: {
      std::string error;
      if (!SavePng(Screen(), s.path, &error)) scriptError_ = error;
      steps_.pop_front();
      break;
    }
  }
}

IdleResult HeadlessBackend::IdleWhilePolling(std::optional<uint64_t> deadline) {
  if (heldKey_ != 0 && heldReadSinceIdle_) {
    heldReadSinceIdle_ = false;
    return IdleResult::Continue;
  }
  return Idle(deadline);
}

IdleResult HeadlessBackend::Idle(std::optional<uint64_t> deadline) {
  // Nobody polls the held key any more.
  if (heldKey_ != 0) {
    ReleaseHeld();
    return IdleResult::Continue;
  }
  if (hook_ && hook_()) return IdleResult::Continue;
  if (!steps_.empty()) {
    Deliver(deadline);
    return IdleResult::Continue;
  }
  // With a finishing action the script's end ends the run once every timer
  // left has fired since (each has then shown it repeats: the chart's clock,
  // a mount's poll); a timer that fires once and goes still has its turn.
  if (endsWhenDone_ && !doneAtTurn_) {
    doneAtTurn_ = TimerTurns();
    turnsSinceDone_ = 0;
  }
  const bool onlyRepeating =
      endsWhenDone_ && (EveryTimerFiredSince(*doneAtTurn_) || ++turnsSinceDone_ > kMaxTurnsAfterScript);
  if (deadline && *deadline > clock_.Ticks() && !onlyRepeating) {
    clock_.AdvanceTo(*deadline);
    return IdleResult::Continue;
  }
  if (whenDone_) {
    auto done = std::move(whenDone_);
    whenDone_ = nullptr;
    done();
    // A run still going once the timers have had their turns again is stuck.
    doneAtTurn_ = TimerTurns();
    turnsSinceDone_ = 0;
    return IdleResult::Continue;
  }
  return IdleResult::Deadlock;
}

}  // namespace plat
