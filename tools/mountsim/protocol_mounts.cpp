/*
 * Answers five mount protocols from a simulated position. Each Feed keeps an unfinished command in
 * pending_, acts on a finished one and returns the joined replies. What finishes a command
 * differs: a length known from the first byte for NexStar, a carriage return and line feed for
 * Takahashi, a count of 15 bytes for a ServoCat goto, a carriage return for SiderealTech and a
 * line feed for a SkyCommander goto. A goto just sets the target; the position follows when
 * Advance is told how many seconds have passed, so the caller must keep calling it.
 */
#include <cmath>
#include <cstdio>
#include <ctime>
#include <cstdlib>
#include <cstring>

#include "tools/mountsim/mountsim.h"

namespace mountsim {

namespace {

double Toward(double from, double to, double step) {
  // Landing exactly on the target matters: PositionMount::Advance ends a slew by comparing with
  // ==, which a sum of steps might not satisfy.
  if (std::fabs(to - from) <= step) return to;
  return from + (to > from ? step : -step);
}

// Degrees to the 16-bit fraction of a turn.
unsigned Turn16(double degrees) {
  // Rounded down, then brought into one turn. For -10 degrees the floor gives -1821, and adding
  // 65536 gives 63715, sent as F8E3.
  double v = std::fmod(std::floor(degrees * 65536.0 / 360.0), 65536.0);
  if (v < 0) v += 65536.0;
  return static_cast<unsigned>(v);
}

// 0x4000 is 16384, a quarter of 65536, and gives 90 degrees.
double FromTurn16(unsigned value) { return value * 360.0 / 65536.0; }

// Degrees to the 32-bit fraction of a turn, and back.
unsigned long Turn32(double degrees) {
  // A double holds whole numbers of this size exactly, so nothing is lost before the conversion to
  // an integer.
  double v = std::fmod(std::floor(degrees / 360.0 * 4294967296.0), 4294967296.0);
  if (v < 0) v += 4294967296.0;
  return static_cast<unsigned long>(v);
}
double FromTurn32(unsigned long value) { return static_cast<double>(value) * 360.0 / 4294967296.0; }

// A declination as the hand controller's axis angle travels back: 350° is -10°.
double SignedDec(double degrees) { return degrees > 180 ? degrees - 360 : degrees; }

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Reads exactly four hex digits of either case. After false, v may hold part of a number, so it is
// to be used only after true.
bool Hex4(const std::string& s, size_t at, unsigned* v) {
  if (at + 4 > s.size()) return false;
  *v = 0;
  for (size_t i = at; i < at + 4; ++i) {
    const int d = HexDigit(s[i]);
    if (d < 0) return false;
    *v = *v * 16 + static_cast<unsigned>(d);
  }
  return true;
}

// Keeps out the signs and blanks that atoi would accept; it is asked before Num reads the same
// places.
bool Digits(const std::string& s, size_t at, size_t n) {
  if (at + n > s.size()) return false;
  for (size_t i = at; i < at + n; ++i)
    if (s[i] < '0' || s[i] > '9') return false;
  return true;
}

// Reads n characters at a position. The position must lie within the text, since substr throws
// beyond its end, so callers check the length first.
int Num(const std::string& s, size_t at, size_t n) { return std::atoi(s.substr(at, n).c_str()); }

bool Hex8(const std::string& s, size_t at, unsigned long* v) {
  unsigned high = 0, low = 0;
  if (!Hex4(s, at, &high) || !Hex4(s, at + 4, &low)) return false;
  *v = static_cast<unsigned long>(high) << 16 | low;
  return true;
}

// A hand controller's position after its command letter: "RRRR,DDDD", or
// with precise "RRRRRRRR,DDDDDDDD", in fractions of a turn. RA hours and
// Dec degrees; false when the text is no such pair.
bool ParseHexPosition(const std::string& command, bool precise, double* ra, double* dec) {
  // The fixed places below need a command of full length, 18 bytes when precise and 10 otherwise,
  // as AnswerPosition takes it.
  if (precise) {
    unsigned long r = 0, d = 0;
    if (command[9] != ',' || !Hex8(command, 1, &r) || !Hex8(command, 10, &d)) return false;
    *ra = FromTurn32(r) / 15;
    *dec = SignedDec(FromTurn32(d));
    return true;
  }
  unsigned r = 0, d = 0;
  // "R4000,2000" reads as 0x4000, or 90 degrees, which is 6 hours of RA, and 0x2000, or 45 degrees
  // of Dec.
  if (command[5] != ',' || !Hex4(command, 1, &r) || !Hex4(command, 6, &d)) return false;
  *ra = FromTurn16(r) / 15;
  *dec = SignedDec(FromTurn16(d));
  return true;
}

}  // namespace

void PositionMount::Advance(double seconds) {
  if (seconds <= 0 || !slewing_) return;
  const double step = slewDegPerSec_ * seconds;
  // The step is in degrees and RA in hours, hence the 15. Both axes run at once, and the slew
  // lasts until the slower one arrives.
  ra_ = Toward(ra_, targetRa_, step / 15.0);
  dec_ = Toward(dec_, targetDec_, step);
  if (ra_ == targetRa_ && dec_ == targetDec_) slewing_ = false;
}

void PositionMount::SetPosition(double ra, double dec) {
  ra_ = targetRa_ = ra;
  // The targets are set too, so that no older goto remains to be resumed.
  dec_ = targetDec_ = dec;
  slewing_ = false;
}

void PositionMount::GotoTarget(double ra, double dec) {
  targetRa_ = ra;
  targetDec_ = dec;
  // Set even when the target is the present position; such a goto reads as under way until the
  // next Advance.
  slewing_ = true;
  ++gotos_;
}

// --- NexStar ---------------------------------------------------------------

std::string NexstarMount::Feed(std::string_view bytes) {
  pending_.append(bytes);
  std::string replies;
  for (;;) {
    const size_t before = pending_.size();
    if (before == 0) break;
    std::string reply = Answer();
    // Answer reports an unfinished command by leaving pending_ as it was. A branch that replies
    // must therefore remove at least one byte, or its reply is lost here and the loop ends.
    if (pending_.size() == before) break;  // the command is not complete yet
    replies += reply;
  }
  return replies;
}

bool NexstarMount::Has(size_t n) const { return pending_.size() >= n; }

// Callers ask Has(n) first when n is more than 1; the loop in Feed assures the first byte.
std::string NexstarMount::Take(size_t n) {
  std::string command = pending_.substr(0, n);
  pending_.erase(0, n);
  return command;
}

// Answers the command at the front of pending_ and removes it; leaves
// pending_ as it was while the command is incomplete.
std::string NexstarMount::Answer() {
  const unsigned char c = static_cast<unsigned char>(pending_[0]);
  if (c == '\r') {  // the Ultima's line end
    Take(1);
    return "";
  }
  // The echo test comes before the split into binary and text, as both kinds answer it: "Kx" gives
  // "x#", or "X#" with upperEcho, and a bare "#" in binary mode.
  if (c == 'K') {
    if (!Has(2)) return "";
    const std::string command = Take(2);
    if (options_.binary) return "#";
    const char echo = options_.upperEcho ? static_cast<char>(std::toupper(command[1])) : command[1];
    return std::string(1, echo) + "#";
  }
  if (options_.binary) return AnswerBinary(c);
  std::string reply;
  // Each of the four returns true when the letter is its own, even if bytes are still due. Then
  // nothing was taken and the reply is empty, and the letter must not fall through to unknown_.
  if (AnswerPosition(c, reply) || AnswerState(c, reply) || AnswerTimeAndPlace(c, reply) || AnswerMotion(c, reply))
    return reply;
  // One byte goes, since the length of an unknown command cannot be told; the byte after it is
  // tried as a command of its own.
  unknown_ += Take(1);
  return "";
}

// The first NexStar 5 and 8: the position as four bytes, a goto of five.
std::string NexstarMount::AnswerBinary(unsigned char c) {
  if (c == '?') {
    Take(1);
    return "#";
  }
  if (c == 'E') {
    Take(1);
    // High byte first: 6 hours of RA are 90 degrees, 0x4000, sent as 0x40 0x00.
    const unsigned r = Turn16(ra_ * 15), d = Turn16(dec_);
    const char reply[4] = {static_cast<char>(r >> 8), static_cast<char>(r & 0xFF), static_cast<char>(d >> 8),
                           static_cast<char>(d & 0xFF)};
    // The length is given because a byte of the position may be zero, where a plain C string would
    // end.
    return std::string(reply, 4);
  }
  if (c == 'R') {
    if (!Has(5)) return "";
    const std::string command = Take(5);
    // Through unsigned char, so that a byte above 0x7F does not widen to a negative number and
    // spoil the bits beside it.
    auto u = [&](size_t i) { return static_cast<unsigned>(static_cast<unsigned char>(command[i])); };
    GotoTarget(FromTurn16(u(1) << 8 | u(2)) / 15, SignedDec(FromTurn16(u(3) << 8 | u(4))));
    return "";
  }
  Take(1);
  return "";
}

// The position read ("E"), gone to ("R") and synced ("S") in 16-bit
// fractions of a turn; the lower-case letters do the same in 32-bit ones.
bool NexstarMount::AnswerPosition(unsigned char c, std::string& reply) {
  const bool precise = c == 'e' || c == 'r' || c == 's';
  switch (c) {
    case 'E':
    case 'e': {
      Take(1);
      char text[24];
      if (precise)
        std::snprintf(text, sizeof text, "%08lX,%08lX#", Turn32(ra_ * 15), Turn32(dec_));
      else
        std::snprintf(text, sizeof text, "%04X,%04X#", Turn16(ra_ * 15), Turn16(dec_));
      reply = text;
      return true;
    }
    case 'R':
    case 'r':
    case 'S':
    case 's': {
      // The letter, two numbers and the comma: 1 + 8 + 1 + 8, or 1 + 4 + 1 + 4.
      const size_t length = precise ? 18 : 10;
      if (!Has(length)) return true;
      double ra = 0, dec = 0;
      // The command is taken whether or not it parses. A malformed one still gets its '#', while
      // position and target stay as they were.
      if (ParseHexPosition(Take(length), precise, &ra, &dec)) {
        // R starts a slew that Advance carries out; S puts the mount at the place at once and ends
        // any slew.
        if (c == 'R' || c == 'r')
          GotoTarget(ra, dec);
        else
          SetPosition(ra, dec);
      }
      reply = "#";
      return true;
    }
    default:
      return false;
  }
}

// The controller's state: version, alignment, goto under way, tracking
// mode, model, pier side, sleep and wake.
bool NexstarMount::AnswerState(unsigned char c, std::string& reply) {
  // The one-letter questions break out to the shared Take(1) below. 'T' has a second byte, so it
  // takes both itself and returns.
  switch (c) {
    case 'V':  // the hand controller's version: major and minor as bytes
      // Built from a list of characters, which keeps a zero byte inside the reply; the '#' after
      // it would be lost in a C string.
      reply = {static_cast<char>(options_.versionMajor), static_cast<char>(options_.versionMinor), '#'};
      break;
    case 'J':  // alignment complete: a byte 1 or 0
      reply = {static_cast<char>(options_.aligned ? 1 : 0), '#'};
      break;
    case 'L':  // goto in progress: the digit '1' or '0'
      reply = slewing_ ? "1#" : "0#";
      break;
    case 't':  // the tracking mode as a byte (0 off, 1 alt-az, 2 EQ north, 3 EQ south)
      reply = {static_cast<char>(trackMode_), '#'};
      break;
    case 'T':
      if (!Has(2)) return true;
      trackMode_ = static_cast<unsigned char>(Take(2)[1]);
      reply = "#";
      return true;
    case 'm':
      reply = {static_cast<char>(options_.model), '#'};
      break;
    case 'p':  // the side of the pier the tube is on
      reply = "W#";
      break;
    case 'x':  // sleep
    case 'y':  // wake
      reply = "#";
      break;
    default:
      return false;
  }
  Take(1);
  return true;
}

// The controller's time ("h", set by "H") and place ("w", set by "W").
bool NexstarMount::AnswerTimeAndPlace(unsigned char c, std::string& reply) {
  switch (c) {
    case 'h': {
      Take(1);
      // A time set by 'H' is given back byte for byte and does not run on; until then the
      // computer's clock answers in UTC.
      if (!time_.empty()) {
        reply = time_ + "#";
        return true;
      }
      // Hours, minutes, seconds, month, day, year - 2000, zone offset, summer time.
      const std::time_t now = std::time(nullptr);
      std::tm utc{};
      gmtime_r(&now, &utc);
      // tm counts months from 0 and years from 1900, so year 2024 is held as 124 and sent as 24.
      reply = {static_cast<char>(utc.tm_hour), static_cast<char>(utc.tm_min),
               static_cast<char>(utc.tm_sec),  static_cast<char>(utc.tm_mon + 1),
               static_cast<char>(utc.tm_mday), static_cast<char>(utc.tm_year - 100),
               '\0',                           '\0',
               '#'};
      return true;
    }
    case 'w':
      Take(1);
      // A place that was not set reads as eight zero bytes, so the reply has nine bytes either
      // way.
      reply = (place_.empty() ? std::string(8, '\0') : place_) + "#";
      return true;
    case 'H':
    case 'W':
      // The letter and eight bytes. The letter is cut off, so the stored text can be sent back by
      // 'h' or 'w' as it is.
      if (!Has(9)) return true;
      (c == 'H' ? time_ : place_) = Take(9).substr(1);
      reply = "#";
      return true;
    default:
      return false;
  }
}

// Motion: the pass-through commands ("P", also questions to the motors),
// the stop ("M") and the Ultima's motor blocks.
bool NexstarMount::AnswerMotion(unsigned char c, std::string& reply) {
  switch (c) {
    case 'P': {
      if (!Has(8)) return true;
      const std::string command = Take(8);
      // The last of the eight bytes says how many bytes of answer are wanted; 0 marks an order,
      // which is kept in lastMotion_ and at most acknowledged.
      const size_t replyBytes = static_cast<unsigned char>(command[7]);
      if (replyBytes == 0) {
        lastMotion_ = command;
        reply = options_.acknowledge ? "#" : "";
        return true;
      }
      // A question to a device: the motors (0x10, 0x11) give their version
      // to 0xFE; anything else is answered with zeros (no such device).
      reply.assign(replyBytes, '\0');
      const unsigned device = static_cast<unsigned char>(command[2]);
      const unsigned id = static_cast<unsigned char>(command[3]);
      if (id == 0xFE && (device == 0x10 || device == 0x11)) {
        // replyBytes is at least 1 here, so the first byte exists; the second is written only if
        // it was asked for.
        reply[0] = 7;
        if (replyBytes > 1) reply[1] = 11;
      }
      reply += "#";
      return true;
    }
    case 'M':
      Take(1);
      Stop();
      reply = options_.acknowledge ? "#" : "";
      return true;
    // These blocks have a fixed length of eight bytes and get no reply, with or without the
    // acknowledge option.
    case 0x06: case 0x07: case 0x1A: case 0x1B:
      if (!Has(8)) return true;
      lastMotion_ = Take(8);
      return true;
    case 0x05:
      if (!Has(2)) return true;
      lastMotion_ = Take(2);
      Stop();
      return true;
    default:
      return false;
  }
}

// --- Takahashi --------------------------------------------------------------

std::string TakahashiMount::Feed(std::string_view bytes) {
  std::string replies;
  for (char c : bytes) {
    pending_ += c;
    if (pending_.size() > 64) pending_.clear();
    // The line ends at the two characters together, so a lone carriage return stays part of the
    // command. Text that runs past 64 bytes is dropped, which keeps pending_ bounded.
    if (pending_.size() >= 2 && pending_.compare(pending_.size() - 2, 2, "\r\n") == 0) {
      replies += Answer(pending_.substr(0, pending_.size() - 2));
      pending_.clear();
    }
  }
  return replies;
}

std::string TakahashiMount::Answer(const std::string& command) {
  if (command == "v") {
    std::string reply = "vTakahashi Temma2";
    // versionLength includes the line end. At 19 the 17 characters are sent unchanged; a larger
    // value pads them with blanks, a smaller one cuts them, down to a single 'v'.
    const size_t body = options_.versionLength > 2 ? static_cast<size_t>(options_.versionLength - 2) : 1;
    reply.resize(body, ' ');
    return reply + "\r\n";
  }
  if (command == "E") {
    // Three sources for the side letter, strongest first: stuckTurning gives 'F' every time, then
    // sideScript gives up one letter per reading, then the plain side holds.
    char side = options_.side;
    if (options_.stuckTurning) {
      side = 'F';
    } else if (!options_.sideScript.empty()) {
      side = options_.sideScript[0];
      options_.sideScript.erase(0, 1);
    }
    const double r = std::fmod(ra_ + 24.0, 24.0);
    const int seconds = static_cast<int>(std::lround(r * 3600)) % 86400;
    // Tenths of a minute, 600 to the degree: 45.51 degrees are 27306 tenths, sent as 45306 after
    // the sign.
    const int tenths = static_cast<int>(std::lround(std::fabs(dec_) * 600));
    char reply[32];
    std::snprintf(reply, sizeof reply, "E%02d%02d%02d%c%02d%02d%d%c#\r\n", seconds / 3600, seconds / 60 % 60,
                  seconds % 60, dec_ < 0 ? '-' : '+', tenths / 600, tenths / 10 % 60, tenths % 10, side);
    return reply;
  }
  if (command == "Z") {
    ++zeniths_;
    return "";
  }
  if (command == "PT") {
    ++flips_;
    options_.side = options_.side == 'E' ? 'W' : 'E';
    // The readings 'F' go in front of what is left of the script. With flipReadings 2 and no
    // script, the next two "E" replies show 'F' and the third the new side.
    options_.sideScript = std::string(static_cast<size_t>(options_.flipReadings), 'F') + options_.sideScript;
    return "";
  }
  if (command == "PS" || command == "s" || command == "M@") {
    Stop();
    // Only "M@" is also recorded as a move; "PS" and "s" stop the mount and leave lastMove_ alone.
    if (command == "M@") lastMove_ = command;
    return "";
  }
  if (command.size() == 2 && command[0] == 'M') {
    lastMove_ = command;
    return "";
  }
  if (command.size() == 7 && command[0] == 'T') {
    lst_ = command.substr(1);
    return "";
  }
  if (command == "g") return "g" + (lst_.empty() ? std::string("000000") : lst_) + "\r\n";
  // Standby on is motors off; the status reads "stn-on" or "stn-off".
  if (command == "STN-ON" || command == "STN-OFF") standby_ = command == "STN-ON";
  if (command.rfind("STN-", 0) == 0) return standby_ ? "stn-on\r\n" : "stn-off\r\n";
  if (command.size() == 7 && command[0] == 'I') {
    latitude_ = command.substr(1);
    return "";
  }
  // A goto (P) or a sync (D) on a place: answered "R" and the code, as a
  // Temma controller does.
  if (command.size() == 13 && (command[0] == 'P' || command[0] == 'D')) {
    // The gotoCode option affects gotos only; a sync starts from '0'. Any code but '0' skips the
    // motion below and is just reported.
    char code = command[0] == 'P' ? options_.gotoCode : '0';
    const char sign = command[7];
    if (code == '0' && !(Digits(command, 1, 6) && Digits(command, 8, 5) && (sign == '+' || sign == '-' || sign == ' ')))
      code = '4';
    if (code == '0') {
      // "P063036+45306" is 6 + 30/60 + 36/3600 = 6.51 hours and 45 + 30/60 + 6/600 = 45.51
      // degrees.
      const double ra = Num(command, 1, 2) + Num(command, 3, 2) / 60.0 + Num(command, 5, 2) / 3600.0;
      const double dec = Num(command, 8, 2) + Num(command, 10, 2) / 60.0 + Num(command, 12, 1) / 600.0;
      if (command[0] == 'P') {
        // A blank in the sign's place counts as plus.
        GotoTarget(ra, sign == '-' ? -dec : dec);
      } else {
        SetPosition(ra, sign == '-' ? -dec : dec);
        ++syncs_;
      }
    }
    return std::string("R") + code + "\r\n";
  }
  return "";
}

// --- ServoCat ---------------------------------------------------------------

std::string ServoCatMount::Feed(std::string_view bytes) {
  std::string replies;
  for (char c : bytes) {
    // A carriage return asks for the position only between commands; inside a goto it is one of
    // the 15 characters.
    if (pending_.empty() && c == '\r') {
      char reply[32];
      // Zeros fill the fixed widths: 6.51 hours and 45.51 degrees read "06.510 +45.510".
      std::snprintf(reply, sizeof reply, "%06.3f %+07.3f", std::fmod(ra_ + 24.0, 24.0), dec_);
      replies += reply;
      continue;
    }
    if (pending_.empty() && c != 'g') continue;
    pending_ += c;
    // A goto has no end mark and is known by its length: 'g', six characters, a separator and
    // seven more. One that fails the check below is dropped without a reply.
    if (pending_.size() < 15) continue;
    // gHH.hhh sDD.ddd
    const std::string& g = pending_;
    if (Digits(g, 1, 2) && g[3] == '.' && Digits(g, 4, 3) && (g[8] == '+' || g[8] == '-') && Digits(g, 9, 2) &&
        g[11] == '.' && Digits(g, 12, 3)) {
      const double dec = std::atof(g.substr(9, 6).c_str());
      GotoTarget(std::atof(g.substr(1, 6).c_str()), g[8] == '-' ? -dec : dec);
    }
    pending_.clear();
  }
  return replies;
}

// --- SiderealTech -----------------------------------------------------------

void SiderealTechMount::SetCounts(int64_t y, int64_t x) {
  y_ = y;
  x_ = x;
  // From here the counts given are reported instead of those worked out from the position, until a
  // goto clears the flag.
  countsSet_ = true;
}

int64_t SiderealTechMount::Counts(double degrees, int32_t resolution) const {
  // With 36000 counts to the turn, 90 degrees are 9000 counts.
  return static_cast<int64_t>(std::llround(degrees / 360.0 * resolution));
}

std::string SiderealTechMount::Feed(std::string_view bytes) {
  std::string replies;
  for (char c : bytes) {
    if (c != '\r') {
      pending_ += c;
      if (pending_.size() > 64) pending_.clear();
      continue;
    }
    replies += Answer(pending_);
    pending_.clear();
  }
  return replies;
}

std::string SiderealTechMount::Answer(const std::string& command) {
  char reply[48];
  if (command == "Q") return "SiderealTech Servo II\r";
  if (command == "XXU<E>") {
    std::snprintf(reply, sizeof reply, "U%ld\r", static_cast<long>(options_.altResolution));
    return reply;
  }
  if (command == "XXV<E>") {
    std::snprintf(reply, sizeof reply, "V%ld\r", static_cast<long>(options_.azResolution));
    return reply;
  }
  if (command == "X" || command == "Y") {
    const bool x = command == "X";
    int64_t counts = x ? x_ : y_;
    // X is the Dec axis with the altitude resolution, Y the RA axis with the azimuth one, RA being
    // turned into degrees first.
    if (!countsSet_) counts = x ? Counts(dec_, options_.altResolution) : Counts(ra_ * 15, options_.azResolution);
    std::snprintf(reply, sizeof reply, "%c%lld\r", command[0], static_cast<long long>(counts));
    return reply;
  }
  if (command == "XN" || command == "YN") {
    Stop();
    return "";
  }
  // Must come before the gotos: in "XS100" strtoll finds no number and stops at the 'S', which
  // would pass for a goto to count 0.
  if (command.size() > 2 && (command[0] == 'X' || command[0] == 'Y') && command[1] == 'S') {
    speeds_ += command + ";";
    return "";
  }
  if (command.size() > 1 && (command[0] == 'X' || command[0] == 'Y')) {
    char* end = nullptr;
    const long long target = std::strtoll(command.c_str() + 1, &end, 10);
    // "X9000S100" stops at the 'S' with 9000 read. The speed behind it is not used; slewDegPerSec_
    // sets the pace.
    if (end && *end == 'S') {  // a goto target with its speed
      const int32_t res = command[0] == 'X' ? options_.altResolution : options_.azResolution;
      // A resolution of 0 has no degrees to offer and would divide by zero, so the goto is
      // ignored.
      if (res == 0) return "";
      const double degrees = static_cast<double>(target) / res * 360.0;
      countsSet_ = false;
      // A command moves one axis. The other keeps its target while a slew runs, so that an X and a
      // Y sent in turn make one goto, and otherwise stays where it is.
      if (command[0] == 'X')
        GotoTarget(slewing_ ? targetRa_ : ra_, degrees);
      else
        GotoTarget(std::fmod(degrees / 15.0 + 24.0, 24.0), slewing_ ? targetDec_ : dec_);
    }
  }
  return "";
}

// --- SkyCommander -----------------------------------------------------------

std::string SkyCommanderMount::Feed(std::string_view bytes) {
  std::string replies;
  for (char c : bytes) {
    if (pending_.empty() && c == '\r') {
      char reply[32];
      // Both fields are one digit wider than ServoCat's: 6.51 hours and 45.51 degrees read
      // "006.510 +045.510".
      std::snprintf(reply, sizeof reply, "%07.3f %+08.3f", std::fmod(ra_ + 24.0, 24.0), dec_);
      replies += reply;
      continue;
    }
    // Between commands everything but an 'L' is dropped, so noise cannot spoil the goto that
    // follows.
    if (pending_.empty() && c != 'L') continue;
    if (c != '\n') {
      pending_ += c;
      if (pending_.size() > 64) pending_.clear();
      continue;
    }
    // L0 HH.hhh sDD.ddd
    const std::string& l = pending_;
    // The length is tested first, which keeps every fixed place after it inside the text: 3 + 6 +
    // 1 + 7 characters.
    bool good = l.size() == 17 && l.compare(0, 3, "L0 ") == 0 && Digits(l, 3, 2) && l[5] == '.' &&
                Digits(l, 6, 3) && l[9] == ' ' && (l[10] == '+' || l[10] == '-') && Digits(l, 11, 2) &&
                l[13] == '.' && Digits(l, 14, 3);
    if (good) {
      const double dec = std::atof(l.substr(11, 6).c_str());
      GotoTarget(std::atof(l.substr(3, 6).c_str()), l[10] == '-' ? -dec : dec);
    }
    // l is a reference to pending_, so the clearing waits until the numbers have been read; the
    // reply needs only good.
    pending_.clear();
    replies += good ? std::string(1, ack) : std::string("E");
  }
  return replies;
}

}  // namespace mountsim
