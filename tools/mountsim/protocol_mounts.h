// The protocol engines of the mounts other than the LX200 family. Each keeps
// a position (RA hours, Dec degrees) that a goto slews towards at a finite
// speed, so that a follow loop sees motion, and counts what it was told.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace mountsim {

// Position and slew shared by the engines below.
class PositionMount : public SerialMount {
 public:
  void Advance(double seconds) override;
  void SetPosition(double ra, double dec);
  double ra() const { return ra_; }
  double dec() const { return dec_; }
  double targetRa() const { return targetRa_; }
  double targetDec() const { return targetDec_; }
  bool slewing() const { return slewing_; }
  int gotos() const { return gotos_; }

 protected:
  void GotoTarget(double ra, double dec);
  void Stop() { slewing_ = false; }
  double ra_ = 0, dec_ = 0;
  double targetRa_ = 0, targetDec_ = 0;
  bool slewing_ = false;
  int gotos_ = 0;
  double slewDegPerSec_ = 8.0;
};

// A Celestron hand controller: hex positions "RRRR,DDDD#" (and the precise
// "RRRRRRRR,DDDDDDDD#") with '#' acknowledgements, the "Kx" echo, the
// version ("V"), alignment ("J"), goto-in-progress ("L") and tracking-mode
// ("t", "T") questions, and as controllers of version 2.3 and later: the
// model ("m"), the time ("h", set by "H") and the place ("w", set by "W"),
// syncs ("S", "s"), the pier side ("p"), sleep and wake ("x", "y"), and the
// pass-through commands' replies of the length they ask for (the motors'
// versions; zeros from devices that are not fitted); or the binary
// protocol of the first NexStar 5 and 8 (drive 8).
class NexstarMount : public PositionMount {
 public:
  struct Options {
    bool binary = false;     // drive 8
    bool upperEcho = false;  // answers "Kx" with "X#"
    bool acknowledge = true; // '#' after moves and stops
    int versionMajor = 4;    // answered to "V"
    int versionMinor = 21;
    bool aligned = true;     // answered to "J"
    int model = 1;           // answered to "m": 1 GPS series, 5 CGE, 10 GT
  };
  NexstarMount() : NexstarMount(Options{}) {}
  explicit NexstarMount(const Options& options) : options_(options) {}
  std::string Feed(std::string_view bytes) override;
  Options& options() { return options_; }
  // The last motor block or pass-through command, as received.
  const std::string& lastMotion() const { return lastMotion_; }
  // The first byte of each command received that no controller knows.
  const std::string& unknown() const { return unknown_; }

 private:
  std::string Answer();
  bool Has(size_t n) const;   // the command's n bytes have come
  std::string Take(size_t n);  // removes the command's n bytes
  std::string AnswerBinary(unsigned char c);
  // Each answers the commands of its family (true) into reply, leaving the
  // command pending while it is incomplete; false for another family's.
  bool AnswerPosition(unsigned char c, std::string& reply);
  bool AnswerState(unsigned char c, std::string& reply);
  bool AnswerTimeAndPlace(unsigned char c, std::string& reply);
  bool AnswerMotion(unsigned char c, std::string& reply);
  Options options_;
  std::string pending_;
  std::string lastMotion_;
  int trackMode_ = 2;
  // "H" and "W" as sent (8 bytes each); empty: the computer's UTC, and
  // latitude and longitude 0.
  std::string time_, place_;
  std::string unknown_;
};

// A Takahashi (Temma) controller: CR LF ended commands, the version string,
// the pier side ('E', 'W', 'F' while turning over), gotos and syncs answered
// "R" and a code, the sidereal time ("g") and the standby state ("STN-").
class TakahashiMount : public PositionMount {
 public:
  struct Options {
    int versionLength = 16;   // bytes of the "v" reply, line end included
    char gotoCode = '0';      // byte 1 of the goto answer: '0' accepted, '2', '3', '4'
    char side = 'E';          // the side the mount stands on
    std::string sideScript;   // sides the next readings report first ("FF")
    int flipReadings = 2;     // readings of 'F' after "PT"
    bool stuckTurning = false;  // reports 'F' for ever
  };
  TakahashiMount() : TakahashiMount(Options{}) {}
  explicit TakahashiMount(const Options& options) : options_(options) {}
  std::string Feed(std::string_view bytes) override;
  Options& options() { return options_; }
  int zeniths() const { return zeniths_; }
  int syncs() const { return syncs_; }
  bool standby() const { return standby_; }
  int flips() const { return flips_; }
  const std::string& lst() const { return lst_; }
  const std::string& latitude() const { return latitude_; }
  const std::string& lastMove() const { return lastMove_; }

 private:
  std::string Answer(const std::string& command);
  Options options_;
  std::string pending_;
  std::string lst_, latitude_, lastMove_;
  int zeniths_ = 0, flips_ = 0, syncs_ = 0;
  bool standby_ = false;
};

// A ServoCat: a carriage return asks for "HH.hhh sDD.ddd"; "gHH.hhh sDD.ddd"
// (15 bytes, no terminator) is a goto.
class ServoCatMount : public PositionMount {
 public:
  std::string Feed(std::string_view bytes) override;

 private:
  std::string pending_;
};

// A SiderealTech controller: CR ended commands, positions in counts of a
// turn. X the altitude (Dec) axis, Y the azimuth (RA) axis.
class SiderealTechMount : public PositionMount {
 public:
  struct Options {
    int32_t altResolution = 1000000;  // counts per turn; zero and negative too
    int32_t azResolution = 1000000;
  };
  SiderealTechMount() : SiderealTechMount(Options{}) {}
  explicit SiderealTechMount(const Options& options) : options_(options) {}
  std::string Feed(std::string_view bytes) override;
  Options& options() { return options_; }
  // Y and X axis readings, counts (set by a test; gotos set them too).
  void SetCounts(int64_t y, int64_t x);
  const std::string& lastSpeeds() const { return speeds_; }

 private:
  std::string Answer(const std::string& command);
  int64_t Counts(double degrees, int32_t resolution) const;
  Options options_;
  std::string pending_;
  std::string speeds_;
  bool countsSet_ = false;
  int64_t y_ = 0, x_ = 0;
};

// A SkyCommander: a carriage return asks for the position (16 bytes);
// "L0 HH.hhh sDD.ddd\n" is a goto, acknowledged with "A".
class SkyCommanderMount : public PositionMount {
 public:
  char ack = 'A';
  std::string Feed(std::string_view bytes) override;

 private:
  std::string pending_;
};

}  // namespace mountsim
