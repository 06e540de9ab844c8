// A fake mount behind the chart's telescope services (ScopeSeam): it records
// every call with its arguments, answers positions from a script and holds a
// key move until the key is up. One at a time; the destructor puts back the
// services that were there before.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "scope/alignment.h"
#include "services/scope_seam.h"

// The program's own telescope services in the seam for a test's time (the
// drive the preferences name, the simulated mount when simulating), and the
// services before them back after it.
class ProgramScopeServices {
 public:
  ProgramScopeServices();
  ~ProgramScopeServices() { ScopeSeam = was_; }
  ProgramScopeServices(const ProgramScopeServices&) = delete;
  ProgramScopeServices& operator=(const ProgramScopeServices&) = delete;

 private:
  ScopeSeamRecord was_;
};

struct FakeMountCall {
  std::string name;
  double a = 0, b = 0;  // RA and Dec, or the first arguments
  int mode = 0;         // reduction mode, rate, flag ...
};

class FakeMount {
 public:
  FakeMount();
  ~FakeMount();
  FakeMount(const FakeMount&) = delete;
  FakeMount& operator=(const FakeMount&) = delete;

  int drive = 5;       // ScopeDriveId
  bool encoder = false;
  bool connects = true;
  bool alignDone = false;
  // Answers of ScopeGetPosition and ScopeGetRaDec, in order; the last one
  // repeats. Empty: every read fails.
  struct Answer {
    double ra = 0, dec = 0;
    bool ok = true;
    uint8_t frame = kFrameOfDate;  // of ScopeGetPosition's reading
  };
  std::deque<Answer> positions;

  std::vector<FakeMountCall> calls;
  // The record NStarAddChosenStar was handed last.
  AlignStarRecord lastStar{};
  // Key-state reads a move saw while its key was held.
  int heldReads = 0;

  // Calls named name, in order.
  std::vector<FakeMountCall> Named(const std::string& name) const;
  int Count(const std::string& name) const { return static_cast<int>(Named(name).size()); }

  static FakeMount* active;

 private:
  ScopeSeamRecord was_ = ScopeSeam;
};
